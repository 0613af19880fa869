#pragma once
// The texts of the sample selection program: the estimation sample and its
// identification check, the probit first step (its iteration report and
// its results table), the initial two-step estimates, the simplex progress
// lines and the full-information results.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "num/discrete/discrete_models.h"
#include "num/nonlinear/nonlinear_estimate.h"
#include "num/optim/nelder_mead.h"

namespace tav {

struct SelectionSampleFacts {
  int first = 0, last = 0;                    // the chosen range
  int firstAvailable = 0, lastAvailable = 0;  // of the observation selection
  int n = 0, selected = 0, kx = 0, kz = 0;
  std::string dummyName;
};
// "Chosen sample: ..." to the identification line; n must be at least 1.
std::string SelectionSampleText(const SelectionSampleFacts& f);

// The report of the probit iteration: the success lines, or the warning
// when it stopped at its limit.
std::string ProbitIterationReport(const DiscreteEstimate& e, double tolerance);
std::string ProbitIterationCaption(const DiscreteEstimate& e);
// Where the selection equation is separated: the discrete program's
// separation lines for its c(.) and the dummy, then "Program aborted!".
std::string ProbitSeparationText(const DiscreteEstimate& e, const std::vector<std::string>& zNames,
                                 const std::string& dummyName);

struct ProbitResultsTable {
  bool ok = false;
  int failedAt = 0;                // from 1: the coefficient without a t-value
  std::vector<std::string> lines;  // 0 the header, then one per coefficient
  std::string text;                // the block appended to the text box
};
ProbitResultsTable WriteProbitResults(const std::vector<std::string>& zNames, const Eigen::VectorXd& c,
                                      const Eigen::MatrixXd& V, double logLikelihood, double n);

// "b(1)", ..., "c(1)", ..., "r", "s".
std::vector<std::string> SelectionParameterNames(int kx, int kz);
std::string InitialEstimatesText(const std::vector<std::string>& names, const Eigen::VectorXd& theta);

// "Iteration     3 Log-likelihood: -4.3271164E+002 Parameters:  " CR LF and
// the parameters, each "00.0000000E+000 ".
std::string SimplexStateText(double counter, const std::string& objectiveName, double shownValue,
                             const std::vector<double>& x);
std::string SimplexSolutionText(const std::string& objectiveName, double shownValue, const std::vector<double>& x);

struct FimlResultsInputs {
  std::vector<std::string> names;
  Eigen::VectorXd theta;
  Eigen::MatrixXd V;  // of sqrt(n)(theta - theta0); read only for a converged ending
  double n = 0;
  double logLikelihood = 0;
  std::vector<BoundSide> bounds;  // one per parameter
  IterationEnding ending = IterationEnding::Converged;
  bool floatingPoint = false;
  bool showVariance = false;
  std::string methodNote;  // NELDERMEAD.TMP's lines
};
struct FimlResultsText {
  bool ok = false;
  int failedAt = 0;               // from 1: the first parameter whose variance is not above 0
  std::string text;               // Text4's text before the session is put in front
  std::vector<std::string> rows;  // table rows 1..d: MODEL.TMP lines and WALDT.TMP labels
};
// An estimate on a bound shows "on lower bound" or "on upper bound" in place
// of its t- and p-value; a run that did not converge, or ended on a bound,
// is said to have done so above the table.
FimlResultsText WriteFimlResults(const FimlResultsInputs& in);

// The paragraph that says why a solution is not the ML estimate; empty when it is.
std::string FimlEndingNote(IterationEnding ending, const std::vector<BoundSide>& bounds,
                           const std::vector<std::string>& names);

}  // namespace tav
