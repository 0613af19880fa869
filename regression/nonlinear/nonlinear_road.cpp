/*
 * Turns a simplex solution and its data series into an inference estimate, the progress and
 * results texts, and the files handed to later programs. The series come from the data folder or
 * from files already in memory; both ways fill the same inputs and clear the recorded failure on
 * success. RunNonlinearEstimation computes and formats, and its result then goes with the same
 * inputs to WriteNonlinearHandOver. The flags set on the way, weightMatrixMade and estimated,
 * together with convergence decide which files are written, extended or removed.
 */
#include "regression/nonlinear/nonlinear_road.h"

#include "common/estimation_set.h"
#include "common/folders.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/model_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "regression/nonlinear/model_review_loading.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/optim/simplex_ending.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// The lines of a text as printed: a text ending in CR LF gives a last empty
// line, so that writing every line with its end adds one line end.
std::vector<std::string> PrintedLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at = text.find(kCrLf); at != std::string::npos; at = text.find(kCrLf, from)) {
    lines.push_back(text.substr(from, at - from));
    // Steps over both bytes of CR LF: in "ab", CR LF, "c" the break is found at 2, the next search
    // starts at 4, and "c" is added after the loop.
    from = at + 2;
  }
  lines.push_back(text.substr(from));
  return lines;
}

// The names of the moment series: those the model's loading left in the
// two name files, else numbered ones.
std::vector<std::string> SeriesNames(const fs::path& file, int count, const std::string& fallback) {
  std::vector<std::string> names;
  if (const auto lines = ReadLines(file))
    for (const std::string& line : *lines) {
      // Lines beyond the expected count are ignored, and blank ones are not counted.
      if (static_cast<int>(names.size()) == count) break;
      if (!std::string(TrimBlanks(line)).empty()) names.push_back(TextOfLine(line));
    }
  // Too few names discard those found, so real and numbered names never mix: two names for a count
  // of 3 give "Moment 1" to "Moment 3".
  if (static_cast<int>(names.size()) != count) {
    names.clear();
    for (int i = 1; i <= count; ++i) names.push_back(fallback + " " + std::to_string(i));
  }
  return names;
}

}  // namespace

void ReadNonlinearSeries(const fs::path& folder, NonlinearRoadInputs& in) {
  const auto file = [&](const char* name) { return fs::path(InFolder(folder.string(), name)); };
  // The flags come first because their number is the row count n passed to the reading of Y and X.
  const auto obs = ReadObservationFlagsFile(file(kObservationFlagsFile));
  if (!obs) {
    in.seriesFailure = kObservationFlagsFile;
    return;
  }
  const int n = static_cast<int>(obs->flags.size());
  const auto y = ReadVariableFile(file(kYFile), n);
  // The check for names also guards the back() below.
  if (!y || y->names.empty()) {
    in.seriesFailure = kYFile;
    return;
  }
  const auto x = ReadVariableFile(file(kXFile), n);
  if (!x) {
    in.seriesFailure = kXFile;
    return;
  }
  // Assigned only once all three files are read, so a failure leaves the earlier series in place.
  // The last series of the Y file is the one taken as Y.
  in.yName = y->names.back();
  in.estimate.y = y->values.col(y->values.cols() - 1);
  in.estimate.x = x->values;
  in.estimate.flags = obs->flags;
  in.seriesFailure.clear();
}

// files.y must hold at least one series, as back() is undefined on an empty list.
void TakeNonlinearSeries(const ModelDataFiles& files, NonlinearRoadInputs& in) {
  in.yName = files.y.names.back();
  in.estimate.y = files.y.values.col(files.y.values.cols() - 1);
  in.estimate.x = files.x.values;
  in.estimate.flags = files.observations.flags;
  in.seriesFailure.clear();
}

const char* NonlinearRouteKeyword(ObjectiveMode mode) {
  switch (mode) {
    case ObjectiveMode::SumOfSquares:
      return "CURVFIT";
    case ObjectiveMode::Moments:
      return "CURVMOM";
    case ObjectiveMode::NegativeLogLikelihood:
    case ObjectiveMode::None:
      break;
  }
  return "OPTLIK";
}

NonlinearEstimation RunNonlinearEstimation(const NonlinearRoadInputs& in) {
  NonlinearEstimation e;
  e.result = EstimateNonlinearInference(in.estimate);
  const NonlinearProgressText progress =
      WriteNonlinearProgress(e.result, in.seriesFailure.empty() ? kXFile : in.seriesFailure,
                             in.simplexRuns && in.simplexRuns->singularHereOnly);
  e.progressBox = progress.replaces ? progress.text : in.progressBox + progress.text;
  // A failure leaves estimated false and the results text empty; the hand-over then adds the
  // progress box to the session text instead.
  if (e.result.status != NumericStatus::Success) return e;
  if (e.result.firstGmmStage) {
    e.weightMatrixMade = true;
    return e;
  }
  e.printed = WriteNonlinearResults(e.result, in.text);
  e.text = e.printed.text;
  // Start values taken as they are have no runs to describe, so the ending line is left out.
  if (in.simplexRuns) {
    const NonlinearRoadInputs::SimplexRuns& runs = *in.simplexRuns;
    e.text +=
        SimplexEndingLine(runs.ending, runs.runs, runs.seed, BoundParameterNames(e.result), ParameterNames(runs.flat)) +
        kCrLf;
    if (!runs.otherEnds.empty()) {
      // The likelihood case is passed on as a flag besides its label, since the simplex minimised
      // the negative of the value that label names.
      const bool likelihood = e.result.mode == ObjectiveMode::NegativeLogLikelihood;
      const char* label = likelihood                                ? "Log-Likelihood"
                          : e.result.mode == ObjectiveMode::Moments ? "GMM objective function"
                                                                    : "RSS";
      e.text += SimplexOtherEndsLine(runs.otherEnds, label, likelihood, ParameterNames) + kCrLf;
    }
  }
  e.text += kCrLf;
  e.progressBox += std::string("Done") + kCrLf;
  e.title = EstimateEndingTitle(e.result);
  // Set even when the result did not converge; the hand-over checks converged() separately.
  e.estimated = true;
  return e;
}

