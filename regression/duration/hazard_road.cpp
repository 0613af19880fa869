/*
 * Carries a proportional hazard estimation from the gathered inputs to the files it hands over.
 * HazardInputs builds the model, the two stage functions lay out its parameters, and the simplex
 * run returns a solution that becomes results text, session text and plot files. Estimation works
 * on rescaled durations, while the output works on the data's own, so each step has to know which
 * units its vectors are in. The parameter vector is ordered betas, alphas, heterogeneity
 * coefficients, and later steps find the alphas by counting from that order. Files are gathered in
 * a HandOverSet and put in place by one commit at the end.
 */
#include "regression/duration/hazard_road.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "common/estimation_set.h"
#include "files/curve_data_file.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/model_files.h"
#include "files/survival_files.h"
#include "files/variable_file.h"
#include "num/linalg/matrix_inversion.h"
#include "num/linalg/symmetric_eigen.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace fs = std::filesystem;
namespace {

// A closing line end adds no empty last line, but empty lines in between are kept: "a", two line
// ends, "b" and a line end give "a", "", "b". Empty text gives no lines at all.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(kCrLf, start);
    if (end == std::string::npos) {
      if (start < text.size()) lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // The step of 2 is the length of the carriage return and line feed pair.
    start = end + 2;
  }
  return lines;
}

}  // namespace

// Y means different things in the two cases: right-censored, column 0 holds the durations and
// column 1 the censoring dummy; otherwise each column is the 0/1 dummy of one bracket. Everything
// set here is in the data's units, including the held alphas.
HazardModel HazardInputs::Model(bool finalStage) const {
  HazardModel m;
  m.interval = !rightCensored;
  if (rightCensored) {
    m.rightData.T = Y.col(0);
    m.rightData.censored.resize(static_cast<size_t>(Y.rows()));
    for (Eigen::Index t = 0; t < Y.rows(); ++t) m.rightData.censored[static_cast<size_t>(t)] = Y(t, 1) == 1.0;
    m.rightData.X = X;
    // A right-censored baseline gets no points, whereas the interval model below needs the bracket
    // points.
    m.baseline = {option, {}};
  } else {
    m.intervalData.bounds = bounds;
    m.intervalData.X = X;
    m.intervalData.bracket = BracketOfObservations(Y);
    m.baseline = {option, BracketPoints(bounds)};
  }
  m.alphaCount = alphaCount;
  // Held alphas are filled in for both stages; this flag decides whether the alphas are estimated.
  m.alphasFree = finalStage;
  m.heldAlphas = DefaultAlphas(option, alphaCount, smallestPoint);
  m.heterogeneity = heterogeneity;
  return m;
}

DurationUnits HazardInputs::Units() const { return DurationUnitsOf(Model(true)); }

// The held alphas are computed afresh after the change of units, because those from Model belong
// to the unscaled durations. With smallestPoint 10 and a scale of 5, the defaults are taken at 2.
HazardModel HazardInputs::EstimationModel(bool finalStage) const {
  const double scale = Units().scale;
  HazardModel m = InDurationUnits(Model(finalStage), scale);
  m.heldAlphas = DefaultAlphas(option, alphaCount, smallestPoint / scale);
  return m;
}

// An empty sample gives 0, since maxCoeff needs at least one row, and a negative maximum is raised
// to 0. The interval case relies on there being at least one bracket point.
double HazardInputs::PlotEnd() const {
  if (rightCensored) return Y.rows() > 0 ? std::max(0.0, Y.col(0).maxCoeff()) : 0.0;
  return BracketPoints(bounds).back();
}

// Only the betas are parameters here, so the names are asked for with 0 alphas and all four
// vectors have length k.
HazardStage FirstHazardStage(const HazardInputs& in) {
  const auto k = static_cast<size_t>(in.k());
  HazardStage s;
  s.names = HazardParameterNames(in.k(), 0);
  s.start.assign(k, 0.0);
  s.lower.assign(k, -kBetaBound);
  s.upper.assign(k, kBetaBound);
  return s;
}

