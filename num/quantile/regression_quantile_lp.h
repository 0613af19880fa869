#pragma once
// The coefficients of a regression quantile: the b that minimises
// sum_i rho_q(y_i - x_i'b), rho_q(u) = q u for u >= 0 and (q - 1) u for
// u < 0, solved as a linear program by a two-stage simplex method for
// least absolute deviations, extended to any quantile, on a condensed
// tableau that keeps only the k
// coefficient columns and lets the residuals appear through signed row and
// column labels.
//
// Stage 1 brings the coefficients into the basis one by one (the column with
// the largest |marginal cost| first, the lowest index among equal ones); a
// coefficient whose column offers no pivot row is linearly dependent on
// those already in and keeps 0. Stage 2 improves the objective until no
// marginal cost exceeds the tolerance. In both stages the ratio test passes a
// row through its bound, instead of pivoting on it, while that still lowers
// the cost, so one pivot moves past several breakpoints of the objective.
// The smallest ratio is found by scanning the list of candidate rows from its
// start and taking a strictly smaller ratio only; a chosen row leaves the
// list by the last entry moving into its place. These rules decide which
// order statistic a flat objective hands back (y = 1, 2, 3, 4 with a
// constant gives 2 at q = 0.5), and they are kept exactly.
//
// The tolerance (1e-8) and the large number (1e37) are fixed. Unlike the
// published routine, this one stops: pivots and passes through a bound are
// counted against limits, and a stage-2 ratio test without a candidate row
// (which exact arithmetic rules out) ends with a failure instead of a zero
// estimate. A failed run hands back no coefficients.
//
// Results pass through single precision, as the estimation program keeps
// them.
#include <Eigen/Core>
#include <cstdint>
#include <functional>

#include "num/core/numeric_status.h"

namespace tav {

struct RegressionQuantileOptions {
  // 0 means the default: 50 (n + k) + 1000 pivots, and 50 n (n + k) + 1000
  // passes through a bound (a pivot's ratio test can pass at most n rows).
  std::int64_t maxPivots = 0;
  std::int64_t maxPassThroughs = 0;
  // Called now and then (per pivot, per pass, per block of rows while the
  // tableau is set up); returning false stops the run (failure Cancelled).
  std::function<bool()> progress;
};

enum class RegressionQuantileFailure {
  None,
  InvalidInput,      // q outside (0, 1), n = 0, k = 0, sizes that do not fit, a value that is not finite
  NoPivotRow,        // stage 2 found no row to leave the basis (rounding has broken the tableau)
  PivotLimit,        // the pivot limit was reached (cycling on degenerate data)
  PassThroughLimit,  // the limit on passes through a bound was reached
  Overflow,          // a tableau entry left the double range
  Cancelled,         // the progress callback asked to stop
};

struct [[nodiscard]] RegressionQuantileResult {
  // Success; InvalidInput; NumericalIssue for NoPivotRow and Overflow;
  // NoConvergence for the limits and Cancelled.
  NumericStatus status = NumericStatus::InvalidInput;
  RegressionQuantileFailure failure = RegressionQuantileFailure::InvalidInput;
  Eigen::VectorXd b;                // k coefficients on success, rounded to single precision; empty otherwise
  Eigen::Index dependentCount = 0;  // coefficients found linearly dependent (handed back as 0)
  std::int64_t pivots = 0;
  std::int64_t passThroughs = 0;
};

// y: n responses; X: n x k regressors (observation by row).
RegressionQuantileResult SolveRegressionQuantile(double q, const Eigen::Ref<const Eigen::VectorXd>& y,
                                                 const Eigen::Ref<const Eigen::MatrixXd>& X,
                                                 const RegressionQuantileOptions& options = {});

const char* ToString(RegressionQuantileFailure failure);

}  // namespace tav
