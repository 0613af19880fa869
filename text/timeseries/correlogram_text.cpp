#include "text/timeseries/correlogram_text.h"

#include "text/core/numtext.h"
#include "text/distributions/test_conclusion.h"

namespace tav {
namespace {

constexpr const char* kEol = "\r\n";

std::string RightAligned(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string Range(const CorrelogramNames& names) {
  return "t=1(=" + names.first + ") to " + std::to_string(names.n) + "(=" + names.last + ")";
}

std::string Single(double v) { return std::string(TrimBlanks(NumToText(static_cast<double>(static_cast<float>(v))))); }

size_t Digits(int m) { return std::to_string(m).size(); }

std::string QSection(const std::string& title, const CorrelogramNames& names, const Eigen::VectorXd& q, int m) {
  std::string s = title + " " + Range(names) + ", where" + kEol;
  s += "Y(t) = " + names.y + kEol;
  for (int i = 1; i <= m; ++i) {
    s += "Q(" + std::to_string(i) + ")=" + std::string(TrimBlanks(FormatNum(q(i - 1), "#############.00"))) + kEol;
    const TestConclusionLines c = WriteTestConclusion(q(i - 1), i);
    for (const std::string* line : {&c.pLine, &c.levelLine, &c.criticalLine, &c.conclusionLine})
      s += "     " + *line + kEol;
  }
  return s;
}

}  // namespace

std::string CorrelationListing(const CorrelogramNames& names, const Correlations& r, int m) {
  const bool cross = !names.x.empty();
  std::string s;
  if (cross) {
    s += std::string("Cross-correlation function of Y(t) and X(t), where") + kEol;
    s += "Y(t) = " + names.y + kEol + "X(t) = " + names.x + kEol;
  } else {
    s += "Autocorrelation function of Y(t) = " + names.y + kEol;
  }
  s += "for " + Range(names) + kEol;
  s += std::string(cross ? "r(m) = Corr(Y(t),X(t-m))" : "r(m) = Corr(Y(t),Y(t-m))") + kEol;
  const size_t w = Digits(m);
  s += std::string(w - 1, ' ') + "m " + "             r(m)" + kEol;
  for (int j = cross ? 0 : 1; j <= m; ++j)
    s += RightAligned(std::to_string(j), w) + " " + RightAligned(FormatNum(r.r(j), "#0.0000"), 17) + kEol;
  return s;
}

std::string QStatisticsListing(const CorrelogramNames& names, const QStatistics& q, int m) {
  std::string s = QSection("Box-Pierce Q statistics for Y(t),", names, q.boxPierce, m);
  s += std::string(kEol) + kEol;
  s += QSection("Ljung-Box Q statistics for Y(t),", names, q.ljungBox, m);
  s += kEol;
  return s;
}

std::string PartialAutocorrelationListing(const CorrelogramNames& names, const PartialAutocorrelations& p, int m) {
  std::string s = "Partial autocorrelation function [PAC(m)] of Y(t) = " + names.y + kEol;
  s += "for " + Range(names) + kEol;
  if (p.status != NumericStatus::Success) return s + "Could not be computed, due to singularity." + kEol;
  const size_t w = Digits(m);
  s += std::string(w - 1, ' ') + "m " + "           PAC(m)" + "   standard error" + kEol;
  for (int j = 1; j <= m; ++j)
    s += RightAligned(std::to_string(j), w) + " " + RightAligned(FormatNum(p.pac(j - 1), "###0.0000"), 17) +
         RightAligned(FormatNum(p.se(j - 1), "###0.0000"), 17) + kEol;
  return s;
}

std::string CorrelationPlotFile(const CorrelogramNames& names, const Correlations& r, int m) {
  std::string caption = "Corr(Y(t),";
  caption += names.x.empty() ? "Y(t-m)), Y(t)=" + names.y : "X(t-m)), Y(t)=" + names.y + ", X(t)=" + names.x;
  std::string s = std::to_string(m) + kEol + "\"" + caption + "\"" + kEol;
  for (int j = 0; j <= m; ++j) s += Single(r.r(j)) + kEol;
  return s;
}

std::string PartialPlotFile(const CorrelogramNames& names, const PartialAutocorrelations& p, int m) {
  std::string s = std::to_string(m) + kEol + "\"Partial autocorrelation function of Y(t) = " + names.y + "\"" + kEol;
  for (int j = 1; j <= m; ++j) s += Single(p.pac(j - 1)) + "," + Single(p.se(j - 1)) + kEol;
  return s;
}

}  // namespace tav
