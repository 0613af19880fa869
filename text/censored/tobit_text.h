#pragma once
// The session texts of the Tobit program: the model text and the frequency
// of zeros that its estimation form shows at load, the lines that close the
// Newton iteration (converged, or stopped by its limit), the messages of a
// run that could not estimate, and the results: the model, the table of
// estimates with t- and p-values and its hand-over labels, the likelihood,
// pseudo R^2, sample size, information criteria and the variance matrix of
// the coefficients. A run that stopped short of the maximum shows its last
// estimates alone: no t-value, p-value or variance.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "num/censored/tobit.h"

namespace tav {

// "Tobit model:" and the three lines of its formula, then an empty line.
std::vector<std::string> TobitModelLines();
// "Frequency of Y = 0: 25.00%" and "(25 out of 100)".
std::vector<std::string> TobitZeroFrequencyLines(int zeros, int n);

// The lines after the iteration. A run stopped by its limit gets the
// warning block; only a converged run is called completed.
std::vector<std::string> TobitIterationEndLines(bool converged, int iterations, double change, double percentChange);
// The title after the iteration: " Tobit estimation results" or
// " Newton iteration aborted after 40 iterations".
std::string TobitIterationTitle(bool converged, int iterations);

// The list lines of a run that ended without estimates (none for a cancel).
std::vector<std::string> TobitFailureLines(TobitFailure failure, int iterations);

struct TobitResultsInputs {
  Eigen::VectorXd b;  // k
  double s = 0;
  Eigen::MatrixXd V;  // (k+1) x (k+1), b then s; read only when converged
  double n = 0;
  double logLikelihood = 0;
  double tss = 0, ssr = 0;  // over the estimation sample, for the pseudo R^2
  std::vector<std::string> regressorNames;
  bool converged = true;
};

struct [[nodiscard]] TobitResultsText {
  // A variance entry not above 0: the parameter (from 0) where the table
  // stopped; the lines then end with the provisional header.
  int failedParameter = -1;
  std::vector<std::string> lines;       // appended to the form's list, the last one an empty line
  std::vector<std::string> waldLabels;  // the k coefficient rows as displayed
  int tablePosition = 0;                // the line of the table's first header, in lines
};
TobitResultsText WriteTobitResults(const TobitResultsInputs& in);

// The names of U.TMP's and G.TMP's series.
std::string TobitResidualName(const std::string& yName);
std::string TobitResponseName(const std::string& yName);

}  // namespace tav
