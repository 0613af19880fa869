/*
 * Carries an ARMA estimation from the files that define its sample to the files and texts that
 * later windows use. Loading turns the observation flags into a list of positions, which ties the
 * compact arrays of the numerical code to the rows of the data files. Completion takes that sample
 * and the parameter values, computes residuals, fit, derivatives, variances and forecasts in turn,
 * and writes files only after the results exist. A numerical failure ends it early with a stage
 * and clears the model's series files. The session text it makes is returned to the caller, and a
 * separate function appends such text to the output file.
 */
#include "timeseries/arima/arima_road.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "common/handover_set.h"
#include "common/session_header.h"
#include "files/append_file.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/forecast_file.h"
#include "files/handover_lines.h"
#include "files/model_files.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// The files cleared on a numerical failure, together with the one-step and level forecasts. The
// route and the model description are not among them.
const char* const kSeriesFiles[] = {
    kResidualFile, kResponseFile, kDerivativeFile, kWaldFileName, kForecastCoefficientFile, kRecursiveForecastFile};

// The error_code overload reports a failure without throwing, and the code is dropped: a file that
// is already absent is no error, and one that cannot be deleted does not stop the caller.
void Remove(const fs::path& folder, const char* name) {
  std::error_code ec;
  fs::remove(folder / name, ec);
}

// A series over all observations: the values at the positions' rows, the
// missing-value code elsewhere.
Eigen::VectorXd OverObservations(const ArimaSample& sample, const std::vector<double>& values, int count) {
  // The count may be smaller than the number of positions; rows beyond it keep the missing-value
  // code. Both values and positionRow must hold at least count entries.
  Eigen::VectorXd out = Eigen::VectorXd::Constant(static_cast<long>(sample.obs.flags.size()), sample.missingCode);
  for (int p = 0; p < count; ++p) out(sample.positionRow[static_cast<size_t>(p)]) = values[static_cast<size_t>(p)];
  return out;
}

}  // namespace

// With m = 10 the non-seasonal offer is 2.5 rounded to 2, with m = 14 it is 3.5 rounded to 4. With
// season 12, m = 120 offers 5 seasonal lags, while m = 36 gives 1.5, rounded to 2 and raised to
// the minimum of 3. A season of 1 or less leaves the seasonal offer at its default.
ArimaLagOffer OfferedArimaLags(int m, int season) {
  ArimaLagOffer o;
  // The default rounding mode takes halves to the even neighbour.
  o.nonSeasonal = std::max(0, static_cast<int>(std::nearbyint(m / 4.0)));
  if (season > 1) o.seasonal = std::max(3, static_cast<int>(std::nearbyint(static_cast<double>(m) / season / 2.0)));
  return o;
}

