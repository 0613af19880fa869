#pragma once
// The texts of the ICM test of a cross-section regression and of the
// weighted ICM (WICM) test of a time-series regression: the model
// description that heads the result, the chosen options, the statistic with
// the upper bounds of its critical values, and the bootstrap's results.
// Lines end in CR LF; every number is written with "." as decimal mark.
#include <string>
#include <vector>

namespace tav {

struct IcmSample;
struct IcmBootstrapChoice;

// Which of the two tests: the WICM test over lags (time series) or the ICM
// test (independent observations).
enum class IcmProgram { Series, Independent };

// "WICM" or "ICM".
const char* IcmTestName(IcmProgram program);

// Samples smaller than this get a warning; the test may still be run.
inline constexpr int kIcmSmallSample = 200;

// The model's lines, then either the effective sample size, the hypotheses,
// the references and (n below kIcmSmallSample) the warning, or, when
// failure is not empty, that message.
std::string IcmModelText(IcmProgram program, const std::vector<std::string>& modelLines, int n,
                         const std::string& failure);

// The options as the statistic form shows them.
std::string IcmOptionsText(IcmProgram program, double c, double alpha, int lags, double gamma);

// The statistic as compared with the bounds: the WICM statistic rounded to
// two decimals, the ICM statistic as it is.
double IcmComparedStatistic(IcmProgram program, double ratio);

// The statistic, the bounds and the conclusion line; then the advice lines
// that the form shows but the result text leaves out.
struct IcmStatisticText {
  std::string result;
  std::string advice;
};
IcmStatisticText IcmStatisticLines(IcmProgram program, double ratio);

// "p-value after b bootstrap(s): p".
std::string IcmBootstrapPValueLine(int replicates, double pValue);

// How the bootstrap forms its residuals from the sample: the multipliers
// of the choice and, where it scales them, the scale sqrt(n/(n-m)), n the
// observations and m the estimated parameters.
std::string IcmBootstrapMethodLines(const IcmBootstrapChoice& choice, const IcmSample& sample);

// The results of a bootstrap of B replicates that finished (critical
// values and conclusion) or were stopped (the p-value line alone), each
// with the method lines of the sample after the p-value.
std::string IcmBootstrapResultText(IcmProgram program, const IcmBootstrapChoice& choice, int replicates, bool stopped,
                                   double pValue, const std::vector<double>& roundedStatistics,
                                   const IcmSample& sample);

}  // namespace tav
