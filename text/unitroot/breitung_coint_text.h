#pragma once
// The texts of NPLINKB, Breitung's nonparametric cointegration test of two
// to eight series: the description, the results of one case (no drift or
// drift) and the simulated p-values and actual sizes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "num/unitroot/breitung_cointegration.h"

namespace tav {

// The description of the test with the components of y(t) and the sample,
// wrapped to 70 characters.
std::string BreitungDescriptionText(const std::vector<std::string>& names, int n, const std::string& firstLabel,
                                    const std::string& lastLabel);

// The eigenvalues, the table of the tests of r = 0 to k - 1 and the
// estimates of r at 10 % and 5 % of one case (no drift or drift).
std::string BreitungCaseText(const BreitungCase& result);

// The remarks after both cases.
std::string BreitungRemarksText();

// The heading a simulation writes before it starts.
std::string BreitungSimulationHeading();

// The three blocks of a finished simulation (p-values, actual sizes at 10 %
// and 5 %), each cell against the statistic and critical values of its
// case and r, and the line naming the replications, the walks' length and
// the seed.
std::string BreitungSimulationText(const BreitungSimulationResult& result, const std::array<BreitungCase, 2>& cases,
                                   int replications, uint32_t seed);

}  // namespace tav
