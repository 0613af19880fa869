#pragma once
// The list of the one-step-ahead forecast coefficients a(j) of an ARIMA model
// (y(t+1) forecast as a(0)y(t) + a(1)y(t-1) + ... plus a constant): how
// many of them are worth showing, and their lines.
#include <string>
#include <vector>

namespace tav {

// One more than the last index j with |a(j)| above 0.001 times the largest
// |a|, raised to 13 and never beyond the number of coefficients. A zero
// sequence shows its first 13 (or all of a shorter one).
int ShownForecastCoefficientCount(const std::vector<double>& a);

// "a(0) = 0.712345", ... for the first `count` coefficients.
std::vector<std::string> ForecastCoefficientLines(const std::vector<double>& a, int count);

}  // namespace tav
