/*
 * Turns the three hand-over files of a Tobit model into estimates, fitted series and the next set
 * of files. A sample is loaded once and then only read: the run builds an outcome from it, and the
 * writer needs that same sample beside the outcome for the y name and the number of regressors.
 * The outcome's stage links the two steps, since the run sets it on each way out and the writer
 * picks its files by it. Rows are counted in two ways, over all N observations and over the n rows
 * of the estimation sample, so an index into one is no index into the other.
 */
#include "regression/censored/censfit_road.h"

#include <cmath>

#include "common/estimation_set.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {

namespace {

namespace fs = std::filesystem;

}  // namespace

// The flags are read first because their count N is what the y and x files are then read against.
// The first file that fails ends the load, and its name is stored only if the caller passed a
// pointer.
std::optional<CensfitSample> LoadCensfitSample(const fs::path& dataFolder, double missingCode,
                                               std::string* failedFile) {
  auto fail = [failedFile](const char* name) -> std::optional<CensfitSample> {
    if (failedFile) *failedFile = name;
    return std::nullopt;
  };
  CensfitSample s;
  s.missingCode = missingCode;
  const auto obs = ReadObservationFlagsFile(dataFolder / kObservationFlagsFile);
  if (!obs) return fail(kObservationFlagsFile);
  const int N = static_cast<int>(obs->flags.size());
  const auto y = ReadVariableFile(dataFolder / kYFile, N);
  if (!y || y->names.empty()) return fail(kYFile);
  const auto x = ReadVariableFile(dataFolder / kXFile, N);
  if (!x || x->names.empty()) return fail(kXFile);
  // Where the y file holds several variables the last one is the dependent variable; the name and
  // the column below must both be taken from the end.
  s.yName = Trimmed(StripQuotesCopy(y->names.back(), 0));
  s.regressorNames = x->names;
  s.yAll = y->values.col(y->values.cols() - 1);
  s.XAll = x->values;
  s.valid.resize(static_cast<size_t>(N));
  s.inSample.resize(static_cast<size_t>(N));
  int n = 0;
  for (int t = 0; t < N; ++t) {
    s.valid[static_cast<size_t>(t)] = obs->flags[static_cast<size_t>(t)].b;
    s.inSample[static_cast<size_t>(t)] = obs->flags[static_cast<size_t>(t)].c;
    n += obs->flags[static_cast<size_t>(t)].c == 1;
  }
  s.data.y.resize(n);
  s.data.X.resize(n, s.XAll.cols());
  // This pass must use the same test as the count above, a flag of exactly 1, or r would run past
  // the n rows allotted. Flags 1, 0, 1 give n = 2, and observations 0 and 2 land in rows 0 and 1.
  for (int t = 0, r = 0; t < N; ++t) {
    if (s.inSample[static_cast<size_t>(t)] != 1) continue;
    s.data.y(r) = s.yAll(t);
    s.data.X.row(r) = s.XAll.row(t);
    ++r;
  }
  return s;
}

TobitZeros CountTobitZeros(const CensfitSample& s) {
  TobitZeros z;
  for (Eigen::Index i = 0; i < s.data.y.size(); ++i) {
    // The two tests differ for negative values: y of -1, 0, 2 gives one zero, while y of -1, 2
    // gives none and still sets censored.
    z.zeros += s.data.y(i) == 0;
    z.censored = z.censored || s.data.y(i) <= 0;
  }
  return z;
}

