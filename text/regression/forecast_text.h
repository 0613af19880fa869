#pragma once
// The table of one-step-ahead out-of-sample forecasts: one line per
// forecast observation with the realization, the forecast, the forecast
// error and its standard error, and the out-of-sample R-square.
#include <string>
#include <vector>

namespace tav {

// One forecast observation, as FORCAST.TMP holds it.
struct ForecastRecord {
  std::string label;
  double realization = 0.0;  // meaningless when not observed
  double forecast = 0.0;
  double standardError = 0.0;
  int observed = 0;  // 1 when the realization is observed

  friend bool operator==(const ForecastRecord&, const ForecastRecord&) = default;
};

// Whether the route keyword names a model re-estimated with GARCH errors
// (its forecasts are shown without standard errors).
bool IsGarchRoute(const std::string& route);

// The lines of the table, as the forecast window lists them and the session
// text receives them. Observed lines whose error exceeds twice its standard
// error (or whose standard error is not positive) are marked " (*)".
std::vector<std::string> ForecastTableLines(const std::string& route, const std::string& yName,
                                            const std::vector<ForecastRecord>& records);

}  // namespace tav
