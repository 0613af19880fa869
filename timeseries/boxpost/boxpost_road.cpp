/*
 * Does the work behind the ARMA-error re-estimation without any window. SetUpArmaErrorModel reads
 * the files of the last model into one ArmaErrorSetup, which the later calls take as constant;
 * RunArmaErrorSimplex and RestartArmaErrorSimplex estimate from it, and FinishArmaErrorModel turns
 * the chosen parameters into statistics and a new set of files. ArmaErrorModelRows feeds them all,
 * picking the observations that each step needs. Apart from a report on a singular matrix, no file
 * is written until all results exist.
 */
#include "timeseries/boxpost/boxpost_road.h"

#include <algorithm>
#include <cmath>

#include "common/handover_set.h"
#include "common/session_header.h"
#include "files/estimation_handover.h"
#include "files/file_replace.h"
#include "files/fit_series_files.h"
#include "files/forecast_file.h"
#include "files/model_files.h"
#include "files/nonlinear_model_files.h"
#include "files/write_failure.h"
#include "num/timeseries/series_sample.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/nonlinear/model_listing.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

// Wide enough to stand for no bound; used for linear models and for nonlinear ones without a full
// set of bounds.
constexpr double kLinearBound = 1e15;

// Cuts text at each line ending, two characters long. Empty lines inside are kept, but an ending
// at the very end adds none: "a", ending, ending, "b", ending gives "a", "" and "b".
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find(kCrLf, at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

}  // namespace

// Offers lags up to a quarter of the sample and seasonal multiples up to half the number of full
// periods. For n = 100 and 12 periods a year this is 25 lags and, from 100 / 12 / 2 = 4.17, 4
// multiples. Because halves go to the even neighbour, n = 10 gives 2 lags and n = 14 gives 4.
ArmaErrorOffer ArmaErrorOfferedLags(int n, int periodsPerYear, int dataType) {
  ArmaErrorOffer o;
  // The default rounding mode takes halves to the even neighbour.
  o.largestLag = static_cast<int>(std::nearbyint(n / 4.0));
  // Leaves before the division by periodsPerYear, which could be 0 here.
  if (dataType <= 1 || periodsPerYear < 1) return o;
  o.largestMultiple = static_cast<int>(std::nearbyint(static_cast<double>(n) / periodsPerYear / 2.0));
  // With n = 10 and 12 periods the quotient 0.42 rounds to 0; data types 3 and 4 are still offered
  // one seasonal multiple.
  if (o.largestMultiple < 1 && (dataType == 3 || dataType == 4)) o.largestMultiple = 1;
  return o;
}

