#include "text/regression/model_summary_text.h"

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {

namespace {

// " k = 2,..., 4" and its shorter forms, numbers as NumToText writes them.
std::string Orders(int count, int lowest, int q) {
  if (count == 1) return NumToText(q);
  if (count == 2) return NumToText(lowest) + "," + NumToText(q);
  return NumToText(lowest) + ",...," + NumToText(q);
}

std::string ReferenceBlock() {
  std::string text = std::string(kCrLf) + "About the polynomials: ";
  for (const std::string& line : TimePolynomialExplanation()) text += kCrLf + line;
  return text + kCrLf;
}

}  // namespace

const std::vector<std::string>& TimePolynomialExplanation() {
  static const std::vector<std::string> lines = {
      "Cheb.Pol(k) = sqrt(2) cos(k pi (t - 0.5)/n), t = 1,...,n, are orthonormal",
      "cosine waves of rising frequency; together they can follow any smooth",
      "nonlinear trend, so that the model allows for a shifting mean."};
  return lines;
}

std::string RegressorHeading(const ModelWording& wording) {
  std::string heading = wording.likelihoodModel ? "Model variables" : "X variables";
  return heading + (wording.instruments ? ", including instrumental variables:" : ":");
}

std::string RegressorLine(const ModelWording& wording, int i, const std::string& name) {
  return std::string(wording.likelihoodModel ? "Z" : "X") + "(" + Whole(i) + ") = " + name;
}

std::vector<std::string> ModelDescriptionLines(const ModelWording& wording, const std::string& yName,
                                               const std::vector<std::string>& regressorNames) {
  std::vector<std::string> lines;
  if (!wording.likelihoodModel) {
    lines.push_back("Dependent (Y) variable:");
    lines.push_back("Y = " + yName);
  }
  lines.push_back(RegressorHeading(wording));
  for (size_t i = 0; i < regressorNames.size(); ++i)
    lines.push_back(RegressorLine(wording, static_cast<int>(i + 1), regressorNames[i]));
  return lines;
}

std::string TimePolynomialNote(const TimePolynomialChoice& polynomials) {
  if (!polynomials.included) return {};
  const int d = polynomials.detrended ? 1 : 0, q = polynomials.order, m = q - d;
  const std::string plural = m == 1 ? "" : "s";
  std::string text = std::string(kCrLf) + "The model has been augmented with" + NumToText(m) + " " +
                     (d == 1 ? "detrended " : "") + "Chebyshev time polynomial" + plural + ", ";
  text += std::string(kCrLf) + (d == 1 ? "Detr." : "") + "Cheb.Pol(k), " + "of order" + plural + " k =";
  text += Orders(m, d + 1, q);
  return text + ReferenceBlock();
}

std::string DegreesOfFreedomNote(int d) {
  if (d < 0) return std::string(kCrLf) + "Number of X variables exceeds the effective number of observations! " + kCrLf;
  if (d == 0)
    return std::string(kCrLf) + "Number of X variables is equal to the effective number of observations! " + kCrLf;
  if (d < 30)
    return std::string(kCrLf) + "WARNING: The effective degrees of freedom is only" + NumToText(d) + ". " + kCrLf +
           "Therefore, the estimation results may be unreliable!" + kCrLf;
  return {};
}

std::string ModelSummaryText(const std::string& modelText, const ModelWording& wording,
                             const std::vector<std::string>& regressorNames, const TimePolynomialChoice& polynomials,
                             int degreesOfFreedom) {
  std::string text = wording.likelihoodModel ? std::string() : modelText + kCrLf;
  text += RegressorHeading(wording) + kCrLf;
  for (size_t i = 0; i < regressorNames.size(); ++i)
    text += RegressorLine(wording, static_cast<int>(i + 1), regressorNames[i]) + kCrLf;
  text += TimePolynomialNote(polynomials) + kCrLf;
  return text + DegreesOfFreedomNote(degreesOfFreedom);
}

std::string ModelTermsListing(const std::string& modelText, const std::string& yName,
                              const std::vector<std::string>& regressorNames) {
  std::string text = modelText + kCrLf + "Model variables: " + kCrLf + "Y = " + yName + kCrLf;
  for (size_t i = 0; i < regressorNames.size(); ++i)
    text += "X(" + Whole(static_cast<int>(i + 1)) + ") = " + regressorNames[i] + kCrLf;
  return text;
}

std::string PolynomialConfirmationText(int q, int q0, std::string_view augmented) {
  const int m = q - q0;
  if (m <= 0) return {};
  const std::string plural = m == 1 ? "" : "s";
  std::string text = std::string(augmented) + " augmented with";
  text += m == 1 ? " one" : NumToText(m);
  text += q0 != 0 ? " detrended " : " ";
  text += "Chebyshev time polynomial" + plural + ", ";
  text += q0 != 0 ? "Detr." : "";
  text += "Cheb.Pol(k), of order" + plural + " k =" + Orders(m, q0 + 1, q);
  return text + ReferenceBlock();
}

}  // namespace tav
