/*
 * Assembles the estimator's input for a linear GMM system and writes out what a finished run
 * leaves behind. GatherCurrentSystem reads the two work files and the current selection and passes
 * them to GatherLinearGmmSystem, which checks that they fit and keeps the complete observations.
 * After a run, WriteLinearGmmHandOver puts four files into one set and commits them together.
 */
#include "regression/linear/linear_gmm_road.h"

#include <algorithm>

#include "common/estimation_set.h"
#include "common/model_session.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/model_files.h"
#include "files/momfit_files.h"
#include "num/regression/model_terms.h"

namespace tav {

std::optional<LinearGmmSystem> GatherLinearGmmSystem(const SystemData& d, int first, int last,
                                                     const InstrumentSelection& z,
                                                     const std::vector<Eigen::MatrixXi>& map) {
  const int m = static_cast<int>(d.Y.cols()), k = static_cast<int>(d.X.cols());
  // The files may stem from another model than the selected data, so the equation and regressor
  // counts must agree before a row is copied. The number of parameters, the columns of the map, is
  // not compared.
  if (z.m != m || z.k != k || static_cast<int>(map.size()) != m) return std::nullopt;
  for (const Eigen::MatrixXi& a : map)
    if (a.rows() != k) return std::nullopt;
  std::vector<int> rows;
  // Observations count from 1, rows from 0, and the range is cut to the data. For 2 to 5 with
  // observation 4 incomplete the rows are 1, 2 and 4, and they stand next to each other in the
  // system. If no observation is complete, the result is a system with zero rows, not nullopt.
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
  // The instrument file must be read first, because its m and k are needed to read the parameter
  // map.
  const auto map = ReadParameterMap(dataFolder / kParameterMapFileName, z.value().m, z.value().k);
  if (!map) {
    g.problem = "The parameters in " + std::string(kParameterMapFileName) + " cannot be read.";
    return g;
  }
  const SystemData d = CurrentSystemData();
  int first = Sel().FirstChosenObs, last = Sel().LastChosenObs;
  ModelGapCount(d, true, first, last);
  g.system = GatherLinearGmmSystem(d, first, last, z.value(), map.value());
  // The gathering gives nullopt for mismatched dimensions alone, so this one message covers it. On
  // every path either system or problem is filled.
  if (!g.system) g.problem = "The work files do not fit the selected model.";
  return g;
}

bool WriteLinearGmmWaldInputs(const std::filesystem::path& path, const LinearGmmResult& r,
                              const std::vector<std::string>& labels) {
  // Members of WaldInputs not set here keep their defaults.
  WaldInputs w;
  w.n = r.n;
  w.labels = labels;
  w.estimates = r.b;
  w.V = r.V;
  return WriteWaldInputs(path, w);
}

// Does not test whether the run succeeded; the caller must hand over a successful result.
std::vector<std::string> WriteLinearGmmHandOver(const std::filesystem::path& dataFolder, const LinearGmmHandOver& h) {
  using Path = const std::filesystem::path&;
  HandOverSet set(EstimationSetFolder(dataFolder));
  set.Write(kWaldFileName, [&](Path p) { return WriteLinearGmmWaldInputs(p, h.result, h.labels); });
  set.Write(kRouteFileName, [](Path p) { return WriteModelRoute(p, "MOMFIT", RouteQuoting::Bare); });
  set.Write(kModelDescriptionFile, [&](Path p) { return WriteQuotedLinesFile(p, h.specificationLines); });
  set.Write(kSessionTextFile, [&](Path p) { return WriteSessionText(p, h.sessionText); });
  return CommitEstimationSet(set);
}

}  // namespace tav