// Reads and checks everything before the first estimate. The flags come before y and x because
// they give N, and the model size before the bounds, the old estimates and the program, which are
// all measured against k. Nothing is written, and out.setup is filled only at the end, with the
// outcome Ready.
ArmaErrorSetupResult SetUpArmaErrorModel(const fs::path& data, double missingCode, int periodsPerYear, int dataType) {
  ArmaErrorSetupResult out;
  const auto fail = [&](ReadFailure f) {
    out.outcome = ArmaErrorSetupOutcome::FileInvalid;
    // The name is taken before the next line moves f away.
    out.failedFile = f.path.filename().string();
    out.failure = std::move(f);
    return out;
  };
  const auto unusable = [&](const char* file, const char* cause) {
    return fail(ReadFailure::OfFile(data / file, ReadFailure::Problem::BadLine, cause));
  };
  ArmaErrorSetup s;
  s.missingCode = missingCode;
  s.season = std::max(1, periodsPerYear);
  s.dataType = dataType;
  const auto route = ReadModelRoute(data / kRouteFileName);
  if (!route) return fail(route.failure());
  s.route = route.value();
  // Only the two plain routes are accepted. A model finished here is handed over as, for example,
  // LINFIT-ARMA, so it cannot be taken as the starting point of a second round.
  if (s.route != "LINFIT" && s.route != "CURVFIT") {
    out.outcome = ArmaErrorSetupOutcome::UnknownRoute;
    return out;
  }
  auto obs = ReadObservationFlagsFile(data / kObservationFlagsFile);
  if (!obs) return fail(obs.failure());
  if (obs->flags.empty()) return unusable(kObservationFlagsFile, "it holds no observation");
  const int N = static_cast<int>(obs->flags.size());
  const auto y = ReadVariableFile(data / kYFile, N);
  if (!y) return fail(y.failure());
  if (y->names.empty()) return unusable(kYFile, "it holds no series");
  const auto x = ReadVariableFile(data / kXFile, N);
  if (!x) return fail(x.failure());
  s.y = *y;
  s.x = *x;
  // The last name belongs to the last column, the one that ArmaErrorModelRows takes as the
  // dependent series.
  s.yName = y->names.back();
  const int kx = static_cast<int>(x->names.size());

  if (s.route == "LINFIT") {
    // A linear model has one parameter for each regressor: three columns in the x file give k = 3
    // and m = 4.
    s.k = kx;
    s.m = kx + 1;
    s.lower.assign(static_cast<size_t>(s.k), -kLinearBound);
    s.upper.assign(static_cast<size_t>(s.k), kLinearBound);
  } else {
    const auto dim = ReadModelSizeFile(data / kModelSizeFile);
    if (!dim) return fail(dim.failure());
    if (!(dim->parameters >= 1)) return unusable(kModelSizeFile, "it names no parameter");
    s.m = static_cast<int>(dim->variables);
    s.k = static_cast<int>(dim->parameters);
    s.lower.assign(static_cast<size_t>(s.k), -kLinearBound);
    s.upper.assign(static_cast<size_t>(s.k), kLinearBound);
    // The model builder keeps the bounds apart, one "lower,upper" line a
    // parameter; without all of them the wide bounds stand.
    if (const auto bounds = ReadParameterBoundsFile(data / kModelBoundsFile);
        bounds && bounds->size() >= static_cast<size_t>(s.k))
      for (size_t j = 0; j < static_cast<size_t>(s.k); ++j) {
        // Lines beyond the first k are ignored.
        s.lower[j] = (*bounds)[j].lower;
        s.upper[j] = (*bounds)[j].upper;
      }
  }

  const auto lags = ReadArmaLagFile(data / kArmaLagFile);
  if (!lags) return fail(lags.failure());
  if (lags->Count() == 0) return unusable(kArmaLagFile, "it names no lag");
  s.lags = *lags;
  // Each multiple is checked as the real lag it stands for. With a season of 12, multiple 2730
  // gives 32760 and passes, while 2731 gives 32772 and is refused.
  for (const std::vector<int>* g : {&s.lags.seasonalAr, &s.lags.seasonalMa})
    for (int j : *g)
      if (static_cast<long>(j) * s.season > 32767) return unusable(kArmaLagFile, "a seasonal lag is beyond 32767");

  const auto wald = ReadWaldInputs(data / kWaldFileName);
  if (!wald) return fail(wald.failure());
  // More estimates than k are accepted, and only the first k are used; fewer would make the loop
  // below read past the end.
  if (wald.value().k() < s.k) return unusable(kWaldFileName, "it holds fewer estimates than the model has parameters");
  s.start.assign(static_cast<size_t>(s.K()), 0.0);
  // The old estimates are rounded to single precision, about seven significant digits. The places
  // after the first k keep their 0, so the search starts from a model without ARMA errors.
  for (int j = 0; j < s.k; ++j) s.start[static_cast<size_t>(j)] = static_cast<float>(wald.value().estimates(j));

  auto content = ReadModelFileContent(data / kModelProgramFile);
  // A second attempt without a header when the first fails; if this one fails too, its failure is
  // the one reported.
  if (!content) content = ReadModelFileContent(data / kModelProgramFile, {.header = false});
  if (!content) return fail(content.failure());
  const ModelStepSources sources = StepSourcesOf(*content);
  if (!sources.ok) return unusable(kModelProgramFile, "a step of the model cannot be read");
  // A program that asks for more than k parameters is refused, because the places after k in the
  // parameter vector belong to the ARMA part.
  PreparedModelProgram prepared = PrepareModelProgram(sources.steps, kx);
  if (prepared.status != NumericStatus::Success || prepared.program.parameterCount > s.k)
    return unusable(kModelProgramFile, "the model cannot be formed from its steps");
  s.program = std::move(prepared.program);

  // The flags before the sample: no series is computed there.
  s.n = static_cast<int>(FlaggedObservations(obs->flags, ObservationMode::Sample).size());
  if (s.n == 0) {
    out.outcome = ArmaErrorSetupOutcome::EmptySample;
    return out;
  }
  s.obs = *obs;
  // Changed in memory only. The flags file on disk gets this form when the new model is handed
  // over, so a cancelled estimation leaves it alone.
  s.obs.flags = FlagsFromSampleOn(obs->flags);

  s.specification = "Error specification:" + std::string(kCrLf) + ArmaModelText(s.lags, s.season) + kCrLf;
  s.plan = ArmaErrorPlanText(s.lags);

  // Text for the model description and, below, for the session, made here while the regressor
  // names are at hand. The results are added to copies of both when the model is finished.
  std::vector<std::string> model = {"Model variables: ", "Y = " + s.yName};
  for (int j = 0; j < kx; ++j) model.push_back("X(" + Whole(j + 1) + ") = " + x->names[static_cast<size_t>(j)]);
  model.push_back("");
  for (const std::string& l : LinesOf(s.specification)) model.push_back(l);
  std::vector<std::string> head = {"", "Model type: " + s.route + " with ARMA errors", ""};
  for (const std::string& l : LinesOf(s.specification)) head.push_back(l);
  s.modelHead = std::move(model);
  s.sessionHead = std::move(head);
  out.outcome = ArmaErrorSetupOutcome::Ready;
  out.setup = std::move(s);
  return out;
}

