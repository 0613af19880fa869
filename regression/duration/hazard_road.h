#pragma once
// The hazard programs' road without windows, so that tests run it directly:
// - the inputs value the forms fill and pass on from form to form, the
//   parameters of the two simplex stages and the result of a stage's run,
//   which the next form receives;
// - the data check of the interval-censored selection (constant or linearly
//   dependent covariates, bracket variables that are not 0/1 dummies) and of
//   the right-censored one (negative durations, a censoring dummy that is
//   not coded 0/1), and the messages of refused brackets;
// - the output after the final simplex stage: the OPG variance from the
//   analytic scores, the results text, the session text;
// - the files: DG.TMP (the scores), MODEL.TMP, WALDT.TMP, OUTPUT.TMP,
//   ROUTE.TMP, and the plot files HAZARD1.TMP and HAZARD2.TMP that the
//   post-estimation menu offers to the curve viewer.
#include <Eigen/Core>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "num/duration/hazard_model.h"
#include "text/duration/hazard_text.h"

namespace tav {

// What the hazard programs' forms gather, from the chosen variables to the
// heterogeneity option. The form after the selection fills it, and each
// form takes it from the one before and hands it to the next, so that no
// form reads what another left in a store.
struct HazardInputs {
  bool rightCensored = false;
  std::vector<std::string> yNames;  // the bracket dummies (or T and C)
  std::vector<std::string> covariateNames;
  Eigen::MatrixXd Y, X;  // the usable observations
  int firstChosen = 0, lastChosen = 0;
  Eigen::MatrixXd bounds;  // 2 x m, once every bracket is entered
  HazardOption option = HazardOption::PiecewiseLinear;
  int alphaCount = 0;
  double smallestPoint = 1.0;
  bool zeroDuration = false;    // right-censored: the shortest duration is 0
  Heterogeneity heterogeneity;  // of the final stage
  // The final stage runs every SNP order up to the chosen one and reports
  // their criteria.
  bool orderCriteria = false;
  std::string sessionText;  // the model's description, up to the results

