#include "text/distributions/tailprob_text.h"

#include <algorithm>
#include <cmath>

#include "num/distributions/dickey_fuller.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

// The level as a table column uses it: rounded to two decimals.
double RoundedLevel(double level) { return ReadNumber(LevelBoxText(level)).value; }

// "tau" or "rho" with its number, behind a blank, as the distribution's
// titles write it: "tau distribution 2".
std::string DickeyFullerWord(int dfCase) { return dfCase <= 3 ? "tau" : "rho"; }
std::string DickeyFullerNumber(int dfCase) { return NumToText(dfCase <= 3 ? dfCase : dfCase - 3); }

std::string Phrase(TailDistribution d) {
  switch (d) {
    case TailDistribution::Normal:
      return "N(0,1) distribution";
    case TailDistribution::StudentT:
      return "Student t distribution with k degrees of freedom";
    case TailDistribution::Cauchy:
      return "standard Cauchy distribution";
    case TailDistribution::ChiSquare:
      return "chi-square distribution with k degrees of freedom";
    case TailDistribution::F:
      return "F distribution with k and m degrees of freedom";
    case TailDistribution::DickeyFuller:
      break;
  }
  return {};
}

std::string DickeyFullerDistribution(int dfCase) {
  return "Dickey-Fuller " + DickeyFullerWord(dfCase) + " distribution" + DickeyFullerNumber(dfCase);
}

std::string Remark(int dfCase) {
  return std::string("Remark:") + kCrLf +
         "This result is based on Monte Carlo simulation, and may therefore slightly differ from the Monte Carlo "
         "results in " +
         DickeyFullerReference(dfCase) + kCrLf;
}

std::string Percent(double level) { return PlainNumber(level) + "%"; }

std::string TableNote() {
  return "If you check the box \"Make a table of critical values\", you will get a table of critical values up to k "
         "degrees on freedom. If so, you may enter multiple significance levels separated by spaces.";
}

std::string LevelTableLead(LevelTableTest t) {
  return t == LevelTableTest::ChiSquare ? "Computation of a critical value of the chi-square test with k degrees of "
                                          "freedom. "
                                        : "Computation of a critical value of the two-sided t-test with k degrees of "
                                          "freedom. ";
}

}  // namespace

std::string PlainNumber(double value) { return Trimmed(NumToText(value)); }

std::string DistributionTitle(TailDistribution d, int dfCase) {
  switch (d) {
    case TailDistribution::Normal:
      return " Standard normal distribution";
    case TailDistribution::StudentT:
      return " Student t distribution";
    case TailDistribution::Cauchy:
      return " Standard Cauchy distribution";
    case TailDistribution::ChiSquare:
      return " Chi-square distribution";
    case TailDistribution::F:
      return " F distribution";
    case TailDistribution::DickeyFuller:
      return " " + DickeyFullerDistribution(dfCase);
  }
  return {};
}

std::string DistributionExplanation(TailDistribution d, int dfCase) {
  if (d == TailDistribution::DickeyFuller)
    return "Computation of the cumulative distribution function F(x) of the " + DickeyFullerDistribution(dfCase);
  return "Computation of the cumulative distribution function F(x) and the p value of the " + Phrase(d);
}

std::string DistributionHeading(TailDistribution d, int dfCase) {
  if (d == TailDistribution::DickeyFuller)
    return "Cumulative distribution function F(x) of the " + DickeyFullerDistribution(dfCase);
  return "Cumulative distribution function F(x) and the p value of the " + Phrase(d) + " ";
}

