/*
 * Computes a kernel density whose centres are drawn toward the sample mean as the width gamma
 * grows, and the figures from which gamma is chosen. MakeSminkSample standardizes the data once;
 * the density, the squared integral and the criterion then work on the standardized columns, and
 * SminkDensityAt converts to the units of the data as its last step. The criterion joins the
 * integral with a leave-out density at each observation, and SearchSminkGamma looks for the
 * smallest value of such a function over a grid. Failures come back inside the returned value, and
 * callers test them before using the number.
 */
#include "num/nonparametric/smink.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "num/nonparametric/kernel_exp.h"
#include "num/nonparametric/ordered_block_sum.h"

namespace tav {
namespace {

constexpr double kSminkPi = 3.14159265358979323846;

// A gamma this close to 1 is treated as 1. That also admits one slightly above 1, for which the
// root of 1 - gamma^2 would not exist, so callers branch on this test before taking the root.
bool SminkUnit(double gamma, const SminkSettings& settings) { return std::fabs(gamma - 1) < settings.unitTolerance; }

SminkFailure SminkWidthCheck(double gamma, const SminkSettings& settings) {
  if (!(gamma > 0) || (gamma > 1 && !SminkUnit(gamma, settings))) return SminkFailure::WidthOutOfRange;
  return SminkFailure::None;
}

SminkValue SminkChecked(double value) {
  if (!std::isfinite(value)) return {SminkFailure::Overflow, value};
  return {SminkFailure::None, value};
}

// The normaliser of the base density: sqrt(2 pi), or 2 pi sqrt(1 - r^2).
double SminkNormaliser(const SminkSample& sample) {
  return sample.Dimension() == 1 ? std::sqrt(2 * kSminkPi) : 2 * kSminkPi * std::sqrt(sample.determinant);
}

// The sum of exp(-q/2) over the standardized differences (u0, u1) (u1
// unused for one variable), q the quadratic form of the inverse correlation
// matrix: the base densities times their normaliser, a column at a time. A
// -inf exponent (a left-out term) gives 0.
double SminkExponentialSum(const SminkSample& sample, const Eigen::ArrayXd& u0, const Eigen::ArrayXd& u1,
                           const Eigen::Array<bool, Eigen::Dynamic, 1>* leftOut, Eigen::ArrayXd& column) {
  const Eigen::Matrix2d& w = sample.inverse;
  if (sample.Dimension() == 1) {
    column = -0.5 * u0.square();
  } else {
    column = -0.5 * (w(0, 0) * u0.square() + (w(0, 1) + w(1, 0)) * (u0 * u1) + w(1, 1) * u1.square());
  }
  // exp(-inf) is 0, so the left-out rows vanish from the sum while the column keeps its length.
  if (leftOut != nullptr) column = leftOut->select(-std::numeric_limits<double>::infinity(), column);
  KernelExpColumn(column.data(), column.data(), static_cast<int>(column.size()));
  return column.sum();
}

// The mean and the standard deviation of a column, each value first divided
// by the largest distance from the first value, so that neither the sum nor
// the squares leave the doubles for data near 1E+300 or 1E-300.
void SminkColumnMoments(const Eigen::Ref<const Eigen::VectorXd>& x, double& mean, double& sd) {
  const double reach = (x.array() - x(0)).abs().maxCoeff();
  // A constant column would give 0/0 below; its sd of 0 is what MakeSminkSample reports as no
  // spread.
  if (!(reach > 0)) {
    mean = x(0);
    sd = 0;
    return;
  }
  // For 1e300, 3e300 and 2e300 the reach is 2e300 and the shrunk values are 0, 1 and 0.5. Their
  // mean 0.5 gives back 2e300, and their deviation 0.5 gives an sd of 1e300, though the squares of
  // the data themselves would overflow.
  const Eigen::ArrayXd shrunk = (x.array() - x(0)) / reach;
  const double shift = shrunk.mean();
  mean = x(0) + reach * shift;
  sd = reach * std::sqrt((shrunk - shift).square().sum() / static_cast<double>(x.size() - 1));
}

}  // namespace

const char* SminkFailureText(SminkFailure failure) {
  switch (failure) {
    case SminkFailure::None:
      return "";
    case SminkFailure::TooFewObservations:
      return "At least 2 complete observations are needed";
    case SminkFailure::ZeroSpread:
      return "The variables have no spread (a constant variable, or two collinear variables)";
    case SminkFailure::BadDimension:
      return "SMINK estimation takes one or two variables";
    case SminkFailure::WidthOutOfRange:
      return "The window width gamma must be greater than 0 and at most 1";
    case SminkFailure::Underflow:
      return "Every kernel value underflowed to 0 at a point: the window width is too small for the data";
    case SminkFailure::Overflow:
      return "A value overflowed in the SMINK estimation";
    case SminkFailure::TooFewGridPoints:
      return "The grid needs at least 2 points";
    case SminkFailure::TooManyGridPoints:
      return "The grid may have at most 32767 points";
    case SminkFailure::Cancelled:
      return "The computation was cancelled";
  }
  return "";
}

SminkSampleResult MakeSminkSample(const Eigen::Ref<const Eigen::MatrixXd>& x) {
  SminkSampleResult r;
  const Eigen::Index p = x.cols();
  if (p != 1 && p != 2) return r;
  if (x.rows() < 2) {
    r.failure = SminkFailure::TooFewObservations;
    return r;
  }
  if (!x.allFinite()) {
    r.failure = SminkFailure::Overflow;
    return r;
  }
  SminkSample& s = r.sample;
  s.x = x;
  s.z.resize(x.rows(), p);
  // Set ahead of the loop so that the plain returns below report missing spread; None replaces it
  // only when every column and the determinant have passed.
  r.failure = SminkFailure::ZeroSpread;
  for (Eigen::Index j = 0; j < p; ++j) {
    SminkColumnMoments(x.col(j), s.mean(j), s.scale(j));
    if (!(s.scale(j) > 0)) return r;
    if (!std::isfinite(s.scale(j))) {
      r.failure = SminkFailure::Overflow;
      return r;
    }
    s.z.col(j) = (x.col(j).array() - s.mean(j)) / s.scale(j);
  }
  if (p == 1) {
    s.determinant = 1;
    s.inverse(0, 0) = 1;
  } else {
    // The columns of z already have mean 0 and standard deviation 1 with divisor n - 1, so their
    // average product with that same divisor is the correlation.
    const double rho = (s.z.col(0).array() * s.z.col(1).array()).sum() / static_cast<double>(x.rows() - 1);
    s.determinant = 1 - rho * rho;
    // Collinear columns leave only rounding noise in 1 - r^2.
    if (!(s.determinant > 1e-14)) {
      s.determinant = 0;
      return r;
    }
    // For rho = 0.6 the determinant is 0.64, and the inverse has 1.5625 on the diagonal and
    // -0.9375 off it.
    s.inverse << 1, -rho, -rho, 1;
    s.inverse /= s.determinant;
  }
  r.failure = SminkFailure::None;
  return r;
}

// Changing units divides a density by each standard deviation: 0.1 with scales 2 and 5 becomes
// 0.01.
double SminkInDataUnits(const SminkSample& sample, double standardized) {
  double v = standardized;
  for (int j = 0; j < sample.Dimension(); ++j) v /= sample.scale(j);
  return v;
}

// u is in standard deviations from the mean. This is the normal density with the sample's
// correlation, and also the whole estimate when gamma is 1.
double SminkBaseDensity(const SminkSample& sample, const double* u) {
  if (sample.Dimension() == 1) return std::exp(-0.5 * u[0] * u[0]) / SminkNormaliser(sample);
  const Eigen::Matrix2d& w = sample.inverse;
  const double q = u[0] * w(0, 0) * u[0] + u[0] * w(0, 1) * u[1] + u[1] * w(1, 0) * u[0] + u[1] * w(1, 1) * u[1];
  return std::exp(-0.5 * q) / SminkNormaliser(sample);
}

void SminkStandardize(const SminkSample& sample, const double* point, double* standardizedPoint) {
  for (int j = 0; j < sample.Dimension(); ++j) standardizedPoint[j] = (point[j] - sample.mean(j)) / sample.scale(j);
}

namespace {

// The standardized density at the standardized point v; `point`, the same
// point in the units of the data, decides which observations equal it.
SminkValue SminkStandardizedAt(const SminkSample& sample, const double* point, const double* v, double gamma,
                               const SminkSettings& settings, SminkTerms terms) {
  const int p = sample.Dimension();
  if (p != 1 && p != 2) return {SminkFailure::BadDimension, 0};
  if (sample.Size() < 2) return {SminkFailure::TooFewObservations, 0};
  if (!(sample.determinant > 0)) return {SminkFailure::ZeroSpread, 0};
  if (const SminkFailure f = SminkWidthCheck(gamma, settings); f != SminkFailure::None) return {f, 0};
  // At gamma = 1 every centre falls on the mean and all terms are equal, so one evaluation
  // replaces the sum. The branch comes before terms is looked at, so LeaveOutEqual changes nothing
  // here.
  if (SminkUnit(gamma, settings)) {
    const double value = SminkBaseDensity(sample, v);
    if (value == 0) return {SminkFailure::Underflow, 0};
    return SminkChecked(value);
  }
  // gamma = 0.6 gives a = 0.8: an observation at 2 standard deviations has its kernel centred at
  // 1.6 with width 0.6. Since a^2 + gamma^2 = 1, the spread of the estimate stays about that of
  // the data however wide the kernel.
  const double a = std::sqrt(1 - gamma * gamma);
  // Narrowing the kernel by gamma in each variable raises its height by 1/gamma per variable:
  // gamma = 0.5 gives 2 for one and 4 for two.
  const double b = p == 1 ? 1 / gamma : 1 / (gamma * gamma);
  const Eigen::Index n = sample.Size();
  // (point - a x_t - (1 - a) mean) / gamma over the standard deviations.
  const Eigen::ArrayXd u0 = (v[0] - a * sample.z.col(0).array()) / gamma;
  Eigen::ArrayXd u1;
  if (p == 2) u1 = (v[1] - a * sample.z.col(1).array()) / gamma;
  Eigen::Array<bool, Eigen::Dynamic, 1> equal;
  if (terms == SminkTerms::LeaveOutEqual) {
    // Compared in the units of the data, because standardizing can round two different values to
    // the same one. Every observation equal to the point is dropped, so ties go out together.
    equal = sample.x.col(0).array() == point[0];
    if (p == 2) equal = equal && (sample.x.col(1).array() == point[1]);
  }
  Eigen::ArrayXd column;
  const double sum = SminkExponentialSum(sample, u0, u1, equal.size() > 0 && equal.any() ? &equal : nullptr, column);
  // The sum is 0 when all terms underflowed and also when all were left out as equal; both are
  // reported as Underflow.
  if (sum == 0) return {SminkFailure::Underflow, 0};
  // The divisor remains n when terms were left out, so these count as zeros in the mean.
  return SminkChecked(b * (sum / SminkNormaliser(sample)) / static_cast<double>(n));
}

}  // namespace

SminkValue SminkStandardizedDensityAt(const SminkSample& sample, const double* point, double gamma,
                                      const SminkSettings& settings, SminkTerms terms) {
  double v[2] = {0, 0};
  // A dimension outside 1 and 2 must not reach the loop that fills v, which has two cells;
  // SminkStandardizedAt then reports it as BadDimension.
  if (sample.Dimension() == 1 || sample.Dimension() == 2) SminkStandardize(sample, point, v);
  return SminkStandardizedAt(sample, point, v, gamma, settings, terms);
}

SminkValue SminkDensityAt(const SminkSample& sample, const double* point, double gamma, const SminkSettings& settings,
                          SminkTerms terms) {
  const SminkValue f = SminkStandardizedDensityAt(sample, point, gamma, settings, terms);
  if (!f.Ok()) return f;
  // Below the doubles in the units of the data the density is 0 (or a
  // subnormal), the nearest double to it, not a failure of the estimate.
  return SminkChecked(SminkInDataUnits(sample, f.value));
}

SminkValue SminkSquaredIntegral(const SminkSample& sample, double gamma, const SminkSettings& settings,
                                BlockPool* pool) {
  const int p = sample.Dimension();
  if (p != 1 && p != 2) return {SminkFailure::BadDimension, 0};
  if (sample.Size() < 2) return {SminkFailure::TooFewObservations, 0};
  if (!(sample.determinant > 0)) return {SminkFailure::ZeroSpread, 0};
  if (const SminkFailure f = SminkWidthCheck(gamma, settings); f != SminkFailure::None) return {f, 0};
  // The integral of the product of two normal kernels of width gamma is a normal density of their
  // centres' difference with width sqrt(2) gamma, so the squared density integrates exactly,
  // without a grid. c2 is the height factor of that wider kernel and c1 below scales the
  // differences; gamma = 0.6 gives about 1.179 for one variable and 0.943.
  const double c2 = p == 1 ? 1 / (std::sqrt(2.0) * gamma) : 1 / (2 * gamma * gamma);
  const double zero[2] = {0, 0};
  const double diagonal = c2 * SminkBaseDensity(sample, zero);
  // At gamma = 1 every pair term equals the diagonal one.
  if (SminkUnit(gamma, settings)) return SminkChecked(diagonal);
  const double c1 = std::sqrt(1 - gamma * gamma) / (gamma * std::sqrt(2.0));
  const Eigen::Index n = sample.Size();
  const double pairs = OrderedBlockSum(n, pool,
                                       [&](Eigen::Index i) {
                                         const Eigen::Index m = n - i - 1;
                                         // The last row has no later row to pair with.
                                         if (m == 0) return 0.0;
                                         const Eigen::ArrayXd u0 =
                                             c1 * (sample.z(i, 0) - sample.z.col(0).tail(m).array());
                                         Eigen::ArrayXd u1;
                                         if (p == 2) u1 = c1 * (sample.z(i, 1) - sample.z.col(1).tail(m).array());
                                         Eigen::ArrayXd column;
                                         return SminkExponentialSum(sample, u0, u1, nullptr, column);
                                       }) /
                       SminkNormaliser(sample);
  const auto nd = static_cast<double>(n);
  // Each pair was summed once but occurs twice in the double sum: n = 3 has 3 diagonal terms and 2
  // times 3 pairs, 9 = n^2 in all.
  return SminkChecked((nd * diagonal + 2 * c2 * pairs) / (nd * nd));
}

SminkValue SminkDensityCriterion(const SminkSample& sample, double gamma, const SminkSettings& settings,
                                 BlockPool* pool) {
  const SminkValue integral = SminkSquaredIntegral(sample, gamma, settings, pool);
  if (!integral.Ok()) return integral;
  const Eigen::Index n = sample.Size();
  const int p = sample.Dimension();
  // The row function can return only a number and may run on several threads, so each observation
  // records its failure in its own slot. Reading the slots in order afterwards reports the same
  // failure on any number of threads.
  std::vector<SminkFailure> failures(static_cast<size_t>(n), SminkFailure::None);
  const double sum = OrderedBlockSum(n, pool, [&](Eigen::Index t) {
    double point[2] = {0, 0};
    for (int j = 0; j < p; ++j) point[j] = sample.x(t, j);
    const SminkValue f = SminkStandardizedDensityAt(sample, point, gamma, settings, SminkTerms::LeaveOutEqual);
    failures[static_cast<size_t>(t)] = f.failure;
    return f.value;
  });
  for (const SminkFailure f : failures) {
    if (f != SminkFailure::None) return {f, 0};
  }
  // This is least squares cross-validation: the integral of the squared density less twice the
  // mean leave-out density at the observations. It can be negative, and smaller is better.
  return SminkChecked(integral.value - 2 * sum / static_cast<double>(n));
}

SminkGridSearch SearchSminkGamma(double gamma0, int points, const std::function<SminkValue(double)>& criterion,
                                 const std::function<bool(int, int)>& progress) {
  SminkGridSearch r;
  if (points < 2) {
    r.failure = SminkFailure::TooFewGridPoints;
    return r;
  }
  if (points > std::numeric_limits<int16_t>::max()) {
    r.failure = SminkFailure::TooManyGridPoints;
    return r;
  }
  if (!(gamma0 > 0) || gamma0 > 1) {
    r.failure = SminkFailure::WidthOutOfRange;
    return r;
  }
  // gamma0 = 0.2 with 5 points gives a step of 0.2 and the widths 0.2, 0.4, 0.6, 0.8 and 1. Each
  // is computed from i rather than added up, so rounding does not build up along the grid.
  const double step = (1 - gamma0) / (points - 1);
  double bestValue = 0;
  for (int i = 0; i < points; ++i) {
    const double gamma = i * step + gamma0;
    const SminkValue q = criterion(gamma);
    // A failure ends the search without recording this gamma; the earlier points and the best of
    // them stay in the result.
    if (!q.Ok()) {
      r.failure = q.failure;
      return r;
    }
    r.gammas.push_back(gamma);
    r.criterion.push_back(q.value);
    // The first point is taken whatever its sign, since bestValue holds no real value yet. Equal
    // values go to the later, larger gamma.
    if (i == 0 || q.value <= bestValue) {
      bestValue = q.value;
      r.best = gamma;
    }
    // Called after the point is stored, so a cancelled search includes the one just computed.
    if (progress && !progress(i + 1, points)) {
      r.failure = SminkFailure::Cancelled;
      return r;
    }
  }
  return r;
}

}  // namespace tav
