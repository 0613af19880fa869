#pragma once
// The steps by which the model forms change the model value: the constant
// terms chosen, and the time polynomials added, skipped or started over.
// Plain functions of the value, so that a sequence of steps can be tested
// without the forms.
#include "num/regression/model_spec.h"

namespace tav {

// The constant terms form's choice: the constant terms become the trend,
// the seasonal dummies and the intercept, in that order, named as the form
// lists them (t (1990.1 = 1), Seasonal dummy 1, 1); no time polynomials.
void ApplyConstantChoice(ModelSpec& model, const ConstantChoice& choice);

// The least order of the time polynomial form: 1 beside a trend (the
// detrended polynomials start at order 2), else 0.
int LeastPolynomialOrder(const ModelSpec& model);

// The time polynomial form opens (and opens again after "Oops"): no
// polynomials, order at the least one, and the constant terms as the
// constant terms form chose them, so that an earlier confirmation leaves
// nothing behind in the model that the summary would not mention.
void OpenTimePolynomials(ModelSpec& model);

// "q OK" with order q: the constant terms rebuilt as intercept, trend,
// seasonal dummies and the polynomials up to order q (when q is above the
// least order; the intercept is then always present).
void ConfirmTimePolynomials(ModelSpec& model, int q);

// "Skip this option": no polynomials; the constant terms of the constant
// terms form.
void SkipTimePolynomials(ModelSpec& model);

}  // namespace tav
