/*
 * Composes the result texts of the ICM and WICM tests, with the program argument choosing the
 * wording and, for the statistic, the rounding. The model text comes first, then the statistic
 * judged against fixed upper bounds, then the bootstrap's p-value, method, critical values and
 * conclusion. Statistics and p-values arrive ready-made, while the bootstrap critical values and
 * the residual scale are fetched from the numerical functions as the text is written. No state is
 * shared between the functions, so a text depends on its arguments alone.
 */
#include "text/icm/icm_test_text.h"

#include <cmath>

#include "num/icm/icm_statistic.h"
#include "num/icm/icm_wild_bootstrap.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/icm/wsicm_text.h"

namespace tav {
namespace {

// The last line gets its CR LF as well, so results can be joined directly, and an empty string in
// the list makes an empty line.
std::string IcmLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + kCrLf;
  return out;
}

std::string Fixed2(double value) { return WsicmFixed(value, 2, '.'); }

}  // namespace

// The names are string literals, so the pointer stays valid for the whole run and must not be
// freed.
const char* IcmTestName(IcmProgram program) { return program == IcmProgram::Series ? "WICM" : "ICM"; }

std::string IcmModelText(IcmProgram program, const std::vector<std::string>& modelLines, int n,
                         const std::string& failure) {
  std::string text = IcmLines(modelLines);
  // A failure ends the text here: sample size, hypotheses and warning are left out, and n is not
  // used.
  if (!failure.empty()) return text + kCrLf + failure + kCrLf;
  text += kCrLf + "Effective sample size =" + NumToText(n) + kCrLf + kCrLf;
  const std::string h = "     ";
  if (program == IcmProgram::Series) {
    text += IcmLines({"The weighted integrated conditional moment (WICM) test tests the", "null hypothesis",
                      h + "H0: Pr(E[U(t)|Z(t-1),Z(t-2),Z(t-3),....] = 0] = 1,",
                      "where U(t) is the actual error term and Z(t) is the vector ",
                      "consisting of the dependent variable together with the non-",
                      "deterministic exogenous variables, if any, against the alternative",
                      "hypothesis that H0 is false, i.e.,", h + "H1: Pr(E[U(t)|Z(t-1),Z(t-2),Z(t-3),....] = 0] < 1. "});
    text += IcmLines({"", "About the test:", "Vanter's WICM test is consistent: it rejects a wrong model with a",
                      "probability that tends to one as the sample grows. Its critical",
                      "values are upper bounds that hold for every model.", ""});
  } else {
    text += IcmLines({"The integrated conditional moment (ICM) test tests the null", "hypothesis",
                      h + "H0: Pr(E[U|Z] = 0] = 1,", "where U is the actual error term and Z is the vector of ",
                      "non-deterministic regressors, against the alternative ", "hypothesis that H0 is false, i.e.,",
                      h + "H1: Pr(E[U|Z] = 0] < 1."});
    text += IcmLines({"", "About the test:", "Vanter's ICM test is consistent: it rejects a wrong model with a",
                      "probability that tends to one as the sample grows. Its critical",
                      "values are upper bounds that hold for every model.", ""});
  }
  // The comparison is strict: a sample of 199 gets the warning and one of 200 does not. The text
  // names a Continue button, so the form that shows it must offer one.
  if (n < kIcmSmallSample) {
    const std::string name = IcmTestName(program);
    text += kCrLf + IcmLines({"WARNING:", "The effective sample size is too small for the " + name + " test.",
                              "But if you want to conduct the " + name + " test anyhow, click Continue"});
  }
  return text;
}

std::string IcmOptionsText(IcmProgram program, double c, double alpha, int lags, double gamma) {
  // The ICM test has c as its single option, so alpha, lags and gamma are ignored. This line has
  // no line end, unlike the WICM options, whose last line has one.
  if (program == IcmProgram::Independent) return "Chosen option for c =" + NumToText(c);
  return IcmLines({"Chosen options: ", "c =" + NumToText(c),
                   "alpha =" + NumToText(alpha) + " => Ln =" + NumToText(lags), "gamma =" + NumToText(gamma)});
}

double IcmComparedStatistic(IcmProgram program, double ratio) {
  // Multiplying by 100, rounding and dividing keeps two decimals: a ratio of 3.234 is compared as
  // 3.23 by the WICM test and as 3.234 by the ICM test. Halves are rounded away from zero.
  return program == IcmProgram::Series ? std::round(ratio * 100) / 100 : ratio;
}

