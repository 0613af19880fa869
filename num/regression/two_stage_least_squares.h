#pragma once
// Two-stage least squares as the instrumental-variables program estimates
// it: with the moments Szz = Z'Z/n, Szx = Z'X/n, Szy = Z'y/n,
//   b = (Szx' Szz^-1 Szx)^-1 Szx' Szz^-1 Szy,
// residuals y - X b with the regressors themselves (not their first-stage
// fits), s^2 = RSS/(n - k) and V = s^2 (Szx' Szz^-1 Szx)^-1, the variance
// matrix of sqrt(n)(b - beta) under homoskedasticity.
//
// As in least_squares.h the moments are summed in double-double from exactly
// formed products in one pass, and both inversions run in double-double
// (num/regression/moment_inversion.h). The results text is
// text/regression/two_stage_least_squares_text.h.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/regression/parameter_inference.h"

namespace tav {

// Rows are the observations of the estimation sample (those whose sample
// flag is 1), in the order of the observation file.
struct TwoStageLeastSquaresSpecification {
  Eigen::VectorXd y;
  Eigen::MatrixXd X;                        // k regressors: the endogenous and the exogenous ones, in the model's order
  Eigen::MatrixXd Z;                        // m instruments: the exogenous regressors and the excluded instruments
  std::string yName;                        // for the printer; not read here
  std::vector<std::string> regressorNames;  // likewise; empty or one per column of X
  bool timeSeries = false;                  // for the printer (the wording of the asymptotic statement)
};

enum class TwoStageLeastSquaresFailure {
  None,
  InvalidInput,               // sizes that do not fit, k or m = 0, a value that is not finite
  TooFewObservations,         // n - k < 1 (so also n <= 1)
  ConstantDependent,          // TSS = 0: R-square has no meaning
  SingularInstrumentMoments,  // Szz could not be inverted
  SingularSecondStage,        // Szx' Szz^-1 Szx could not be inverted
  NonPositiveVariance,        // a diagonal element of V is <= 0 (an exact fit among others)
};

struct [[nodiscard]] TwoStageLeastSquaresResult {
  // Success; NumericalIssue for the singular matrices and a non-positive
  // variance; InvalidInput for the others.
  NumericStatus status = NumericStatus::InvalidInput;
  TwoStageLeastSquaresFailure failure = TwoStageLeastSquaresFailure::InvalidInput;

  int n = 0, k = 0, m = 0;
  Eigen::MatrixXd instrumentMoments;  // Szz, both triangles: filled once the moments are formed
  Eigen::VectorXd b;                  // from the second inversion on
  Eigen::MatrixXd V;                  // s^2 (Szx' Szz^-1 Szx)^-1
  double rss = 0, tss = 0;
  Eigen::VectorXd residuals, fitted;  // at the rows of the inputs

  double s2() const { return rss / (n - k); }
  double ser() const;
  double r2() const { return 1 - rss / tss; }
  double adjustedR2() const { return 1 - s2() / (tss / (n - 1)); }
  // Standard errors, t-values and p-values (num/regression/parameter_inference.h).
  ParameterInference inference() const { return {b, V, static_cast<double>(n)}; }
  double standardError(int i) const;  // sqrt(V(i, i)/n)
};

TwoStageLeastSquaresResult EstimateTwoStageLeastSquares(const TwoStageLeastSquaresSpecification& spec);

}  // namespace tav