// Builds names, start and both bounds in step, so that index j means the same parameter in all of
// them. The order betas, alphas, heterogeneity must stay: MakeHazardOutput and WriteHazardHandOver
// derive the number of alphas from it.
HazardStage FinalHazardStage(const HazardInputs& in, const HazardStage& first,
                             const std::vector<double>& firstSolution) {
  const auto k = static_cast<size_t>(in.k());
  HazardStage s;
  s.final = true;
  s.names = HazardParameterNames(in.k(), in.alphaCount);
  s.start = firstSolution;
  s.lower = first.lower;
  s.upper = first.upper;
  // Whatever length the first stage left, the betas take exactly k places before the alphas are
  // appended; a missing beta starts at 0 with the usual bounds.
  s.start.resize(k, 0.0);
  s.lower.resize(k, -kBetaBound);
  s.upper.resize(k, kBetaBound);
  // The same call as in EstimationModel, so the alphas start from the values at which the first
  // stage held them.
  const Eigen::VectorXd a = DefaultAlphas(in.option, in.alphaCount, in.smallestPoint / in.Units().scale);
  for (int j = 0; j < in.alphaCount; ++j) {
    s.start.push_back(a(j));
    s.lower.push_back(kAlphaLower);
    s.upper.push_back(kAlphaUpper);
  }
  const Eigen::VectorXd c = HeterogeneityStart(in.heterogeneity), cl = HeterogeneityLower(in.heterogeneity),
                        cu = HeterogeneityUpper(in.heterogeneity);
  // HazardParameterNames covers the betas and alphas only; the heterogeneity names are added here
  // beside their starts and bounds.
  const std::vector<std::string> cn = HeterogeneityNames(in.heterogeneity);
  for (Eigen::Index j = 0; j < c.size(); ++j) {
    s.names.push_back(cn[static_cast<size_t>(j)]);
    s.start.push_back(c(j));
    s.lower.push_back(cl(j));
    s.upper.push_back(cu(j));
  }
  return s;
}

// Runs either every heterogeneity order or a single simplex sequence, then turns the last solution
// into a result. The vector b stays in the stage's units; the log-likelihoods and order fits are
// converted to the data's units.
HazardStageResult RunHazardSimplexStage(const HazardModel& model, HazardStageInputs inputs, const HazardStageRun& run) {
  // The improvement is told from the start of the first simplex of the
  // order that is handed over.
  double first = 0;
  bool started = false;
  // The capture copies the caller's callback before it is replaced, so the wrapper calls the
  // caller's function and not itself. Only the first start of a sequence is remembered; later
  // simplexes of the same sequence leave it alone.
  inputs.callbacks.runStarted = [&first, &started, told = inputs.callbacks.runStarted](double f,
                                                                                       std::span<const double> p) {
    if (!started) first = f;
    started = true;
    if (told) told(f, p);
  };
  HazardStageResult r;
  SimplexSequenceResult s;
  if (run.allOrders && run.orderFits.empty()) {
    // Resetting the flag as each order begins makes the remembered start that of the last order,
    // whose solution is the one returned. Without it the improvement would be measured from the
    // first order.
    HeterogeneityOrdersResult orders = RunHeterogeneityOrders(model, inputs, [&](int p) {
      started = false;
      if (run.orderStarted) run.orderStarted(p);
    });
    for (HeterogeneityOrderFit& f : orders.fits) r.orderFits.push_back(OrderFitInDataUnits(run.units, std::move(f)));
    s = std::move(orders.last);
  } else {
    s = RunHazardStage(model, inputs);
    r.orderFits = run.orderFits;
    // In this branch allOrders implies that earlier fits exist, so back() has an element. With
    // fits for orders 1 to 3, a restart replaces the third and keeps the first two.
    if (run.allOrders)
      r.orderFits.back() =
          OrderFitInDataUnits(run.units, HeterogeneityOrderFitOf(model, s, inputs.lower, inputs.upper, inputs.rules.r));
  }
  r.b = s.best.b;
  // The simplex works on minus the log-likelihood, hence the change of sign: f = 120 stands for
  // -120 before the conversion of units.
  r.logLikelihood = run.units.LogLikelihood(-s.best.f);
  r.startLogLikelihood = run.units.LogLikelihood(-first);
  r.ending = EstimateEndingOf(s.lastStop, s.converged());
  r.runs = s.runs;
  // Judged in the stage's units, where the bounds hold, and with the stopping rule of this run.
  r.bounds = HazardBoundSides(model, Eigen::Map<const Eigen::VectorXd>(s.best.b.data(), std::ssize(s.best.b)),
                              inputs.lower, inputs.upper, inputs.rules.r);
  return r;
}

