#include "text/nonparametric/smink_regression_text.h"

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {

std::string SminkWidthText(double gamma) { return Trimmed(FormatNum(gamma, "0.############")); }

std::string SminkCommonWidthText(int p, double gamma) {
  std::string text = kCrLf + "The marginal density of the X-variable" + (p > 1 ? "s " : " ");
  text += "and the regression function " + kCrLf;
  text += "will be estimated using common SMINK window width gamma = " + SminkWidthText(gamma) + kCrLf;
  return text;
}

std::string SminkGridSearchText(const std::string& gamma0Text, int points) {
  std::string text = kCrLf + "The optimal window widths of the SMINK density and regression " + kCrLf;
  text += "estimators have been determined by grid search over the interval " + kCrLf;
  text += "[" + gamma0Text + ",1]" + kCrLf;
  text += "Number of grid points = " + Whole(points) + kCrLf;
  return text;
}

std::string SminkDensityWidthText(int p, double delta) {
  std::string text = "Optimal window width of the SMINK estimator of the marginal density of " + kCrLf;
  text += std::string("the X-variable") + (p > 1 ? "s: " : ": ") + SminkWidthText(delta) + kCrLf;
  return text;
}

std::string SminkRegressionWidthText(double gamma) {
  return "Optimal window width of the SMINK estimator of the regression " + kCrLf +
         "function: " + SminkWidthText(gamma) + kCrLf;
}

std::string SminkLinearText() {
  return "Consequently, the SMINK regression function is linear " + kCrLf + "and can therefore be estimated by OLS!" +
         kCrLf;
}

std::string SminkPlotRangeText(const std::string& sessionText) {
  return "SMINK regression" + kCrLf + kCrLf + sessionText;
}

std::string SminkSurfaceCaption(const std::string& yName) { return "SMINK regression function of Y = " + yName; }

std::string SminkSearchProgress(bool regression, double gamma, int done, int of) {
  return std::string(regression ? " Computing SMINK regression" : " Computing SMINK density") +
         " for gamma =" + FormatNum(gamma, "0.00000") + " [done:" + FormatNum(100.0 * done / of, "##0.00") + "%]";
}

std::string SminkGridProgress(long done, long of) {
  const long percent = 100 * done / of;  // the whole part
  return " Computing SMINK regression function. Done" + NumToText(static_cast<double>(percent)) + "%";
}

}  // namespace tav
