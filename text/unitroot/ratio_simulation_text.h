#pragma once
// The texts of the HOAC and Breitung tests and of the simulated p-values of
// a unit root test: descriptions, result lines and the model and p-value
// texts of a simulation. Every line ends in CR LF.
#include <string>
#include <vector>

#include "num/unitroot/autocorrelation_ratio_tests.h"
#include "num/unitroot/hoac_critical.h"
#include "num/unitroot/null_simulation.h"

namespace tav {

// The description of the HOAC (detrended false) or DHOAC tests.
std::string HoacDescriptionText(bool detrended);
// "p = 1 + [Alpha*(n^q)] = 9, where q = ... =0.12500" + end, then the
// parameter line "with n = 100, Mu = 2, Alpha = 5, Delta = .5".
std::string HoacLagLine(int n, const HoacParameters& parameters, const std::string& end);
std::string HoacParameterLine(int n, const HoacParameters& parameters);
// The header, the lines of (D)HOAC(1,1) and (D)HOAC(2,2) with their critical
// values at n and marks, the conclusion, after a fallback its note, and where
// the critical values came from.
std::string HoacResultText(const HoacResult& r11, const HoacResult& r22, bool detrended, int n,
                           const HoacCriticalValues4& critical);

std::string BreitungDescriptionText(int type);
// The statistic line, the decision table and the note on the critical
// values.
std::string BreitungResultText(double statistic, int type, int n);

// What a simulated p-value is for: the title suffix, the description and
// the names of its statistics.
struct SimulatedTest {
  std::string titleSuffix;         // "ADF test 2"
  std::string description;         // under the title
  std::vector<std::string> names;  // "ADF test 2: t-value of a"
};

// The data generating process and the actual statistics.
std::string SimulationModelText(const ArNullModel& model, SimulatedErrors errors, int n,
                                const std::vector<double>& actual, const std::vector<std::string>& names);
// The p-values after `counts`, with their conclusions, and the number of
// replications whose statistic failed, when there were any.
std::string SimulationPValueText(const std::vector<SimulatedCount>& counts, const std::vector<std::string>& names);
// The four-decimal p-value.
std::string SimulatedPValue(const SimulatedCount& count);
// The head of the text appended to the output: the title, the error option
// and the series.
std::string SimulationOutputHead(const std::string& title, SimulatedErrors errors, const std::string& seriesName);

}  // namespace tav