// Variables are numbered from 1 in the text. A bracket text that is not supplied is left out, so
// fewer texts than dummies do no harm.
std::string IntervalModelDescription(const HazardInputs& in, const std::vector<std::string>& bracketTexts) {
  std::string s =
      std::string("Proportional hazard model:") + kCrLf + kCrLf + "Dependent variables and their brackets:" + kCrLf;
  for (size_t j = 0; j < in.yNames.size(); ++j) {
    s += "Y(" + Whole(static_cast<double>(j + 1)) + ") = " + in.yNames[j];
    if (j < bracketTexts.size()) s += " Brackets: " + bracketTexts[j];
    s += kCrLf;
  }
  s += std::string(kCrLf) + "Covariates:" + kCrLf;
  for (size_t i = 0; i < in.covariateNames.size(); ++i)
    s += "X(" + Whole(static_cast<double>(i + 1)) + ") = " + in.covariateNames[i] + kCrLf;
  if (in.covariateNames.empty()) s += std::string("NONE") + kCrLf;
  s += std::string(kCrLf) + "Chosen (sub-)sample: " + Whole(in.firstChosen) + "->" + Whole(in.lastChosen) + kCrLf +
       "Effective (sub-)sample size: " + Whole(in.n()) + kCrLf;
  return s;
}

std::string RightCensoredModelDescription(const HazardInputs& in) {
  // yNames must hold the duration and then the censoring dummy; at() throws when either is absent.
  const std::string& t = in.yNames.at(0);
  const std::string& c = in.yNames.at(1);
  std::string s = std::string("Duration:") + kCrLf + "T = " + t + kCrLf + kCrLf + "Censoring dummy variable:" + kCrLf +
                  "C = " + c + " (1=>censored, 0=>not)" + kCrLf + kCrLf + kCrLf + "Covariates:" + kCrLf;
  for (size_t i = 0; i < in.covariateNames.size(); ++i)
    s += "X(" + Whole(static_cast<double>(i + 1)) + ") = " + in.covariateNames[i] + kCrLf;
  s += std::string(kCrLf) + "Effective sample size (n) = " + Whole(in.n()) + kCrLf;
  return s;
}

