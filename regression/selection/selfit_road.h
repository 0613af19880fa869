#pragma once
// What SELFIT keeps between its forms, and the window-free parts of its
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

struct SelfitState {
  int outcomePosition = 0, dummyPosition = 0;  // among the selected variables, from 1
  std::vector<int> xPositions, zPositions;     // 0: the constant
  std::vector<std::string> xNames, zNames;
  std::vector<int> sampleObservations;  // data-set observation numbers, from 1
  SelectionData data;
  std::string sessionText;
  std::string nextForm = "SELFITFIML";
  // After the simplex: the maximised log-likelihood, how the runs ended and
  // where the solution lies against the bounds.
  double bestObjective = 0.0;
  IterationEnding ending = IterationEnding::InvalidInput;
  std::vector<BoundSide> bounds;
};
SelfitState& Selfit();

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

// values(t, j): the selected variable j (from 1) at data-set observation t (from 1).
struct SelectedColumns {
  std::vector<std::vector<double>> columns;  // one per selected variable
  double missingCode = 0.0;
  double at(int t, int j) const { return columns[static_cast<size_t>(j - 1)][static_cast<size_t>(t - 1)]; }
};
// The observations of [first, last] whose non-constant Z terms, and where
// d is 1 their X terms, are not missing; fills the state's sample and data.
void BuildSelectionSample(const SelectedColumns& v, int first, int last, SelfitState& s);

// --- Hand-over ----------------------------------------------------------------

struct FimlHandOver {
  std::string outputText;         // OUTPUT.TMP
  std::vector<std::string> rows;  // MODEL.TMP lines and WALDT.TMP labels
  Eigen::VectorXd theta;
  Eigen::MatrixXd V;
  int n = 0;
};
// MODEL.TMP (appended), WALDT.TMP, OUTPUT.TMP and, only once those hold the
// results, ROUTE.TMP. Returns the names of the files that could not be written.
std::vector<std::string> WriteFimlHandOver(const std::filesystem::path& dataFolder, const FimlHandOver& h);

}  // namespace tav
