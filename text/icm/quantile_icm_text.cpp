/*
 * Writes the model line, the estimates, the test report and the estimation report of the ICM test
 * for quantile regressions. Both reports print their statistics through IcmStatisticLines, where
 * IcmRejections decides on the unrounded value, so the same rule gives the conclusion everywhere.
 * The test report gives two statistics, one for the simulated and one for the exact I(2). The
 * estimation report tells how the simplex ended and prints a statistic only when the estimate
 * counts as genuine. The functions compute no estimates; they put finished results into words.
 */
#include "text/icm/quantile_icm_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "num/core/c_number.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/optim/iteration_ending.h"

namespace tav {
namespace {

// The index is the number of levels at which the test rejects, so it must lie between 0 and 2. The
// first word is for 10% and the second for 5%: a statistic of 3.50 exceeds 3.23 but not 4.26 and
// gives "reject accept".
const char* const kIcmDecisions[] = {"accept accept", "reject accept", "reject reject"};

std::string WholeText(int i) { return Whole(static_cast<double>(i)); }

// A simulated integral in the exponent form of its line, to the digit its
// Monte Carlo error fixes, the error beside it to one significant digit, as
// SimulatedValueText writes the statistics; an error more than one place
// below the eighth decimal is swamped by the rounding and left out, as is
// an unknown one.
std::string SimulatedIntegralText(double value, double error) {
  constexpr int kMostDecimals = 8;
  std::string full = FormatNum(value, "0.00000000E+000");
  // Writing the error test as a negation also catches a NaN. A value of zero has to leave here
  // because its logarithm is taken below.
  if (!(error > 0) || !std::isfinite(error) || value == 0 || !std::isfinite(value)) return full;
  // k is the decimal place of the error's leading digit. Rounding to one digit can carry into the
  // next place: .0096 starts with k = -3, but 9.6 rounds to 10, so k becomes -2 to match the
  // printed 1E-002.
  int k = static_cast<int>(std::floor(std::log10(error)));
  if (std::round(error / std::pow(10.0, k)) >= 10) ++k;
  // The places between the leading digits of value and error are the decimals worth showing. For
  // 1.23456 with error .003 this is 0 - (-3) = 3, which gives "1.235E+000 (Monte Carlo s.e.
  // 3E-003)".
  const int decimals = static_cast<int>(std::floor(std::log10(std::abs(value)))) - k;
  if (decimals > kMostDecimals + 1) return full;
  // An error larger than the value makes decimals negative, which becomes 0 here; a count of 9 is
  // still accepted above and becomes 8.
  const int shown = std::clamp(decimals, 0, kMostDecimals);
  const std::string pattern = shown > 0 ? "0." + std::string(static_cast<size_t>(shown), '0') + "E+000" : "0E+000";
  return FormatNum(value, pattern) + " (Monte Carlo s.e. " + FormatNum(error, "0E+000") + ")";
}

}  // namespace

std::string QuantileIcmModelLine(int K, double q) {
  std::string line = "Y = b(1)X(1) + ";
  // Up to three regressors are written out and more are shortened with dots: K = 5 gives "Y =
  // b(1)X(1) + ... + b(5)X(5) + u". The condition after P[u<0| below follows the same cases, so
  // both sets must be changed together.
  if (K == 2) line += "b(2)X(2) + ";
  if (K == 3) line += "b(2)X(2) + b(3)X(3) + ";
  if (K > 3) line += "... + b(" + WholeText(K) + ")X(" + WholeText(K) + ") + ";
  line += "u, where P[u<0|X(1)";
  if (K == 2) line += ",X(2)";
  if (K == 3) line += ",X(2),X(3)";
  if (K > 3) line += ",...,X(" + WholeText(K) + ")";
  if (IcmQuantilePercent(q) == 50) return line + "] = 1/2, with";
  return line + "] = " + FormatNum(q, "0.00") + ", with";
}

std::string QuantileIcmEstimateLine(int i, double b) {
  // The label takes 7 characters and the value 20, so the lines are 27 wide and the numbers stand
  // in a column. For i = 3 one blank follows the equals sign; for i = 12 the label fills its field
  // exactly.
  std::string label = ("b(" + WholeText(i) + ") =" + std::string(7, ' ')).substr(0, 7);
  std::string value = FormatNum(b, "#########0.00000");
  // The value may have at most 20 characters from here on, because the unsigned subtraction in the
  // padding below would otherwise wrap round to a huge count.
  if (value.size() > 20) value = value.substr(value.size() - 20);
  return label + std::string(20 - value.size(), ' ') + value;
}

std::string QuantileIcmValuesHeading(bool icmEstimated, bool median) {
  // Values from an ICM estimation take precedence, so median matters only for the starting
  // estimators. QuantileIcmTestHeading chooses in the same order.
  if (icmEstimated) return "Parameter values of the last ICM estimation:";
  return median ? "LAD estimators:" : "Quantile estimators:";
}

std::string QuantileIcmTestHeading(bool icmEstimated, bool median) {
  if (icmEstimated) return "The ICM statistic is computed at the parameter values of the last ICM estimation:";
  return median ? "The ICM statistic is computed for the LAD estimators:"
                : "The ICM statistic is computed for the quantile estimators:";
}

std::string IcmConclusionLine(double statistic) {
  // The label is 20 characters wide, which puts the two words right-aligned under the 10% and 5%
  // columns of IcmStatisticLines; spacing changes must be made in both places.
  return std::string("Conclusion:         ") + kIcmDecisions[IcmRejections(statistic)];
}

std::string IcmStatisticLines(const std::string& label, double statistic, double error, bool marked) {
  const std::string value = SimulatedValueText(statistic, error, 2);
  std::string out = "ICM test statistic (" + label + ") = " + value + kCrLf;
  out += std::string("Critical values:       10%     5%  ") + (marked ? "(*)" : "") + kCrLf;
  out += std::string("                      3.23   4.26") + kCrLf;
  out += IcmConclusionLine(statistic) + kCrLf;
  // The printed text is read back as a number to learn whether a reader comparing it with the
  // bounds would reach the same decision as the unrounded statistic.
  const double shown = CNumberValue(value);
  const int decided = IcmRejections(statistic);
  if (IcmRejections(shown) != decided) {
    // The bound between the two: the statistic above it rejects there.
    const bool above = statistic > shown;
    // The bound named is the one the rounding crossed. A statistic of 4.263 shown as 4.26 rejects
    // at both levels, so the 5% bound is named as lying below it. One of 4.256 shown as 4.3
    // rejects at 10% alone, so decided + 1 = 2 names the 5% bound as not exceeded.
    const double bound = (above ? decided : decided + 1) == 2 ? kIcmBound5 : kIcmBound10;
    out += "N.B.: The conclusion is taken on the statistic before rounding, which " +
           std::string(above ? "lies above " : "does not exceed ") + FormatNum(bound, "0.00") + "," + kCrLf +
           "on the other side of that critical value than the value shown." + kCrLf;
  }
  return out;
}

std::string QuantileIcmTestText(const QuantileIcmTest& test, const IcmTestSettings& settings, int d) {
  const bool median = IcmQuantilePercent(settings.q) == 50;
  std::string out;
  auto line = [&out](const std::string& text) { out += text + kCrLf; };
  line("The ICM test statistic has been computed on the basis of the current ");
  line("parameter values, where the integrals involved have been calculated ");
  line("by Monte Carlo simulation, using" + NumToText(static_cast<double>(settings.m)) +
       " random drawings from the uniform");
  line("distribution on the" + NumToText(static_cast<double>(d)) +
       "-dimensional hypercube X[-c,c], with c =" + NumToText(settings.c));
  line(std::string("The weight function is: ") +
       (settings.weight == IcmWeight::Exp ? "w(x) = exp(x'v)" : "w(x) = sin(x'v) + cos(x'v)"));
  line(std::string("N.B.: Rejection does not mean that the ") + (median ? "median" : "quantile") +
       " regression model is");
  line("misspecified if the estimated parameters are not ICM estimators!");
  line("However, acceptance provides evidence that the model is correct.");
  line("The ICM test statistic is the ratio of two integrals I(1) and I(2), where");
  line("I(1) = " + SimulatedIntegralText(test.i1, test.i1Error));
  line("I(2) = " + SimulatedIntegralText(test.simulatedI2, test.simulatedI2Error));
  line("The latter integral can also be computed exactly:");
  // An exact integral of 1 is written as a plain 1 instead of with eight zero decimals.
  line(test.exactI2 == 1 ? std::string("Exact I(2) = 1")
                         : "Exact I(2) = " + FormatNum(test.exactI2, "0.00000000E+000"));
  // The difference is signed and taken relative to the exact integral, which must not be zero:
  // 1.012 against 1 gives 1.20%, and .988 gives -1.20%.
  line("The relative difference of the two versions of I(2) is: " +
       Trimmed(FormatNum(100 * (test.simulatedI2 - test.exactI2) / test.exactI2, "###########0.00")) + "%");
  line("The latter is an indication as to whether" + NumToText(static_cast<double>(settings.m)) +
       " simulations suffice.");
  out += IcmStatisticLines("simulated I(2)", test.simulated, test.simulatedError, false);
  // This second table alone carries the (*) mark, which the two lines after it explain.
  out += IcmStatisticLines("exact I(2)", test.exact, test.exactError, true);
  line("(*) Upper bounds of the critical values of the ICM test: they hold for");
  line("every model, so that the test is conservative.");
  line("");
  return out;
}

std::string QuantileIcmEstimationText(const QuantileIcmEstimate& e) {
  std::string out;
  auto line = [&out](const std::string& text) { out += text + kCrLf; };
  // Writes one point of the parameter space, a parameter to a line and numbered from 1 although
  // the vector counts from 0. The parameters helper below puts a point on a single line, with a
  // blank before each entry so that it can follow a word directly.
  auto vertex = [&](const char* heading, double value, const Eigen::VectorXd& b) {
    line(heading);
    line("Objective function:" + FormatNum(value, "00.000000E+000") + " Parameters:  ");
    for (Eigen::Index i = 0; i < b.size(); ++i)
      line("b(" + Trimmed(NumToText(static_cast<double>(i + 1))) + ")=" + FormatNum(b(i), "00.0000000E+000 "));
  };
  auto parameters = [&](const Eigen::VectorXd& b) {
    std::string all;
    for (Eigen::Index i = 0; i < b.size(); ++i)
      all +=
          " b(" + Trimmed(NumToText(static_cast<double>(i + 1))) + ")=" + Trimmed(FormatNum(b(i), "00.0000000E+000"));
    return all;
  };
  vertex("Start values:", e.startValue, e.start);
  vertex("ICM estimation results:", e.value, e.b);
  // A run that stopped short of a minimum says so in its own words; the
  // shared title would call it an iteration limit.
  line(e.ending == IterationEnding::StillImproving
           ? std::string("WARNING: SIMPLEX procedure stopped short of a minimum. Solution is not optimal")
           : LeftTrimmed(IterationEndingText(e.ending, EndingWording::NonlinearTitle)));
  // One is taken off the stored count and the result held at zero, so counts of 0 and 1 both read
  // as 0 and 151 reads as 150.
  const std::string iterations = NumToText(std::max(0.0, e.iterations - 1)) + " iterations";
  // simplexStop tells how the simplex itself ended, while ending describes the run as a whole, so
  // a flat stop is explained here in addition to the title above. A negative lowerCoordinate means
  // that moving single parameters found no lower point.
  if (e.simplexStop == IterationEnding::Flat) {
    line("The simplex stopped after" + iterations + " because the objective function had the same value at all");
    line("its vertices. The objective is a step function of the parameters: a flat piece of it is no evidence");
    line("of a minimum.");
    if (e.lowerCoordinate < 0)
      line("No parameter moved alone from there by 0.001, 0.002, 0.004, ... up to its bounds lowers it.");
  } else if (e.lowerCoordinate >= 0) {
    line("The simplex met its stopping rule after" + iterations + ".");
  }
  // The stop and stopValue fields hold the point where the simplex halted, and b and value the
  // lower point reached from it by moving one parameter. The index counts from 0, so a
  // lowerCoordinate of 1 is reported as b(2).
  if (e.lowerCoordinate >= 0) {
    line("It stopped at objective function " + FormatNum(e.stopValue, "00.000000E+000") + ", at" + parameters(e.stop) +
         ".");
    line("Moving b(" + Trimmed(NumToText(static_cast<double>(e.lowerCoordinate + 1))) + ") alone to " +
         Trimmed(FormatNum(e.b(e.lowerCoordinate), "00.0000000E+000")) + " lowers the objective function to " +
         FormatNum(e.value, "00.000000E+000") + ", so the");
    line("simplex did not find a minimum there: the results above are that lower point.");
  }
  if (e.ending == IterationEnding::OnBound) line("The estimates lie on a bound of the parameter space.");
  line("Number of sign switches of the" + NumToText(static_cast<double>(e.held)) +
       " largest residuals =" + NumToText(static_cast<double>(e.signSwitches)));
  // The order of the cases matters: the last one blames sign changes and may do so only because
  // genuine estimates and runs that did not converge have been dealt with before it.
  if (e.genuine()) {
    line("This means that the parameter estimates involved are genuine ICM estimators");
    line("and that the value of the objective function is the ICM test statistic.");
    out += IcmStatisticLines("exact I(2)", e.statistic, e.statisticError, true);
  } else if (e.ending != IterationEnding::Converged) {
    line("The simplex iteration has not converged, so these values are no ICM estimators and the value of the");
    line("objective function is no ICM test statistic. Click 'Again' to continue from them.");
  } else {
    line("Since residuals held at their start values have changed signs, these values are no ICM estimators");
    line("yet. Click 'Again' to redo the estimation starting from them.");
  }
  line("");
  return out;
}

}  // namespace tav
