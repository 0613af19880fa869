#pragma once
// Ordinary least squares as the least-squares program estimates it: the
// estimates, the variance matrices of sqrt(n)(b - beta) (classical V and
// White's heteroskedasticity-consistent W), the sums of squares, and the raw
// statistics of the residual tests (Durbin-Watson, Breusch-Pagan,
// Jarque-Bera), from the moment matrices X'X/n and X'y/n.
//
// Moments are summed in double-double arithmetic from exactly formed
// products, in one pass over the observations, and inverted in double-double
// (num/regression/moment_inversion.h); a second pass forms the residuals and
// the moments behind W and the Breusch-Pagan statistic. Memory grows with
// k^2 and with n only for the residuals and fitted values returned.
//
// The results text is text/regression/least_squares_text.h; the hand-over
// files are files/estimation_handover.h.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/regression/parameter_inference.h"

namespace tav {

// The small-sample factor of the middle matrix of W: the suite uses
// 1/(n - k) (White's matrix scaled by n/(n - k), often called HC1); HC0
// divides by n.
enum class HeteroskedasticityConsistent { HC1, HC0 };

struct LeastSquaresOptions {
  HeteroskedasticityConsistent hc = HeteroskedasticityConsistent::HC1;
};

// What the program layer gathers from the model specification. Rows are the
// observations of the estimation range in time order (for time series, the
// selected sample less the observations that the largest lag takes off its
// start); columns of X are the regressors in the program's order: the
// variable terms (X variables, lags) first, then the constant terms
// (intercept, trend, seasonal dummies, time polynomials).
struct LeastSquaresSpecification {
  Eigen::VectorXd y;
  Eigen::MatrixXd X;
  std::string yName;                        // for the printers and hand-over files; not read here
  std::vector<std::string> regressorNames;  // likewise; empty or one per column of X
  // The data set's missing-value code; 0 means none. Otherwise a row whose y
  // or any regressor equals the code exactly is left out of every sum.
  double missingCode = 0.0;
  bool timeSeries = false;       // data type above 0: the Durbin-Watson ratio is formed
  int largestYLag = 0;           // for the results text (the Durbin-Watson warning)
  bool interceptChosen = false;  // the intercept flag as the constants form left it
  LeastSquaresOptions options;
};

enum class LeastSquaresFailure {
  None,
  InvalidInput,                // sizes that do not fit, k = 0, a value that is not finite
  TooFewObservations,          // n - k < 1 usable observations
  NonPositiveEigenvalue,       // the smallest eigenvalue of X'X/n, rounded to 15 decimals, is <= 0
  SingularMatrix,              // the elimination met a pivot below 1e-10
  NonPositiveInverseDiagonal,  // a diagonal element of (X'X/n)^-1 is <= 0
  NonPositiveVariance,         // a diagonal element of V or W is <= 0 (an exact fit among others)
  // The sums of squares and cross products lie beyond the doubles: values
  // too large for them (a Y of 1e300), not a relationship among the X
  // variables. ResponseSumsOverflow: X'X is finite, and the estimates are
  // there; RegressorSumsOverflow: X'X itself is not.
  ResponseSumsOverflow,
  RegressorSumsOverflow,
};

struct [[nodiscard]] LeastSquaresResult {
  // Success, NumericalIssue for the failures from NonPositiveEigenvalue on
  // (the program's "multicollinear" message), InvalidInput for the others.
  NumericStatus status = NumericStatus::InvalidInput;
  LeastSquaresFailure failure = LeastSquaresFailure::InvalidInput;

  int n = 0;  // usable observations
  int k = 0;  // regressors
  // used[t] is 1 when row t of the inputs entered the estimation.
  std::vector<unsigned char> used;

  // Filled as far as the estimation got: b, xtxInverse and the sums from the
  // inversion on (so also after NonPositiveVariance), smallestEigenvalue
  // whenever the moments were formed.
  Eigen::VectorXd b;
  Eigen::MatrixXd V;               // s^2 (X'X/n)^-1: n times the classical variance matrix of b
  Eigen::MatrixXd W;               // (X'X/n)^-1 M (X'X/n)^-1, M = sum u^2 x x' / (n - k): n times White's
  Eigen::MatrixXd xtxInverse;      // (X'X)^-1, as the program hands it over
  double rss = 0, tss = 0;         // residual sum of squares; total about the mean of y
  double uncentredTss = 0;         // total about zero: the sum of y^2
  double dw = 0;                   // Durbin-Watson ratio; 0 for cross-section data
  double bp = 0;                   // Breusch-Pagan statistic (half the explained sum of squares of n u^2 / RSS)
  double jb = 0;                   // Jarque-Bera statistic, from residuals centred on their mean
  double smallestEigenvalue = 0;   // of X'X/n, rounded to 15 decimals
  bool interceptFlag = false;      // the last regressor is 1 at every used row (or the intercept was chosen)
  bool onesRegressorFlag = false;  // another regressor is 1 at every used row
  Eigen::VectorXd residuals;       // at the used rows, in order
  Eigen::VectorXd fitted;          // likewise

  // The results text treats the model as having an intercept when exactly
  // one of the two flags is set.
  bool hasIntercept() const { return interceptFlag != onesRegressorFlag; }
  double s2() const { return rss / (n - k); }  // variance of the residuals
  double ser() const;                          // its square root
  double r2() const { return 1 - rss / tss; }
  double adjustedR2() const { return 1 - s2() / (tss / (n - 1)); }
  // Without an intercept the fit is measured against zero, not against the
  // mean of y (which the model cannot reach): 1 - RSS / sum y^2, adjusted on
  // n and n - k degrees of freedom. Centred, such a fit may well come out
  // negative.
  double uncentredR2() const { return 1 - rss / uncentredTss; }
  double adjustedUncentredR2() const { return 1 - s2() / (uncentredTss / n); }
  // ((TSS - RSS)/(k - 1)) / s^2, on k - 1 and n - k degrees of freedom.
  double overallF() const { return ((tss - rss) / (k - 1)) / s2(); }
  // The t-values and standard errors (num/regression/parameter_inference.h)
  // of the classical V and of White's W.
  ParameterInference classical() const { return {b, V, static_cast<double>(n)}; }
  ParameterInference robust() const { return {b, W, static_cast<double>(n)}; }
  double standardError(int i) const;    // sqrt(V(i, i)/n)
  double hcStandardError(int i) const;  // sqrt(W(i, i)/n)
};

LeastSquaresResult EstimateLeastSquares(const LeastSquaresSpecification& spec);

// ln(RSS/n) + penalty: Akaike 2k/n, Hannan-Quinn 2k ln(ln n)/n, Schwarz
// k ln(n)/n.
enum class InformationCriterionKind { Akaike = 1, HannanQuinn = 2, Schwarz = 3 };
double InformationCriterion(InformationCriterionKind kind, double n, double k, double rss);

}  // namespace tav
