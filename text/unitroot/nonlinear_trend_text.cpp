/*
 * Writes the texts of the nonlinear trend tests: the description before a run, the results of the
 * three fitted models with their statistics, and the texts around the simulated p-values. The fits
 * and test statistics arrive computed; only t-values, standard errors, R^2 and chi-square p-values
 * are worked out here. A result runs from the null model through the model with trend polynomials
 * to the auxiliary model, using one table helper for all three, and ends with a block for each
 * test statistic. The columns hold only as long as the helpers keep their fixed widths, and the
 * numbering of the coefficients depends on p throughout.
 */
#include "text/unitroot/nonlinear_trend_text.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "num/distributions/distributions.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

// What the paper on these tests is about.
const char* const kCitation[] = {"Vanter's tests of the unit root with drift hypothesis against",
                                 "nonlinear trend stationarity, the trend approximated by Chebyshev",
                                 "time polynomials."};

std::string Num(double x) { return NumToText(x); }
// Trimmed so that a number closes up with the brackets around it, as in b(3) or P(t,1).
std::string LNum(double x) { return Trimmed(NumToText(x)); }
// The last w characters of w blanks and s.
std::string R(const std::string& s, size_t w) {
  // The result has exactly w characters: R("12", 3) is one blank and 12. An s longer than w keeps
  // its end, not its beginning, so w must be wide enough for the longest entry of a column.
  const std::string padded = std::string(w, ' ') + s;
  return padded.substr(padded.size() - w);
}
// Left-aligned to exactly 9 characters, the width of the "Par." column in the auxiliary table;
// b(1) gets five blanks after it.
std::string L9(const std::string& s) { return (s + std::string(9, ' ')).substr(0, 9); }

// The tail of the model equation, shared by the description and by the two models that contain the
// polynomials. Its coefficient numbers b(p+1) for the constant and b(p+2) onwards for the
// polynomials are the ones the tables below must follow.
const char* const kModelLines[] = {"   + b(p).(z(t-p)-z(t-p-1)) + b(p+1) + b(p+2).P(t,1) + ... b(p+m+1)P(t,m)",
                                   "   + u(t),"};

// Decides how the rows are labelled. Null has plain numbers, Trend adds pointers to the
// polynomials, and Auxiliary names the parameters a and b(i), with marks for the kind of null
// distribution.
enum class Table { Null, Trend, Auxiliary };

// The coefficients must be in model order, as the labels follow from the position i and from p
// alone: lags first, then the constant, then the polynomials, with a in front of them all in the
// auxiliary model.
std::string CoefficientTable(const DifferenceFit& fit, Table table, int p, const std::string& title) {
  const int N = fit.observations, K = fit.coefficients;
  // The residual variance with the degrees of freedom taken off, which needs more observations
  // than coefficients. It enters both the t-values and the s.e. line.
  const double s2 = fit.ssr / (N - K);
  std::string t = title + kCrLf;
  t += std::string(table == Table::Auxiliary ? "Par.     " : "  i ") + R("OLS estimate of b(i)", 22) + " " +
       R("t-value", 15) + kCrLf;
  for (int i = 1; i <= K; ++i) {
    const double b = fit.b[i - 1];
    // The variance of b is taken as V times s2 over N, hence the factor sqrt(N). With N = 100, b =
    // 0.5, V = 4 and s2 = 0.25 the t-value is 10 * 0.5 / 1 = 5.
    const double tv = std::sqrt(static_cast<double>(N)) * b / std::sqrt(fit.V_at(i - 1, i - 1) * s2);
    std::string label, suffix;
    if (table == Table::Auxiliary) {
      // Row 1 is a, so the row number runs one ahead of the index of b: row 2 is b(1).
      label = i == 1 ? "a        " : L9("b(" + LNum(i - 1) + ")");
      // Only the lag coefficients have standard t-values. With p = 2 and m = 3, rows 2 and 3 are
      // b(1) and b(2) and get (*); a in row 1, the constant b(3) in row 4 and the polynomials in
      // rows 5 to 7 get (**). Row 5 is the first to point to a polynomial, P(t,1).
      suffix = i >= 2 && i <= p + 1 ? " (*)" : " (**)";
      if (i >= p + 3) suffix += "  <- P(t," + LNum(i - p - 2) + ")";
    } else {
      label = R(Num(i), 3) + " ";
      // Without a in front the polynomials start one row earlier than in the auxiliary table: with
      // p = 2 the constant is row 3, and row 4 points to P(t,1).
      if (table == Table::Trend && i >= p + 2) suffix = "  <- P(t," + LNum(i - p - 1) + ")";
    }
    t += label + R(FormatNum(b, "#############0.00000"), 22) + " " + R(FormatNum(tv, "#######0.000"), 15);
    t += suffix;
    t += kCrLf;
  }
  t += "s.e. =" + FormatNum(std::sqrt(s2), "0.000000E+000") + kCrLf;
  t += "R^2  =" + FormatNum(1 - fit.ssr / fit.sst, "0.000000") + kCrLf;
  return t;
}