// An empty result means that a file could not be read or that its contents do not fit; failedFile,
// which may be null, then gets the file's name. The flags are read first because their count N is
// passed to the readers of the series and the regressors.
std::optional<ArimaSample> LoadArimaSample(const fs::path& dataFolder, double missingCode, int season,
                                           std::string* failedFile) {
  const auto fail = [&](const char* name) -> std::optional<ArimaSample> {
    if (failedFile) *failedFile = name;
    return std::nullopt;
  };
  ArimaSample s;
  s.missingCode = missingCode;
  const auto obs = ReadObservationFlagsFile(dataFolder / kObservationFlagsFile);
  if (!obs) return fail(kObservationFlagsFile);
  s.obs = *obs;
  const int N = static_cast<int>(obs->flags.size());
  const auto y = ReadVariableFile(dataFolder / kYFile, N);
  // The last name and column are taken from this file, so it must have at least one. The regressor
  // file has no such test.
  if (!y || y->names.empty()) return fail(kYFile);
  const auto x = ReadVariableFile(dataFolder / kXFile, N);
  if (!x) return fail(kXFile);
  const auto lags = ReadArmaLagFile(dataFolder / kArmaLagFile);
  if (!lags) return fail(kArmaLagFile);
  s.y = *y;
  s.x = *x;
  s.seriesName = y->names.back();

  // Positions: from the first sample observation on, those with a known
  // series, then those with known regressors only.
  int first = -1;
  for (int t = 0; t < N && first < 0; ++t)
    if (obs->flags[static_cast<size_t>(t)].c == 1) first = t;
  if (first < 0) return fail(kObservationFlagsFile);
  // Flag c marks the sample, b a known series and a known regressors. The sample and the known
  // stretch must each be one unbroken run from first on, and a sample row must have b = 1. With c
  // = 0 1 1 1 0 0 0, b = 1 1 1 1 1 0 0 and a = 1 1 1 1 1 1 0, first is 1, n is 3, known is 4 and
  // positionRow is 1 2 3 4 5.
  int n = 0, known = 0;
  bool sampleOver = false, knownOver = false;
  for (int t = first; t < N; ++t) {
    const ObservationFlag& f = obs->flags[static_cast<size_t>(t)];
    if (f.c == 1) {
      if (sampleOver || f.b != 1) return fail(kObservationFlagsFile);
      ++n;
    } else {
      sampleOver = true;
    }
    if (f.b == 1) {
      if (knownOver) return fail(kObservationFlagsFile);
      ++known;
      s.positionRow.push_back(t);
    } else {
      knownOver = true;
      if (f.a == 1) s.positionRow.push_back(t);
    }
  }
  const int m = static_cast<int>(s.positionRow.size());
  // The checks above give n <= known <= m, with the sample in the first n positions. Later code
  // relies on this when it takes the first n entries as the sample.
  s.knownPositions = known;
  s.data.y.resize(m);
  s.data.x.resize(m, x->values.cols());
  for (int p = 0; p < m; ++p) {
    const int t = s.positionRow[static_cast<size_t>(p)];
    // Positions past the known stretch get NaN, not the missing-value code, so that a value used
    // by mistake cannot pass for data; the code is put back when the forecasts are written.
    s.data.y(p) = p < known ? y->values(t, y->values.cols() - 1) : std::nan("");
    s.data.x.row(p) = x->values.row(t);
  }
  s.data.sampleSize = n;
  s.data.lags = *lags;
  s.data.season = season;
  return s;
}

