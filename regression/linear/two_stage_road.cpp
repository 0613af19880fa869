/*
 * Takes a two-stage least-squares model from its work files to its results and hand-over files.
 * ReadTwoStageFiles collects the series and the observation flags, TwoStageInputs picks the
 * estimation rows, and RunTwoStageLeastSquares estimates and composes the texts. The hand-over has
 * two stages: WriteTwoStageResults stores the results and removes any route, and
 * WriteTwoStageRoute adds the route later, so it has to run second. The flags tie the steps
 * together, as the same row index is used for them and for all series.
 */
#include "regression/linear/two_stage_road.h"

#include <algorithm>

#include "common/estimation_set.h"
#include "common/folders.h"
#include "files/estimation_handover.h"
#include "files/model_files.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

std::filesystem::path FileIn(const std::filesystem::path& folder, const char* name) {
  return InFolder(folder.string(), name);
}

}  // namespace

// Regressors are split by exact name: those not found among the endogenous ones are exogenous, in
// their original order. With price endogenous out of price, income and age, the lines read
// "Y*=price", then "X*(1)=income" and "X*(2)=age". A single variable gets the singular heading and
// no number.
std::vector<std::string> EndogenousChoiceLines(const std::vector<std::string>& endogenous,
                                               const std::vector<std::string>& regressors) {
  std::vector<std::string> lines;
  if (endogenous.size() == 1) {
    lines = {"Endogenous X variable:", "Y*=" + endogenous[0]};
  } else {
    lines.emplace_back("Endogenous X variables:");
    for (size_t i = 0; i < endogenous.size(); ++i)
      lines.push_back("Y*(" + std::to_string(i + 1) + ")=" + endogenous[i]);
  }
  // The empty lines separate the two blocks and close the second one, so the text can be joined to
  // what follows.
  lines.emplace_back();
  std::vector<std::string> exogenous;
  for (const std::string& r : regressors)
    if (std::find(endogenous.begin(), endogenous.end(), r) == endogenous.end()) exogenous.push_back(r);
  if (exogenous.size() == 1) {
    lines.emplace_back("Exogenous X variable:");
    lines.push_back("X*=" + exogenous[0]);
  } else {
    lines.emplace_back("Exogenous X variables:");
    for (size_t j = 0; j < exogenous.size(); ++j) lines.push_back("X*(" + std::to_string(j + 1) + ")=" + exogenous[j]);
    if (exogenous.empty()) lines.emplace_back("NONE!");
  }
  lines.emplace_back();
  return lines;
}

std::optional<TwoStageFiles> ReadTwoStageFiles(const std::filesystem::path& dataFolder, const SeriesSet* regressors,
                                               const SeriesSet* instruments) {
  // Read first, because the number of flags is the observation count that all the series are
  // checked against.
  auto obs = ReadObservationFlagsFile(FileIn(dataFolder, kObservationFlagsFile));
  if (!obs) return std::nullopt;
  const int n = static_cast<int>(obs->flags.size());
  // A set held stands for its file as the reader would take it: refused
  // unless it holds the data set's observations.
  const auto given = [n](const SeriesSet* set, const std::filesystem::path& path) -> std::optional<SeriesSet> {
    if (!set) return ReadVariableFile(path, n).optional();
    // Tested before the row count, since a set without columns need not have n rows and would
    // otherwise be refused.
    if (set->values.cols() == 0) return SeriesSet{{}, Eigen::MatrixXd(0, 0)};
    if (set->values.rows() != n) return std::nullopt;
    return *set;
  };
  auto y = ReadVariableFile(FileIn(dataFolder, kYFile), n);
  auto x = given(regressors, FileIn(dataFolder, kIvRegressorFile));
  auto z = given(instruments, FileIn(dataFolder, kIvInstrumentFile));
  // The dependent variable must be there, because later steps take the last name and the last
  // column of y without a test. The regressors and instruments may be empty at this point.
  if (!y || !x || !z || y->names.empty()) return std::nullopt;
  return TwoStageFiles{std::move(*y), std::move(*x), std::move(*z), std::move(*obs)};
}

// Flags with c equal to 0, 1, 1, 0, 1 select rows 1, 2 and 4, which become rows 0 to 2 of y, X and
// Z alike. Where the Y file holds several series, the last one is the dependent variable, for the
// values and for the name.
TwoStageLeastSquaresSpecification TwoStageInputs(const TwoStageFiles& f, bool timeSeries) {
  std::vector<Eigen::Index> rows;
  for (size_t t = 0; t < f.observations.flags.size(); ++t)
    if (f.observations.flags[t].c == 1) rows.push_back(static_cast<Eigen::Index>(t));
  const auto n = static_cast<Eigen::Index>(rows.size());
  TwoStageLeastSquaresSpecification spec;
  spec.y.resize(n);
  spec.X.resize(n, f.x.values.cols());
  spec.Z.resize(n, f.z.values.cols());
  const Eigen::Index yColumn = f.y.values.cols() - 1;
  for (Eigen::Index i = 0; i < n; ++i) {
    spec.y(i) = f.y.values(rows[static_cast<size_t>(i)], yColumn);
    spec.X.row(i) = f.x.values.row(rows[static_cast<size_t>(i)]);
    spec.Z.row(i) = f.z.values.row(rows[static_cast<size_t>(i)]);
  }
  spec.yName = f.y.names.back();
  spec.regressorNames = f.x.names;
  spec.timeSeries = timeSeries;
  return spec;
}