// Entry j of tests belongs to the hypothesis that the order is j instead of total, so the vector
// must start at j = 0 and hold no more than total entries.
std::string WaldTable(const std::string& title, const std::vector<std::optional<double>>& tests, int total) {
  std::string t = title + kCrLf;
  t += "  j " + R("Test statistic", 22) + " " + R("d.f.", 5) + " " + kCrLf;
  for (size_t j = 0; j < tests.size(); ++j) {
    // The hypothesis sets the last total - j coefficients to zero. For total = 3 the row j = 0 has
    // 3 degrees of freedom and the row j = 2 has 1.
    const int q = total - static_cast<int>(j);
    t += R(Num(static_cast<double>(j)), 3) + " ";
    if (tests[j]) {
      t += R(FormatNum(*tests[j], "#############0.00"), 22) + " " + R(FormatNum(q, "###0"), 5) + " ";
      t += "p-value = " + FormatNum(ChiSquareUpperP(*tests[j], q), "0.00000");
      t += kCrLf;
      // A line of 33 blanks, as wide as the columns before the p-value: 4 + 22 + 1 + 5 + 1.
      t.append(33, ' ');
      t += kCrLf;
    } else {
      // A test without a value shows a question mark in the last place of the 22 wide statistic
      // column, so the degrees of freedom stay aligned. No p-value follows.
      t += std::string(21, ' ') + "? " + R(FormatNum(q, "###0"), 5) + " " + kCrLf;
    }
  }
  return t;
}

// lead and trailing enclose the value on its line, second is an optional line of explanation, and
// prefix opens each probability, such as "P(Am < ". The prefix must leave its bracket open, since
// the level text closes it.
std::string StatisticBlock(NonlinearTrendStatistic code, int m, const std::string& lead, double value,
                           const std::string& trailing, const std::string& second, const std::string& prefix) {
  std::string t = kCrLf + lead + Trimmed(FormatNum(value, "#######0.000")) + trailing + kCrLf;
  if (!second.empty()) t += second + kCrLf;
  t += "Asymptotic null distribution:" + kCrLf;
  // The order has to match that of the fractiles: three lower tail levels, then three upper tail
  // ones, each going outwards or inwards as listed.
  static const char* const kLevels[] = {") = 0.025", ") = 0.05", ") = 0.10", ") = 0.90", ") = 0.95", ") = 0.975"};
  const auto f = AsymptoticFractiles(code, m);
  for (int k = 0; k < 6; ++k) {
    // When there are no fractiles for this statistic and m, the six lines are still written, with
    // 0.00 in place of the fractile.
    t += prefix + Trimmed(FormatNum(f ? (*f)[k] : 0.0, "######0.00"));
    t += kLevels[k];
    t += kCrLf;
  }
  return t;
}

}  // namespace