// Collects all the problems instead of stopping at the first. Durations are not passed in, so
// negativeDurations stays empty here.
SurvivalDataCheck CheckSurvivalData(const Eigen::MatrixXd& Y, const Eigen::MatrixXd& X) {
  SurvivalDataCheck c;
  const Eigen::Index n = X.rows(), k = X.cols();
  for (Eigen::Index j = 0; j < Y.cols(); ++j)
    for (Eigen::Index t = 0; t < Y.rows(); ++t)
      if (Y(t, j) != 0.0 && Y(t, j) != 1.0) {
        // One offending value is enough, and the break lists each column once. A NaN counts as
        // offending, as it differs from both 0 and 1.
        c.notDummy.push_back(static_cast<int>(j));
        break;
      }
  // Without rows or columns the extremes and the division by n below have no meaning, so only the
  // dummies are checked.
  if (k == 0 || n == 0) return c;
  for (Eigen::Index i = 0; i < k; ++i)
    if (X.col(i).maxCoeff() - X.col(i).minCoeff() < 1e-10) c.constantCovariates.push_back(static_cast<int>(i));
  // The columns are not centred, so a single column of ones is not dependent by this matrix; the
  // range test above is what finds it.
  const Eigen::MatrixXd M = (X.transpose() * X) / static_cast<double>(n);
  const MatrixInversionResult inv = InvertMatrix(M);
  if (inv.singular != 0) {
    c.dependent = true;
  } else {
    // Relative to the covariates' own scale, so that a covariate measured
    // in thousands is not taken for a dependent one.
    const Eigen::VectorXd d = M.diagonal().cwiseSqrt().cwiseInverse();
    // Scaling gives R a unit diagonal. For M = diag(1, 1e-6) the smallest eigenvalue is 1e-6,
    // below the limit only because of the units; R is the identity and passes.
    const Eigen::MatrixXd R = d.asDiagonal() * M * d.asDiagonal();
    const SymmetricEigenResult e = SymmetricEigen(R);
    // With two covariates the eigenvalues of R are 1 + r and 1 - r for the off-diagonal r: r =
    // 0.999 leaves 0.001 and passes, r = 0.999995 leaves 0.000005 and is dependent. A failed
    // eigenvalue computation also counts as dependent.
    c.dependent = e.status != NumericStatus::Success || e.d.minCoeff() < 1e-5;
  }
  return c;
}

std::vector<int> BracketOfObservations(const Eigen::MatrixXd& Y) {
  // The -1 stays for a row without any dummy at 1; a row 0, 1, 1 gives 1.
  std::vector<int> b(static_cast<size_t>(Y.rows()), -1);
  for (Eigen::Index t = 0; t < Y.rows(); ++t)
    for (Eigen::Index j = 0; j < Y.cols(); ++j)
      if (Y(t, j) == 1.0) {
        b[static_cast<size_t>(t)] = static_cast<int>(j);
        break;
      }
  return b;
}

std::string BracketProblemMessage(const BracketCheck& check, const std::vector<std::string>& yNames) {
  if (check.problem == BracketProblem::None) return "";
  const size_t i = static_cast<size_t>(check.bracket);
  // The bracket is counted from 0 in the check and shown from 1; the variable's name is added only
  // if there is one for that index.
  const std::string y = "Y(" + Whole(check.bracket + 1) + ")" + (i < yNames.size() ? " = " + yNames[i] : "");
  switch (check.problem) {
    case BracketProblem::Negative:
      return "The lower bound of the bracket of " + y + " is negative.";
    case BracketProblem::Empty:
      return "The upper bound of the bracket of " + y + " is not above its lower bound.";
    case BracketProblem::Overlapping:
      return "The bracket of " + y +
             " starts before the bracket before it ends. The brackets must be entered in increasing order and "
             "must not overlap. Enter the brackets again.";
    case BracketProblem::None:
      break;
  }
  return "";
}

// For "DUR[0,5)" the last opening sign is at 3 and the closing one at 7, so the inside is "0,5"
// and the bounds are 0 and 5. Without a pair of signs or a comma both texts stay empty.
NamedBounds BoundsFromName(const std::string& name) {
  NamedBounds b;
  const size_t open = name.find_last_of("([");
  if (open == std::string::npos) return b;
  size_t close = name.find_first_of(")]", open + 1);
  // A closing sign directly after the opening one is passed over and the next one is looked for.
  if (close == open + 1) close = name.find_first_of(")]", open + 2);
  if (close == std::string::npos) return b;
  const std::string inside = name.substr(open + 1, close - open - 1);
  const size_t comma = inside.find(',');
  if (inside.size() < 2 || comma == std::string::npos) return b;
  const std::string first = Trimmed(inside.substr(0, comma)), second = Trimmed(inside.substr(comma + 1));
  double lo = 0;
  if (IsNumberText(first)) {
    lo = ReadNumber(first).value;
    b.lower = NumToText(lo);
  }
  // The upper bound is kept only above the lower, which counts as 0 when it is not a number:
  // "[5,3)" gives a lower bound of 5 and no upper, "(a,5)" only the upper 5.
  if (IsNumberText(second) && ReadNumber(second).value > lo) b.upper = NumToText(ReadNumber(second).value);
  return b;
}

