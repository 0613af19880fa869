#include "common/model_observation_range.h"

#include <algorithm>

#include "common/model_session.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "num/regression/model_terms.h"

namespace tav {

SystemData CurrentSystemData() {
  SystemData d;
  d.missingCode = S().MissingValueCode;
  const Eigen::MatrixXd selected = SelectedDataMatrix();
  const int n = SelectedObservationCount(), m = IndexCount();
  d.Y.resize(n, m);
  for (int i = 1; i <= m; ++i)
    for (int t = 1; t <= n; ++t) d.Y(t - 1, i - 1) = YDataValue(t, i);
  d.X = RegressorMatrix(Model(), selected, d.missingCode);
  return d;
}

namespace {

bool RowMissing(const Eigen::MatrixXd& a, int t, double code) { return (a.row(t - 1).array() == code).any(); }

int FirstComplete(const Eigen::MatrixXd& a, double code) {
  for (int t = 1; t <= a.rows(); ++t)
    if (!RowMissing(a, t, code)) return t;
  return 0;
}

int LastComplete(const Eigen::MatrixXd& a, double code) {
  for (int t = static_cast<int>(a.rows()); t >= 1; --t)
    if (!RowMissing(a, t, code)) return t;
  return 0;
}

}  // namespace

int FirstModelObservation(const SystemData& d) {
  if (d.missingCode == 0) return 1;
  return std::max(FirstComplete(d.Y, d.missingCode), FirstComplete(d.X, d.missingCode));
}

int LastModelObservation(const SystemData& d) {
  if (d.missingCode == 0) return static_cast<int>(d.Y.rows());
  return std::min(LastComplete(d.Y, d.missingCode), LastComplete(d.X, d.missingCode));
}

bool ModelObservationIncomplete(const SystemData& d, int t) {
  if (d.missingCode == 0) return false;
  return RowMissing(d.Y, t, d.missingCode) || RowMissing(d.X, t, d.missingCode);
}

int ModelGapCount(const SystemData& d, bool fitSample, int& first, int& last) {
  if (d.missingCode == 0) return 0;
  int from = FirstModelObservation(d), to = LastModelObservation(d);
  if (fitSample) {
    first = std::max(first, from);
    last = std::min(last, to);
    from = first;
    to = last;
  }
  int gaps = 0;
  for (int t = std::max(from, 1); t <= to && t <= d.Y.rows(); ++t)
    if (ModelObservationIncomplete(d, t)) ++gaps;
  return gaps;
}

}  // namespace tav
