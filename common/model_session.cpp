#include "common/model_session.h"

#include <algorithm>

#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "num/regression/model_terms.h"
#include "text/regression/model_terms_text.h"

namespace tav {

ModelSpec& Model() {
  static ModelSpec model;
  return model;
}

void BeginModel(int yPosition) {
  const Session& s = S();
  ModelSpec m;
  m.dataType = s.DataType;
  m.firstYear = s.FirstYear;
  m.firstPeriod = s.FirstPeriod;
  m.periodsPerYear = s.PeriodsPerYear;
  m.observations = SelectedObservationCount();
  m.sampleFirst = Sel().FirstChosenObs;
  m.sampleLast = Sel().LastChosenObs;
  m.y = {ModelVariable{yPosition, SelectedVariableName(yPosition), {}}};
  Model() = std::move(m);
}

Eigen::MatrixXd SelectedDataMatrix() {
  const int n = SelectedObservationCount(), k = SelectedVariableCount();
  Eigen::MatrixXd data(n, k);
  for (int j = 1; j <= k && n > 0; ++j) {
    const std::span<const double> column = SelectedDataColumn(j);
    std::copy(column.begin(), column.end(), data.col(j - 1).data());
  }
  return data;
}

namespace {

LagLists LagsOf(const std::vector<ModelVariable>& variables) {
  LagLists lists;
  for (const ModelVariable& v : variables) {
    lists.counts.push_back(static_cast<int>(v.lags.size()));
    lists.lags.push_back(v.lags);
  }
  return lists;
}

}  // namespace

void KeepModelInStores(const ModelSpec& model) {
  if (model.y.size() == 1) SV().CurrentY = model.y[0].position;

  int count = static_cast<int>(model.x.size()), position = 0;
  SecondIndexStore(kReset, count, 0, position);
  for (int i = 1; i <= count; ++i) {
    position = model.x[static_cast<size_t>(i - 1)].position;
    SecondIndexStore(kSet, count, i, position);
  }
  if (count == 0) SecondIndexStore(kSet, count, 0, position);  // an empty list, not a stale one

  LagLists y = LagsOf(model.y), x = LagsOf(model.x);
  YLagStore(kReset, y);
  YLagStore(kSet, y);
  XLagStore(kReset, x);
  XLagStore(kSet, x);

  const Eigen::MatrixXd values = ConstantTermValues(model, S().MissingValueCode);
  int terms = static_cast<int>(model.constants.size()), n = static_cast<int>(values.rows());
  std::string name;
  double value = 0;
  ConstantTermNameStore(kReset, terms, 0, name);
  ConstantTermStore(kReset, terms, n, 0, 0, value);
  for (int j = 1; j <= terms; ++j) {
    name = model.constants[static_cast<size_t>(j - 1)].name;
    ConstantTermNameStore(kSet, terms, j, name);
    for (int t = 1; t <= n; ++t) {
      value = values(t - 1, j - 1);
      ConstantTermStore(kSet, terms, n, t, j, value);
    }
  }
}

std::vector<std::string> VariableTermNames() { return VariableTermNames(Model()); }

std::string RegressorName(int i) { return RegressorName(Model(), i); }

double RegressorValue(int t, int i) {
  return RegressorValue(Model(), SelectedDataMatrix(), t, i, S().MissingValueCode);
}

std::string SecondIndexedVariableName(int i) {
  const ModelSpec& m = Model();
  if (m.x.empty() || i < 1 || i > static_cast<int>(m.x.size())) return {};
  return SelectedVariableName(m.x[static_cast<size_t>(i - 1)].position);
}

std::string AltIndexedVariableName(int /*i*/) {
  const int y = SV().CurrentY;
  return y > 0 ? SelectedVariableName(y) : std::string();
}

}  // namespace tav
