#include "regression/linear/linear_gmm_road.h"

#include <algorithm>

#include "common/estimation_handover.h"
#include "common/handover_lines.h"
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

std::optional<LinearGmmSystem> GatherLinearGmmSystem(const SystemData& d, int first, int last,
                                                     const InstrumentSelection& z,
                                                     const std::vector<Eigen::MatrixXi>& map) {
  const int m = static_cast<int>(d.Y.cols()), k = static_cast<int>(d.X.cols());
  if (z.m != m || z.k != k || static_cast<int>(map.size()) != m) return std::nullopt;
  for (const Eigen::MatrixXi& a : map)
    if (a.rows() != k) return std::nullopt;
  std::vector<int> rows;
  for (int t = std::max(first, 1); t <= last && t <= d.Y.rows(); ++t)
    if (!ModelObservationIncomplete(d, t)) rows.push_back(t - 1);
  LinearGmmSystem s;
  s.Y.resize(static_cast<Eigen::Index>(rows.size()), m);
  s.X.resize(static_cast<Eigen::Index>(rows.size()), k);
  for (size_t r = 0; r < rows.size(); ++r) {
    s.Y.row(static_cast<Eigen::Index>(r)) = d.Y.row(rows[r]);
    s.X.row(static_cast<Eigen::Index>(r)) = d.X.row(rows[r]);
  }
  s.parameterMap = map;
  s.instruments = z.instruments;
  return s;
}

GatheredSystem GatherCurrentSystem(const std::filesystem::path& dataFolder) {
  GatheredSystem g;
  const auto z = ReadInstrumentSelection(dataFolder / kInstrumentSelectionFileName);
  if (!z) {
    g.problem = "The instruments in " + std::string(kInstrumentSelectionFileName) + " cannot be read.";
    return g;
  }
  const auto map = ReadParameterMap(dataFolder / kParameterMapFileName, z.value().m, z.value().k);
  if (!map) {
    g.problem = "The parameters in " + std::string(kParameterMapFileName) + " cannot be read.";
    return g;
  }
  const SystemData d = CurrentSystemData();
  int first = Sel().FirstChosenObs, last = Sel().LastChosenObs;
  ModelGapCount(d, true, first, last);
  g.system = GatherLinearGmmSystem(d, first, last, z.value(), map.value());
  if (!g.system) g.problem = "The work files do not fit the selected model.";
  return g;
}

bool WriteLinearGmmWaldInputs(const std::filesystem::path& path, const LinearGmmResult& r,
                              const std::vector<std::string>& labels) {
  WaldInputs w;
  w.n = r.n;
  w.labels = labels;
  w.estimates = r.b;
  w.V = r.V;
  return WriteWaldInputs(path, w);
}

}  // namespace tav
