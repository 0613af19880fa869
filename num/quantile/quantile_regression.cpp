/*
 * Estimates a regression quantile with its variance, and separately the density curve of
 * residuals. EstimateQuantileRegression rounds the data, takes or solves for the coefficients, and
 * then derives in turn the residuals, their spread, the window width, the density at zero and the
 * factor that scales the inverse moment matrix. A failed stage leaves through Fail with the
 * earlier results kept. EstimateErrorDensity uses the same spread and window width rules but
 * shares no state with it.
 */
#include "num/quantile/quantile_regression.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "num/linalg/matrix_inversion.h"
#include "num/nonparametric/kernel_density.h"

namespace tav {
namespace {

// Takes the result by value, so whatever was filled before the failure is returned with it.
// Failures not named in a case, such as LinearProgram or ZeroScale, become NumericalIssue.
QuantileRegressionResult Fail(QuantileRegressionResult r, QuantileRegressionFailure failure) {
  r.failure = failure;
  switch (failure) {
    case QuantileRegressionFailure::InvalidInput:
    case QuantileRegressionFailure::NoObservations:
    case QuantileRegressionFailure::StoredCountMismatch:
    case QuantileRegressionFailure::SinglePrecisionY:
    case QuantileRegressionFailure::SinglePrecisionX:
      r.status = NumericStatus::InvalidInput;
      break;
    case QuantileRegressionFailure::Cancelled:
      r.status = NumericStatus::NoConvergence;
      break;
    default:
      r.status = NumericStatus::NumericalIssue;
  }
  return r;
}

// The residuals' spread for the window width: the smaller of their
// standard deviation (divisor n - 1) and their interquartile range / 1.34
// (quartiles interpolated between order statistics at (n - 1)p). A few
// outlying residuals inflate the standard deviation or a mean deviation
// without bound and would flatten the density at 0 to nothing; the quartiles
// do not move. Where more than half the residuals are equal the range is 0
// and the standard deviation stands alone.
double RobustSpread(const Eigen::Ref<const Eigen::VectorXd>& u) {
  const Eigen::Index n = u.size();
  if (n < 2) return 0;
  const double mean = u.mean();
  const double sd = std::sqrt((u.array() - mean).square().sum() / static_cast<double>(n - 1));
  std::vector<double> sorted(u.data(), u.data() + n);
  std::sort(sorted.begin(), sorted.end());
  const auto quartile = [&sorted, n](double p) {
    // The position may fall between two order statistics: with n = 4 and p = 0.75 it is 2.25, the
    // third value plus a quarter of the gap to the fourth.
    const double at = p * static_cast<double>(n - 1);
    const auto lo = static_cast<size_t>(std::floor(at));
    const size_t hi = std::min(lo + 1, static_cast<size_t>(n - 1));
    return sorted[lo] + (at - static_cast<double>(lo)) * (sorted[hi] - sorted[lo]);
  };
  const double iqr = (quartile(0.75) - quartile(0.25)) / 1.34;
  return iqr > 0 ? std::fmin(sd, iqr) : sd;
}

// Divides each term before adding, which can round differently from u.mean(). It gives the
// reported mean, while RobustSpread centres on u.mean().
double MeanByTerms(const Eigen::Ref<const Eigen::VectorXd>& u) {
  const double n = static_cast<double>(u.size());
  double m = 0;
  for (Eigen::Index t = 0; t < u.size(); ++t) m += u(t) / n;
  return m;
}

}  // namespace

QuantileRegressionResult EstimateQuantileRegression(const QuantileRegressionSpecification& spec) {
  QuantileRegressionResult r;
  const Eigen::Index n = spec.y.size(), k = spec.X.cols();
  r.n = static_cast<int>(n);
  r.k = static_cast<int>(k);
  // The comparisons are negated so that a NaN in q or c is refused too.
  if (!(spec.q > 0 && spec.q < 1) || !(spec.c > 0) || !std::isfinite(spec.c) || k == 0 || spec.X.rows() != n ||
      !spec.y.allFinite() || !spec.X.allFinite())
    return Fail(r, QuantileRegressionFailure::InvalidInput);
  if (n == 0) return Fail(r, QuantileRegressionFailure::NoObservations);
  auto goOn = [&spec] { return !spec.progress || spec.progress(); };

  const Eigen::VectorXd y = spec.y.unaryExpr([](double v) { return ToSingle(v); });
  const Eigen::MatrixXd X = spec.X.unaryExpr([](double v) { return ToSingle(v); });
  // Tested again because rounding can turn a finite double such as 1e39 into infinity.
  if (!y.allFinite()) return Fail(r, QuantileRegressionFailure::SinglePrecisionY);
  if (!X.allFinite()) return Fail(r, QuantileRegressionFailure::SinglePrecisionX);

  if (spec.storedCoefficients) {
    if (spec.storedCoefficients->size() != k || !spec.storedCoefficients->allFinite())
      return Fail(r, QuantileRegressionFailure::StoredCountMismatch);
    r.b = *spec.storedCoefficients;
  } else {
    r.solved = true;
    RegressionQuantileResult lp = SolveRegressionQuantile(spec.q, y, X, spec.lp);
    r.pivots = lp.pivots;
    r.passThroughs = lp.passThroughs;
    r.dependentCount = lp.dependentCount;
    r.lpFailure = lp.failure;
    if (lp.status != NumericStatus::Success)
      return Fail(r, lp.failure == RegressionQuantileFailure::Cancelled ? QuantileRegressionFailure::Cancelled
                                                                        : QuantileRegressionFailure::LinearProgram);
    r.b = lp.b;
  }

  const double nd = static_cast<double>(n);
  r.residuals.resize(n);
  for (Eigen::Index t = 0; t < n; ++t) {
    double fit = 0;
    for (Eigen::Index i = 0; i < k; ++i) fit += r.b(i) * X(t, i);
    const double u = y(t) - fit;
    r.residuals(t) = u;
    if (u > 0) ++r.positive;
    if (u < 0) ++r.negative;
    r.absSum += std::fabs(u);
    // Asks the callback once in 1024 observations, after t = 1023, 2047 and so on; a smaller
    // sample finishes this loop without a call.
    if ((t & 1023) == 1023 && !goOn()) return Fail(r, QuantileRegressionFailure::Cancelled);
  }
  r.mean = MeanByTerms(r.residuals);
  r.spread = RobustSpread(r.residuals);
  r.s = spec.sFixedAtOne ? 1.0 : r.spread;
  if (!(r.s > 0)) return Fail(r, QuantileRegressionFailure::ZeroScale);
  r.h = WindowWidth(spec.c, r.s, nd);
  const KernelDensityValue f0 = KernelDensityAt(r.residuals, 0.0, r.h);
  r.f0 = f0.value;
  if (f0.status != NumericStatus::Success || !(r.f0 > 0)) return Fail(r, QuantileRegressionFailure::ZeroDensity);
  r.kappa = spec.q * (1 - spec.q) / (r.f0 * r.f0);
  // A tiny f0 can pass the test above and still have a square that underflows to 0, as 1e-170
  // does, which makes kappa infinite.
  if (!std::isfinite(r.kappa)) return Fail(r, QuantileRegressionFailure::ZeroDensity);

  Eigen::MatrixXd xx = Eigen::MatrixXd::Zero(k, k);
  for (Eigen::Index t = 0; t < n; ++t) {
    for (Eigen::Index j = 0; j < k; ++j) {
      const double xj = X(t, j);
      // Sums the upper triangle alone; the loop below divides each entry by n before copying it
      // across, so xx is exactly symmetric.
      for (Eigen::Index i = 0; i <= j; ++i) xx(i, j) += xj * X(t, i);
    }
    if ((t & 1023) == 1023 && !goOn()) return Fail(r, QuantileRegressionFailure::Cancelled);
  }
  for (Eigen::Index j = 0; j < k; ++j)
    for (Eigen::Index i = 0; i <= j; ++i) {
      xx(i, j) /= nd;
      xx(j, i) = xx(i, j);
    }
  const MatrixInversionResult inv = InvertMatrixN(xx, static_cast<double>(k));
  if (inv.singular != 0) return Fail(r, QuantileRegressionFailure::SingularMoments);
  r.xxInverse = inv.inverse;
  r.V = r.kappa * r.xxInverse;

  const ParameterInference inference = r.inference();
  // Runs last, when b, V and n are all in place; one parameter without a t-value fails the whole
  // estimate, although V stays filled.
  for (int i = 0; i < inference.size(); ++i)
    if (!inference.hasTValue(i)) return Fail(r, QuantileRegressionFailure::NonPositiveVariance);
  r.status = NumericStatus::Success;
  r.failure = QuantileRegressionFailure::None;
  return r;
}

ErrorDensityPlot EstimateErrorDensity(const Eigen::Ref<const Eigen::VectorXd>& u, bool median, double c,
                                      bool sFixedAtOne, const std::function<bool()>& progress) {
  ErrorDensityPlot p;
  if (u.size() == 0 || !u.allFinite()) return p;
  double xmin = u.minCoeff(), xmax = u.maxCoeff();
  if (median) {
    // Residuals from -3 to 5 give [-3, 3]; from 2 to 5, in the other branch, [-5, 5]. The estimate
    // still uses all of u, including values outside the range.
    if (xmin < 0 && xmax > 0) {
      const double a = std::fmin(std::fabs(xmin), xmax);
      xmin = -a;
      xmax = a;
    } else {
      const double a = std::fmax(std::fabs(xmin), std::fabs(xmax));
      xmin = -a;
      xmax = a;
    }
  }
  // Reached also by a median whose residuals are all 0, giving [-1, 1]. Without the median, equal
  // residuals of 6 widen by 3 to [3, 9].
  if (!(xmax > xmin)) {
    const double widen = std::fmax(1.0, std::fabs(xmin) / 2);
    xmin -= widen;
    xmax += widen;
  }
  p.xmin = xmin;
  p.xmax = xmax;
  p.s = RobustSpread(u);
  p.sUsed = sFixedAtOne ? 1.0 : p.s;
  p.h = WindowWidth(c, p.sUsed, static_cast<double>(u.size()));
  // With equal residuals and s not fixed the width is 0; the range is already set, but status
  // stays InvalidInput.
  if (!(p.h > 0) || !std::isfinite(p.h)) return p;
  KernelDensityGrid g = KernelDensityOnGrid(u, xmin, xmax, 101, p.h, DensityKernel::Normal, progress);
  p.status = g.status;
  p.f = g.f.unaryExpr([](double v) { return ToSingle(v); });
  p.fmax = p.f.size() ? p.f.maxCoeff() : 0.0;
  if (p.fmax < 0) p.fmax = 0;
  return p;
}

}  // namespace tav
