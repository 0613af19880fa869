#pragma once
// The texts of the unit root tests against nonlinear trend stationarity: the
// description with the lag proposals, and the results of one run (the
// coefficient tables of the three fits, the Wald tests of p and m, and the
// four statistics beside their asymptotic fractiles). Lines end in CR LF.
#include <optional>
#include <string>
#include <vector>

#include "num/unitroot/nonlinear_trend.h"
#include "num/unitroot/null_simulation.h"

namespace tav {

// proposals[c - 1] for the criteria 1 Akaike, 2 Hannan-Quinn, 3 Schwarz.
std::string NonlinearTrendDescriptionText(const std::optional<int> (&proposals)[3]);
std::string NonlinearTrendResultText(const NonlinearTrendTests& r, int p, int m);

// The simulated p-values of the four statistics (UNLADFS).
// What the form says when it opens: the model, the batches and the four
// rules for the lag order of the tests on a simulated series.
std::string NonlinearTrendSimulationIntro(int p, int n);
// The null model fitted to the actual series (q lagged differences and the
// drift), the error option (wild: the squared residuals) and the estimates.
std::string NonlinearTrendSimulationModelText(const DifferenceFit& fit, bool wild, int n);
// rule 0 keeps p; 1, 2, 3: Akaike, Hannan-Quinn, Schwarz.
std::string NonlinearTrendLagRuleText(int rule, int p);
// The progress captions after r replications: the heading, then for each
// statistic its actual value and the share of replications at or below it.
// A statistic that failed on some replications has its p-value over the
// others; the end of the batch says how many (NonlinearTrendFailureText).
std::vector<std::string> NonlinearTrendPValueCaptions(long r, const std::vector<double>& actual,
                                                      const std::vector<SimulatedCount>& counts);
std::string NonlinearTrendFailureText(const std::vector<SimulatedCount>& counts);
// The names of the statistics in the texts of the simulation.
extern const char* const kNonlinearTrendStatisticNames[4];

}  // namespace tav