// Builds the regression for one choice of observations. Row i of the data belongs to observation
// rows[i], and callers need that list to get back from rows to observations, since the choice may
// have gaps.
ArmaErrorRegression ArmaErrorModelRows(const ArmaErrorSetup& s, ObservationMode mode, std::vector<int>* rows) {
  ArmaErrorRegression r;
  r.mean.program = s.program;
  r.mean.k = s.k;
  r.mean.arma = s.lags;
  r.mean.season = s.season;
  r.mean.missingCode = s.missingCode;
  r.lower = s.lower;
  r.upper = s.upper;
  std::vector<int> chosen = FlaggedObservations(s.obs.flags, mode);
  const Eigen::Index kx = s.x.values.cols();
  r.mean.data.resize(static_cast<Eigen::Index>(chosen.size()), kx + 1);
  for (size_t i = 0; i < chosen.size(); ++i) {
    const Eigen::Index row = static_cast<Eigen::Index>(i);
    // Column 0 holds the series and column j + 1 the regressor j, so two regressors give three
    // columns.
    r.mean.data(row, 0) = s.y.values(chosen[i], s.y.values.cols() - 1);
    for (Eigen::Index j = 0; j < kx; ++j) r.mean.data(row, j + 1) = s.x.values(chosen[i], j);
  }
  if (rows) *rows = std::move(chosen);
  return r;
}

// Estimates on the sample alone. The rows are built again at each call, so nothing from an earlier
// run is carried over except what the caller passes in start.
ArimaEstimate RunArmaErrorSimplex(const ArmaErrorSetup& setup, const std::vector<double>& start,
                                  const ArimaEstimationOptions& options) {
  const ArmaErrorRegression model = ArmaErrorModelRows(setup, ObservationMode::Sample);
  return EstimateCls(ArmaErrorObjective(model), start, options);
}

