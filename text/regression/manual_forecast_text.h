#pragma once
// The texts of the manual forecast: the model with the values typed for its
// variables, the forecast and its standard error, the explanation of their
// distribution, and confidence intervals. Every text ends its lines in CR LF.
#include <string>
#include <vector>

namespace tav {

// "Dependent variable:", "Y = name", "Explanatory variables:", then "Value"
// and "Name" over the values as typed and the variables' names.
std::string ForecastVariablesText(const std::string& yName, const std::vector<std::string>& values,
                                  const std::vector<std::string>& names);

// The forecast and its standard error with six decimals, right-aligned to
// each other (as the window also keeps them).
struct ForecastFigures {
  std::string forecast;
  std::string standardError;
};
ForecastFigures FormatForecastFigures(double forecast, double standardError);

// An empty line, "Forecast of Y:" and "Forecast standard error:" with the
// figures.
std::string ForecastResultText(const ForecastFigures& figures);

// Under which assumptions the standardized forecast error is t(df) or,
// from 35 degrees of freedom, approximately standard normal.
std::string ForecastExplanationText(int df);

// "95% confidence interval of Y: [lower,upper]" with six decimals.
std::string ForecastIntervalLine(const std::string& percent, double lower, double upper);

}  // namespace tav