std::string DistributionResultLines(TailDistribution d, const DistributionResult& r, int dfCase) {
  const std::string x = PlainNumber(r.x);
  const std::string ax = PlainNumber(std::abs(r.x));
  const std::string fLine =
      "F(" + x + ") = " + FormatNum(r.cdf, "0.00000") + "  p-value = " + FormatNum(r.p, "0.00000");
  switch (d) {
    case TailDistribution::Normal:
      return "in x = " + x + kCrLf + fLine + kCrLf + "(p-value = P[|u|>" + ax + "], where u is N(0,1) distributed)" +
             kCrLf;
    case TailDistribution::StudentT:
      return "in x = " + x + ", with k = " + PlainNumber(r.k) + kCrLf + fLine + kCrLf + "(p-value = P[|t(k)|>" + ax +
             "], where t(k) is t distributed with k degrees of freedom)" + kCrLf;
    case TailDistribution::Cauchy:
      return "in x = " + x + kCrLf + fLine + kCrLf + "(p-value = P[|c|>" + ax + "], where c is Cauchy distributed)" +
             kCrLf + kCrLf +
             "Note that the standard Cauchy distribution is the same as the t distribution with 1 degree of freedom." +
             kCrLf;
    case TailDistribution::ChiSquare:
      return "in x = " + x + ", with k = " + PlainNumber(r.k) + kCrLf + fLine + kCrLf;
    case TailDistribution::F:
      return "in x = " + x + ", with k = " + PlainNumber(r.k) + " and m = " + PlainNumber(r.m) + kCrLf + fLine + kCrLf;
    case TailDistribution::DickeyFuller:
      return " in x = " + x + kCrLf + "F(" + x + ") = " + FormatNum(r.cdf, "0.00") + " (approximately)" + kCrLf +
             "(= left-sided p-value)" + kCrLf + Remark(dfCase);
  }
  return {};
}

std::string DickeyFullerReference(int dfCase) {
  return dfCase <= 3 ? "the published tables of the Dickey-Fuller tau statistics."
                     : "the published tables of the Dickey-Fuller rho statistics.";
}

std::string NormalTableText(const Eigen::MatrixXd& values) {
  std::string s = std::string("Values of the distribution function F(x) of the standard normal distribution ") + kCrLf +
                  "for x the sum of a value in the first column and the first row. " + kCrLf + kCrLf;
  s += "    x";
  for (int j = 0; j < 10; ++j) s += "   " + FormatNum(0.01 * j, "0.00");
  s += kCrLf;
  for (Eigen::Index i = 0; i < values.rows(); ++i) {
    const std::string label = "     " + FormatNum(0.1 * static_cast<double>(i), "###0.0");
    s += label.substr(label.size() - 5);
    for (Eigen::Index j = 0; j < values.cols(); ++j) s += " " + FormatNum(values(i, j), "0.0000");
    s += kCrLf;
  }
  return s;
}

std::string LevelBoxText(double level) { return LeftTrimmed(FormatNum(level, "##0.00")); }

std::string OneLevelTitle(OneLevelTest t, int dfCase) {
  switch (t) {
    case OneLevelTest::Normal:
      return " Critical value of the two-sided standard normal test";
    case OneLevelTest::Cauchy:
      return " Critical value of the two-sided standard Cauchy test";
    case OneLevelTest::DickeyFuller:
      return " Left-sided critical value of the Dickey-Fuller test " + DickeyFullerCaseName(dfCase);
  }
  return {};
}

std::string OneLevelExplanation(OneLevelTest t, int dfCase) {
  switch (t) {
    case OneLevelTest::Normal:
      return "Computation of the critical value of the two-sided standard normal test";
    case OneLevelTest::Cauchy:
      return "Computation of the critical value of the two-sided standard Cauchy test";
    case OneLevelTest::DickeyFuller:
      return "Computation of the left-sided asymptotic critical value of the Dickey-Fuller test " +
             DickeyFullerCaseName(dfCase) + " ";
  }
  return {};
}

std::string OneLevelHeading(OneLevelTest t, int dfCase) {
  switch (t) {
    case OneLevelTest::Normal:
      return "Critical value of the two-sided standard normal test at the ";
    case OneLevelTest::Cauchy:
      return "Critical value of the two-sided standard Cauchy test at the ";
    case OneLevelTest::DickeyFuller:
      return "Left-sided asymptotic critical value of the Dickey-Fuller test " + DickeyFullerCaseName(dfCase) +
             " at the ";
  }
  return {};
}