std::string HazardScoresProgressText(double logLikelihood, const Eigen::VectorXd& b) {
  // No line end follows the last words, because the failure text is appended to the same line.
  return HazardSolutionText(logLikelihood, b) + kCrLf + "Done" + kCrLf + "Making scores of log-likelihood: ";
}

// Decides whether the solution counts as an estimate and writes the texts accordingly. The vector
// b arrives in the data's units but the bounds in the estimation's, so b is scaled back before the
// scores, the variance and the bounds are judged.
HazardOutput MakeHazardOutput(const HazardOutputInputs& in) {
  HazardOutput out;
  const int K = static_cast<int>(in.b.size());
  const int k = in.model.k();
  // The variance where the estimate was made, then carried to the data's units.
  const DurationUnits units = DurationUnitsOf(in.model);
  const Eigen::VectorXd estimate = units.ToScaled(in.b);
  out.variance = units.ToData(HazardOuterProductVariance(InDurationUnits(in.model, units.scale), estimate), estimate);
  HazardResultsInputs r;
  // K less the betas and the heterogeneity coefficients is the number of alphas: K = 7 with 3
  // betas and 2 coefficients leaves 2.
  r.names = HazardParameterNames(k, K - k - in.model.heterogeneityCount());
  for (const std::string& name : HeterogeneityNames(in.model.heterogeneity))
    if (in.model.heterogeneityCount() > 0) r.names.push_back(name);
  r.covariateNames = in.covariateNames;
  r.b = in.b;
  r.n = in.model.n();
  r.logLikelihood = in.logLikelihood;
  r.ending = in.ending;
  // The stage's verdict where it is at hand, so that its caption and the
  // results say the same.
  r.bounds = !in.bounds.empty() ? in.bounds
                                : HazardBoundSides(InDurationUnits(in.model, units.scale), estimate, in.lower, in.upper,
                                                   SimplexStoppingRules{}.r);
  r.floatingPoint = in.floatingPoint;
  r.showVariance = in.showVariance;
  // A converged simplex whose solution the scores show short of the
  // maximum has not converged.
  if (r.ending == IterationEnding::Converged && HazardScoresStillRise(InDurationUnits(in.model, units.scale), estimate))
    r.ending = IterationEnding::StillImproving;
  // Comes after the ending may have been lowered to StillImproving, so a solution whose scores
  // still rise is refused too. One parameter off the interior is enough to refuse it.
  out.estimate = r.ending == IterationEnding::Converged &&
                 std::all_of(r.bounds.begin(), r.bounds.end(), [](BoundSide b) { return b == BoundSide::Interior; });
  if (!out.estimate) {
    // A solution short of the maximum, or on a bound where the likelihood
    // would rise beyond it, is no estimate: its values stand alone.
    out.results = WriteHazardResults(r);
    out.sessionText = in.sessionText + kCrLf + out.results.text + kCrLf;
  } else if (out.variance.status == NumericStatus::Success) {
    // V is filled in only on this path; on the other two the results are written without a
    // variance matrix.
    r.V = out.variance.V;
    out.results = WriteHazardResults(r);
    out.sessionText = in.sessionText + kCrLf + out.results.text + kCrLf;
  } else {
    out.reduced = true;
    out.failureText = HazardVarianceFailureText(out.variance);
    out.results = WriteHazardResults(r);
    out.sessionText = in.sessionText + kCrLf + HazardScoresProgressText(in.logLikelihood, in.b) + out.failureText +
                      kCrLf + kCrLf + out.results.text + kCrLf;
  }
  if (!in.orderFits.empty()) out.sessionText += HeterogeneityOrderTable(in.orderFits, in.floatingPoint) + kCrLf;
  return out;
}