ArimaEstimate RestartArmaErrorSimplex(const ArmaErrorSetup& setup, const std::vector<double>& theta, double lastRss,
                                      const ArimaEstimationOptions& options) {
  const ArmaErrorRegression model = ArmaErrorModelRows(setup, ObservationMode::Sample);
  return RestartCls(ArmaErrorObjective(model), theta, lastRss, options);
}

// Works through residuals, responses, sums of squares, derivatives, variances and t-values, then
// hands over the files. A failing step says so, sets its stage and returns early, so the fields of
// out are filled only as far as the work got. Cancelling is possible between the steps but not
// once the writing has begun.
ArmaErrorDoneOutcome FinishArmaErrorModel(const fs::path& data, const ArmaErrorSetup& s,
                                          const ArmaErrorDoneInputs& in) {
  ArmaErrorDoneOutcome out;
  const auto say = [&](const std::string& t) {
    if (in.progress) in.progress(t);
  };
  const auto cancelled = [&] {
    if (in.cancelled && in.cancelled()) {
      out.stage = ArmaErrorDoneStage::Cancelled;
      return true;
    }
    return false;
  };
  const int N = static_cast<int>(s.obs.flags.size());
  const int K = s.K();
  out.route = s.route + "-ARMA";
  // Checked first, because the vector is later mapped as K numbers without a further test.
  if (static_cast<int>(in.b.size()) != K) {
    out.stage = ArmaErrorDoneStage::ResidualsFailed;
    return out;
  }
  const std::string aborted = "Error in function g(x,b) or ARMA function. Program aborted!";

  say("Writing residuals to file: ");
  std::vector<int> residualRows, responseRows;
  const ArmaErrorRegression residualModel = ArmaErrorModelRows(s, ObservationMode::AllValid, &residualRows);
  std::vector<double> e;
  if (!ArmaErrorResiduals(residualModel, in.b, e)) {
    say(std::string(kCrLf) + aborted + kCrLf + "Error");
    out.stage = ArmaErrorDoneStage::ResidualsFailed;
    return out;
  }
  say(std::string("Done") + kCrLf + "Writing responses to file: ");
  if (cancelled()) return out;
  // Residuals and responses use different selections of observations, so the same row number can
  // mean different observations in e and r. The two row lists are what brings them together.
  const ArmaErrorRegression responseModel = ArmaErrorModelRows(s, ObservationMode::RegressorsValid, &responseRows);
  std::vector<double> r;
  if (!ArmaErrorResponses(responseModel, in.b, r)) {
    say(std::string(kCrLf) + aborted + kCrLf + "Error");
    out.stage = ArmaErrorDoneStage::ResponsesFailed;
    return out;
  }
  say(std::string("Done") + kCrLf + "Making TSS and RSS: ");

  // Series by observation: the residual and the row of the responses.
  std::vector<int> residualAt(static_cast<size_t>(N), -1), responseAt(static_cast<size_t>(N), -1);
  // Turns the row lists round, with -1 for an observation that has no row. With N = 6 and rows 2,
  // 3 and 5 the result is -1, -1, 0, 1, -1, 2.
  for (size_t i = 0; i < residualRows.size(); ++i)
    residualAt[static_cast<size_t>(residualRows[i])] = static_cast<int>(i);
  for (size_t i = 0; i < responseRows.size(); ++i)
    responseAt[static_cast<size_t>(responseRows[i])] = static_cast<int>(i);
  std::vector<int> sample;
  double ybar = 0;
  for (int t = 0; t < N; ++t)
    if (s.obs.flags[static_cast<size_t>(t)].c == 1 && residualAt[static_cast<size_t>(t)] >= 0 &&
        responseAt[static_cast<size_t>(t)] >= 0) {
      sample.push_back(t);
      ybar += s.y.values(t, s.y.values.cols() - 1);
    }
  const int n = static_cast<int>(sample.size());
  // Must stay ahead of the division by n.
  if (n == 0) {
    say(std::string(kCrLf) + "The estimation sample holds no observation: there is nothing to estimate from.");
    out.stage = ArmaErrorDoneStage::EmptySample;
    return out;
  }
  ybar /= n;
  double tss = 0, rss = 0;
  Eigen::VectorXd eSample(n);
  for (int i = 0; i < n; ++i) {
    const int t = sample[static_cast<size_t>(i)];
    const double yt = s.y.values(t, s.y.values.cols() - 1);
    // Total squares are taken about the sample mean: for 1, 2 and 6 the mean is 3 and the sum 4 +
    // 1 + 9 = 14.
    tss += (yt - ybar) * (yt - ybar);
    eSample(i) = e[static_cast<size_t>(residualAt[static_cast<size_t>(t)])];
    rss += eSample(i) * eSample(i);
  }
  out.rss = rss;
  out.tss = tss;
  say(std::string("Done") + kCrLf + "Making derivatives:" + kCrLf);
  if (cancelled()) return out;

  // Made from the response model, so the rows of D follow responseAt and not residualAt.
  const ArimaDerivatives d = ArmaErrorResponseDerivatives(responseModel, in.b);
  if (d.status != NumericStatus::Success) {
    say(aborted + kCrLf);
    out.stage = ArmaErrorDoneStage::DerivativesFailed;
    return out;
  }
  // The derivatives are already complete here; the loop only reports them, one line for each
  // parameter.
  for (int j = 1; j <= K; ++j) say("Making derivatives. Done: derivatives w.r.t parameter" + NumToText(j) + kCrLf);
  if (cancelled()) return out;

  say("Making variance matrix of the parameter estimates: ");
  Eigen::MatrixXd dSample(n, K);
  // Brings the derivatives into the order of eSample, so that row i of both belongs to the same
  // observation.
  for (int i = 0; i < n; ++i) dSample.row(i) = d.D.row(responseAt[static_cast<size_t>(sample[static_cast<size_t>(i)])]);
  const ArimaVariances v = ArimaVarianceMatrices(dSample, eSample, rss);
  if (v.status != NumericStatus::Success) {
    const std::string msg =
        std::string(kCrLf) + "Inverse of the variance matrix is (near-)singular. Respecify your model!" + kCrLf;
    say(msg);
    std::string dump = std::string(kCrLf) + s.specification + kCrLf + msg + kCrLf + "Singular matrix:" + kCrLf;
    // Shows the matrix that came back, or, when that is empty, the average of the outer products
    // computed here, so the report has figures in either case.
    const Eigen::MatrixXd A = v.A.size() ? v.A : Eigen::MatrixXd(dSample.transpose() * dSample / n);
    for (Eigen::Index i = 0; i < A.rows(); ++i) {
      for (Eigen::Index j = 0; j < A.cols(); ++j) dump += FormatNum(A(i, j), "00.00000E+000") + " ";
      dump += kCrLf;
    }
    dump += std::string("This is the average of the outer products of the vectors of derivatives") + kCrLf;
    out.report = AppendOutputText(data / kOutputTextFile, dump);
    out.stage = ArmaErrorDoneStage::SingularVariance;
    return out;
  }
  out.V = v.V;
  out.W = v.W;
  say(std::string("Done") + kCrLf + "Making output: " + kCrLf);

  const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(in.b.data(), K);
  const ArimaResultsTable table = MakeArimaResultsTable(ArimaParameterLabels(s.k, s.lags), b, v.V, v.W, n);
  if (!table.ok()) {
    // The table counts parameters from 0, the message from 1.
    out.failedParameter = table.failedParameter + 1;
    out.failedOnHc = table.failedOnHc;
    say(std::string(kCrLf) +
        (table.failedOnHc ? "Error while calculating HC t-value of parameter no."
                          : "Error while calculating t-value of parameter no.") +
        NumToText(out.failedParameter));
    out.stage = ArmaErrorDoneStage::TValueFailed;
    return out;
  }
  ArmaErrorResultsInputs ri;
  ri.table = table;
  ri.route = out.route;
  ri.rss = rss;
  ri.tss = tss;
  ri.n = n;
  ri.K = K;
  ri.dataType = s.dataType;
  ri.criteria = s.route == "LINFIT" && in.userLevel >= 2;
  ri.ending = in.ending;
  if (in.showVariance) {
    ri.V = &out.V;
    ri.W = &out.W;
  }
  out.sessionLines = ArmaErrorResultsLines(ri);
  // The last point at which a cancel is obeyed here; a later one is left to the caller and its
  // back-ups.
  if (cancelled()) return out;

  // Everything exists: the files of the new model.
  const double code = s.missingCode;
  // Each output series covers all N observations and starts out filled with the missing code. The
  // loop below overwrites only those that have a row, so gaps need no special handling.
  NamedSeries u{out.route + " residuals of " + s.yName, Eigen::VectorXd::Constant(N, code)};
  NamedSeries g{"Response function g of " + s.yName, Eigen::VectorXd::Constant(N, code)};
  SeriesSet dg;
  for (int j = 1; j <= K; ++j) dg.names.push_back("Derivative of response function w.r.t. parameter" + NumToText(j));
  dg.values = Eigen::MatrixXd::Constant(N, K, code);
  for (int t = 0; t < N; ++t) {
    if (const int i = residualAt[static_cast<size_t>(t)]; i >= 0) u.values(t) = e[static_cast<size_t>(i)];
    if (const int i = responseAt[static_cast<size_t>(t)]; i >= 0) {
      g.values(t) = r[static_cast<size_t>(i)];
      dg.values.row(t) = d.D.row(i);
    }
  }
  WaldInputs w;
  w.n = n;
  // The first row of the table is left out of the labels, while the model description below takes
  // the table whole.
  w.labels.assign(table.rows.begin() + 1, table.rows.end());
  w.estimates = b;
  w.V = v.V;
  w.W = v.W;
  std::vector<std::string> modelLines = {""};
  modelLines.insert(modelLines.end(), table.rows.begin(), table.rows.end());
  std::vector<std::string> model = s.modelHead;
  model.insert(model.end(), modelLines.begin(), modelLines.end());
  std::vector<std::string> session = s.sessionHead;
  session.insert(session.end(), out.sessionLines.begin(), out.sessionLines.end());
  // Handed over as one set: the old model's files stay whole until every
  // file of the new one can take their place.
  HandOverSet set(data);
  set.Write(kResidualFile, [&](const fs::path& p) { return WriteSingleSeriesFile(p, u); });
  set.Write(kResponseFile, [&](const fs::path& p) { return WriteSingleSeriesFile(p, g); });
  set.Write(kDerivativeFile, [&](const fs::path& p) { return WriteVariableFile(p, dg); });
  set.Write(kWaldFileName, [&](const fs::path& p) { return WriteWaldInputs(p, w); });
  set.Write(kModelDescriptionFile, [&](const fs::path& p) { return WriteModelDescriptionFile(p, model); });
  // The session text starts from the current file because lines are appended to it; starting from
  // an empty one would lose the earlier session.
  set.Write(
      kSessionTextFile, [&](const fs::path& p) { return AppendSessionLines(p, session); },
      HandOverSet::Start::FromCurrent);
  set.Write(kObservationFlagsFile, [&](const fs::path& p) { return WriteObservationFlagsFile(p, s.obs); });
  set.Write(kRouteFileName, [&](const fs::path& p) { return WriteModelRoute(p, out.route, RouteQuoting::Quoted); });
  // Removed in the same set, so that no forecast file from before stays beside the new model.
  set.Remove(kOneStepForecastFile);
  // The files change place only here. On failure the message goes both to the running text and to
  // the caller, which shows it in a box.
  if (const HandOverSet::Result r = set.Commit(); !r.ok()) {
    say(std::string(kCrLf) + "The files of the model could not be written in the folder TAVOLIN.DAT" +
        WriteFailureSuffix(data) + ".");
    out.handOverFailure = r.message;
    out.stage = ArmaErrorDoneStage::WriteFailed;
    return out;
  }
  say(std::string("Done") + kCrLf);
  return out;
}

}  // namespace tav