NonlinearHandOver WriteNonlinearHandOver(const fs::path& dataFolder, const NonlinearRoadInputs& in,
                                         const NonlinearEstimation& e) {
  NonlinearHandOver out;
  const NonlinearEstimate& r = e.result;
  // Leaves before the set exists, so the first GMM stage neither writes nor removes a file.
  if (e.weightMatrixMade) return out;
  using Path = const fs::path&;
  const fs::path folder = EstimationSetFolder(dataFolder);
  HandOverSet set(folder);

  // These series depend on their own flags, not on estimated, so they are handed over even when a
  // later step of the estimation failed.
  if (r.responseMade) {
    set.Write(kResponseFile, [&](Path p) {
      return WriteSingleSeriesFile(p, {"NLLS response of " + in.yName, r.response});
    });
    set.Write(kResidualFile, [&](Path p) {
      return WriteSingleSeriesFile(p, {"NLLS residual of " + in.yName, r.residual});
    });
  }
  if (r.derivativesMade) {
    SeriesSet derivatives;
    // Parameters are numbered from 1, so the first column is named dg(z,b)/db(1).
    for (int i = 1; i <= r.k(); ++i) derivatives.names.push_back("dg(z,b)/db(" + std::to_string(i) + ")");
    derivatives.values = r.derivatives;
    set.Write(kDerivativeFile, [&](Path p) { return WriteVariableFile(p, derivatives); });
  }

  if (!e.estimated) {
    // An empty line before and after sets the progress box apart in the session text.
    std::vector<std::string> lines = {""};
    for (std::string& line : PrintedLines(e.progressBox)) lines.push_back(std::move(line));
    lines.emplace_back("");
    set.Write(
        kSessionTextFile, [&](Path p) { return AppendSessionLines(p, lines); }, HandOverSet::Start::FromCurrent);
    out.unwritten = CommitEstimationSet(set);
    // Read after the commit, so that the text includes the lines just added; if the file cannot be
    // read, sessionText stays empty.
    if (const auto written = ReadSessionLines(folder / kSessionTextFile))
      for (const std::string& line : *written) out.sessionText += line + kCrLf;
    return out;
  }

  if (!e.result.converged()) {
    // Values short of the optimum go to the session text alone: no later
    // program gets them, nor what an earlier estimate handed over.
    set.Write(
        kSessionTextFile, [&](Path p) { return AppendSessionLines(p, PrintedLines(e.text)); },
        HandOverSet::Start::FromCurrent);
    // The list includes the response, residual and derivative files given to the set above, so the
    // removals must come after those writes.
    for (const char* name :
         {kResponseFile, kResidualFile, kDerivativeFile, kModelDescriptionFile, kWaldFileName, kRouteFileName})
      set.Remove(name);
    out.unwritten = CommitEstimationSet(set);
    return out;
  }
  // A description that cannot be read counts as empty, and the estimate's lines then stand alone.
  std::vector<std::string> model =
      ReadModelDescriptionFile(folder / kModelDescriptionFile).value_or(std::vector<std::string>{});
  model.insert(model.end(), e.printed.modelLines.begin(), e.printed.modelLines.end());
  set.Write(kModelDescriptionFile, [&](Path p) { return WriteModelDescriptionFile(p, model); });
  WaldInputs wald{static_cast<int>(r.n), e.printed.labels, r.b, r.V, std::nullopt};
  // Only least squares fills W; in the other modes it stays nullopt.
  if (r.mode == ObjectiveMode::SumOfSquares) wald.W = r.H;
  set.Write(kWaldFileName, [&](Path p) { return WriteWaldInputs(p, wald); });

  if (r.momentSeriesMade) {
    const ModelProgram& program = in.estimate.model.program;
    SeriesSet moments;
    moments.names = SeriesNames(folder / kMomentFunctionNamesFile, program.recordCount, "Moment function");
    // Moment function names come before moment names, and the columns of momentSeries must follow
    // that order: 2 functions and 3 moments make 5 names.
    for (std::string& name : SeriesNames(folder / kMomentNamesFile, program.momentCount, "Moment"))
      moments.names.push_back(std::move(name));
    moments.values = r.momentSeries;
    set.Write(kResidualFile, [&](Path p) { return WriteVariableFile(p, moments); });
    // The names now stand in U.TMP.
    set.Remove(kMomentFunctionNamesFile);
    set.Remove(kMomentNamesFile);
  }
  set.Write(
      kSessionTextFile, [&](Path p) { return AppendSessionLines(p, PrintedLines(e.text)); },
      HandOverSet::Start::FromCurrent);
  set.Write(kRouteFileName,
            [&](Path p) { return WriteModelRoute(p, NonlinearRouteKeyword(r.mode), RouteQuoting::Bare); });
  // The commit comes last, when each write and removal has been entered; what could not be written
  // is returned to the caller.
  out.unwritten = CommitEstimationSet(set);
  return out;
}

}  // namespace tav
