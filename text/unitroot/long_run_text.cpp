/*
 * Builds the texts of the long-run variance tests: descriptions that depend on the test type
 * alone, and result texts that set statistics computed elsewhere against critical values. The
 * texts are put together from lists of lines passed to UnitRootLines, with the numbers formatted
 * in place. No state is kept between calls, so the functions can be called in any order. The
 * Phillips-Perron tests reject in the left tail, the KPSS and Cauchy-type tests in the right tail.
 * The decisions are taken on the unrounded statistic, so the number of decimals shown never
 * changes a conclusion.
 */
#include "text/unitroot/long_run_text.h"

#include <algorithm>

#include "num/distributions/critical_values.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/unitroot/unitroot_text.h"

namespace tav {
namespace {

// The names are parameters because the descriptions differ in what they call the exponent: type 2
// of the Phillips-Perron texts writes the lag rule with r, types 1 and 3 with s. The name passed
// must be the one used in the formula for m.
std::string Defaults(const char* c, const char* s) {
  return std::string("The default values of ") + c + " and " + s + " are " + c + " =" + NumToText(5) + ", " + s + " =" +
         NumToText(0.25);
}

// Both texts are 16 characters long, blanks included, so whatever follows a decision in a row
// stays in its column whichever one is chosen.
std::string Conclusion(bool reject) { return reject ? "     (reject H0)" : "     (accept H0)"; }

}  // namespace

// Type 1, the model with neither constant nor trend, has a text of its own. The other types share
// one skeleton, in which trend switches the title, the model, the hypotheses and the name of the
// exponent together. A type other than 1 and 3 gets the text of type 2.
std::string PhillipsPerronDescription(int type) {
  if (type == 1)
    return UnitRootLines(
        {"Phillips' unit root test",
         "Maintained hypothesis: ", "z(t) = a.z(t-1) + u(t), where u(t) is a zero-mean stationary process.",
         "Null hypothesis H0: ", "z(t) is a unit root process (a = 1)",
         "Alternative hypothesis H1: ", "z(t) is a zero-mean stationary process: a < 1",
         "The test involved is based on n(Alpha - 1), where Alpha is the OLS",
         "estimate of the AR parameter 'a': the statistic Z(alpha) of the test.",
         "The test employs a Newey-West type variance estimator of the long-run",
         "variance of u(t), with truncation lag m = [c.n^s], where c > 0 and ", "0 < s < 1/2. " + Defaults("c", "s"),
         "Warning: ", "This test may have low power against more general stationarity alternatives!"});
  const bool trend = type == 3;
  std::string s = UnitRootLines(
      {trend ? "Phillips-Perron unit root test 2" : "Phillips-Perron unit root test 1", "Maintained hypothesis: ",
       trend ? "z(t) = a.z(t-1) + b + c.t + u(t), where u(t) is a zero-mean "
             : "z(t) = a.z(t-1) + b + u(t), where u(t) is a zero-mean ",
       "stationary process.", "Null hypothesis H0: ",
       trend ? "z(t) is a unit root with drift process (a = 1)" : "z(t) is a unit root process (a = 1)",
       "Alternative hypothesis H1: ",
       trend ? "z(t) is a linear trend stationary process: a < 1" : "z(t) is a stationary process: a < 1",
       "The test involved is based on n(Alpha - 1), where Alpha is the OLS", "estimate of the AR parameter 'a'.",
       "The test employs a Newey-West type variance estimator of the long-run",
       trend ? "variance of u(t), with truncation lag m = [c.n^s], where c > 0 and "
             : "variance of u(t), with truncation lag m = [c.n^r], where c > 0 and ",
       trend ? "0 < s < 1/2. " + Defaults("c", "s") : "0 < r < 1/2. " + Defaults("c", "r")});
  // Trend stationarity is the alternative of type 3 itself, so the warning belongs to type 2 only.
  // Type 1 has already returned with a warning of its own.
  if (!trend)
    s += UnitRootLines({"Warning: ", "This test may have low power against the trend stationarity hypothesis!"});
  return s;
}

// type must be 1, 2 or 3, because type - 1 indexes the hypotheses without a check. The estimates
// in pp and the quantiles and p-value in df must belong to that same type, since nothing here
// compares them.
std::string PhillipsPerronResultText(int type, const std::string& seriesName, const PhillipsPerron& pp,
                                     const DickeyFullerValues& df) {
  static const char* const kHypotheses[3] = {"H0: Unit root; H1: Zero mean stationarity",
                                             "H0: Unit root; H1: Stationarity",
                                             "H0: Unit root with drift; H1: Linear trend stationarity"};
  // The statistic to the digits that set it apart from both quantiles.
  const int decimals = DickeyFullerDecidingDecimals(df, pp.z);
  // The number of decimals is built into the picture: 4 decimals give "######0.0000". The same
  // count goes to both critical region lines below, so that the printed statistic and quantiles
  // can be compared by eye.
  const std::string statistic = FormatNum(pp.z, "######0." + std::string(static_cast<size_t>(decimals), '0'));
  // The heading "Test result: " must stay last in the list, because the decision is appended
  // directly after it. LeftTailDecision receives the statistic and both quantiles unrounded.
  return UnitRootLines({"Variable to be tested: ", "z(t) = " + seriesName, kHypotheses[type - 1],
                        LeftAligned("Alpha =", 20) + RightAligned(FormatNum(pp.alpha, "######0.0000"), 15),
                        LeftAligned("Test statistic:", 20) + RightAligned(statistic, 15),
                        LeftAligned("p-value = ", 20) + RightAligned(PValueText(df.pValue), 15),
                        "5%  Critical region: < " + DickeyFullerCriticalText(df, 5, pp.z, decimals),
                        "10% Critical region: < " + DickeyFullerCriticalText(df, 10, pp.z, decimals), "",
                        "Test result: "}) +
         LeftTailDecision(pp.z, df.quantile5, df.quantile10);
}

// The sentence on the partial sums is built once and set between the title and the hypotheses of
// either version. The roles are the reverse of those in the Phillips-Perron texts: stationarity is
// the null here and the unit root the alternative, so a rejection speaks for the unit root.
std::string KpssDescription(int type) {
  const std::string reference = UnitRootLines({"The statistic sets the partial sums of the residuals against their",
                                               "long-run variance: they stay small under stationarity."});
  if (type == 1)
    return UnitRootLines({"KPSS stationarity test"}) + reference +
           UnitRootLines({"Null hypothesis H0: z(t) = c + u(t), where u(t) is a zero-mean stationary",
                          "process and c a constant.",
                          "Alternative hypothesis H1: z(t) is a unit root process: z(t) = z(t-1)+u(t)",
                          "The KPSS test employs a Newey-West type variance estimator of the long-run",
                          "variance of u(t), with truncation lag m = [c.n^s], where c > 0 and 0 < s <1/2.",
                          "The default values of c and s are c =" + NumToText(5) + ", s =" + NumToText(0.25)});
  return UnitRootLines({"KPSS trend stationarity test"}) + reference +
         UnitRootLines(
             {"Null hypothesis H0: z(t) = c + d.t + u(t), where u(t) is a zero-mean ",
              "stationary process and c and d are constants.",
              "Alternative hypothesis H1: z(t) is a unit root process with drift: ", "z(t) = z(t-1) + c + u(t)",
              "The KPSS test employs a Newey-West type variance estimator of the long-run",
              "variance of u(t), with truncation lag m = [c.n^s], where c > 0 and 0< s <1/2.",
              "The default values of c and s are c =" + NumToText(5) + ", s =" + NumToText(0.25)});
}

// The test is right-tailed. With type 1 a statistic of 0.4 lies below 0.463 but above 0.347, so
// the row accepts H0 at 5% and rejects it at 10%. A statistic equal to a critical value accepts,
// since the comparison is strict.
std::string KpssResultText(int type, double statistic) {
  // Row 0 holds the values around a constant and row 1 those around a trend, so type must be 1 or
  // 2; the index is not checked.
  const double cv5 = kKpssCritical[type - 1][0], cv10 = kKpssCritical[type - 1][1];
  // The statistic to the digits that set it apart from both critical values.
  const int decimals = std::max(DecimalsApart(statistic, cv5), DecimalsApart(statistic, cv10));
  // The critical values are shown with three decimals. A statistic of 0.4633 cut to three would
  // read 0.463, the same as the 5% value it exceeds, and the rejection would look unfounded. The
  // larger of the two decimal counts serves both comparisons.
  return UnitRootLines(
      {" 5% critical region 10% critical region ",
       LeftAligned(" > " + Trimmed(FormatNum(cv5, "0.000")), 20) + " > " + Trimmed(FormatNum(cv10, "0.000")),
       "Test results:", "Test statistic   Conclusion (5%) Conclusion (10%) ",
       LeftAligned(FixedDecimals(statistic, decimals), 15) + " " + Conclusion(statistic > cv5) + " " +
           Conclusion(statistic > cv10) + " "});
}

// Type 1 describes the tests 1-4 around a constant, any other value the tests 5-6 around a trend.
// Only the first text gives a truncation lag and its defaults, since it is test 4 that uses the
// Newey-West estimator.
std::string CauchyDescription(int type) {
  const std::string reference =
      UnitRootLines({"Vanter-Olvik tests of stationarity and trend stationarity against the", "unit root hypothesis."});
  if (type == 1)
    return UnitRootLines({"Vanter-Olvik stationarity test 1-4"}) + reference +
           UnitRootLines(
               {"Null hypothesis H0: y(t) = c + u(t), where u(t) is a zero-mean stationary",
                "process and c a constant.",
                "Alternative hypothesis H1: y(t) is a unit root process: y(t) = y(t-1)+u(t)",
                "The Vanter-Olvik test 4 employs a Newey-West type variance estimator of the",
                "long run variance of u(t), with truncation lag m = [c.n^s], where c > 0 ",
                "and 0 < s < 1/2. The default values of c and s are c =" + NumToText(5) + ", s =" + NumToText(0.25)});
  return UnitRootLines({"Vanter-Olvik trend stationarity test 5-6"}) + reference +
         UnitRootLines(
             {"Null hypothesis H0: y(t) = a + b.t + u(t), where u(t) is a zero-mean",
              "stationary process and a and b constants.",
              "Alternative hypothesis H1: y(t) is a unit root with drift process: ", "y(t) = y(t-1) + b + u(t)"});
}

// Each reason completes the sentence begun in head, so a new one has to read on after "since". The
// text comes back without a line end.
std::string CauchyLevelAbortText(CauchyLevelFailure failure) {
  const std::string head = "Program aborted: the statistics do not exist for this series, since ";
  switch (failure) {
    case CauchyLevelFailure::TooShort:
      return head + "it has fewer than 3 observations.";
    case CauchyLevelFailure::Constant:
      return head + "it is constant.";
    case CauchyLevelFailure::ExactAr1:
      return head +
             "y(t) is an exact linear function of y(t-1) (as for an exactly linear series): the residuals of "
             "the AR(1) fit are zero, which leaves no variance to scale the statistics with.";
    case CauchyLevelFailure::EqualHalfMean:
      return head + "its mean equals the mean of its first half.";
    case CauchyLevelFailure::NotFinite:
      return head + "they exceed the range of the computer's numbers.";
    case CauchyLevelFailure::None:
      break;
  }
  // Reached for None, where there is nothing to report; the caller gets an empty text.
  return {};
}

// The statistics are compared as they come, without taking absolute values here, so they must
// already be absolute values, as the heading on the null distribution says. An empty span gives
// the headings and remarks without rows.
std::string CauchyResultText(int first, std::span<const double> statistics) {
  std::string s = UnitRootLines({"Null distribution: Absolute value of a standard Cauchy variate",
                                 " 5% critical region 10% critical region ",
                                 RightAligned(" > " + Trimmed(NumToText(kCauchyCritical5)), 19) + " " +
                                     RightAligned(" > " + Trimmed(NumToText(kCauchyCritical10)), 19),
                                 "Test results:", "Type  Test statistic  Conclusion (5%) Conclusion (10%) [p-value]"});
  for (size_t i = 0; i < statistics.size(); ++i) {
    const double T = statistics[i];
    // The row number is counted on from first, so first = 1 with four statistics gives the rows 1
    // to 4. A statistic of 10 lies between 6.314 and 12.706: it accepts at 5%, rejects at 10% and
    // shows the p-value 0.06345, from the t-distribution with 1 degree of freedom.
    s += RightAligned(NumToText(first + static_cast<int>(i)), 4) + " " +
         RightAligned(FormatNum(T, "######0.0000"), 15) + " " + Conclusion(T > kCauchyCritical5) + " " +
         Conclusion(T > kCauchyCritical10) + " [" + FormatNum(TTwoSidedP(T, 1), "0.00000") + "]" + kCrLf;
  }
  // first selects the remarks as well as the numbering. Only the value 5 stands for the trend
  // tests, so a table of those must start there; any other start gets the remarks on tests 1-4.
  if (first == 5)
    return s + UnitRootLines({"", "REMARK:", "Note that the standard Cauchy distribution is the same as the",
                              "t-distribution with 1 degree of freedom."});
  return s + UnitRootLines({"",
                            "REMARKS:",
                            "1.   Note that the standard Cauchy distribution is the same as the",
                            "t-distribution with 1 degree of freedom.",
                            "2.   The tests 3 and 4 are computed somewhat differently from the ",
                            "procedures proposed in the paper involved. In particular, the ",
                            "Newey-West estimator in equation (6.1) in the paper is no longer",
                            "based on y(t)-y(t-1), but now on the OLS residuals of the auxiliary ",
                            "regression:(*)    y(t) = c + a.y(t-1) + u(t). ",
                            "The reason is that under the stationarity hypothesis the Newey-West",
                            "estimator in equation (6.1) converges to zero (as in the KPSS test),",
                            "which causes size distortion. Also, test 3 is now conducted ",
                            "with y(t)-y(t-1) in equation (5.6) replaced by the OLS residuals of ",
                            "the auxiliary regression (*), in order to improve the small sample ",
                            "power of the test.",
                            "3.   Moreover, the current tests 1-4 are conducted two-sided, whereas ",
                            "the results in the paper suggest to conduct test 2 right-sided and ",
                            "tests 1, 3, and 4 two-sided. The reason for also conducting test 2",
                            "two-sided is to give it (possible) power against some other ",
                            "alternatives than the unit root hypothesis as well."});
}

}  // namespace tav
