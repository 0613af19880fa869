#pragma once
// A regression quantile with its asymptotic variance: y = b'x + u with
// P[u < 0 | x] = q. The coefficients come from the linear program
// (num/quantile/regression_quantile_lp.h) or, on a re-estimation of the
// variances, from the caller. The variance of sqrt(n)(b - b0) is
// V = q(1 - q)/f(0)^2 (X'X/n)^-1, with the error density at zero estimated
// from the uncentred residuals by the normal kernel and the window width
// h = c s n^(-1/5); s is 1 or the residuals' spread, the smaller of their
// standard deviation and their interquartile range / 1.34, which outlying
// values do not inflate. The data are rounded to single precision on entry, as
// the program keeps its estimation arrays, so everything computed from them
// carries that rounding.
//
// The results text is text/quantile/quantile_text.h; the program's road,
// with the hand-over files, is regression/quantile/quantile_road.h.
#include <Eigen/Core>
#include <functional>
#include <optional>

#include "num/core/numeric_status.h"
#include "num/quantile/regression_quantile_lp.h"
#include "num/regression/parameter_inference.h"

namespace tav {

struct QuantileRegressionSpecification {
  double q = 0.5;
  double c = 1;
  bool sFixedAtOne = false;
  Eigen::VectorXd y;  // n
  Eigen::MatrixXd X;  // n x k
  // Coefficients of an earlier run of the same model; the linear program is
  // skipped. Their count must be k.
  std::optional<Eigen::VectorXd> storedCoefficients;
  RegressionQuantileOptions lp;  // limits and the progress callback of the linear program
  // Called after each observation of the residual, scale, density and X'X
  // passes; returning false stops (failure Cancelled).
  std::function<bool()> progress;
};

enum class QuantileRegressionFailure {
  None,
  InvalidInput,         // q outside (0, 1), c <= 0, k = 0, sizes that do not fit, a value that is not finite
  NoObservations,       // n = 0
  StoredCountMismatch,  // stored coefficients whose count is not k
  LinearProgram,        // the linear program failed (lpFailure says how)
  ZeroScale,            // s = 0 (all residuals equal) makes the window width 0
  ZeroDensity,          // f(0) = 0: every residual lies too far from 0 for the window
  SingularMoments,      // X'X/n could not be inverted
  NonPositiveVariance,  // a diagonal element of V is <= 0, so its t-value cannot be formed
  Cancelled,
  // A value of Y (SinglePrecisionY) or of an X variable (SinglePrecisionX)
  // lies beyond the single-precision numbers the linear program works in
  // (about 3.4E+38 in absolute value).
  SinglePrecisionY,
  SinglePrecisionX,
};

struct [[nodiscard]] QuantileRegressionResult {
  NumericStatus status = NumericStatus::InvalidInput;
  QuantileRegressionFailure failure = QuantileRegressionFailure::InvalidInput;
  RegressionQuantileFailure lpFailure = RegressionQuantileFailure::None;
  bool solved = false;  // the linear program ran (no stored coefficients)
  std::int64_t pivots = 0, passThroughs = 0;
  Eigen::Index dependentCount = 0;

  int n = 0, k = 0;
  // Filled as far as the estimation got.
  Eigen::VectorXd b;
  Eigen::VectorXd residuals;  // in-sample, from the rounded data
  double absSum = 0;          // A = sum |u|
  double mean = 0;            // of the residuals
  double spread = 0;          // min(standard deviation, interquartile range / 1.34)
  double s = 0;               // the scale used
  double h = 0;               // window width
  double f0 = 0;
  double kappa = 0;  // q(1 - q)/f(0)^2
  int positive = 0, negative = 0;
  Eigen::MatrixXd xxInverse;  // (X'X/n)^-1
  Eigen::MatrixXd V;

  // The t- and p-values, from b, V and n; NonPositiveVariance says one of
  // them has none.
  ParameterInference inference() const { return {b, V, static_cast<double>(n)}; }
};

QuantileRegressionResult EstimateQuantileRegression(const QuantileRegressionSpecification& spec);

// Round to the nearest single-precision value, kept as a double.
inline double ToSingle(double v) { return static_cast<double>(static_cast<float>(v)); }

// The error-density plot's grid and estimate: 101 points from the smallest
// to the largest residual; for the median the range is made symmetric about
// 0, [-a, a] with a the smaller of |min| and max. Residuals all of one sign
// leave the median no such range, so it then spans [-a, a] with a the
// largest |u|; an empty range (all residuals equal) is widened by 1 on
// either side (by |u|/2 when larger).
struct [[nodiscard]] ErrorDensityPlot {
  NumericStatus status = NumericStatus::InvalidInput;  // InvalidInput: no residuals, or h <= 0
  double xmin = 0, xmax = 0;
  double s = 0;      // the spread, as computed
  double sUsed = 0;  // 1 when fixed, else s
  double h = 0;
  Eigen::VectorXd f;  // single-precision values
  double fmax = 0;
};

ErrorDensityPlot EstimateErrorDensity(const Eigen::Ref<const Eigen::VectorXd>& residuals, bool median, double c,
                                      bool sFixedAtOne, const std::function<bool()>& progress = {});

}  // namespace tav