IcmStatisticText IcmStatisticLines(IcmProgram program, double ratio) {
  const double t = IcmComparedStatistic(program, ratio);
  IcmStatisticText out;
  // The printed statistic has two decimals for both tests, but the branches below decide on t. For
  // the ICM test that is the unrounded ratio, so a value printed equal to a bound may still lie
  // above it.
  out.result = std::string(IcmTestName(program)) + " test statistic: " + Fixed2(ratio) + kCrLf +
               IcmLines({"Upper bounds of the critical values:", " 1% significance level:" + NumToText(kIcmUpperBound1),
                         " 5% significance level:" + NumToText(kIcmUpperBound5),
                         "10% significance level:" + NumToText(kIcmUpperBound10), "Conclusion:"});
  std::vector<std::string> advice;
  // The bounds are tried from the 1% level down to the 10% level, so the first one exceeded names
  // the strongest rejection; another order would report a weaker one. A statistic equal to a bound
  // does not exceed it and falls through to the next level.
  if (t > kIcmUpperBound1) {
    out.result += "H0 is rejected at significance level less than 1%." + std::string(kCrLf);
    advice = {"Therefore, there is no need to compute bootstrap p-values.",
              "However, you may be interested in the bootstrap critical values."};
  } else if (t > kIcmUpperBound5) {
    out.result += "H0 is rejected at significance level between 1% and 5%." + std::string(kCrLf);
    advice = {"Therefore, there seems no need to compute bootstrap p-values.",
              "However, you may be interested in the bootstrap critical values."};
  } else if (t > kIcmUpperBound10) {
    out.result += "H0 is rejected at significance level between 5% and 10%." + std::string(kCrLf);
    advice = {"Therefore, you may wish to compute bootstrap p-values and critical values."};
  } else {
    out.result += "H0 is not rejected at significance level greater than 10%." + std::string(kCrLf);
    advice = {"It is recommended to compute bootstrap p-values and critical values."};
  }
  // This note closes the advice in all four cases, so it is added after the branches.
  advice.emplace_back("Note that the bootstrap may take a lot of computing time!");
  out.advice = IcmLines(advice);
  return out;
}

std::string IcmBootstrapPValueLine(int replicates, double pValue) {
  // The singular has two blanks after its colon and the plural one, which makes both 13 characters
  // long and keeps the p-value in place as the count goes from 1 to 2. The line carries no line
  // end; the caller adds it.
  return "p-value after " + std::string(TrimBlanks(NumToText(replicates))) +
         (replicates == 1 ? " bootstrap:  " : " bootstraps: ") + WsicmFixed(pValue, 6, '.');
}

std::string IcmBootstrapMethodLines(const IcmBootstrapChoice& choice, const IcmSample& sample) {
  const int n = sample.n();
  // The derivative matrix has one column for each estimated parameter, so its column count is m.
  // With n = 100 and m = 4 the ratio reads "100/96" and the scale is 1.0206. The fraction makes
  // sense only for n greater than m.
  const auto m = static_cast<int>(sample.derivative.cols());
  const std::string ratio = std::string(TrimBlanks(NumToText(n))) + "/" + std::string(TrimBlanks(NumToText(n - m)));
  // Signs and Normal are tested by name; what remains is described as Mammen's numbers, so a new
  // kind of multiplier needs its own case here.
  const std::string multipliers = choice.multipliers == IcmMultipliers::Signs    ? "random signs (-1 or 1)"
                                  : choice.multipliers == IcmMultipliers::Normal ? "standard normal numbers"
                                                                                 : "Mammen's two-point numbers";
  const std::string first = "Each bootstrap multiplies the residuals by " + multipliers;
  // Without scaling the sentence ends after the multipliers, and the sample has no influence on
  // the text.
  if (!choice.scaleResiduals) return IcmLines({first + "."});
  return IcmLines({first,
                   "and by sqrt(n/(n-m)) = sqrt(" + ratio +
                       ") = " + WsicmFixed(IcmBootstrapResidualScale(sample), 4, '.') + ", m the number of",
                   "estimated parameters: fitted residuals are smaller than the errors."});
}

std::string IcmBootstrapResultText(IcmProgram program, const IcmBootstrapChoice& choice, int replicates, bool stopped,
                                   double pValue, const std::vector<double>& roundedStatistics,
                                   const IcmSample& sample) {
  std::string text = program == IcmProgram::Independent ? std::string(kCrLf) : std::string();
  // The p-value line states the number of replicates that were completed, not the number asked
  // for: a run stopped after 137 of 1000 reports 137. The number asked for appears further down,
  // where the run is known to have finished.
  const int done = static_cast<int>(roundedStatistics.size());
  text += "Bootstrap results" + std::string(kCrLf) + IcmBootstrapPValueLine(done, pValue) + kCrLf;
  text += IcmBootstrapMethodLines(choice, sample);
  // A stopped run gets neither critical values nor a conclusion, but it keeps the method lines
  // above.
  if (stopped) return text;
  text += "Bootstrap critical values on the basis of " + std::string(TrimBlanks(NumToText(replicates))) +
          " bootstraps:" + kCrLf;
  // The second argument is one minus the significance level, so .99 belongs to the 1% line.
  text += IcmLines({" 1% significance level: " + Fixed2(IcmBootstrapCriticalValue(roundedStatistics, .99)),
                    " 5% significance level: " + Fixed2(IcmBootstrapCriticalValue(roundedStatistics, .95)),
                    "10% significance level: " + Fixed2(IcmBootstrapCriticalValue(roundedStatistics, .90)), "",
                    "Conclusion:"});
  // The conclusion rests on the p-value, not on the critical values printed above it. The limits
  // are inclusive, unlike the strict comparisons in IcmStatisticLines: a p-value of exactly .05
  // rejects at 5%, while .0501 rejects at 10% but not at 5%.
  if (pValue <= .01)
    text += IcmLines({"H0 is rejected at the 1% significance level"});
  else if (pValue <= .05)
    text += IcmLines({"H0 is rejected at the 5% significance level but not", "at the 1% level."});
  else if (pValue <= .10)
    text += IcmLines({"H0 is rejected at the 10% significance level but not", "at the 5% level."});
  else
    text += IcmLines({"H0 is not rejected at the 10% significance level."});
  return text;
}

}  // namespace tav