  int k() const { return static_cast<int>(X.cols()); }
  int n() const { return static_cast<int>(X.rows()); }
  const char* Route() const { return rightCensored ? "HAZFITA" : "HAZFITB"; }
  // The model of a stage: the alphas held at their defaults in the first.
  HazardModel Model(bool finalStage) const;
  // The unit of the durations that the stages estimate in, and the model of
  // a stage on the durations in that unit (the held alphas the defaults
  // there).
  DurationUnits Units() const;
  HazardModel EstimationModel(bool finalStage) const;
  // The last bracket point, or the longest duration.
  double PlotEnd() const;
};

// One simplex stage as SurvivalParameters shows it and MLSimplex starts it,
// in the units of the estimation (HazardInputs::Units), in which the bounds
// of the alphas hold.
struct HazardStage {
  bool final = false;  // the alphas (and the heterogeneity) free
  std::vector<std::string> names;
  std::vector<double> start, lower, upper;
};
// The betas from 0 within +-kBetaBound.
HazardStage FirstHazardStage(const HazardInputs& in);
// The first stage's solution and bounds for the betas (both empty without
// covariates), then the alphas at their defaults and the heterogeneity's
// coefficients.
HazardStage FinalHazardStage(const HazardInputs& in, const HazardStage& first,
                             const std::vector<double>& firstSolution);

// A run of a stage: the simplex sequence, or, with allOrders and no fits
// yet, every order of the SNP heterogeneity up to the model's; a later run
// (a restart) improves only the chosen order's solution and fit.
struct HazardStageRun {
  bool allOrders = false;
  std::vector<HeterogeneityOrderFit> orderFits;  // of the run before
  std::function<void(int)> orderStarted;         // may be empty
  DurationUnits units;                           // the log-likelihoods and the fits are told in the data's
};
struct HazardStageResult {
  std::vector<double> b;  // in the stage's units
  // In the data's units, as the order fits.
  double logLikelihood = 0;
  double startLogLikelihood = 0;  // at the start of the (last order's) first simplex
  IterationEnding ending = IterationEnding::Converged;
  int runs = 0;
  std::vector<BoundSide> bounds;  // where b lies against the stage's bounds
  std::vector<HeterogeneityOrderFit> orderFits;
};
HazardStageResult RunHazardSimplexStage(const HazardModel& model, HazardStageInputs inputs, const HazardStageRun& run);

struct SurvivalDataCheck {
  std::vector<int> constantCovariates;  // from 0
  bool dependent = false;               // the covariates' moment matrix is singular or nearly so
  std::vector<int> notDummy;            // bracket variables (or the censoring dummy) with a value not 0 or 1
  std::vector<int> negativeDurations;   // right-censored: observations (from 0) with T < 0
  bool error() const {
    return !constantCovariates.empty() || dependent || !notDummy.empty() || !negativeDurations.empty();
  }
};
// Y: n x m bracket dummies (or, right-censored, the censoring dummy alone);
// X: n x k covariates.
SurvivalDataCheck CheckSurvivalData(const Eigen::MatrixXd& Y, const Eigen::MatrixXd& X);
// The bracket of each observation (from 0; -1 when every dummy is 0); the
// first dummy at 1 decides.
std::vector<int> BracketOfObservations(const Eigen::MatrixXd& Y);

// What a refused table of brackets is told: empty when none is refused.
std::string BracketProblemMessage(const BracketCheck& check, const std::vector<std::string>& yNames);

// The model's description in the session text: the bracket dummies with
// their brackets as typed ("0,1"), the covariates and the sample; or the
// duration, the censoring dummy, the covariates and the sample size.
std::string IntervalModelDescription(const HazardInputs& in, const std::vector<std::string>& bracketTexts);
std::string RightCensoredModelDescription(const HazardInputs& in);

// The prefilled bounds of a dummy named like "DUR[0,5)": the numbers inside
// the last pair of brackets; empty texts where there is none.
struct NamedBounds {
  std::string lower, upper;
};
NamedBounds BoundsFromName(const std::string& name);

struct HazardOutputInputs {
  HazardModel model;  // the final stage's: alphas free, the durations in the data's units
  Eigen::VectorXd b;  // in the data's units, as the log-likelihood
  double logLikelihood = 0;
  IterationEnding ending = IterationEnding::Converged;
  Eigen::VectorXd lower, upper;  // of the estimation, in the model's DurationUnits
  // Where b lies against them, as the stage judged it by its own stopping
  // rule; empty: judged here by the default rule.
  std::vector<BoundSide> bounds;
  std::vector<std::string> covariateNames;
  std::string sessionText;  // up to the results
  bool floatingPoint = false;
  bool showVariance = false;
  // Every order of the SNP heterogeneity up to the model's, when they were
  // all estimated: their criteria follow the results.
  std::vector<HeterogeneityOrderFit> orderFits;
};
// The simplex form's text when the output begins: the solution, then the
// first step's progress; the reduced results repeat it.
std::string HazardScoresProgressText(double logLikelihood, const Eigen::VectorXd& b);
struct HazardOutput {
  HazardVariance variance;
  HazardResultsText results;  // full, or reduced when the variance failed or there is no estimate
  // A converged solution with every parameter inside its bounds; any other
  // is shown without t- and p-values and handed to no later program.
  bool estimate = true;
  bool reduced = false;
  std::string failureText;  // the diagnosis of a failed variance
  std::string sessionText;  // all of OUTPUT.TMP's new text
};
HazardOutput MakeHazardOutput(const HazardOutputInputs& in);

// The files; the names of those that could not be written are returned.
// The reduced results write OUTPUT.TMP and ROUTE.TMP only, and remove
// WALDT.TMP; a solution that is no estimate writes OUTPUT.TMP alone and
// removes the rest of an earlier estimate's files. The plot files follow, and for option 0 the table of the
// integrated hazard at the bracket points goes to OUTPUT.TMP after the
// results.
struct HazardHandOverInputs {
  std::string route;  // "HAZFITB" or "HAZFITA"
  HazardOutputInputs output;
  double plotEnd = 0;  // the last bracket point, or the longest duration
  double hazardStart = 0;
};
// The hand-over of the final stage's result; the plot of a Weibull hazard
// starts away from 0 where the hazard may be infinite there.
HazardHandOverInputs HazardHandOverOf(const HazardInputs& in, const HazardStage& stage, const HazardStageResult& result,
                                      bool floatingPoint, bool showVariance);
// DG.TMP, MODEL.TMP and WALDT.TMP (WALDT.TMP removed when the variance
// matrix could not be made), OUTPUT.TMP extended, ROUTE.TMP and the plot
// files, replaced as one set; the file that kept the set from its place is
// returned (none when it is in place).
std::vector<std::string> WriteHazardHandOver(const std::filesystem::path& dataFolder, const HazardHandOverInputs& in,
                                             const HazardOutput& out);

// The plot files alone: HAZARD1.TMP (integrated hazard) and HAZARD2.TMP (hazard);
// a point whose value cannot be computed is left out, never filled in.
// The right-censored program writes the hazard to HAZARD1.TMP and removes
// HAZARD2.TMP. Replaced together, returned as above.
std::vector<std::string> WriteHazardPlotFiles(const std::filesystem::path& dataFolder, const Baseline& h,
                                              const Eigen::VectorXd& a, double sMax, double hazardStart,
                                              bool rightCensored);

}  // namespace tav