namespace {

// The plot files join set.
void AddHazardPlotFiles(HandOverSet& set, const Baseline& h, const Eigen::VectorXd& a, double sMax, double hazardStart,
                        bool rightCensored) {
  using Path = const fs::path&;
  const HazardPlotData d = MakeHazardPlotData(h, a, sMax, hazardStart);
  auto curve = [](const std::string& caption, const HazardCurve& c) {
    CurveData data;
    data.caption = caption;
    for (size_t i = 0; i < c.x.size(); ++i)
      if (c.valid[i]) {
        data.x.push_back(c.x[i]);
        data.y.push_back(c.y[i]);
      }
    return data;
  };
  // A right-censored model has one curve, which takes the first file; removing the second keeps an
  // earlier interval model's hazard from standing beside it.
  if (rightCensored) {
    const CurveData hazard =
        curve("Plot of the baseline hazard (Option = " + Whole(static_cast<int>(h.option)) + ")", d.hazard);
    set.Write(kHazardCurveFile, [&](Path p) { return WriteCurveDataFile(p, hazard); });
    set.Remove(kSecondHazardCurveFile);
    return;
  }
  const CurveData integrated = curve(IntegratedHazardCaption(h.option), d.integrated);
  const CurveData hazard = curve(HazardCurveCaption(h.option), d.hazard);
  set.Write(kHazardCurveFile, [&](Path p) { return WriteCurveDataFile(p, integrated); });
  set.Write(kSecondHazardCurveFile, [&](Path p) { return WriteCurveDataFile(p, hazard); });
}

}  // namespace

std::vector<std::string> WriteHazardPlotFiles(const fs::path& dataFolder, const Baseline& h, const Eigen::VectorXd& a,
                                              double sMax, double hazardStart, bool rightCensored) {
  HandOverSet set(EstimationSetFolder(dataFolder));
  AddHazardPlotFiles(set, h, a, sMax, hazardStart, rightCensored);
  return CommitEstimationSet(set);
}

// Turns a stage's result into what the output needs. The stage must be the one that gave the
// result, since its bounds are read over the length of b.
HazardHandOverInputs HazardHandOverOf(const HazardInputs& in, const HazardStage& stage, const HazardStageResult& result,
                                      bool floatingPoint, bool showVariance) {
  HazardHandOverInputs h;
  h.route = in.Route();
  HazardOutputInputs& o = h.output;
  o.model = in.Model(stage.final);
  const auto K = static_cast<Eigen::Index>(result.b.size());
  o.b = in.Units().ToData(Eigen::Map<const Eigen::VectorXd>(result.b.data(), K));
  o.logLikelihood = result.logLikelihood;
  o.ending = result.ending;
  // The bounds are left in the estimation's units although b is converted; MakeHazardOutput
  // expects them so.
  o.lower = Eigen::Map<const Eigen::VectorXd>(stage.lower.data(), K);
  o.upper = Eigen::Map<const Eigen::VectorXd>(stage.upper.data(), K);
  o.bounds = result.bounds;
  o.covariateNames = in.covariateNames;
  o.sessionText = in.sessionText;
  o.floatingPoint = floatingPoint;
  o.showVariance = showVariance;
  if (in.orderCriteria) o.orderFits = result.orderFits;
  h.plotEnd = in.PlotEnd();
  const bool weibull = in.option == HazardOption::Weibull;
  if (in.rightCensored) {
    // A hundredth of the plot's length, rounded to four decimals: 12.3456 gives 0.1235.
    const double tmin = std::round(h.plotEnd / 100 * 1e4) / 1e4;
    // Index k + 1 is the second alpha, after k betas and the first alpha. The Weibull hazard
    // contains t^(a2 - 1), which is infinite at 0 when a2 is below 1; from 1 upwards the plot can
    // start at 0.
    h.hazardStart = weibull && o.b(in.k() + 1) < 1 ? tmin : 0.0;
  } else {
    const std::vector<double> P = BracketPoints(in.bounds);
    // Here the start does not depend on the second alpha: half of the second bracket point, so
    // points 0, 4, 9 give 2. The size test guards P[1].
    h.hazardStart = weibull && P.size() > 1 ? P[1] / 2 : 0.0;
  }
  return h;
}