std::string OneLevelResultLines(OneLevelTest t, double level, double critical, int dfCase, double error) {
  const std::string lead = PlainNumber(level) + "% significance level = ";
  const std::string h = Percent(level / 2);
  switch (t) {
    case OneLevelTest::Normal:
      return lead + LeftTrimmed(FormatNum(critical, "#########0.000")) + kCrLf + kCrLf +
             "This critical value corresponds to the " + h +
             " critical value of the right-sided standard normal test, and minus the " + h +
             " critical value of the left-sided standard normal test." + kCrLf;
    case OneLevelTest::Cauchy:
      return lead + LeftTrimmed(FormatNum(critical, "#########0.000")) + kCrLf + kCrLf +
             "This critical value corresponds to the " + h +
             " critical value of the right-sided standard Cauchy test, and minus the " + h +
             " critical value of the left-sided standard Cauchy test. " + kCrLf + kCrLf +
             "Note that the standard Cauchy distribution is the same as the t distribution with 1 degree of freedom." +
             kCrLf;
    case OneLevelTest::DickeyFuller:
      return lead + SimulatedValueText(critical, error, error > 0 && std::isfinite(error) ? 4 : 2) +
             " (approximately)" + kCrLf + Remark(dfCase);
  }
  return {};
}

std::string LevelTableTitle(LevelTableTest t) {
  return t == LevelTableTest::ChiSquare ? " Critical value of the chi-square test"
                                        : " Critical value of the two-sided t test";
}

std::string LevelTableExplanation(LevelTableTest t) { return LevelTableLead(t) + TableNote(); }

std::string LevelTableOneLevelExplanation(LevelTableTest t) { return LevelTableLead(t); }

std::string LevelTableListExplanation(LevelTableTest t, std::span<const double> levels) {
  std::vector<std::string> items;
  for (double l : levels) items.push_back(LevelBoxText(l) + "%");
  return "Computation of the table of " + ListedInASentence(items) +
         (t == LevelTableTest::ChiSquare
              ? " critical values of the chi-square(m) test with m = 1,...,k degrees of freedom"
              : " critical values of the two-sided t(m) test with m = 1,...,k degrees of "
                "freedom");
}

std::string LevelListBoxText(std::span<const double> levels) {
  std::string s;
  for (double l : levels) s += (s.empty() ? "" : " ") + LevelBoxText(l);
  return s;
}

std::string LevelTableOneValueText(LevelTableTest t, int k, double level, double critical) {
  if (t == LevelTableTest::ChiSquare)
    return "Critical value of the chi-square test with " + PlainNumber(k) + " degrees of freedom at the" +
           NumToText(level) + "% significance level = " + LeftTrimmed(FormatNum(critical, "#######0.00")) + kCrLf;
  const std::string h = Percent(level / 2);
  return "Critical value of the two-sided t test with " + PlainNumber(k) + " degrees of freedom at the" +
         NumToText(level) + "% significance level = " + LeftTrimmed(FormatNum(critical, "#######0.000")) + kCrLf +
         kCrLf + "This critical value corresponds to the " + h +
         " critical value of the right-sided t-test, and minus the " + h + " critical value of the left-sided t-test." +
         kCrLf;
}

std::string LevelTableText(LevelTableTest t, std::span<const double> levels, const Eigen::MatrixXd& values) {
  const int k = static_cast<int>(values.rows());
  const size_t n = levels.size();
  // Cells by column: column 0 the row labels, then one column a level.
  std::vector<std::vector<std::string>> cells(n + 1, std::vector<std::string>(static_cast<size_t>(k) + 1));
  size_t w0 = 4, w = 0;
  cells[0][0] = "  k";
  for (int m = 1; m <= k; ++m) {
    cells[0][static_cast<size_t>(m)] = PlainNumber(m);
    w0 = std::max(w0, cells[0][static_cast<size_t>(m)].size());
  }
  std::vector<std::string> halves;
  for (size_t j = 0; j < n; ++j) {
    const double level = RoundedLevel(levels[j]);
    halves.push_back(Percent(level / 2));
    cells[j + 1][0] = Percent(level);
    w = std::max(w, cells[j + 1][0].size());
    for (int m = 1; m <= k; ++m) {
      std::string& c = cells[j + 1][static_cast<size_t>(m)];
      c = LeftTrimmed(FormatNum(values(m - 1, static_cast<Eigen::Index>(j)), "#######0.000"));
      w = std::max(w, c.size());
    }
  }
  std::string s = (t == LevelTableTest::ChiSquare ? "Table of critical values of the chi-square(k) test"
                                                  : "Table of critical values of the two-sided t(k) test") +
                  std::string(kCrLf) + std::string(w0, ' ') + " % significance levels/critical values" + kCrLf;
  for (int m = 0; m <= k; ++m) {
    s += PadLeft(cells[0][static_cast<size_t>(m)], w0) + " ";
    for (size_t j = 1; j <= n; ++j) s += PadLeft(cells[j][static_cast<size_t>(m)], w) + " ";
    s += kCrLf;
  }
  s += std::string(kCrLf) + "k = degrees of freedom" + kCrLf;
  if (t == LevelTableTest::StudentT)
    s += "These critical values correspond to the " + ListedInASentence(halves) +
         " critical values of the right-sided t-test, and minus the critical values of the left-sided t-test." + kCrLf;
  return s;
}

