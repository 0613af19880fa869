#include "text/regression/two_stage_least_squares_text.h"

#include <algorithm>

#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

constexpr const char* kExponent = "00.000000E+000";

// Names beyond 40 characters keep 38 and end in "..".
std::string NameCell(const std::string& name) {
  if (name.size() > 40) return name.substr(0, 38) + "..";
  return name;
}

// The sums are shown as the program held them for display: in single
// precision, which carries 7 significant digits; an eighth would be the
// float's rounding printed as a digit (45.149484E+001 for 451.494832).
std::string SinglePrecision(double x) { return FormatNumSingle(x, "00.00000E+000"); }

}  // namespace

TwoStageLeastSquaresText WriteTwoStageLeastSquaresResults(const TwoStageLeastSquaresSpecification& spec,
                                                          const TwoStageLeastSquaresResult& r) {
  std::vector<std::string> names, estimates, tValues, pValues;
  names.push_back("Variables");
  estimates.push_back("2SLS estimate");
  tValues.push_back("t-value");
  pValues.push_back("[p-value]");
  const ParameterInference inference = r.inference();
  for (int i = 0; i < r.k; ++i) {
    names.push_back(NameCell(i < static_cast<int>(spec.regressorNames.size()) ? spec.regressorNames[i] : ""));
    estimates.push_back(Trimmed(FormatNumFourSignificant(r.b(i), "#############0.000000")));
    tValues.push_back(Trimmed(FormatNum(inference.tValue(i), "#########0.000")));
    pValues.push_back("[" + FormatNum(inference.pValue(i), "0.00000") + "]");
  }
  size_t w2 = 13, w3 = 9;
  for (size_t i = 0; i < names.size(); ++i) {
    w2 = std::max(w2, estimates[i].size());
    w3 = std::max({w3, tValues[i].size(), pValues[i].size()});
  }

  TwoStageLeastSquaresText out;
  out.table = kCrLf + "2SLS estimation results for Y = " + spec.yName + kCrLf;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string first = PadRight(names[i], 40) + " " + PadLeft(estimates[i], w2) + " " + PadLeft(tValues[i], w3);
    out.table += first + kCrLf;
    out.table += std::string(41 + w2 + 1, ' ') + PadLeft(pValues[i], w3) + kCrLf;
    if (i > 0) out.parameterLabels.push_back(first);
  }

  std::string& t = out.rest;
  t += "[The p-values are two-sided and based on the normal approximation]" + kCrLf;
  t += kCrLf;
  t += "Standard error of the residuals = " + FormatNum(r.ser(), kExponent) + kCrLf;
  t += "Residual sum of squares (RSS) =   " + SinglePrecision(r.rss) + kCrLf;
  t += "Total sum of squares (TSS) =      " + SinglePrecision(r.tss) + kCrLf;
  t += "R-square =          " + FormatNum(r.r2(), "0.000000") + kCrLf;
  t += "Adjusted R-square = " + FormatNum(r.adjustedR2(), "0.000000") + kCrLf;
  t += "Effective sample size (n) = " + FormatNum(r.n, "###############") + kCrLf;
  t += kCrLf;
  t += "If the model is correctly specified, in the sense that the conditional" + kCrLf;
  t += "expectation of the model error u relative to the instrumental variables " + kCrLf;
  if (spec.timeSeries) t += "and all lagged dependent (Y) variables and lagged instrumental variables " + kCrLf;
  t += "equals zero, then the 2SLS parameter estimators b(1),";
  t += r.k == 2 ? "b(2), " : "...,b(" + Whole(r.k) + "), ";
  t += kCrLf;
  t += "minus their true values, times the square root of the sample size n (=" + Whole(r.n) + "), " + kCrLf;
  t += "are (asymptotically) jointly normally distributed with zero mean vector" + kCrLf;
  t += "and variance matrix:" + kCrLf;
  t += kCrLf;
  t += MatrixText(r.V, r.k, r.k, "");
  t += kCrLf;
  t += "provided that the conditional variance of the model error u is constant" + kCrLf;
  t += "(u is homoskedastic)" + kCrLf;
  return out;
}

std::string TwoStageLeastSquaresFailureText(const TwoStageLeastSquaresResult& r) {
  using Failure = TwoStageLeastSquaresFailure;
  switch (r.failure) {
    case Failure::SingularInstrumentMoments:
      return "The instrumental variables are multicollinear, i.e., there exists an" + kCrLf +
             "(almost) exact linear relationship between the instrumental variables." + kCrLf +
             "Respecify your model!" + kCrLf + MatrixText(r.instrumentMoments, r.m, r.m, "Singular matrix:");
    case Failure::SingularSecondStage:
      return "The matrix X'Z(Z'Z^-1)Z'X is near-singular." + kCrLf + "Respecify your model!" + kCrLf;
    case Failure::TooFewObservations:
      return "The number of observations does not exceed the number of X variables." + kCrLf + "Respecify your model!" +
             kCrLf;
    case Failure::ConstantDependent:
      return "The dependent variable is constant in the sample, so R-square is not defined." + kCrLf +
             "Respecify your model!" + kCrLf;
    case Failure::NonPositiveVariance:
      return "The variance matrix of the 2SLS estimators is not positive definite." + kCrLf + "Respecify your model!" +
             kCrLf;
    case Failure::InvalidInput:
    case Failure::None:
      break;
  }
  return "The model data cannot be used for 2SLS estimation." + kCrLf + "Respecify your model!" + kCrLf;
}

}  // namespace tav
