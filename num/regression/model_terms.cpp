#include "num/regression/model_terms.h"

#include <algorithm>
#include <limits>

namespace tav {

std::vector<VariableTerm> VariableTerms(const ModelSpec& model) {
  std::vector<VariableTerm> terms;
  if (!model.timeSeries()) {
    for (size_t v = 0; v < model.x.size(); ++v) terms.push_back({false, static_cast<int>(v), model.x[v].position, 0});
    return terms;
  }
  auto add = [&terms](const std::vector<ModelVariable>& variables, bool dependent) {
    for (size_t v = 0; v < variables.size(); ++v)
      for (int lag : variables[v].lags) terms.push_back({dependent, static_cast<int>(v), variables[v].position, lag});
  };
  add(model.y, true);
  add(model.x, false);
  return terms;
}

int VariableTermCount(const ModelSpec& model) { return static_cast<int>(VariableTerms(model).size()); }

int RegressorCount(const ModelSpec& model) {
  return VariableTermCount(model) + static_cast<int>(model.constants.size());
}

int LargestLag(const ModelSpec& model) {
  if (!model.timeSeries()) return 0;
  int largest = 0;
  for (const auto* list : {&model.y, &model.x})
    for (const ModelVariable& v : *list)
      for (int lag : v.lags) largest = std::max(largest, lag);
  return largest;
}

int EstimationFirst(const ModelSpec& model) { return model.sampleFirst + LargestLag(model); }

int SeasonOf(const ModelSpec& model, int t) { return SeasonOf(CalendarOf(model), t); }

SeasonalCalendar CalendarOf(const ModelSpec& model) { return {model.periodsPerYear, model.firstPeriod}; }

// --- Constant terms -------------------------------------------------------------

std::vector<ConstantTerm> ConstantsFormTerms(const ConstantChoice& choice) {
  std::vector<ConstantTerm> terms;
  if (choice.trend) terms.push_back({ConstantKind::Trend, 0, {}});
  for (int j = 1; j <= choice.seasonalDummies; ++j) terms.push_back({ConstantKind::SeasonalDummy, j, {}});
  if (choice.intercept) terms.push_back({ConstantKind::Intercept, 0, {}});
  return terms;
}

int FirstPolynomialOrder(bool trend) { return trend ? 2 : 1; }

std::vector<ConstantTerm> TimePolynomialTerms(const ConstantChoice& choice, const TimePolynomialChoice& polynomials,
                                              int periodsPerYear) {
  const bool intercept = choice.intercept || polynomials.included;
  std::vector<ConstantTerm> terms;
  if (intercept) terms.push_back({ConstantKind::Intercept, 0, {}});
  if (choice.trend) terms.push_back({ConstantKind::Trend, 0, {}});
  if (choice.seasonalDummies > 0)
    for (int j = 1; j <= periodsPerYear - (intercept ? 1 : 0); ++j)
      terms.push_back({ConstantKind::SeasonalDummy, j, {}});
  if (polynomials.included)
    for (int k = FirstPolynomialOrder(choice.trend); k <= polynomials.order; ++k)
      terms.push_back({ConstantKind::TimePolynomial, k, {}});
  return terms;
}

namespace {

double PolynomialValue(const ModelSpec& model, int order, int t, double missingCode, DetrendedChebishevCache& cache) {
  const int first = EstimationFirst(model), last = model.sampleLast;
  if (t < first || t > last) return missingCode;
  const double tau = t - first + 1, length = last - first + 1;
  if (model.polynomials.detrended) return cache.value(tau, order, length, model.polynomials.order);
  return ChebPolValue(tau, order, length);
}

double ConstantValue(const ModelSpec& model, const ConstantTerm& term, int t, double missingCode,
                     DetrendedChebishevCache& cache) {
  if (term.kind == ConstantKind::TimePolynomial) return PolynomialValue(model, term.number, t, missingCode, cache);
  return DeterministicValue(term, CalendarOf(model), t);
}

}  // namespace

Eigen::MatrixXd ConstantTermValues(const ModelSpec& model, double missingCode) {
  const int n = std::max(0, model.observations);
  const int c = static_cast<int>(model.constants.size());
  Eigen::MatrixXd values(n, c);
  DetrendedChebishevCache cache;
  for (int j = 0; j < c; ++j)
    for (int t = 1; t <= n; ++t) values(t - 1, j) = ConstantValue(model, model.constants[j], t, missingCode, cache);
  return values;
}

// --- Regressor values ----------------------------------------------------------------

namespace {

double VariableTermValue(const VariableTerm& term, const Eigen::Ref<const Eigen::MatrixXd>& data, int t,
                         double missingCode) {
  const int s = t - term.lag;
  if (term.position < 1 || term.position > data.cols() || s > data.rows())
    return std::numeric_limits<double>::quiet_NaN();
  if (s >= 1) return data(s - 1, term.position - 1);
  if (term.dependent) return missingCode;
  return missingCode != 0 ? missingCode : kSuiteMissingValueCode;
}

}  // namespace

double RegressorValue(const ModelSpec& model, const Eigen::Ref<const Eigen::MatrixXd>& data, int t, int i,
                      double missingCode) {
  const std::vector<VariableTerm> terms = VariableTerms(model);
  const int count = static_cast<int>(terms.size());
  if (i < 1) return 0.0;
  if (i <= count) return VariableTermValue(terms[i - 1], data, t, missingCode);
  const int j = i - count;
  if (j > static_cast<int>(model.constants.size())) return 0.0;
  DetrendedChebishevCache cache;
  return ConstantValue(model, model.constants[j - 1], t, missingCode, cache);
}

Eigen::MatrixXd RegressorMatrix(const ModelSpec& model, const Eigen::Ref<const Eigen::MatrixXd>& data,
                                double missingCode) {
  const std::vector<VariableTerm> terms = VariableTerms(model);
  const int n = std::max(0, model.observations);
  const int count = static_cast<int>(terms.size());
  const Eigen::MatrixXd constants = ConstantTermValues(model, missingCode);
  Eigen::MatrixXd x(n, count + constants.cols());
  for (int i = 0; i < count; ++i)
    for (int t = 1; t <= n; ++t) x(t - 1, i) = VariableTermValue(terms[i], data, t, missingCode);
  if (constants.cols() > 0) x.rightCols(constants.cols()) = constants;
  return x;
}

double EffectiveMissingCode(const ModelSpec& model, double missingCode) {
  if (missingCode != 0 || !model.timeSeries() || model.observations < 1) return missingCode;
  for (const ModelVariable& v : model.x)
    for (int lag : v.lags)
      if (lag >= 1) return kSuiteMissingValueCode;
  return missingCode;
}

}  // namespace tav