// Expects the output that MakeHazardOutput made from the same inputs, since the alphas are cut
// from b while scores, labels and variance come from out.
std::vector<std::string> WriteHazardHandOver(const fs::path& dataFolder, const HazardHandOverInputs& in,
                                             const HazardOutput& out) {
  using Path = const fs::path&;
  HandOverSet set(EstimationSetFolder(dataFolder));
  const HazardOutputInputs& o = in.output;
  if (!out.estimate) {
    // Only the text: no later program gets these values as estimates, nor
    // finds what an earlier estimate handed over beside them.
    set.Write(
        kSessionTextFile, [&](Path p) { return AppendSessionLines(p, SplitLines(out.sessionText)); },
        HandOverSet::Start::FromCurrent);
    for (const char* name : {kDerivativeFile, kModelDescriptionFile, kWaldFileName, kRouteFileName, kHazardCurveFile,
                             kSecondHazardCurveFile})
      set.Remove(name);
    return CommitEstimationSet(set);
  }
  const int K = static_cast<int>(o.b.size()), n = o.model.n();
  const int k = o.model.k();
  // DG.TMP: the scores, as far as they could be made.
  SeriesSet dg;
  for (int i = 1; i <= K; ++i) dg.names.push_back("dg(z,b)/db(" + Whole(i) + ")");
  dg.values = out.variance.scores;
  // The scores are written only when they have one column for each of the K names.
  if (dg.values.cols() == K) set.Write(kDerivativeFile, [&](Path p) { return WriteVariableFile(p, dg); });
  std::string session = out.sessionText;
  // Skips the k betas and stops before the heterogeneity coefficients, leaving the alphas that the
  // table and the plots need.
  const Eigen::VectorXd a = o.b.segment(k, K - k - o.model.heterogeneityCount());
  if (o.model.baseline.option == HazardOption::PiecewiseLinear && o.model.interval) {
    std::vector<double> integrated;
    for (double p : o.model.baseline.points) integrated.push_back(IntegratedBaselineHazard(o.model.baseline, p, a));
    // Added before the session text is split into lines, so the table goes into the same append as
    // the results.
    session += PiecewiseHazardTable(o.model.baseline.points, integrated);
  }
  WaldInputs w;
  if (!out.reduced) {
    set.Write(kModelDescriptionFile, [&](Path p) { return WriteModelDescriptionFile(p, out.results.modelLines); });
    w.n = n;
    w.labels = out.results.labels;
    w.estimates = o.b;
    w.V = out.variance.V;
    set.Write(kWaldFileName, [&](Path p) { return WriteWaldInputs(p, w); });
  } else {
    set.Remove(kWaldFileName);
  }
  const std::vector<std::string> lines = SplitLines(session);
  set.Write(
      kSessionTextFile, [&](Path p) { return AppendSessionLines(p, lines); }, HandOverSet::Start::FromCurrent);
  set.Write(kRouteFileName, [&](Path p) { return WriteModelRoute(p, in.route, RouteQuoting::Quoted); });
  AddHazardPlotFiles(set, o.model.baseline, a, in.plotEnd, in.hazardStart, !o.model.interval);
  // Nothing is reported as handed over before this commit; its return value names what could not
  // be put in place.
  return CommitEstimationSet(set);
}

}  // namespace tav
