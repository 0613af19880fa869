#pragma once
// The texts of the unit root tests against nonlinear trend stationarity: the
// description with the lag proposals, and the results of one run (the
// coefficient tables of the three fits, the Wald tests of p and m, and the
// four statistics beside their asymptotic fractiles). Lines end in CR LF.
#include <optional>
#include <string>

#include "num/unitroot/nonlinear_trend.h"

namespace tav {

// proposals[c - 1] for the criteria 1 Akaike, 2 Hannan-Quinn, 3 Schwarz.
std::string NonlinearTrendDescriptionText(const std::optional<int> (&proposals)[3]);
std::string NonlinearTrendResultText(const NonlinearTrendTests& r, int p, int m);

}  // namespace tav
