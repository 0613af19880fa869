#include "text/regression/manual_forecast_text.h"

#include <algorithm>

#include "num/regression/manual_forecast.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

constexpr const char* kSixDecimals = "############0.000000";

}  // namespace

std::string ForecastVariablesText(const std::string& yName, const std::vector<std::string>& values,
                                  const std::vector<std::string>& names) {
  std::string t =
      std::string("Dependent variable:") + kCrLf + "Y = " + yName + kCrLf + "Explanatory variables:" + kCrLf;
  size_t w = 5;
  for (const std::string& v : values) w = std::max(w, v.size());
  t += PadRight("Value", w) + " Name" + kCrLf;
  for (size_t i = 0; i < values.size() && i < names.size(); ++i) t += PadRight(values[i], w) + " " + names[i] + kCrLf;
  return t;
}

ForecastFigures FormatForecastFigures(double forecast, double standardError) {
  ForecastFigures f{Trimmed(FormatNum(forecast, kSixDecimals)), Trimmed(FormatNum(standardError, kSixDecimals))};
  const size_t w = std::max(f.forecast.size(), f.standardError.size());
  f.forecast = PadLeft(f.forecast, w);
  f.standardError = PadLeft(f.standardError, w);
  return f;
}

std::string ForecastResultText(const ForecastFigures& figures) {
  return std::string(kCrLf) + "Forecast of Y:           " + figures.forecast + kCrLf +
         "Forecast standard error: " + figures.standardError + kCrLf;
}

std::string ForecastExplanationText(int df) {
  std::string t = std::string("Under the assumption that the model errors are homoskedastic,") + kCrLf +
                  "normally distributed and independent of the explanatory variables," + kCrLf +
                  "the difference between the actual value of Y and its forecast," + kCrLf +
                  "divided by the forecast standard error, has ";
  if (df >= kForecastNormalFromDf)
    t += std::string("approximately") + kCrLf + "a standard normal distribution. ";
  else
    t += std::string("a t distribution") + kCrLf + "with " + std::to_string(df) + " degrees of freedom. ";
  return t + kCrLf;
}

std::string ForecastIntervalLine(const std::string& percent, double lower, double upper) {
  return percent + "% confidence interval of Y: [" + Trimmed(FormatNum(lower, kSixDecimals)) + "," +
         Trimmed(FormatNum(upper, kSixDecimals)) + "]" + kCrLf;
}

}  // namespace tav
