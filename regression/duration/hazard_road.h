#pragma once
// The hazard programs' road without windows, so that tests run it directly:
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
#include <string>
#include <vector>

#include "num/duration/hazard_model.h"
#include "text/duration/hazard_text.h"

namespace tav {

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

// The prefilled bounds of a dummy named like "DUR[0,5)": the numbers inside
// the last pair of brackets; empty texts where there is none.
struct NamedBounds {
  std::string lower, upper;
};
NamedBounds BoundsFromName(const std::string& name);

struct HazardOutputInputs {
  HazardModel model;  // the final stage's: alphas free
  Eigen::VectorXd b;
  double logLikelihood = 0;
  IterationEnding ending = IterationEnding::Converged;
  Eigen::VectorXd lower, upper;
  std::vector<std::string> covariateNames;
  std::string sessionText;   // up to the results
  std::string solutionText;  // the simplex form's solution and progress text, for the reduced results
  bool floatingPoint = false;
  bool showVariance = false;
  // Every order of the SNP heterogeneity up to the model's, when they were
  // all estimated: their criteria follow the results.
  std::vector<HeterogeneityOrderFit> orderFits;
};
struct HazardOutput {
  HazardVariance variance;
  HazardResultsText results;  // full, or reduced when the variance failed
  bool reduced = false;
  std::string failureText;  // the diagnosis of a failed variance
  std::string sessionText;  // all of OUTPUT.TMP's new text
};
HazardOutput MakeHazardOutput(const HazardOutputInputs& in);

// The files; the names of those that could not be written are returned.
// The reduced results write OUTPUT.TMP and ROUTE.TMP only, and remove
// WALDT.TMP. The plot files follow, and for option 0 the table of the
// integrated hazard at the bracket points goes to OUTPUT.TMP after the
// results.
struct HazardHandOverInputs {
  std::string route;  // "HAZFITB" or "HAZFITA"
  HazardOutputInputs output;
  double plotEnd = 0;  // the last bracket point, or the longest duration
  double hazardStart = 0;
};
std::vector<std::string> WriteHazardHandOver(const std::filesystem::path& dataFolder, const HazardHandOverInputs& in,
                                             const HazardOutput& out);

// The plot files alone: HAZARD1.TMP (integrated hazard) and HAZARD2.TMP (hazard);
// a point whose value cannot be computed is left out, never filled in.
// The right-censored program writes the hazard to HAZARD1.TMP and removes
// HAZARD2.TMP.
std::vector<std::string> WriteHazardPlotFiles(const std::filesystem::path& dataFolder, const Baseline& h,
                                              const Eigen::VectorXd& a, double sMax, double hazardStart,
                                              bool rightCensored);

}  // namespace tav
