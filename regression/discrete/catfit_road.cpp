#include "regression/discrete/catfit_road.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/handover_set.h"
#include "common/session_header.h"
#include "files/discrete_choice_files.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/forecast_file.h"
#include "files/garch_files.h"
#include "files/model_files.h"
#include "num/discrete/outcome_probabilities.h"
#include "num/discrete/separation.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_lines.h"

namespace tav {

namespace {

namespace fs = std::filesystem;

constexpr const char* kAborted = "Program aborted!";
constexpr const char* kSingular = "Attempt to invert a (near-)singular information matrix.";
constexpr double kLargestCount = std::numeric_limits<int>::max();

std::vector<std::string> CountsOutOfRangeLines() {
  const std::string largest = std::to_string(std::numeric_limits<int>::max());
  return {"Dependent variable is too large for the models: its values",
          "must lie within +/-" + largest + " and at most " + largest + " apart"};
}

// A value as the models count it, rounded (halves to even); nullopt for one
// beyond the whole numbers they count in (or no number), whose conversion
// would be undefined.
std::optional<int> Rounded(double v) {
  const double r = std::nearbyint(v);
  if (!(std::abs(r) <= kLargestCount)) return std::nullopt;
  return static_cast<int>(r);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + kCrLf;
  return text;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

// The probability columns of CATFITPROB.TMP: the in-sample block, the
// out-of-sample block, or both side by side; none when no row has numbers.
SeriesSet ProbabilityColumns(const CatfitSample& s, const CatfitRunOptions& o, const Eigen::VectorXd& b) {
  const DiscreteModel model = o.model;
  const int M = s.M();
  const int C = ProbabilityColumns(model, M);
  const bool oneColumn = OneColumnModel(model);
  const Eigen::Index N = static_cast<Eigen::Index>(s.obs.flags.size());
  Eigen::MatrixXd in = Eigen::MatrixXd::Constant(N, C, s.missingCode);
  Eigen::MatrixXd out = Eigen::MatrixXd::Constant(N, C, s.missingCode);
  int inRows = 0, outRows = 0;
  // One row and one probability vector serve every observation: a vector
  // made afresh per observation cost more than its probabilities.
  Eigen::RowVectorXd x(s.x.values.cols());
  Eigen::VectorXd P(C);
  for (Eigen::Index t = 0; t < N; ++t) {
    const ObservationFlag& f = s.obs.flags[static_cast<size_t>(t)];
    const bool inSample = f.c == 1;
    if (!inSample && !((oneColumn && f.b == 1) || (!oneColumn && f.a == 1))) continue;
    x = s.x.values.row(t);
    // For the count models the probability of the value observed; a value
    // below the sample's minimum has none.
    // A value beyond the counts has no probability, as one below the minimum.
    const std::optional<int> y = Rounded(s.y.values(t, s.y.values.cols() - 1));
    const int64_t shifted = y ? int64_t{*y} - s.ymin : -1;
    const int j = shifted <= kLargestCount ? static_cast<int>(shifted) : -1;
    if (OutcomeProbabilitiesInto(model, M, o.m, x, b, j, P)) (inSample ? in : out).row(t) = P.transpose();
    ++(inSample ? inRows : outRows);
  }
  SeriesSet inBlock{ProbabilityColumnNames(model, s.yName, s.ymin, M, true), in};
  SeriesSet outBlock{ProbabilityColumnNames(model, s.yName, s.ymin, M, false), out};
  if (inRows > 0 && outRows > 0) return *JoinSeries(inBlock, outBlock);
  if (inRows > 0) return inBlock;
  if (outRows > 0) return outBlock;
  return {};
}

}  // namespace

std::optional<CatfitSample> LoadCatfitSample(const fs::path& dataFolder, double missingCode, std::string* failedFile) {
  auto fail = [failedFile](const char* name) -> std::optional<CatfitSample> {
    if (failedFile) *failedFile = name;
    return std::nullopt;
  };
  CatfitSample s;
  s.missingCode = missingCode;
  const auto obs = ReadObservationFlagsFile(dataFolder / kObservationFlagsFile);
  if (!obs) return fail(kObservationFlagsFile);
  s.obs = *obs;
  const int N = static_cast<int>(obs->flags.size());
  auto y = ReadVariableFile(dataFolder / kYFile, N);
  if (!y || y->names.empty()) return fail(kYFile);
  auto x = ReadVariableFile(dataFolder / kXFile, N);
  if (!x || x->names.empty()) return fail(kXFile);
  s.y = std::move(*y);
  s.x = std::move(*x);
  s.yName = StripQuotesCopy(s.y.names.back(), 0);
  s.regressorNames = s.x.names;
  for (int t = 0; t < N; ++t)
    if (obs->flags[static_cast<size_t>(t)].c == 1) s.sampleRows.push_back(t);
  const Eigen::Index n = static_cast<Eigen::Index>(s.sampleRows.size());
  s.ySample.resize(n);
  s.XSample.resize(n, s.x.values.cols());
  for (Eigen::Index i = 0; i < n; ++i) {
    const int t = s.sampleRows[static_cast<size_t>(i)];
    s.ySample(i) = s.y.values(t, s.y.values.cols() - 1);
    s.XSample.row(i) = s.x.values.row(t);
  }
  if (n > 0) {
    int64_t low = 0, high = 0;
    for (Eigen::Index i = 0; i < n; ++i) {
      const std::optional<int> v = Rounded(s.ySample(i));
      if (!v) {
        s.countsOutOfRange = true;
        break;
      }
      low = i == 0 ? *v : std::min<int64_t>(low, *v);
      high = i == 0 ? *v : std::max<int64_t>(high, *v);
    }
    // The models count from the minimum: the range has to be a count too.
    if (high - low > kLargestCount) s.countsOutOfRange = true;
    if (!s.countsOutOfRange) {
      s.ymin = static_cast<int>(low);
      s.ymax = static_cast<int>(high);
    }
  }
  return s;
}

CatfitMenu BuildCatfitMenu(const CatfitSample& s, const std::vector<std::string>& summaryLines) {
  CatfitMenu menu;
  menu.lines = summaryLines;
  if (s.countsOutOfRange) {
    Append(menu.lines, CountsOutOfRangeLines());
    menu.keptCount = static_cast<int>(menu.lines.size());
    menu.refused = true;
    return menu;
  }
  if (s.n() == 0 || s.M() == 0) {
    menu.lines.push_back("Dependent variable is constant" + NumToText(s.ymin));
    menu.keptCount = static_cast<int>(menu.lines.size());
    menu.constant = true;
    return menu;
  }
  if (s.M() == 1) {
    const double sum = (s.ySample.array() - s.ymin).sum();
    const BinaryMenuLines binary = BinaryMenuText(s.ymin, s.ymax, sum, s.n(), s.k());
    Append(menu.lines, binary.kept);
    menu.keptCount = static_cast<int>(menu.lines.size());
    Append(menu.lines, binary.options);
  } else {
    menu.keptCount = static_cast<int>(menu.lines.size());
    Append(menu.lines, CountMenuText(s.ymin, s.M(), s.k()));
  }
  menu.models = OfferedModels(s.M());
  return menu;
}

CatfitOutcome RunCatfit(const CatfitSample& s, const CatfitRunOptions& o) {
  CatfitOutcome r;
  const int M = s.M(), k = s.k();
  r.listLines = ModelDescriptionLines(o.model, s.ymin, M, k, o.m, o.keptLines);
  const std::vector<std::string> description = r.listLines;
  r.sessionText = Joined(description);

  DiscreteEstimationInputs in;
  in.model = o.model;
  in.data.y = s.ySample.array() - s.ymin;
  in.data.X = s.XSample;
  in.data.M = std::max(M, 1);
  in.data.m = o.m;
  in.tolerance = o.tolerance;
  in.maxIterations = o.maxIterations;
  in.progress = o.progress;
  in.cancelled = o.cancelled;

  if (o.model == DiscreteModel::MultinomialLogit) {
    const auto refused = CheckConstantRegressors(in.data);
    if (!refused.empty()) {
      Append(r.listLines, ConstantRegressorLines(refused, s.ymin));
      // A regressor constant within a category is often one that predicts
      // the categories perfectly: then that is what the user needs to hear.
      if (const DiscreteSeparation separation = FindSeparation(o.model, in.data); separation.found)
        Append(r.listLines, SeparationLines(o.model, separation, s.regressorNames, s.n(), k, {.estimated = false}));
      r.listLines.push_back(kAborted);
      r.sessionText = Joined(r.listLines);
      r.stage = CatfitStage::RefusedMultinomial;
      return r;
    }
  }

  r.estimate = EstimateDiscreteModel(in);
  const DiscreteEstimate& e = r.estimate;
  switch (e.failure) {
    case DiscreteFailure::None:
      break;
    case DiscreteFailure::SingularStep:
      Append(r.listLines, {kSingular, kAborted});
      Append(r.listLines, ScientificMatrixListItems(e.singularHessian, static_cast<int>(e.singularHessian.rows()),
                                                    static_cast<int>(e.singularHessian.cols()), "Singular Hessian:"));
      r.stage = CatfitStage::SingularStep;
      return r;
    case DiscreteFailure::SingularInformation:
      Append(r.listLines, {kSingular, kAborted});
      r.stage = CatfitStage::SingularInformation;
      return r;
    case DiscreteFailure::PoissonOverflow:
      r.stage = CatfitStage::PoissonOverflow;
      return r;
    case DiscreteFailure::Cancelled:
      r.stage = CatfitStage::Cancelled;
      return r;
    case DiscreteFailure::EmptyCategory:
      Append(r.listLines, EmptyCategoryLines(e.emptyCategories, s.ymin));
      r.listLines.push_back(kAborted);
      r.sessionText = Joined(r.listLines);
      r.stage = CatfitStage::EmptyCategory;
      return r;
    case DiscreteFailure::EvaluationFailed:
    case DiscreteFailure::InvalidInput:
      Append(r.listLines, {"The log-likelihood or its derivatives could not be evaluated after" +
                               NumToText(e.iterations) + " iterations (an overflow or a probability of 0).",
                           kAborted});
      r.sessionText = Joined(r.listLines);
      r.stage = CatfitStage::EvaluationFailed;
      return r;
  }
  r.reported = e.b;
  if (o.model == DiscreteModel::NegativeBinomialLogit) r.reported = -e.b;
  // The results table of the estimates as reported.
  auto results = [&](bool converged) {
    DiscreteResultsInputs ri;
    ri.model = o.model;
    ri.b = r.reported;
    ri.V = e.V;
    ri.n = s.n();
    ri.k = k;
    ri.logLikelihood = e.logLikelihood;
    ri.regressorNames = s.regressorNames;
    ri.converged = converged;
    ri.showVariance = o.showVariance;
    ri.infinite = e.separation.infinite;
    ri.infiniteSigns = e.separation.signs;
    // The negative binomial's estimates are reported negated, and so are
    // the directions they run off in.
    if (o.model == DiscreteModel::NegativeBinomialLogit)
      for (int& sign : ri.infiniteSigns) sign = -sign;
    return WriteDiscreteResults(ri);
  };
  if (e.separation.found) {
    // The parameters without an estimate are named and shown as infinite;
    // nothing goes on to the tests, whose statistics need every estimate.
    Append(r.listLines, SeparationLines(o.model, e.separation, s.regressorNames, s.n(), k));
    r.stage = CatfitStage::Separated;
    r.sessionText = Joined(r.listLines);
    if (!e.separation.finiteRest) return r;
    r.results = results(e.separation.restConverged);
    r.sessionText += Joined(r.results.lines);
    return r;
  }
  Append(r.listLines, IterationEndLines(e.converged, e.iterations, e.change, e.percentChange));

  // Residuals and fitted means.
  const Eigen::Index N = static_cast<Eigen::Index>(s.obs.flags.size());
  r.residuals = Eigen::VectorXd::Constant(N, s.missingCode);
  r.fittedMeans.resize(s.n());
  Eigen::RowVectorXd x(k);  // each observation's regressors in turn, in one vector
  for (int i = 0; i < s.n(); ++i) {
    x = s.XSample.row(i);
    r.fittedMeans(i) = FittedMean(o.model, M, o.m, x, e.b);
    r.residuals(s.sampleRows[static_cast<size_t>(i)]) = in.data.y(i) - r.fittedMeans(i);
  }
  r.probabilities = ProbabilityColumns(s, o, e.b);

  r.results = results(e.converged);
  r.sessionText = Joined(r.listLines) + Joined(r.results.lines);
  if (!e.converged) {
    // The last point is no maximum: no variance, criteria or tests that hold
    // at one, and nothing for the post-estimation menu.
    r.stage = CatfitStage::IterationLimit;
    return r;
  }
  if (r.results.failedParameter >= 0) {
    r.stage = CatfitStage::TValueFailed;
    return r;
  }
  r.sessionText += r.results.criteriaText + kCrLf;

  if (o.model == DiscreteModel::Poisson) {
    const Eigen::VectorXd y = in.data.y.array().round();
    r.testText = OverdispersionText(OverdispersionTest(y, r.fittedMeans));
    r.sessionText += r.testText + kCrLf;
  }
  if (o.model == DiscreteModel::Logit || o.model == DiscreteModel::Probit) {
    // The estimation is over: its copy of the regressors moves on to the test.
    HausmanInputs h{o.model, in.data.y, std::move(in.data.X), e.b, e.V, o.tolerance, o.maxIterations};
    r.testText = Joined(HausmanLines(HausmanTest(h)));
    r.sessionText += r.testText;
  }
  return r;
}

std::vector<std::string> WriteCatfitHandOver(const fs::path& dataFolder, const CatfitSample& s,
                                             const CatfitRunOptions& o, const CatfitOutcome& r, std::string* failure,
                                             OutputAppend* appended) {
  std::vector<std::string> unwritten;
  auto write = [&unwritten](bool ok, const char* name) {
    if (!ok) unwritten.push_back(name);
  };
  // The session text without its last line end, which the writer adds.
  std::string session = r.sessionText;
  if (session.size() >= 2 && session.compare(session.size() - 2, 2, kCrLf) == 0) session.resize(session.size() - 2);
  const bool noEstimates = r.stage == CatfitStage::TValueFailed || r.stage == CatfitStage::Separated ||
                           r.stage == CatfitStage::IterationLimit;
  if (r.stage != CatfitStage::Estimated && !noEstimates) {
    write(WriteSessionText(dataFolder / kSessionTextFile, session), kSessionTextFile);
    return unwritten;
  }
  // The files go as one set, so that the post-estimation programs never
  // find a part of this model's files beside another's, or without its route.
  HandOverSet set(dataFolder);
  const auto commit = [&] {
    if (const HandOverSet::Result c = set.Commit(); !c.ok()) {
      unwritten.push_back(c.file);
      if (failure) *failure = c.message;
      return false;
    }
    return true;
  };
  if (noEstimates) {
    // The post-estimation menu cannot follow: no estimation files are left,
    // and the session text goes to the output text at once.
    set.Remove(kResidualFile);
    set.Remove(kWaldFileName);
    set.Write(kSessionTextFile, [&](const fs::path& p) { return WriteSessionText(p, session); });
    commit();
    std::vector<std::string> lines = {""};
    for (size_t start = 0, end; start < r.sessionText.size(); start = end + 2) {
      end = r.sessionText.find(kCrLf, start);
      if (end == std::string::npos) end = r.sessionText.size();
      lines.push_back(r.sessionText.substr(start, end - start));
    }
    const OutputAppend a =
        AppendOutputText(dataFolder / kOutputTextFile, SessionTextBytes(lines), dataFolder / kSessionTextFile);
    if (appended) *appended = a;
    return unwritten;
  }
  const std::string residualName = ResidualSeriesName(o.model, s.yName, s.ymin);
  set.Write(kResidualFile, [&](const fs::path& p) { return WriteSingleSeriesFile(p, {residualName, r.residuals}); });
  if (!r.probabilities.names.empty())
    set.Write(kPredictedProbabilityFile,
              [&](const fs::path& p) { return WritePredictedProbabilities(p, r.probabilities); });
  else
    set.Remove(kPredictedProbabilityFile);
  set.Write(kModelDescriptionFile, [&](const fs::path& p) { return WriteModelDescriptionFile(p, r.listLines); });
  set.Write(kSessionTextFile, [&](const fs::path& p) { return WriteSessionText(p, session); });
  WaldInputs w;
  w.n = s.n();
  w.labels = r.results.waldLabels;
  w.estimates = r.reported;
  w.V = r.estimate.V;
  set.Write(kWaldFileName, [&](const fs::path& p) { return WriteWaldInputs(p, w); });
  set.Write(kRouteFileName, [&](const fs::path& p) { return WriteModelRoute(p, "CATFIT", RouteQuoting::Quoted); });
  const bool icmModel = o.model != DiscreteModel::OrderedLogit && o.model != DiscreteModel::MultinomialLogit;
  if (o.icmTestAvailable && icmModel)
    set.Write(kIcmDiscreteModelFile, [&](const fs::path& p) {
      return WriteIcmDiscreteModel(
          p, {DiscreteModelName(o.model), o.model == DiscreteModel::NegativeBinomialLogit ? o.m : 0});
    });
  else
    set.Remove(kIcmDiscreteModelFile);
  // What an earlier model of another program may have left and this one has not.
  for (const char* other :
       {kResponseFile, kDerivativeFile, kGarchVarianceFile, kGarchEpsilonFile, kGarchModelFile, kOneStepForecastFile})
    set.Remove(other);
  commit();
  return unwritten;
}

}  // namespace tav