std::string NonlinearTrendDescriptionText(const std::optional<int> (&proposals)[3]) {
  std::string t;
  for (const char* line :
       {"Vanter's nonlinear Augmented Dickey-Fuller tests and nonparametric test",
        "of the unit root with drift hypothesis against nonlinear trend", "stationarity.", kCitation[0], kCitation[1],
        kCitation[2], "Auxiliary model:", "z(t)-z(t-1) = a.z(t-1) + b(1).(z(t-1)-z(t-2)) + ... ", kModelLines[0],
        kModelLines[1], "t = p+2,...,n, where u(t) is white noise, and the P(t,k)'s are detrended",
        "Chebyshev time polynomials with P(t,1) standardized time t.",
        "Null hypothesis H(0): ", "z(t) is a unit root with drift process: a = b(p+2) =.. b(p+m+1) = 0",
        "Alternative hypothesis H1: ", "z(t) is a nonlinear trend stationary process: a < 0.",
        "The test statistics are the t-value of a, the statistic n(a-1), various",
        "joint tests, and a nonparametric test."})
    t += std::string(line) + kCrLf;
  t += kCrLf + kCrLf + "Null model:" + kCrLf + "z(t)-z(t-1) = b(1).(z(t-1)-z(t-2)) + ... " + kCrLf +
       "   + b(p).(z(t-p)-z(t-p-1)) + b(p+1) + u(t)" + kCrLf;
  static const char* const kNames[] = {"Akaike", "Hannan-Quinn", "Schwarz"};
  // The proposals are read in the order Akaike, Hannan-Quinn, Schwarz. A criterion without a
  // proposal is left out, so this part may have no line at all.
  for (int c = 0; c < 3; ++c)
    if (proposals[c])
      t += std::string("Optimal p according to the ") + kNames[c] + " criterion:" + Num(*proposals[c]) + kCrLf;
  return t;
}

// p and m must be the orders the fits in r were made with, because the row labels, the degrees of
// freedom and the coefficient ranges are derived from them and not from the fits.
std::string NonlinearTrendResultText(const NonlinearTrendTests& r, int p, int m) {
  std::string t = kCrLf + "p =" + Num(p) + ", m =" + Num(m) + kCrLf;
  t += CoefficientTable(r.null, Table::Null, p, "Estimation and test results for the null model with p =" + Num(p));
  // With p = 1 the only hypothesis would be b(1) = 0, which the t-value in the table above already
  // covers.
  if (p >= 2) t += kCrLf + WaldTable("Chi-square Wald tests of the null hypothesis p = j", r.lagWald, p);
  t += kCrLf + "Null model with nonlinear trend (p =" + Num(p) + ", m =" + Num(m) + "):" + kCrLf +
       "z(t)-z(t-1) = b(1).(z(t-1)-z(t-2)) + ... " + kCrLf + kModelLines[0] + kCrLf + kModelLines[1] + kCrLf;
  t += CoefficientTable(r.trend, Table::Trend, p,
                        "Estimation and test results for the null model with p =" + Num(p) + " and m =" + Num(m));
  t += kCrLf + WaldTable("Chi-square Wald tests of the null hypothesis m = j", r.orderWald, m);
  t += "Remark: Rejection of one of the null hypotheses involved indicates that, " + kCrLf +
       "if z(t) is a unit root process, it has nonlinear drift!" + kCrLf;
  t += kCrLf + "Auxiliary model (p =" + Num(p) + ", m =" + Num(m) + "):" + kCrLf +
       "z(t)-z(t-1) = a.z(t-1) + b(1).(z(t-1)-z(t-2)) + ... " + kCrLf + kModelLines[0] + kCrLf + kModelLines[1] + kCrLf;
  t += CoefficientTable(r.auxiliary, Table::Auxiliary, p,
                        "Estimation results for the auxiliary model with p =" + Num(p) + " and m =" + Num(m));
  t += "(*)  t-value has standard null distribution under H0: a = 0" + kCrLf;
  t += "(**) t-value has nonstandard null distribution under H0: a = 0" + kCrLf;
  t += StatisticBlock(NonlinearTrendStatistic::TValue, m, "Test statistic: t-value of a = ", r.tValue, "", "",
                      "P(t-value of a < ");
  // The value of phi(1) is printed with the statistic because its absolute value is the divisor: a
  // reader can see its sign and tell whether Am differs from the form in the paper, as the note
  // (***) explains.
  t += StatisticBlock(NonlinearTrendStatistic::Am, m, "Test statistic: Am = ", r.am,
                      ", where Am = (n-p-1)*a/|phi(1)|     (***)",
                      "with phi(1) = 1-b(1)-..-b(p) = " + Trimmed(FormatNum(r.phi1, "#######0.000")), "P(Am < ");
  t += "(***) The test statistic Am in the paper is Am = (n-p-1)*a/phi(1) " + kCrLf +
       "      instead of Am = (n-p-1)*a/|phi(1)|." + kCrLf +
       "      The modification is made because under H1, phi(1) can be " + kCrLf + "      negative.  " + kCrLf;
  // Begins in the middle of an expression, since both callers put "a = b(" before it. With p = 2
  // and m = 3 the line reads a = b(4) = ... = b(6) = 0, that is a and the three polynomials but
  // not the constant b(3).
  const std::string range = LNum(p + 2) + ") = ... = b(" + LNum(p + m + 1) + ") = 0";
  t += StatisticBlock(NonlinearTrendStatistic::Fm, m, "Test statistic: Fm = ", r.fm,
                      ", where Fm is the F test statistic of the ", "null hypothesis a = b(" + range, "P(Fm < ");
  // The nonparametric block and the remarks, which refer to its fractiles, appear only for m above
  // 2 and when the statistic has a value; the second condition also guards the dereference.
  if (m > 2 && r.tTilde) {
    t += StatisticBlock(NonlinearTrendStatistic::TTilde, m, "Test statistic: T-tilde = ", *r.tTilde,
                        ", where T-tilde is the nonparametric test", "of the null hypothesis a = b(" + range,
                        "P(T-tilde < ");
    t += kCrLf + "Remarks: (1) These test should be conducted two-sided" + kCrLf +
         "         (2) Since the tests may suffer from size distortion, it is" + kCrLf +
         "             recommended to simulate their small sample p-values." + kCrLf +
         "         (3) The fractiles of the T-tilde test in Table 4 of the" + kCrLf +
         "             paper were wrong. The fractiles here are the corrected ones!" + kCrLf;
  }
  return t;
}

}  // namespace tav