std::string FCriticalTitle() { return " Critical value of the F(k,m) test"; }
std::string FCriticalExplanation() {
  return "Computation of a critical value of the F test with k and m degrees of freedom";
}
std::string FCriticalHeading() { return "Critical value of the F test with "; }

std::string FCriticalOneValueLine(int k, int m, double level, double critical) {
  return PlainNumber(k) + " and " + PlainNumber(m) + " degrees of freedom at the " + PlainNumber(level) +
         "% significance level = " + LeftTrimmed(FormatNum(critical, "########0.00")) + kCrLf;
}

std::string FTableDescription(int k0, int k, int m0, int m, int sk, int sm) {
  return "Make a table of critical values, for k from " + PlainNumber(k0) + " to " + PlainNumber(k) + " and m from " +
         PlainNumber(m0) + " to " + PlainNumber(m) + ", in steps of " + PlainNumber(sk) + " and " + PlainNumber(sm) +
         ", respectively";
}

std::string FCriticalTableText(std::span<const int> ks, std::span<const int> ms, double level,
                               const Eigen::MatrixXd& values) {
  std::vector<std::string> heads;
  size_t w = 4;
  for (int k : ks) {
    heads.push_back(PlainNumber(k));
    w = std::max(w, heads.back().size());
  }
  std::vector<std::vector<std::string>> cells(ms.size(), std::vector<std::string>(ks.size()));
  for (size_t i = 0; i < ms.size(); ++i)
    for (size_t j = 0; j < ks.size(); ++j) {
      const double f = values(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j));
      const char* pattern = f >= 100 ? "########0." : f >= 10 ? "########0.0" : "########0.00";
      cells[i][j] = LeftTrimmed(FormatNum(f, pattern));
      w = std::max(w, cells[i][j].size());
    }
  ++w;
  std::string s = std::string("Table of critical values of the F(k,m) distribution ") + kCrLf + "at the " +
                  PlainNumber(level) + "% significance level" + kCrLf + " m\\k";
  for (const std::string& h : heads) s += PadLeft(h, w);
  s += kCrLf;
  for (size_t i = 0; i < ms.size(); ++i) {
    s += PadLeft(PlainNumber(ms[i]), 4);
    for (const std::string& c : cells[i]) s += PadLeft(c, w);
    s += kCrLf;
  }
  return s;
}

std::string AboutDickeyFullerText() {
  // The first and the last line are longer than a screen line; the output
  // text breaks them.
  const std::string first =
      "The Dickey-Fuller 'rho' distributions 1,2 and 3 are the asymptotic distributions of n (=sample size) times "
      "the OLS estimate of the coefficient 'a', and the 'tau' distributions 1, 2 and 3 are the asymptotic "
      "distributions of the t-statistics of 'a', in one of the following three AR models, respectively:";
  const std::string last =
      "where u(t) is i.i.d. standard normal. These distributions play a key-role in the Augmented Dickey-Fuller and "
      "Phillips-Perron unit root tests.";
  const std::string lines[] = {first,
                               "1:   y(t) - y(t-1) = a.y(t-1) + u(t),",
                               "2:   y(t) - y(t-1) = a.y(t-1) + b + u(t),",
                               "3:   y(t) - y(t-1) = a.y(t-1) + b + c.t + u(t),",
                               "under the hypothesis that y(t) is a Gaussian random walk: ",
                               "      y(t) = y(t-1) + u(t), ",
                               last};
  std::string s;
  for (const std::string& l : lines) s += l + kCrLf;
  return s;
}

std::string RebuiltTValueText(double rebuilt) { return Trimmed(FormatNum(rebuilt, "###############0.0000")); }

}  // namespace tav
