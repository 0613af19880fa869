#pragma once
// The texts of the model specification: the model summary with its
// degrees-of-freedom note, the lines of MODEL.TMP, the listing of the model
// on the time polynomial form and the notes on the time polynomials.
// Texts are UTF-8 with CR LF line ends.
#include <string>
#include <string_view>
#include <vector>

#include "num/regression/model_spec.h"

namespace tav {

// How the summary speaks of the model: the maximum likelihood programs call
// the regressors model variables (Z(1), Z(2), ...) and show no dependent
// variable; the programs with instruments say that the list holds them.
struct ModelWording {
  bool likelihoodModel = false;
  bool instruments = false;
};

// The three lines that say what the time polynomials are.
const std::vector<std::string>& TimePolynomialExplanation();

// "X variables:", "Model variables, including instrumental variables:", ...
std::string RegressorHeading(const ModelWording& wording);
// "X(12) = 1", "Z(1) = GDP".
std::string RegressorLine(const ModelWording& wording, int i, const std::string& name);

// The printed lines of MODEL.TMP: the dependent variable (outside the
// maximum likelihood programs), the heading and one line per regressor.
std::vector<std::string> ModelDescriptionLines(const ModelWording& wording, const std::string& yName,
                                               const std::vector<std::string>& regressorNames);

// What the summary adds about the time polynomials of the model ("" when it
// has none): how many, of which orders, and the reference.
std::string TimePolynomialNote(const TimePolynomialChoice& polynomials);

// The warning on too few degrees of freedom d ("" from 30 on).
std::string DegreesOfFreedomNote(int d);
// Whether d leaves the model estimable (Continue stays enabled).
inline bool Estimable(int d) { return d > 0; }

// The text of the model summary form: the description the forms before it
// left (outside the maximum likelihood programs), the heading and the
// regressors, the note on time polynomials and the degrees-of-freedom note.
std::string ModelSummaryText(const std::string& modelText, const ModelWording& wording,
                             const std::vector<std::string>& regressorNames, const TimePolynomialChoice& polynomials,
                             int degreesOfFreedom);

// The listing of the time polynomial form: the description so far, the
// dependent variable and the regressors chosen until now.
std::string ModelTermsListing(const std::string& modelText, const std::string& yName,
                              const std::vector<std::string>& regressorNames);

// What the time polynomial forms say after "q OK" with order q and least
// order q0 (1 beside a trend, else 0): "X will be augmented with ..." (the
// VAR's form says "d(t) is augmented with ...") and the reference; "" when
// q adds no polynomial.
std::string PolynomialConfirmationText(int q, int q0, std::string_view augmented = "X will be");

}  // namespace tav
