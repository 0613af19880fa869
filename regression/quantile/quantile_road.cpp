/*
 * Carries one quantile estimation from its inputs to the files for the next program. Options,
 * flags, Y and X are gathered, cut down to the estimation sample and estimated; residuals, fitted
 * values and printed text follow, and the output files are committed together at the end. Inputs
 * that cannot be used end the run early with inputError set and inputsRead false. From then on the
 * size of b tells whether there are coefficients to work with.
 */
#include "regression/quantile/quantile_road.h"

#include <optional>

#include "common/estimation_set.h"
#include "files/codepage.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/quantile_coefficients_file.h"
#include "files/variable_file.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

// Takes the last name to match the last Y column used as the dependent variable.
std::string Name(const std::vector<std::string>& names) { return names.empty() ? std::string() : names.back(); }

}  // namespace

const char* QuantileRouteKeyword(int percent) { return percent == 50 ? "MEDIAN" : "QUANTILE"; }

QuantileRun RunQuantileRegression(const std::filesystem::path& folder, const QuantileRoadSettings& settings) {
  QuantileRun run;
  auto stage = [&settings](const char* text) {
    if (settings.stage) settings.stage(text);
  };
  stage("Reading data");
  const ReadResult<QuantileOptions> options = ReadQuantileOptions(folder / kQuantileOptionsFileName);
  if (!options) {
    run.inputError = "Error encountered while reading file TAVOLIN.DAT/QUANTILE.TMP";
    return run;
  }
  run.options = *options;
  run.percent = QuantilePercent(run.options.q);
  // obsRead, yRead and xRead own what was read here, while obs, y and x point either into them or
  // to the caller's data. The owners must therefore live as long as the pointers are used.
  const std::optional<ObservationFlagsFile> obsRead =
      settings.obs ? std::nullopt : ReadObservationFlagsFile(folder / kObservationFlagsFile).optional();
  const ObservationFlagsFile* const obs = settings.obs ? settings.obs : obsRead ? &*obsRead : nullptr;
  const int N = obs ? static_cast<int>(obs->flags.size()) : -1;
  // The caller's series counts only if it has a row for each flag. Otherwise the file is read with
  // N as the required length, so a file of the wrong length ends in the message below, under its
  // own name.
  const bool yGiven = obs && settings.y && settings.y->values.rows() == N;
  const std::optional<SeriesSet> yRead =
      obs && !yGiven ? ReadVariableFile(folder / kYFile, N).optional() : std::nullopt;
  const SeriesSet* const y = yGiven ? settings.y : yRead ? &*yRead : nullptr;
  const bool xGiven = obs && settings.x && settings.x->values.rows() == N;
  const std::optional<SeriesSet> xRead =
      obs && !xGiven ? ReadVariableFile(folder / kXFile, N).optional() : std::nullopt;
  const SeriesSet* const x = xGiven ? settings.x : xRead ? &*xRead : nullptr;
  // The first missing input is named, in the order flags, Y, X. Without flags neither series is
  // read, so the flags file is the one reported.
  if (!obs || !y || !x || y->names.empty() || x->names.empty()) {
    run.inputError =
        std::string("Error encountered while reading file TAVOLIN.DAT/") + (!obs ? kObservationFlagsFile
                                                                            : !y || y->names.empty() ? kYFile
                                                                                                     : kXFile);
    return run;
  }
  run.inputsRead = true;
  const Eigen::Index k = x->values.cols();
  const Eigen::Index yColumn = y->values.cols() - 1;  // the last Y series is the dependent variable

  QuantileRegressionSpecification spec;
  spec.q = run.options.q;
  spec.c = run.options.c;
  spec.sFixedAtOne = run.options.sFixedAtOne;
  Eigen::Index n = 0;
  for (const ObservationFlag& f : obs->flags) n += f.c == 1;
  spec.y.resize(n);
  spec.X.resize(n, k);
  // row moves on only for sample observations: with c flags 1, 0, 1, observations 0 and 2 fill
  // rows 0 and 1. The count n above uses the same test, so the rows are filled exactly.
  for (Eigen::Index t = 0, row = 0; t < N; ++t) {
    if (obs->flags[static_cast<size_t>(t)].c != 1) continue;
    spec.y(row) = y->values(t, yColumn);
    spec.X.row(row) = x->values.row(t);
    ++row;
  }
  const std::filesystem::path storedPath = folder / kQuantileCoefficientsFileName;
  // No stored file is the ordinary case and adds no note; only a file that is there but unusable
  // does, such as one with 3 coefficients for 4 regressors.
  if (std::filesystem::exists(storedPath)) {
    const ReadResult<Eigen::VectorXd> stored = ReadQuantileCoefficients(storedPath);
    if (stored && stored.value().size() == k) {
      spec.storedCoefficients = stored.value();
    } else {
      run.note =
          "The stored coefficients in TAVOLIN.DAT/QUANTB.TMP do not fit this model" +
          std::string(stored ? " (" + std::string(TrimBlanks(NumToText(static_cast<double>(stored.value().size())))) +
                                   " coefficients for" + NumToText(static_cast<double>(k)) + " regressors)"
                             : " (the file cannot be read)") +
          "; they are ignored and the coefficients are estimated anew.\r\n\r\n";
    }
  }
  // Quantile5 compares this text with "Working" to start its display of the working time, so the
  // wording must stay the same in both places. With stored coefficients the stage is skipped.
  if (!spec.storedCoefficients) stage("Working");
  spec.lp = settings.lp;
  spec.progress = settings.progress;
  run.result = EstimateQuantileRegression(spec);
  stage("Computing residuals");

  // Residuals and fitted quantiles at every observation, from the values as
  // the files hold them.
  using Path = const std::filesystem::path&;
  HandOverSet set(EstimationSetFolder(folder));
  const Eigen::VectorXd& b = run.result.b;
  NamedSeries u, g;
  // Without a full set of coefficients no residuals or fitted values are written, and u and g stay
  // empty.
  if (b.size() == k) {
    const std::string yName = Name(y->names);
    const std::string prefix = run.percent == 50
                                   ? std::string("Median regression ")
                                   : std::string(TrimBlanks(NumToText(run.percent))) + "% Quantile regression ";
    u = {prefix + "residuals of " + yName, Eigen::VectorXd(N)};
    g = {prefix + "response of " + yName, Eigen::VectorXd(N)};
    // Runs over all N observations, not just the sample. An observation with flag a at 1 but b at
    // 0 gets a fitted value, while its residual is the missing value code.
    for (Eigen::Index t = 0; t < N; ++t) {
      const ObservationFlag f = obs->flags[static_cast<size_t>(t)];
      double fit = 0;
      for (Eigen::Index i = 0; i < k; ++i) fit += b(i) * x->values(t, i);
      u.values(t) = f.b == 1 ? y->values(t, yColumn) - fit : settings.missingCode;
      g.values(t) = f.a == 1 ? fit : settings.missingCode;
    }
    set.Write(kResidualFile, [&](Path p) { return WriteSingleSeriesFile(p, u); });
    set.Write(kResponseFile, [&](Path p) { return WriteSingleSeriesFile(p, g); });
  }

  QuantileTextInputs textInputs;
  textInputs.percent = run.percent;
  textInputs.regressorNames = x->names;
  textInputs.c = run.options.c;
  textInputs.showVarianceMatrix = settings.showVarianceMatrix;
  run.printed = WriteQuantileResults(run.result, textInputs);
  // The test inputs, the route and the coefficients join the set only when the printed results are
  // complete. The stored coefficients are what a later re-estimation of the variances starts from.
  if (run.printed.complete) {
    WaldInputs wald;
    wald.n = run.result.n;
    wald.labels = run.printed.waldLabels;
    wald.estimates = b;
    wald.V = run.result.V;
    set.Write(kWaldFileName, [&](Path p) { return WriteWaldInputs(p, wald); });
    set.Write(kRouteFileName,
              [&](Path p) { return WriteModelRoute(p, QuantileRouteKeyword(run.percent), RouteQuoting::Quoted); });
    set.Write(kQuantileCoefficientsFileName, [&](Path p) { return WriteQuantileCoefficients(p, b); });
  }
  // Must come after the last Write. The names it returns are the files that did not get into
  // place.
  run.unwritten = CommitEstimationSet(set);
  // The residuals are kept in memory only when U.TMP was written too, so both tell the same story;
  // otherwise sampleResiduals stays empty and the density form turns to the file.
  if (run.unwritten.empty() && b.size() == k) {
    // The file's reader gives back the writer's doubles, except that a
    // zero is written without its sign, and the name after its trip
    // through the file's code page and quotes.
    NamedSeries& kept = run.sampleResiduals.emplace();
    kept.name = TextOfLine(Utf8ToCp1252(WrittenText(u.name)));
    kept.values.resize(n);
    // Adding 0.0 turns a negative zero into a plain one and leaves other values unchanged.
    for (Eigen::Index t = 0, row = 0; t < N; ++t)
      if (obs->flags[static_cast<size_t>(t)].c == 1) kept.values(row++) = u.values(t) + 0.0;
  }
  return run;
}

}  // namespace tav
