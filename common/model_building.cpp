#include "common/model_building.h"

#include "num/regression/model_terms.h"
#include "text/regression/model_terms_text.h"

namespace tav {

namespace {

void UseConstantsFormTerms(ModelSpec& model) {
  model.constants = ConstantsFormTerms(model.constantChoice);
  NameConstantTerms(model.constants, TrendItemText(DatingOf(model)), false);
}

}  // namespace

void ApplyConstantChoice(ModelSpec& model, const ConstantChoice& choice) {
  model.constantChoice = choice;
  model.polynomials = {};
  UseConstantsFormTerms(model);
}

int LeastPolynomialOrder(const ModelSpec& model) { return model.constantChoice.trend ? 1 : 0; }

void OpenTimePolynomials(ModelSpec& model) {
  const bool trend = model.constantChoice.trend;
  model.polynomials = {false, LeastPolynomialOrder(model), trend};
  UseConstantsFormTerms(model);
}

void ConfirmTimePolynomials(ModelSpec& model, int q) {
  const bool trend = model.constantChoice.trend;
  const int q0 = LeastPolynomialOrder(model);
  model.polynomials.detrended = trend;
  model.polynomials.included = q > q0;
  if (model.polynomials.included) model.polynomials.order = q;
  model.constants = TimePolynomialTerms(model.constantChoice, model.polynomials, model.periodsPerYear);
  const ObservationLabelResult first = ObservationLabelOf(1, DatingOf(model));
  NameConstantTerms(model.constants, PolynomialBuildTrendName(first.label), trend);
}

void SkipTimePolynomials(ModelSpec& model) {
  model.polynomials.included = false;
  UseConstantsFormTerms(model);
}

}  // namespace tav