TwoStageSession RunTwoStageLeastSquares(const TwoStageFiles& files, bool timeSeries,
                                        const std::vector<std::string>& sessionLines) {
  TwoStageSession s;
  s.spec = TwoStageInputs(files, timeSeries);
  s.text = "Two-stage least squares:" + kCrLf;
  for (const std::string& line : sessionLines) s.text += line + kCrLf;
  s.text += kCrLf;
  s.result = EstimateTwoStageLeastSquares(s.spec);
  // On failure the text ends with the reason, while modelText and the labels stay empty and
  // estimated stays false.
  if (s.result.status != NumericStatus::Success) {
    s.text += TwoStageLeastSquaresFailureText(s.result);
    return s;
  }
  const TwoStageLeastSquaresText printed = WriteTwoStageLeastSquaresResults(s.spec, s.result);
  s.text += printed.table;
  // Copied at this point on purpose: the model description gets the heading, the session lines and
  // the table, and the session text alone goes on with the rest.
  s.modelText = s.text;
  s.text += printed.rest;
  s.parameterLabels = printed.parameterLabels;
  s.estimated = true;
  return s;
}

// Computed for the whole data set, so observations outside the estimation rows also get a value as
// long as their flag a is 1. The others get the code m.
NamedSeries TwoStageResponse(const TwoStageFiles& f, const Eigen::VectorXd& b, double m) {
  NamedSeries g{"2SLS Response of " + f.y.names.back(), Eigen::VectorXd(f.x.values.rows())};
  for (Eigen::Index t = 0; t < g.values.size(); ++t)
    g.values(t) = f.observations.flags[static_cast<size_t>(t)].a == 1 ? f.x.values.row(t).dot(b) : m;
  return g;
}

NamedSeries TwoStageResidual(const TwoStageFiles& f, const Eigen::VectorXd& b, double m) {
  NamedSeries u{"2SLS Residual of " + f.y.names.back(), Eigen::VectorXd(f.x.values.rows())};
  const Eigen::Index yColumn = f.y.values.cols() - 1;
  for (Eigen::Index t = 0; t < u.values.size(); ++t) {
    const ObservationFlag& flag = f.observations.flags[static_cast<size_t>(t)];
    // The residual also needs y, and so asks for flag b on top of flag a. An observation with a =
    // 1 and b = 0 thus has a response but the missing code as its residual.
    u.values(t) = flag.a == 1 && flag.b == 1 ? f.y.values(t, yColumn) - f.x.values.row(t).dot(b) : m;
  }
  return u;
}

std::vector<std::string> WriteTwoStageResults(const std::filesystem::path& dataFolder, const TwoStageFiles& files,
                                              const TwoStageSession& session, double missingCode) {
  // Without an estimation the folder is left untouched, and the empty list does not mean that
  // files were written.
  if (!session.estimated) return {};
  using Path = const std::filesystem::path&;
  HandOverSet set(EstimationSetFolder(dataFolder));
  const TwoStageLeastSquaresResult& r = session.result;
  set.Write(kResidualFile, [&](Path p) { return WriteSingleSeriesFile(p, TwoStageResidual(files, r.b, missingCode)); });
  set.Write(kResponseFile, [&](Path p) { return WriteSingleSeriesFile(p, TwoStageResponse(files, r.b, missingCode)); });
  // The description is written as one text here, not as a list of lines as in the least-squares
  // hand-over.
  set.Write(kModelDescriptionFile, [&](Path p) { return WriteSessionText(p, session.modelText); });
  const WaldInputs wald{r.n, session.parameterLabels, r.b, r.V, std::nullopt};
  set.Write(kWaldFileName, [&](Path p) { return WriteWaldInputs(p, wald); });
  set.Write(kSessionTextFile, [&](Path p) { return WriteSessionText(p, session.text); });
  // Until Continue hands them over, the results stand under no route: a
  // route of an earlier estimation would announce them as its own.
  set.Remove(kDerivativeFile);
  set.Remove(kRouteFileName);
  return CommitEstimationSet(set);
}

// Puts back the two files that WriteTwoStageResults removed, in one set, so that the route is
// committed together with the derivatives. These are a copy of the X file found in the folder at
// the time of the call.
std::vector<std::string> WriteTwoStageRoute(const std::filesystem::path& dataFolder) {
  using Path = const std::filesystem::path&;
  const std::filesystem::path folder = EstimationSetFolder(dataFolder);
  HandOverSet set(folder);
  set.Write(kDerivativeFile, [&](Path p) { return CopyHandOverFile(folder / kXFile, p); });
  set.Write(kRouteFileName, [](Path p) { return WriteModelRoute(p, "2SLS", RouteQuoting::Bare); });
  return CommitEstimationSet(set);
}

}  // namespace tav
