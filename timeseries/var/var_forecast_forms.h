#pragma once
// The forms of the VAR forecasting program after the estimate: VARFOREC
// (the forecast tables of every series, one-step-ahead and recursive, and
// their output text) and VarForecOops (shown instead of the estimation
// when no observation follows the chosen sample).
#include <string>

#include "timeseries/var/var_road.h"

namespace tav {

inline constexpr const char* kVarForecastForm = "VARFOREC";
inline constexpr const char* kVarForecastOopsForm = "VarForecOops";

// Whether an observation of the data set (of n) follows the sample's last
// one; it counts even when its values are missing.
inline bool ForecastPeriodFollows(int sampleEnd, int n) { return sampleEnd < n; }

// The words of VarForecOops for a data set of that type whose last
// observation has that label.
std::string NothingToForecastText(int dataType, const std::string& lastLabel);

void ShowVarForecasts(const VarModel& model);
// resultsText: the chosen variables and observations; n the number of
// observations of the data set.
void ShowVarForecastOops(const std::string& resultsText, int dataType, int n);

// The forecasting program's start: the VAR program's selection, with the
// check that an observation follows the sample before the model is
// specified.
void StartMultipred();

}  // namespace tav