CensfitOutcome RunCensfit(const CensfitSample& s, const CensfitRunOptions& o) {
  CensfitOutcome r;
  TobitInputs in;
  in.data = s.data;
  in.tolerance = o.tolerance;
  in.maxIterations = o.maxIterations;
  in.progress = o.progress;
  in.cancelled = o.cancelled;
  r.estimate = EstimateTobit(in);
  const TobitEstimate& e = r.estimate;
  // Cancelling leaves the title and lines empty, so it is sorted out before the failures that have
  // a text.
  if (e.failure == TobitFailure::Cancelled) {
    r.stage = CensfitStage::Cancelled;
    return r;
  }
  if (e.failure != TobitFailure::None) {
    r.lines = TobitFailureLines(e.failure, e.iterations);
    r.title = e.failure == TobitFailure::SingularStep || e.failure == TobitFailure::SingularInformation
                  ? " Attempt to invert a (near-)singular information matrix. Respecify your model!"
                  : " Tobit analysis failed";
    r.stage = CensfitStage::Failed;
    return r;
  }
  r.title = TobitIterationTitle(e.converged, e.iterations);
  r.lines = TobitIterationEndLines(e.converged, e.iterations, e.change, e.percentChange);

  // Residuals and expected responses of every valid observation; the sums
  // of the pseudo R^2 over the estimation sample only.
  const int N = s.N();
  r.residuals = Eigen::VectorXd::Constant(N, s.missingCode);
  r.responses = Eigen::VectorXd::Constant(N, s.missingCode);
  double tss = 0, ssr = 0;
  for (int t = 0; t < N; ++t) {
    // The valid flag is tested first, so an observation in the sample but not valid keeps the
    // missing code and adds nothing to the sums.
    if (s.valid[static_cast<size_t>(t)] != 1) continue;
    const double y = s.yAll(t);
    const double mean = TobitExpectedResponse(s.XAll.row(t).dot(e.b), e.s);
    r.responses(t) = mean;
    r.residuals(t) = y - mean;
    if (s.inSample[static_cast<size_t>(t)] == 1) {
      // With y = 4, a sample mean of 1 and an expected response of 2.5, tss grows by 9 and ssr by
      // 2.25.
      tss += (y - e.yMean) * (y - e.yMean);
      ssr += (y - mean) * (y - mean);
    }
  }

  TobitResultsInputs ri;
  ri.b = e.b;
  ri.s = e.s;
  ri.V = e.V;
  ri.n = e.n;
  ri.logLikelihood = e.logLikelihood;
  ri.tss = tss;
  ri.ssr = ssr;
  ri.regressorNames = s.regressorNames;
  ri.converged = e.converged;
  r.results = WriteTobitResults(ri);
  // The lines are appended before the check for a failed t-value, so the list also shows what was
  // written of a table that stopped.
  r.lines.insert(r.lines.end(), r.results.lines.begin(), r.results.lines.end());
  if (r.results.failedParameter >= 0) {
    r.title = " Error while calculating t-value";
    r.stage = CensfitStage::TValueFailed;
    return r;
  }
  r.stage = e.converged ? CensfitStage::Estimated : CensfitStage::Unfinished;
  return r;
}

std::vector<std::string> WriteCensfitHandOver(const fs::path& dataFolder, const CensfitSample& s,
                                              const CensfitOutcome& r, const std::vector<std::string>& listLines) {
  // The empty list returned here looks the same as a successful commit; a caller who must tell
  // them apart looks at the stage.
  if (r.stage != CensfitStage::Estimated && r.stage != CensfitStage::Unfinished) return {};
  using Path = const fs::path&;
  const fs::path folder = EstimationSetFolder(dataFolder);
  HandOverSet set(folder);
  std::vector<std::string> session = {""};
  // The test for an empty list guards the end() - 1. A list of a, b, c appends an empty line, a
  // and b.
  if (!listLines.empty()) session.insert(session.end(), listLines.begin(), listLines.end() - 1);
  set.Write(
      kSessionTextFile, [&](Path p) { return AppendSessionLines(p, session); }, HandOverSet::Start::FromCurrent);
  if (r.stage == CensfitStage::Unfinished) {
    // What an earlier estimate handed over would lie beside this run's text
    // as if it were this run's.
    for (const char* name : {kResidualFile, kResponseFile, kWaldFileName, kDerivativeFile, kRouteFileName})
      set.Remove(name);
    return CommitEstimationSet(set);
  }
  set.Write(kResidualFile, [&](Path p) { return WriteSingleSeriesFile(p, {TobitResidualName(s.yName), r.residuals}); });
  set.Write(kResponseFile, [&](Path p) { return WriteSingleSeriesFile(p, {TobitResponseName(s.yName), r.responses}); });
  const int k = s.k();
  WaldInputs w;
  w.n = r.estimate.n;
  w.labels = r.results.waldLabels;
  w.estimates = r.estimate.b;
  // Only the block of the k regressor coefficients goes into the Wald inputs, in step with the
  // estimates b; anything V holds beyond row and column k stays out.
  w.V = r.estimate.V.topLeftCorner(k, k);
  set.Write(kWaldFileName, [&](Path p) { return WriteWaldInputs(p, w); });
  // The post-estimation menu reads the regressors from DG.TMP.
  set.Write(kDerivativeFile, [&](Path p) { return CopyHandOverFile(folder / kXFile, p); });
  set.Write(kRouteFileName, [](Path p) { return WriteModelRoute(p, "CENSFIT", RouteQuoting::Quoted); });
  return CommitEstimationSet(set);
}

}  // namespace tav
