#pragma once
// The session texts of the discrete dependent variable program: the model
// menu's data summary and option lines, the chosen model's description, the
// messages at the end of the Newton iteration, the results tables (general
// and multinomial) with their hand-over labels, the Hausman and
// overdispersion texts, the refusal lines of the multinomial logit's check,
// and the names of the residual series and of the probability columns.
//
// Every model is one of y - ymin; a text that names a probability of y writes
// the shifted variable with a prefix: "P(Y" for ymin = 0, "P(Y-2" for
// ymin = 2, "P(Y+2" for ymin = -2.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "num/discrete/discrete_models.h"
#include "num/discrete/specification_tests.h"

namespace tav {

std::string ShiftPrefix(int ymin);
// b(1)x(1), b(1)x(1)+b(2)x(2), ..., b(1)x(1)+..+b(k)x(k).
std::string IndexText(int k);

// The menu's lines for a binary y (ymax - ymin = 1): the two frequency lines
// (share of ymax from the unrounded sum of y - ymin), the model line, and
// after them (not kept by the description) the options for F.
struct BinaryMenuLines {
  std::vector<std::string> kept;     // frequencies and the model line
  std::vector<std::string> options;  // "Options for F(.):" ...
};
BinaryMenuLines BinaryMenuText(int ymin, int ymax, double sumShifted, double n, int k);
// The option lines of the count and ordered models (M >= 2).
std::vector<std::string> CountMenuText(int ymin, int M, int k);
// Models offered for a range M, in menu order; none for M = 0.
std::vector<std::string> OfferedModels(int M);

// The session text begun for the chosen model: a header, the kept lines of
// the menu, and the model's formulas. m is the negative binomial parameter.
std::vector<std::string> ModelDescriptionLines(DiscreteModel model, int ymin, int M, int k, int m,
                                               const std::vector<std::string>& kept);

// The lines after the iteration, converged or stopped by the limit.
std::vector<std::string> IterationEndLines(bool converged, int iterations, double change, double percentChange);

// The lines in place of the iteration's end where the data are separated
// (num/discrete/separation.h): what predicts Y perfectly, which parameters
// run off to infinity and which the observations left do not determine, and
// (where estimated) how the others were estimated or that they were not. n
// is the sample size, k the number of regressors; a long sentence is
// wrapped into lines of at most 78 characters.
// A program whose parameters or outcome go by other names gives them.
struct SeparationWording {
  bool estimated = true;        // the rest was estimated (or said not to be); false: no line on it
  std::string parameter = "b";  // b(1) ..., or c(1) ... of a selection equation
  std::string outcome = "Y";
};
std::vector<std::string> SeparationLines(DiscreteModel model, const DiscreteSeparation& s,
                                         const std::vector<std::string>& regressorNames, int n, int k,
                                         const SeparationWording& wording = {});

// The ordered logit's refusal of categories between the ends that no
// observation has (values of y - ymin).
std::vector<std::string> EmptyCategoryLines(const std::vector<int>& empty, int ymin);

// "X(1) and X(3) are constant for Y = 2" for every refused value.
std::vector<std::string> ConstantRegressorLines(const std::vector<ConstantRegressors>& refused, int ymin);

struct DiscreteResultsInputs {
  DiscreteModel model = DiscreteModel::Logit;
  Eigen::VectorXd b;  // as reported (the negative binomial's negated)
  Eigen::MatrixXd V;
  double n = 0;
  int k = 0;
  double logLikelihood = 0;
  std::vector<std::string> regressorNames;  // of X.TMP, quotes stripped
  bool converged = true;
  bool showVariance = false;
  // Parameters (from 0) without a finite estimate, with the sign they run
  // off in (0: none of its own): their rows show no s.e., t- or p-value.
  std::vector<int> infinite;
  std::vector<int> infiniteSigns;
};

struct [[nodiscard]] DiscreteResultsText {
  // A variance entry not above 0: the parameter (from 0) where the table
  // stopped; the lines then end with the error message.
  int failedParameter = -1;
  // What follows the model text in OUTPUT.TMP, each line ended by CR LF when
  // written; the last part (the information criteria and the variance
  // matrix) is the text box's text, kept whole in criteriaText.
  std::vector<std::string> lines;
  std::string criteriaText;
  std::vector<std::string> waldLabels;  // the K table rows
};
DiscreteResultsText WriteDiscreteResults(const DiscreteResultsInputs& in);

std::vector<std::string> HausmanLines(const HausmanResult& r);
// The Cameron-Trivedi text, wrapped at 72, lines ended by CR LF.
std::string OverdispersionText(const OverdispersionResult& r);

// "Logit residuals of y - 1".
std::string ResidualSeriesName(DiscreteModel model, const std::string& yName, int ymin);
// The probability columns of the in-sample or out-of-sample block.
std::vector<std::string> ProbabilityColumnNames(DiscreteModel model, const std::string& yName, int ymin, int M,
                                                bool inSample);

// The help text on the multinomial logit's constant regressors, 142 lines.
std::vector<std::string> MultinomialHelpLines();

}  // namespace tav
