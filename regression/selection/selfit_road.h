#pragma once
// What SELFIT's forms hand each other, and the window-free parts of its
// road: finding the dependent pair among the selected names, building the
// estimation sample, and writing the hand-over files of the results.
#include <filesystem>
#include <string>
#include <vector>

#include "num/nonlinear/nonlinear_estimate.h"
#include "num/optim/nelder_mead.h"
#include "num/selection/selection_model.h"

namespace tav {

inline constexpr const char* kSelfitObjectiveName = "Log-likelihood";

// values(t, j): the selected variable j (from 1) at data-set observation t (from 1).
struct SelectedColumns {
  std::vector<std::vector<double>> columns;  // one per selected variable
  double missingCode = 0.0;
  double at(int t, int j) const { return columns[static_cast<size_t>(j - 1)][static_cast<size_t>(t - 1)]; }
};

// What SELFIT's forms gather and hand on, so that no form reads what another
// left in a store. SELFITVar takes the selection (the names, the columns,
// the chosen range) and the dependent pair; SELFITModel adds the terms, the
// estimation sample, the session text and the start of the
// full-information estimation; Simplex receives it and SELFITFIML receives
// it with the simplex form's result.
struct SelfitInputs {
  std::vector<std::string> names;  // the selected variables, in selection order
  SelectedColumns columns;
  int firstChosen = 0, lastChosen = 0, firstAvailable = 0, lastAvailable = 0;
  int outcomePosition = 0, dummyPosition = 0;  // among the selected variables, from 1
  std::vector<int> xPositions, zPositions;     // 0: the constant
  std::vector<std::string> xNames, zNames;
  std::vector<int> sampleObservations;  // data-set observation numbers, from 1
  SelectionData data;
  std::string sessionText;  // the model form's text, up to the initial estimates
  // The full-information parameters: their names, start values and bounds.
  std::vector<std::string> parameterNames;
  std::vector<double> start, lower, upper;
};

// What the simplex form hands to SELFITFIML: the solution, the maximised
// log-likelihood, how the runs ended, where the solution lies against the
// bounds, and the texts SIMPLEX.TMP and NELDERMEAD.TMP hold.
struct SelfitSimplexResult {
  std::vector<double> x;
  double logLikelihood = 0.0;
  IterationEnding ending = IterationEnding::InvalidInput;
  std::vector<BoundSide> bounds;
  std::string solutionText, methodNote;
};

// --- The dependent pair ------------------------------------------------------

struct DependentPair {
  bool ok = false;
  int outcome = 0, dummy = 0;  // from 1; marked even when the suffixes differ
  std::string refusal;         // the sentences appended to the explanation
};
// From the selected names in selection order.
DependentPair FindDependentPair(const std::vector<std::string>& names);
std::string DependentPairExplanation();

// --- The term lists and the sample -------------------------------------------

// The candidates of the X and Z lists: the selected names other than the
// pair, then "* 1" unless a selected variable is itself named "1".
std::vector<std::string> TermCandidates(const std::vector<std::string>& names, int outcome, int dummy);
// The marked lines without their mark, the constant "1" moved last.
std::vector<std::string> MarkedTerms(const std::vector<std::string>& lines);
// The position of a term's selected variable (the last with the trimmed name), 0 for the constant.
int TermPosition(const std::vector<std::string>& names, const std::string& term);

// The observations of [first, last] whose non-constant Z terms, and where
// d is 1 their X terms, are not missing; fills the inputs' sample and data.
void BuildSelectionSample(const SelectedColumns& v, int first, int last, SelfitInputs& s);

// The full-information parameters from the two-step start values: their
// names, the start and the bounds made from it.
void SetFullInformationStart(SelfitInputs& in, const Eigen::VectorXd& start);

// --- Hand-over ----------------------------------------------------------------

struct FimlHandOver {
  std::string outputText;         // OUTPUT.TMP
  std::vector<std::string> rows;  // MODEL.TMP lines and WALDT.TMP labels
  Eigen::VectorXd theta;
  Eigen::MatrixXd V;
  int n = 0;
  bool estimate = true;  // the simplex converged: else only the text is written
};
// MODEL.TMP (appended), WALDT.TMP, OUTPUT.TMP and ROUTE.TMP, replaced as one
// set; for values that are no estimate OUTPUT.TMP alone, with an earlier
// estimate's WALDT.TMP and ROUTE.TMP removed. Returns the file that kept the
// set from its place (none when it is in place).
std::vector<std::string> WriteFimlHandOver(const std::filesystem::path& dataFolder, const FimlHandOver& h);

}  // namespace tav
