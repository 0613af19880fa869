/*
 * Lays out the regression results in columns, with the numbers cut to the widths of the headings
 * above them.
 */
#include "text/demos/spurious_text.h"

#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {

std::string SpuriousField(double value, int width) {
  // The 13 blanks keep the start of substr from going below zero for widths up to 13, the largest
  // used here. With width 8, ".46" comes out behind five blanks.
  const std::string text = std::string(13, ' ') + FormatNum(value, "#####.00");
  return text.substr(text.size() - static_cast<size_t>(width));
}

std::string SpuriousResultText(const SpuriousFit& fit) {
  // Widths 13 and 8 match the headings "OLS estimates" and "t-values".
  const auto estimate = [](double v) { return SpuriousField(v, 13) + " "; };
  const auto tValue = [](double v) { return SpuriousField(v, 8) + " "; };
  std::string s;
  s += "Regression of Y(t) on X(t) with intercept:" + kCrLf;
  s += "Regressors OLS estimates t-values" + kCrLf;
  s += "1          " + estimate(fit.intercept) + tValue(fit.interceptT) + kCrLf;
  s += "X(t)       " + estimate(fit.slope) + tValue(fit.slopeT) + kCrLf;
  s += "R-square   " + estimate(fit.rSquare) + kCrLf;
  s += kCrLf;
  s += "Regression of Y(t) on X(t) without intercept:" + kCrLf;
  s += "Regressor   OLS estimate  t-value" + kCrLf;
  s += "X(t)       " + estimate(fit.slopeAlone) + tValue(fit.slopeAloneT) + kCrLf;
  return s;
}

}  // namespace tav