namespace tav {
namespace {

std::string Lines(std::initializer_list<std::string> lines) {
  std::string t;
  for (const std::string& l : lines) t += l + kCrLf;
  return t;
}

}  // namespace

// The order is shared with the vectors of actual statistics and simulated counts, which are
// matched to these names by position. Neither vector may be longer than four; a shorter one leaves
// out the last names.
const char* const kNonlinearTrendStatisticNames[4] = {"t-value of a", "Am", "Fm", "T-Tilde"};

// Written before the simulation, so q is given only by its default p.
std::string NonlinearTrendSimulationIntro(int p, int n) {
  return Lines(
      {"p-values of the tests will be simulated by using the AR(q) model:", "z(t)-z(t-1) = b(1).(z(t-1)-z(t-2)) + ... ",
       "            + b(q).(z(t-q)-z(t-q-1)) + b(q+1) + u(t),", "t=q+2,...,n (=" + Num(n) + "),",
       "where the u(t)'s are drawn from the normal distribution.",
       "The parameters b(i) and the variance of u(t) are estimated",
       "using the actual time series. The initial values z(1),.,z(q+1) ", "will be taken from the actual data.",
       "The default value of q = p =" + Num(p) + ".", "The simulations will be conducted in batches of k replications.",
       "The default value of k = 100. k can be changed after each batch", "of simulations.",
       "In conducting the tests on the basis of simulated data, there are",
       "four options for choosing the order q of the auxiliary regression:",
       "(1) q is the same as used for the actual tests (p =" + Num(p) + "),",
       "(2) q is determined by the Akaike criterion.", "(3) q is determined by the Hannan-Quinn criterion.",
       "(4) q is determined by the Schwarz criterion."});
}

// Written after the simulation and describes the model actually used. fit holds q lag coefficients
// followed by the constant, hence q is one less than the number of coefficients.
std::string NonlinearTrendSimulationModelText(const DifferenceFit& fit, bool wild, int n) {
  const int q = fit.coefficients - 1, N = fit.observations;
  const double s2 = fit.ssr / (N - (q + 1));
  std::string t =
      Lines({"p-values of the tests have been simulated by using the AR(q) model:",
             "z(t)-z(t-1) = b(1).(z(t-1)-z(t-2)) + ... ", "            + b(q).(z(t-q)-z(t-q-1)) + b(q+1) + u(t),",
             "t=q+2,...,n (=" + Num(n) + "), q =" + Num(q) + ","});
  // The two versions differ in the variance of the errors: wild gives each error its own, the
  // squared residual of the null model, while the other gives them all the one estimated variance.
  t += wild ? Lines({"where the u(t)'s have been drawn from the normal distribution.",
                     "with zero mean and variances the squared OLS residuals of the", "null model."})
            : Lines({"where the u(t)'s have been drawn from the normal distribution",
                     "with zero mean and variance the estimated variance of the errors", "of the null model."});
  t +=
      Lines({std::string("The parameters b(i) and the variance") + (wild ? "s" : "") + " of u(t) have been estimated",
             "using the actual time series. The initial values z(1),.,z(q+1) ", "have been taken from the actual data.",
             "N.B.: The latter is different from the procedure in: ", kCitation[0], kCitation[1], kCitation[2],
             "Therefore the tables 7, 9, 11 and 14 in that paper cannot be reproduced by using Tavolin.",
             "Estimation results for the simulation model:",
             "  i " + R("OLS estimate of b(i)", 22) + " " + R("t-value", 15)});
  for (int i = 1; i <= q + 1; ++i) {
    const double b = fit.b[i - 1];
    const double tv = std::sqrt(static_cast<double>(N)) * b / std::sqrt(s2 * fit.V_at(i - 1, i - 1));
    // A t-value that is not finite, as when the estimated variance of a coefficient is 0, is shown
    // as a question mark in the last place of the 15 wide column.
    t += R(Num(i), 3) + " " + R(FormatNum(b, "#############0.00000"), 22) + " " +
         (std::isfinite(tv) ? R(FormatNum(tv, "#######0.000"), 15) : std::string(14, ' ') + "?") + kCrLf;
  }
  t += "s.e. =" + FormatNum(std::sqrt(s2), "0.000000E+000") + kCrLf;
  t += "R^2  =" + FormatNum(1 - fit.ssr / fit.sst, "0.000000") + kCrLf;
  return t;
}

// Rules 1 to 3 are the criteria and 0 or less keeps p fixed, so a rule is one below the number of
// the same option in the introduction text. A rule above 3 would index past the list.
std::string NonlinearTrendLagRuleText(int rule, int p) {
  static const char* const kRules[] = {"Akaike criterion.", "Hannan-Quinn criterion.", "Schwarz criterion."};
  if (rule <= 0) return "The lag length p of the auxiliary regression is fixed: p =" + Num(p) + kCrLf;
  return Lines({"The lag length p of the auxiliary regression will be determined by the ", kRules[rule - 1]});
}

// Returns one heading and then two captions per statistic, 1 + 2 * actual.size() in all, without
// line ends. counts must have at least as many entries as actual, in the same order.
std::vector<std::string> NonlinearTrendPValueCaptions(long r, const std::vector<double>& actual,
                                                      const std::vector<SimulatedCount>& counts) {
  std::vector<std::string> c = {"p-values after" + Num(static_cast<double>(r)) + " replications:"};
  for (size_t j = 0; j < actual.size(); ++j) {
    const std::string name = kNonlinearTrendStatisticNames[j];
    c.push_back("Actual " + name + " = " + Trimmed(FormatNum(actual[j], "#########0.0000")));
    // The p-value is a lower tail share: the part of the simulated statistics at or below the
    // actual one. A small value therefore means that the actual statistic lies far to the left.
    std::string share = "P[simulated " + name;
    share += " <= actual " + name;
    share += "] = " + FormatNum(counts[j].PValue(), "0.0000");
    c.push_back(std::move(share));
  }
  return c;
}

// One line for each statistic with failed replications, and an empty text when there were none.
std::string NonlinearTrendFailureText(const std::vector<SimulatedCount>& counts) {
  std::string t;
  for (size_t j = 0; j < counts.size(); ++j)
    if (counts[j].failed > 0)
      t += std::string(kNonlinearTrendStatisticNames[j]) + " could not be computed on" +
           Num(static_cast<double>(counts[j].failed)) + " simulated series; its p-value is over the others." + kCrLf;
  return t;
}

}  // namespace tav