// The vector theta must hold at least k values, since it is mapped directly as an array of that
// length. The stage in the result tells how far the work came, and it keeps its initial value on
// success.
ArimaCompletion CompleteArimaEstimation(const fs::path& folder, const ArimaSample& sample,
                                        const std::vector<double>& theta, const ArimaCompletionOptions& options) {
  ArimaCompletion out;
  // The one-step and level forecasts belong to the model that made them.
  const char* const madeForecasts[] = {kOneStepForecastFile, kLevelForecastFile};
  const ArimaData& data = sample.data;
  const int k = data.parameterCount(), n = data.sampleSize;
  // Sets the stage and deletes the files at once, outside any hand-over set, then returns a copy
  // of the result as filled so far. Texts and tables made before the failure therefore still reach
  // the caller.
  const auto failAll = [&](ArimaCompletionStage stage) {
    out.stage = stage;
    for (const char* name : madeForecasts) Remove(folder, name);
    for (const char* name : kSeriesFiles) Remove(folder, name);
    return out;
  };
  const std::string abortLine = "Error in function g(x,b) or ARMA function. Program aborted!";

  // Residuals where the series is known, fitted values where the regressors are.
  out.progressLines.push_back("Writing residuals to file: ");
  std::vector<double> e, g;
  // The residuals cover the known positions, which can outnumber the sample; the sums and the
  // variance below use the first n of them.
  if (!ArimaResiduals(data, theta, k, sample.knownPositions, e).ok()) {
    out.progressLines = {abortLine};
    return failAll(ArimaCompletionStage::ResidualsFailed);
  }
  out.progressLines.back() += "Done";
  out.progressLines.push_back("Writing responses to file: ");
  if (!ArimaFittedValues(data, theta, k, g).ok()) {
    out.progressLines = {abortLine};
    return failAll(ArimaCompletionStage::FittedFailed);
  }
  out.progressLines.back() += "Done";

  out.progressLines.push_back("Making TSS and RSS: ");
  // TSS is taken about the sample mean: y = 1, 2, 3 has mean 2 and TSS 2. RSS is the plain sum of
  // squared residuals.
  double mean = 0;
  for (int t = 0; t < n; ++t) mean += data.y(t);
  mean /= n;
  for (int t = 0; t < n; ++t) {
    out.tss += (data.y(t) - mean) * (data.y(t) - mean);
    out.rss += e[static_cast<size_t>(t)] * e[static_cast<size_t>(t)];
  }
  out.progressLines.back() += "Done";

  // Values from an iteration that did not converge are still shown, but without derivatives,
  // variances or t-values. The route is removed and the stage is NotAnEstimate, although table and
  // session lines are filled.
  if (options.notConverged) {
    out.progressLines.push_back("Making output: ");
    // Written as a negation so that a NaN is caught as well as a zero, which a constant series
    // gives.
    if (!(out.tss > 0)) return failAll(ArimaCompletionStage::ConstantSeries);
    const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(theta.data(), k);
    out.table = ArimaValuesTable(ArimaParameterLabels(data.kx(), data.lags), b);
    out.sessionLines = ArimaResultsLines(out.table, {out.rss, out.tss, static_cast<double>(n), k, options.notConverged},
                                         nullptr, nullptr);
    Remove(folder, kRouteFileName);
    return failAll(ArimaCompletionStage::NotAnEstimate);
  }

  out.progressLines.push_back("Making derivatives:");
  const ArimaDerivatives d = ArimaFittedDerivatives(data, theta);
  if (d.status != NumericStatus::Success) {
    out.failedParameter = d.failedParameter;
    out.progressLines.push_back(abortLine);
    return failAll(ArimaCompletionStage::DerivativesFailed);
  }
  for (int j = 1; j <= k; ++j)
    out.progressLines.push_back("Making derivatives. Done: derivatives w.r.t parameter" + NumToText(j));

  out.progressLines.push_back("Making variance matrix of the parameter estimates: ");
  Eigen::VectorXd u(n);
  for (int t = 0; t < n; ++t) u(t) = e[static_cast<size_t>(t)];
  // The derivatives exist for the forecast positions too, so they are cut to the n sample rows to
  // match u.
  out.variances = ArimaVarianceMatrices(d.D.topRows(n), u, out.rss);
  if (out.variances.status != NumericStatus::Success) {
    out.progressLines.back() += "Error";
    out.progressLines.push_back("Inverse of the variance matrix is (near-)singular. Respecify your model!");
    return failAll(ArimaCompletionStage::VarianceFailed);
  }
  out.progressLines.back() += "Done";

  out.progressLines.push_back("Writing out-of-sample forecasts to file: ");
  out.forecasts = ArimaRecursiveForecasts(data, theta);
  // A failed forecast does not end the work: the estimates stand without it, and only the forecast
  // files are affected further down.
  out.forecastFailed = out.forecasts.status != NumericStatus::Success;
  if (out.forecastFailed)
    out.progressLines.push_back("Error in making forecasts!");
  else
    out.progressLines.back() += "Done";

  out.progressLines.push_back("Making output: ");
  if (!(out.tss > 0)) return failAll(ArimaCompletionStage::ConstantSeries);
  const std::vector<std::string> labels = ArimaParameterLabels(data.kx(), data.lags);
  const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(theta.data(), k);
  out.table = MakeArimaResultsTable(labels, b, out.variances.V, out.variances.W, n);
  if (!out.table.ok()) {
    out.failedParameter = out.table.failedParameter;
    out.progressLines.insert(out.progressLines.end(), out.table.failureLines.begin(), out.table.failureLines.end());
    return failAll(ArimaCompletionStage::TValueFailed);
  }
  ArimaFitSummary fit{out.rss, out.tss, static_cast<double>(n), k, options.notConverged};
  out.sessionLines = ArimaResultsLines(out.table, fit, options.showVariance ? &out.variances.V : nullptr,
                                       options.showVariance ? &out.variances.W : nullptr);

  // The files, now that everything exists, handed over as one set with the
  // route: the next window sees the earlier model's files or this one's.
  HandOverSet set(folder);
  for (const char* name : madeForecasts) set.Remove(name);
  const long N = static_cast<long>(sample.obs.flags.size());
  SeriesSet uFile{{"ARMA residuals of " + sample.seriesName}, OverObservations(sample, e, sample.knownPositions)};
  SeriesSet gFile{{"Response function g of " + sample.seriesName}, OverObservations(sample, g, data.positions())};
  SeriesSet dgFile;
  dgFile.values = Eigen::MatrixXd::Constant(N, k, sample.missingCode);
  for (int j = 0; j < k; ++j) {
    dgFile.names.push_back("Derivative of response function w.r.t. parameter" + NumToText(j + 1));
    for (int p = 0; p < data.positions(); ++p) dgFile.values(sample.positionRow[static_cast<size_t>(p)], j) = d.D(p, j);
  }
  set.Write(kResidualFile, [&](const fs::path& p) { return WriteVariableFile(p, uFile); });
  set.Write(kResponseFile, [&](const fs::path& p) { return WriteVariableFile(p, gFile); });
  set.Write(kDerivativeFile, [&](const fs::path& p) { return WriteVariableFile(p, dgFile); });
  WaldInputs wald;
  wald.n = n;
  // The labels are the table's rows from the second on, so the table must have at least one row.
  wald.labels.assign(out.table.rows.begin() + 1, out.table.rows.end());
  wald.estimates = b;
  wald.V = out.variances.V;
  wald.W = out.variances.W;
  set.Write(kWaldFileName, [&](const fs::path& p) { return WriteWaldInputs(p, wald); });
  // When the forecasts failed, the files of an earlier model must go, or they would be read as
  // belonging to this one.
  if (out.forecastFailed) {
    set.Remove(kForecastCoefficientFile);
    set.Remove(kRecursiveForecastFile);
  } else {
    set.Write(kForecastCoefficientFile,
              [&](const fs::path& p) { return WriteForecastCoefficientFile(p, out.forecasts.coefficients.a); });
    ForecastPairsFile recursive{sample.seriesName, {}};
    for (size_t h = 0; h < out.forecasts.forecast.size(); ++h) {
      // Forecast h = 0 belongs to position n, the first after the sample. In the example with
      // positionRow 1 2 3 4 5 and n = 3 it takes the label of row 4.
      const int p = n + static_cast<int>(h);
      const double r = out.forecasts.realization[h];
      recursive.pairs.push_back({sample.obs.labels[static_cast<size_t>(sample.positionRow[static_cast<size_t>(p)])],
                                 out.forecasts.forecast[h], std::isnan(r) ? sample.missingCode : r});
    }
    set.Write(kRecursiveForecastFile, [&](const fs::path& p) { return WriteForecastPairsFile(p, recursive); });
  }
  std::string modelText;
  for (const std::string& row : out.table.rows) modelText += row + "\r\n";
  // This file accumulates the descriptions of models, so its new version starts from the current
  // contents and the rows are added at the end.
  set.Write(
      kModelDescriptionFile, [&](const fs::path& p) { return AppendToRegularFile(p, modelText); },
      HandOverSet::Start::FromCurrent);
  set.Write(kRouteFileName, [&](const fs::path& p) { return WriteModelRoute(p, "BOXFIT", RouteQuoting::Quoted); });
  // A failed commit returns directly instead of through failAll, which would delete the earlier
  // model's files.
  if (const HandOverSet::Result r = set.Commit(); !r.ok()) {
    out.failedFiles = {r.file};
    out.handOverFailure = r.message;
    out.progressLines.push_back("Could not write " + r.file);
    out.stage = ArimaCompletionStage::WriteFailed;
    return out;
  }
  out.progressLines.back() += "Done";
  return out;
}

// Session text and progress are each closed by CR LF here, so a text that already ends in one is
// followed by an empty line.
OutputAppend AppendArimaSessionText(const fs::path& outputText, const std::string& sessionText,
                                    const std::string& progress) {
  return AppendOutputText(outputText, sessionText + "\r\n" + progress + "\r\n");
}

}  // namespace tav
