/*
 * Lists correlations, Q statistics and partial autocorrelations, and writes the lines of the two
 * plot files. An x name that is not empty switches the correlation texts from one series to two.
 * Correlations are indexed by the lag itself, while the Q, PAC and standard error vectors hold lag
 * 1 at index 0. The caller's m must not exceed what those vectors hold, as no function here checks
 * it.
 */
#include "text/timeseries/correlogram_text.h"

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/distributions/test_conclusion.h"

namespace tav {
namespace {

// With 40 yearly observations from 1960 this gives "t=1(=1960) to 40(=1999)".
std::string Range(const CorrelogramNames& names) {
  return "t=1(=" + names.first + ") to " + std::to_string(names.n) + "(=" + names.last + ")";
}

// The detour through float drops the digits beyond single precision before the number is written.
std::string CorrelogramSingle(double v) {
  return std::string(TrimBlanks(NumToText(static_cast<double>(static_cast<float>(v)))));
}

size_t Digits(int m) { return std::to_string(m).size(); }

// Each order i gets its statistic and its own test: i is passed to WriteTestConclusion along with
// Q(i), and the four lines that come back are indented below it.
std::string QSection(const std::string& title, const CorrelogramNames& names, const Eigen::VectorXd& q, int m) {
  std::string s = title + " " + Range(names) + ", where" + kCrLf;
  s += "Y(t) = " + names.y + kCrLf;
  for (int i = 1; i <= m; ++i) {
    s += "Q(" + std::to_string(i) + ")=" + std::string(TrimBlanks(FormatNum(q(i - 1), "#############.00"))) + kCrLf;
    const TestConclusionLines c = WriteTestConclusion(q(i - 1), i);
    for (const std::string* line : {&c.pLine, &c.levelLine, &c.criticalLine, &c.conclusionLine})
      s += "     " + *line + kCrLf;
  }
  return s;
}

}  // namespace

std::string CorrelationListing(const CorrelogramNames& names, const Correlations& r, int m) {
  const bool cross = !names.x.empty();
  std::string s;
  if (cross) {
    s += std::string("Cross-correlation function of Y(t) and X(t), where") + kCrLf;
    s += "Y(t) = " + names.y + kCrLf + "X(t) = " + names.x + kCrLf;
  } else {
    s += "Autocorrelation function of Y(t) = " + names.y + kCrLf;
  }
  s += "for " + Range(names) + kCrLf;
  s += std::string(cross ? "r(m) = Corr(Y(t),X(t-m))" : "r(m) = Corr(Y(t),Y(t-m))") + kCrLf;
  const size_t w = Digits(m);
  // The heading "m" ends where the lag numbers end: for m = 12 they take two characters, so one
  // blank comes before it. "r(m)" is padded to the 17 characters of the values below.
  s += std::string(w - 1, ' ') + "m " + "             r(m)" + kCrLf;
  // One series starts at lag 1, because its correlation with itself at lag 0 is 1 by definition.
  for (int j = cross ? 0 : 1; j <= m; ++j)
    s += PadLeft(std::to_string(j), w) + " " + PadLeft(FormatNum(r.r(j), "#0.0000"), 17) + kCrLf;
  return s;
}

std::string QStatisticsListing(const CorrelogramNames& names, const QStatistics& q, int m) {
  std::string s = QSection("Box-Pierce Q statistics for Y(t),", names, q.boxPierce, m);
  s += std::string(kCrLf) + kCrLf;
  s += QSection("Ljung-Box Q statistics for Y(t),", names, q.ljungBox, m);
  s += kCrLf;
  return s;
}

std::string PartialAutocorrelationListing(const CorrelogramNames& names, const PartialAutocorrelations& p, int m) {
  std::string s = "Partial autocorrelation function [PAC(m)] of Y(t) = " + names.y + kCrLf;
  s += "for " + Range(names) + kCrLf;
  // Returns before pac and se are read, with one line giving the reason below the heading.
  if (p.status != NumericStatus::Success) return s + "Could not be computed, due to singularity." + kCrLf;
  const size_t w = Digits(m);
  s += std::string(w - 1, ' ') + "m " + "           PAC(m)" + "   standard error" + kCrLf;
  for (int j = 1; j <= m; ++j)
    s += PadLeft(std::to_string(j), w) + " " + PadLeft(FormatNum(p.pac(j - 1), "###0.0000"), 17) +
         PadLeft(FormatNum(p.se(j - 1), "###0.0000"), 17) + kCrLf;
  return s;
}

std::string CorrelationPlotFile(const CorrelogramNames& names, const Correlations& r, int m) {
  std::string caption = "Corr(Y(t),";
  caption += names.x.empty() ? "Y(t-m)), Y(t)=" + names.y : "X(t-m)), Y(t)=" + names.y + ", X(t)=" + names.x;
  std::string s = std::to_string(m) + kCrLf + "\"" + caption + "\"" + kCrLf;
  // Lag 0 is written for one series too, so m + 1 values follow the two opening lines.
  for (int j = 0; j <= m; ++j) s += CorrelogramSingle(r.r(j)) + kCrLf;
  return s;
}

// Expects m values in both p.pac and p.se; p.status is not looked at here.
std::string PartialPlotFile(const CorrelogramNames& names, const PartialAutocorrelations& p, int m) {
  std::string s = std::to_string(m) + kCrLf + "\"Partial autocorrelation function of Y(t) = " + names.y + "\"" + kCrLf;
  for (int j = 1; j <= m; ++j) s += CorrelogramSingle(p.pac(j - 1)) + "," + CorrelogramSingle(p.se(j - 1)) + kCrLf;
  return s;
}

}  // namespace tav
