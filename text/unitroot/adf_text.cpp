/*
 * Writes the texts around an augmented Dickey-Fuller regression: what the chosen test assumes,
 * what the regression gave, and how its lag width might be reduced. The test type 1, 2 or 3 (no
 * constant, intercept, intercept and trend) steers the description and decides which coefficient
 * lines the results hold. Critical values are shown rounded, but the decision is made on the
 * table's own quantiles, and the text adds decimals until the reader can see which side the
 * statistic lies on. The Wald and criteria tables are built independently from rows computed
 * beforehand.
 */
#include "text/unitroot/adf_text.h"

#include <algorithm>
#include <cmath>

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/unitroot/unitroot_text.h"

namespace tav {
namespace {

// One coefficient line without its line end: 18 + 15 + 15 = 48 characters as long as the texts
// fit. The 10% and p-value lines of the results start with 48 blanks so that they continue to the
// right of these columns; change the widths together.
std::string Coefficient(const std::string& label, double b, double t) {
  return LeftAligned(label, 18) + RightAligned(FormatNum(b, "######0.0000"), 15) +
         RightAligned(FormatNum(t, "######0.0000"), 15);
}

}  // namespace

std::string AdfDescription(int type) {
  // This paragraph is common to the three types. Types 1 and 2 follow it with a warning about low
  // power, and type 3 ends with it.
  const std::string references =
      UnitRootLines({"    The lagged differences take up the short-run dynamics of z(t), so that",
                     "the statistics keep the Dickey-Fuller distributions of a pure",
                     "autoregression when the order of the dynamics is unknown."});
  // The equation breaks off after the first lagged difference; each type supplies the remaining
  // terms, which is where the intercept b(p+1) and the trend b(p+2).t come in.
  const std::string head = UnitRootLines({"Auxiliary model:", "z(t)-z(t-1) = a.z(t-1) + b(1).(z(t-1)-z(t-2)) + ... "});
  if (type == 1)
    return UnitRootLines({"Augmented Dickey-Fuller (ADF) test 1"}) + head +
           UnitRootLines({"              + b(p).(z(t-p)-z(t-p-1)) + u(t),", "t = p+2,...,n, where u(t) is white noise.",
                          "Null hypothesis H(0): ", "  z(t) is a unit root process: a = 0.",
                          "Alternative hypothesis (H1): ", "  z(t) is a zero-mean stationary process: a < 0.",
                          "The test statistic is the t-value of a.", "The default lag width is p = [cn^s], where:",
                          "c =" + NumToText(5) + " and s =" + NumToText(0.25), "About the test:"}) +
           references +
           UnitRootLines({"Warning: ", "This test may have low power against more general stationarity alternatives!"});
  if (type == 2)
    return UnitRootLines({"Augmented Dickey-Fuller (ADF) test 2."}) + head +
           UnitRootLines({"          + b(p).(z(t-p)-z(t-p-1)) + b(p+1) + u(t),",
                          "t = p+2,...,n, where u(t) is white noise. Notice: b(p+1) is the intercept.",
                          "Null hypothesis H(0): ", "z(t) is a unit root process: a = 0.",
                          "Alternative hypothesis (H1): ", "z(t) is stationary process: a < 0.",
                          "The test statistic is the t-value of a.", "The default lag width is p = [cn^s], where: ",
                          "c =" + NumToText(5) + " and s =" + NumToText(0.25) + ".", "About the test:"}) +
           references + UnitRootLines({"Warning: ", "This test may have low power against linear trend stationarity!"});
  // Reached for type 3, and for any other value that is not 1 or 2.
  return UnitRootLines({"Augmented Dickey-Fuller (ADF) test 3"}) + head +
         UnitRootLines({"   + b(p).(z(t-p)-z(t-p-1)) + b(p+1) + b(p+2).t + u(t),",
                        "t = p+2,...,n, where u(t) is white noise.",
                        "Null hypothesis H(0): ", "z(t) is a unit root with drift process: a = 0.",
                        "Alternative hypothesis H1: ", "z(t) is a trend stationary process: a < 0.",
                        "The test statistic is the t-value of a.", "The default lag width is p = [cn^s], where ",
                        "c =" + NumToText(5) + " and s =" + NumToText(0.25) + ".", "About the test:"}) +
         references;
}

int DickeyFullerDecidingDecimals(const DickeyFullerValues& df, double statistic) {
  // The larger count is taken because one rendering of the statistic has to be distinguishable
  // from both quantiles: if 4 decimals set it apart from the 5% quantile but 6 are needed at 10%,
  // the result is 6.
  return std::max(DecimalsApart(statistic, df.quantile5), DecimalsApart(statistic, df.quantile10));
}

std::string DickeyFullerCriticalText(const DickeyFullerValues& df, int level, double statistic, int statisticDecimals) {
  // Any level other than 5 is treated as 10.
  const double quantile = level == 5 ? df.quantile5 : df.quantile10;
  const std::string rounded =
      level == 5 ? SimulatedValueText(df.cv5, df.cv5Error, 2) : SimulatedValueText(df.cv10, df.cv10Error, 2);
  const int decimals = DecimalsApart(statistic, quantile);
  std::string s = rounded + " [the test uses " + FixedDecimals(quantile, decimals);
  // The statistic is repeated only if the caller's own rendering is too short to show the
  // difference. With statisticDecimals = 4, a quantile that needs 6 decimals brings the statistic
  // along in 6, while one that needs 4 adds nothing.
  if (decimals > statisticDecimals) s += ", the statistic is " + FixedDecimals(statistic, decimals);
  return s + "]";
}

// Expects r.type in 1 to 3, since it indexes the hypotheses, and coefficients in a fixed order:
// position 0 is z(t-1), 1 to p are the lagged differences, p+1 is the intercept and p+2 the trend.
// With p = 2 and type 3 that makes five entries, 0 to 4, in both r.b and r.t.
std::string AdfResultText(const AdfRegression& r, const std::string& seriesName, const DickeyFullerValues& df) {
  static const char* const kHypotheses[3] = {"H0: Unit root; H1: Zero mean stationarity",
                                             "H0: Unit root; H1: Stationarity around a constant",
                                             "H0: Unit root with drift; H1: Linear trend stationarity"};
  std::string s = kCrLf + "Variable to be tested: " + kCrLf + "z(t) = " + seriesName + kCrLf + kHypotheses[r.type - 1] +
                  kCrLf + "ADF model for z(t)-z(t-1):" + kCrLf;
  s += std::string(18, ' ') + RightAligned("OLS estimate", 15) + RightAligned("t-value", 15) +
       " Asymptotic critical regions:" + kCrLf;
  s +=
      Coefficient("z(t-1)", r.b[0], r.t[0]) + " < " + DickeyFullerCriticalText(df, 5, r.tValue(), 4) + "  (5%)" + kCrLf;
  s += std::string(48, ' ') + " < " + DickeyFullerCriticalText(df, 10, r.tValue(), 4) + " (10%)" + kCrLf;
  s += std::string(48, ' ') + " p-value = " + PValueText(df.pValue) + kCrLf;
  // With p = 0 the loop writes nothing and the intercept, if there is one, directly follows the
  // z(t-1) block.
  for (int j = 1; j <= r.p; ++j)
    s += Coefficient("z(t-" + Whole(j) + ")-z(t-" + Whole(j + 1) + ")", r.b[static_cast<size_t>(j)],
                     r.t[static_cast<size_t>(j)]) +
         kCrLf;
  const auto p = static_cast<size_t>(r.p);
  // The conditions build on each other: type 2 adds the intercept, type 3 the intercept and then
  // the trend.
  if (r.type >= 2) s += Coefficient("1", r.b[p + 1], r.t[p + 1]) + kCrLf;
  if (r.type == 3) s += Coefficient("t", r.b[p + 2], r.t[p + 2]) + kCrLf;
  s += LeftAligned("Residual s.e.:", 18) + RightAligned(FormatNum(std::sqrt(r.s2), "00.00000E+000"), 15) + kCrLf;
  s += LeftAligned("R-square:", 18) + RightAligned(FormatNum(r.r2, "0.00000"), 15) + kCrLf;
  s += LeftAligned("n:", 18) + RightAligned(FormatNum(r.N, "######0"), 15) + kCrLf;
  // The decision gets the quantiles, not cv5 and cv10, so that it agrees with the p-value and the
  // bracketed text even when rounding to two decimals would put the statistic on the other side.
  s += kCrLf + kCrLf + "Test result: " + kCrLf + LeftTailDecision(r.tValue(), df.quantile5, df.quantile10);
  return s;
}

std::string AdfWaldText(int p, const std::vector<AdfWaldRow>& rows) {
  std::string s = kCrLf + "Wald test that the lag width can be reduced from" + NumToText(p) + " to q:" + kCrLf +
                  "  q Chi-square test d.f.  5% crit. value 10% crit. value      p-value" + kCrLf;
  // These remember which marks occurred, so that a footnote appears only for a mark in the table:
  // p-values of 0.03 and 0.40 bring the 5% footnote alone.
  bool five = false, ten = false;
  for (const AdfWaldRow& w : rows) {
    std::string mark;
    // The limits are inclusive here: a p-value of exactly 0.05 counts as significant at 5%.
    if (w.pValue <= 0.05) {
      mark = " (**)";
      five = true;
    } else if (w.pValue <= 0.1) {
      mark = "  (*)";
      ten = true;
    }
    s += RightAligned(Whole(w.q), 5) + RightAligned(FormatNum(w.wald.W, "##########0.000"), 16) +
         RightAligned(FormatNum(w.wald.df, "##0"), 5) + RightAligned(FormatNum(w.cv5, "######0.000"), 16) +
         RightAligned(FormatNum(w.cv10, "######0.000"), 16) + RightAligned(FormatNum(w.pValue, "0.00000"), 13);
    s += mark + kCrLf;
  }
  if (ten) s += "(*) -> significant at the 10% level" + kCrLf;
  if (five) s += "(**) -> significant at the 5% level" + kCrLf;
  return s;
}

std::string AdfCriteriaText(const std::vector<AdfCriteria>& criteria) {
  std::string s = kCrLf + kCrLf + "Selection of p under the null hypothesis by" + kCrLf +
                  "the Akaike (AC), Hannan-Quinn (HQ), and Schwarz (SC)" + kCrLf + "information criteria" + kCrLf +
                  "        p             AC             HQ             SC" + kCrLf;
  // For each of AC, HQ and SC, the index of the row with the smallest value so far. The row index
  // is q itself, so the rows have to start at q = 0 and leave no gaps.
  int best[3] = {0, 0, 0};
  for (size_t q = 0; q < criteria.size(); ++q) {
    const AdfCriteria& c = criteria[q];
    const double v[3] = {c.ac, c.hq, c.sc};
    s += RightAligned(Whole(static_cast<double>(q)), 9);
    for (int i = 0; i < 3; ++i) {
      s += " " + RightAligned(FormatNum(v[i], "#######0.00000"), 14);
      const AdfCriteria& b = criteria[static_cast<size_t>(best[i])];
      const double bv[3] = {b.ac, b.hq, b.sc};
      // The strict comparison keeps the smaller lag width on a tie: 2.10, 2.05, 2.05 for q = 0, 1,
      // 2 selects 1.
      if (v[i] < bv[i]) best[i] = static_cast<int>(q);
    }
    s += " " + kCrLf;
  }
  s += "Optimal p:";
  // The label is 10 characters long and each number fills 14 plus a blank, which puts the optimal
  // values under their columns: the first ends at character 24, as do the AC values (9 + 1 + 14).
  for (int b : best) s += RightAligned(FormatNum(b, "#######0"), 14) + " ";
  return s + kCrLf;
}

}  // namespace tav
