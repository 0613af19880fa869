/*
 * Computes periodogram ordinates of a series and builds two kinds of cycle test on them. The
 * complex unit root path runs from periods to frequencies, through PeriodogramOver, to the largest
 * standardized ordinate, which the column lookups turn into critical values and probabilities. The
 * autoregressive path fits the lag coefficients first and then weights the raw ordinates by them.
 * Both paths rest on FourierSumsAt, and both check periods with ValidPeriods before touching the
 * series. Results carry a status and a failure reason, and the numbers in them are complete only
 * when the status is Success.
 */
#include "num/unitroot/complex_unit_root.h"

#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "num/linalg/matrix_inversion.h"

namespace tav {
namespace {

// The rotation e^{i xi} is applied step by step and re-anchored on the exact
// cosine and sine every kAnchorSteps points, so the sums of a grid of N
// frequencies cost N n multiplications and 2 N n / kAnchorSteps cosines and
// sines, with the error of no more than kAnchorSteps rotations.
constexpr size_t kAnchorSteps = 32;

struct FourierSums {
  double c = 0;
  double s = 0;
};

// Sums y(t) cos(t xi) and y(t) sin(t xi) in one pass, turning the pair (wc, ws) by xi at each step
// instead of calling the trigonometric functions for every point. An empty series gives zeros.
FourierSums FourierSumsAt(std::span<const double> y, double xi) {
  FourierSums sums;
  const double cr = std::cos(xi);
  const double sr = std::sin(xi);
  double wc = 0;
  double ws = 0;
  for (size_t i = 0; i < y.size(); ++i) {
    // Index 0 is an anchor too, so the zero start of wc and ws never enters a sum. The angle uses
    // i + 1 because y[0] is y(1); the next anchor, i = 32, is at 33 xi.
    if (i % kAnchorSteps == 0) {
      const double angle = static_cast<double>(i + 1) * xi;
      wc = std::cos(angle);
      ws = std::sin(angle);
    } else {
      // Held apart until ws is updated, since the sine step needs the old cosine.
      const double c = wc * cr - ws * sr;
      ws = wc * sr + ws * cr;
      wc = c;
    }
    sums.c += y[i] * wc;
    sums.s += y[i] * ws;
  }
  return sums;
}

struct SeriesMoments {
  double mean = 0;
  double variance = 0;
  ComplexRootFailure failure = ComplexRootFailure::None;
};

// Mean and variance in two passes, with the reason they cannot be used. After ConstantSeries the
// mean is still complete, which FitAutoregression relies on for p = 0; after a non-finite value it
// is only a partial sum.
SeriesMoments MomentsOf(std::span<const double> y) {
  SeriesMoments m;
  if (y.size() < 2) {
    m.failure = ComplexRootFailure::TooFewObservations;
    return m;
  }
  const auto n = static_cast<double>(y.size());
  for (double v : y) {
    if (!std::isfinite(v)) {
      m.failure = ComplexRootFailure::NonFinite;
      return m;
    }
    // Dividing each term keeps the running sum within the size of the data, where a plain total of
    // huge values could overflow.
    m.mean += v / n;
  }
  for (double v : y) m.variance += (v - m.mean) * (v - m.mean) / (n - 1);
  // A constant series can leave a variance of rounding errors, from a mean
  // that is not exactly its value.
  const bool constant = std::all_of(y.begin(), y.end(), [&](double v) { return v == y.front(); });
  // Finite values can still overflow when squared, so this is tested before the constant case.
  if (!std::isfinite(m.variance))
    m.failure = ComplexRootFailure::NonFinite;
  else if (constant || m.variance <= 0)
    m.failure = ComplexRootFailure::ConstantSeries;
  return m;
}

// Evaluates the standardized periodogram at radius(1) to radius(points), storing point k at [k -
// 1]. The work grows as points times n, so the cycle grid, with n points, is quadratic in the
// length of the series. If an ordinate is not finite it returns at once, with the vectors at full
// size and zeros from that point on.
template <class Radius>
StandardizedPeriodogram PeriodogramOver(std::span<const double> y, int points, Radius radius) {
  StandardizedPeriodogram out;
  const SeriesMoments m = MomentsOf(y);
  out.mean = m.mean;
  out.variance = m.variance;
  out.failure = m.failure;
  if (m.failure != ComplexRootFailure::None) {
    out.status =
        m.failure == ComplexRootFailure::NonFinite ? NumericStatus::NumericalIssue : NumericStatus::InvalidInput;
    return out;
  }
  // This is n s2, positive here because MomentsOf has ruled out a zero variance.
  const double scale = static_cast<double>(y.size()) * m.variance;
  out.radius.resize(static_cast<size_t>(points));
  out.rhoHat.resize(static_cast<size_t>(points));
  for (int k = 1; k <= points; ++k) {
    const double xi = radius(k);
    const FourierSums f = FourierSumsAt(y, xi);
    const double rho = 2 * (f.c * f.c + f.s * f.s) / scale;
    if (!std::isfinite(rho)) {
      out.failure = ComplexRootFailure::NonFinite;
      out.status = NumericStatus::NumericalIssue;
      return out;
    }
    out.radius[static_cast<size_t>(k - 1)] = xi;
    out.rhoHat[static_cast<size_t>(k - 1)] = rho;
  }
  out.status = NumericStatus::Success;
  return out;
}

// Writes failure only when it returns false, so a caller's default reason survives a valid list.
// The negated test also catches NaN, for which p > 0 is false.
bool ValidPeriods(std::span<const double> periods, ComplexRootFailure& failure) {
  if (periods.empty())
    failure = ComplexRootFailure::NoCycles;
  else if (periods.size() > static_cast<size_t>(kMaxComplexRootCycles))
    failure = ComplexRootFailure::TooManyCycles;
  else if (std::any_of(periods.begin(), periods.end(), [](double p) { return !(std::isfinite(p) && p > 0); }))
    failure = ComplexRootFailure::BadCycle;
  else
    return true;
  return false;
}

double TwoPi() { return 2 * std::numbers::pi; }

}  // namespace

double CycleGridFrequency(int k) { return TwoPi() / static_cast<double>(k); }
double GridFrequency(int k, int gridPoints) {
  return std::numbers::pi * static_cast<double>(k) / static_cast<double>(gridPoints);
}
// Reduces to 2 N / k: on a grid of 100 points, k = 50 is a cycle of 4 observations and k = 100 one
// of 2.
double GridCyclePeriod(int k, int gridPoints) { return TwoPi() / GridFrequency(k, gridPoints); }

StandardizedPeriodogram PeriodogramOnCycles(std::span<const double> y) {
  return PeriodogramOver(y, static_cast<int>(y.size()), CycleGridFrequency);
}

StandardizedPeriodogram PeriodogramOnGrid(std::span<const double> y, int gridPoints) {
  if (gridPoints < 1) return {};
  return PeriodogramOver(y, gridPoints, [gridPoints](int k) { return GridFrequency(k, gridPoints); });
}

StandardizedPeriodogram PeriodogramAt(std::span<const double> y, std::span<const double> radius) {
  return PeriodogramOver(y, static_cast<int>(radius.size()),
                         [radius](int k) { return radius[static_cast<size_t>(k - 1)]; });
}

// Converts the periods to frequencies and keeps them in the result even when the series then
// fails. The ratios are rounded to float before the maximum is taken, so the statistic equals one
// of the entries of rhoOverN exactly.
ComplexRootStatistic ComputeComplexRootStatistic(std::span<const double> y, std::span<const double> periods) {
  ComplexRootStatistic out;
  if (!ValidPeriods(periods, out.failure)) return out;
  for (double p : periods) out.radius.push_back(TwoPi() / p);
  const StandardizedPeriodogram rho = PeriodogramAt(y, out.radius);
  out.failure = rho.failure;
  out.status = rho.status;
  if (rho.status != NumericStatus::Success) return out;
  const auto n = static_cast<double>(y.size());
  for (double r : rho.rhoHat) out.rhoOverN.push_back(static_cast<float>(r / n));
  // ValidPeriods has refused an empty list, so there is a first element.
  out.statistic = out.rhoOverN.front();
  for (float r : out.rhoOverN) out.statistic = std::max(out.statistic, r);
  return out;
}

// A level of 5 percent gives k = 500 and reads column[499]; 0.125 percent gives 12.5, which rounds
// to record 12. Level 0 is raised to record 1, and an empty column gives 0.
float ComplexRootCritical(std::span<const float> column, double levelPercent) {
  if (column.empty()) return 0;
  const double k = std::nearbyint(100 * levelPercent);  // halves to even in the default rounding mode
  const auto record = static_cast<size_t>(std::clamp(k, 1.0, static_cast<double>(column.size())));
  return column[record - 1];
}

// Compares in double, so t is not rounded to float first. With 500 records at or below t the
// result is 0.05. The divisor is the fixed record count rather than the column's size, so the
// column must be a full one.
float ComplexRootProbability(std::span<const float> column, double t) {
  // The column does not decrease, so the records at or below t are a prefix.
  const auto last =
      std::upper_bound(column.begin(), column.end(), t, [](double v, float q) { return v < static_cast<double>(q); });
  const auto k = static_cast<float>(last - column.begin());
  return k / static_cast<float>(kComplexRootTableRecords);
}

// Indexed directly by the number of cycles; the entries for 0 and 1 are placeholders that
// ComplexRootScalesUnequal returns before reading.
const double kComplexRootScaleBound[kMaxComplexRootCycles + 1] = {
    0,     0,     290,   1350,   3000,   5500,   9200,   16200,  24200,  30800, 54100,
    60500, 73300, 94400, 133100, 133100, 174400, 233200, 233200, 270900, 349500};

// For two cycles with ratios 3 and 0.01 the quotient is 300, above the bound of 290, so the scales
// count as unequal.
bool ComplexRootScalesUnequal(std::span<const float> rhoOverN) {
  const size_t m = rhoOverN.size();
  if (m < 2 || m > static_cast<size_t>(kMaxComplexRootCycles)) return false;
  const auto [low, high] = std::minmax_element(rhoOverN.begin(), rhoOverN.end());
  // A smallest value of zero counts as unequal and never reaches the division.
  if (!(*low > 0)) return true;
  return static_cast<double>(*high) / static_cast<double>(*low) > kComplexRootScaleBound[m];
}

// Not divided by the variance and not checked for overflow; ArTestAtCycles checks its finished sum
// instead.
double PeriodogramOrdinate(std::span<const double> y, double xi) {
  const FourierSums f = FourierSumsAt(y, xi);
  return 2 * (f.c * f.c + f.s * f.s) / static_cast<double>(y.size());
}

int MaxAutoregressionOrder(int n) {
  if (n < 2) return -1;
  // p = 0 is the variance with divisor n - 1; p > 0 needs n - 2(p + 1) >= 1.
  return std::max(0, (n - 3) / 2);
}

// Least squares through the normal equations, with the lags in positions 0 to p - 1 and the
// constant in position p. The order is checked first, which keeps the divisor of sigma2 at 1 or
// more and the lag indices inside the series.
AutoregressionFit FitAutoregression(std::span<const double> y, int p) {
  AutoregressionFit fit;
  const int n = static_cast<int>(y.size());
  if (p < 0 || p > MaxAutoregressionOrder(n)) {
    fit.failure = n < 2 ? ComplexRootFailure::TooFewObservations : ComplexRootFailure::OrderTooHigh;
    return fit;
  }
  const SeriesMoments m = MomentsOf(y);
  // ConstantSeries is let through: p = 0 reports it together with the mean, and for p > 0 the
  // inversion and the check of sigma2 decide.
  if (m.failure == ComplexRootFailure::NonFinite || m.failure == ComplexRootFailure::TooFewObservations) {
    fit.failure = m.failure;
    return fit;
  }
  if (p == 0) {
    fit.constant = m.mean;
    fit.sigma2 = m.variance;
    fit.failure = m.failure;
    fit.status = m.failure == ComplexRootFailure::None ? NumericStatus::Success : NumericStatus::NumericalIssue;
    return fit;
  }
  const int k = p + 1;
  const double used = n - p;
  Eigen::MatrixXd xx = Eigen::MatrixXd::Zero(k, k);
  Eigen::VectorXd xy = Eigen::VectorXd::Zero(k);
  Eigen::VectorXd z(k);
  // Set once, as the loop over the lags never writes this position.
  z(p) = 1;
  for (int t = p + 1; t <= n; ++t) {
    for (int i = 1; i <= p; ++i) z(i - 1) = y[static_cast<size_t>(t - i - 1)];
    const double yt = y[static_cast<size_t>(t - 1)];
    for (int i = 0; i < k; ++i) {
      // Both moments carry the same factor 1 / used, which cancels in the coefficients and keeps
      // the entries from growing with n.
      xy(i) += z(i) * yt / used;
      for (int j = i; j < k; ++j) xx(i, j) += z(i) * z(j) / used;
    }
  }
  // Only the upper triangle was accumulated, and the inversion is given the full symmetric matrix.
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < i; ++j) xx(i, j) = xx(j, i);
  const MatrixInversionResult inv = InvertMatrix(xx);
  if (inv.singular != 0) {
    fit.failure = ComplexRootFailure::SingularMoments;
    fit.status = NumericStatus::NumericalIssue;
    return fit;
  }
  const Eigen::VectorXd b = inv.inverse * xy;
  double ssr = 0;
  // Residuals are recomputed from the series rather than derived from the moments, which would
  // subtract nearly equal numbers when the fit is close.
  for (int t = p + 1; t <= n; ++t) {
    double e = y[static_cast<size_t>(t - 1)] - b(p);
    for (int i = 1; i <= p; ++i) e -= b(i - 1) * y[static_cast<size_t>(t - i - 1)];
    ssr += e * e;
  }
  fit.a.assign(b.data(), b.data() + p);
  fit.constant = b(p);
  fit.sigma2 = ssr / (n - 2 * (p + 1));
  // A sum of squares of exactly zero, a perfect fit, is also reported as ConstantSeries, since the
  // test divides by sigma2.
  if (!std::isfinite(fit.sigma2) || fit.sigma2 <= 0) {
    fit.failure = std::isfinite(fit.sigma2) ? ComplexRootFailure::ConstantSeries : ComplexRootFailure::NonFinite;
    fit.status = NumericStatus::NumericalIssue;
    return fit;
  }
  fit.failure = ComplexRootFailure::None;
  fit.status = NumericStatus::Success;
  return fit;
}

ArCycleTest ArTestAtCycles(std::span<const double> y, int p, std::span<const double> periods) {
  ArCycleTest out;
  // Checked before fitting, so a bad period is reported ahead of any trouble with the fit and
  // costs no regression.
  if (!ValidPeriods(periods, out.failure)) return out;
  return ArTestAtCycles(y, FitAutoregression(y, p), periods);
}

// The fit must come from the same y, because its coefficients and sigma2 scale the ordinates
// computed here. A failed fit passes its status and reason on unchanged.
ArCycleTest ArTestAtCycles(std::span<const double> y, const AutoregressionFit& fit, std::span<const double> periods) {
  ArCycleTest out;
  if (!ValidPeriods(periods, out.failure)) return out;
  if (fit.status != NumericStatus::Success) {
    out.failure = fit.failure;
    out.status = fit.status;
    return out;
  }
  double sum = 0;
  for (double period : periods) {
    const double xi = TwoPi() / period;
    // Real and imaginary parts of 1 - a(1) e^{i xi} - ... - a(p) e^{i p xi}. With p = 0 the loop
    // is skipped and the weight stays 1; the fitted constant plays no part.
    double re = 1;
    double im = 0;
    for (size_t d = 1; d <= fit.a.size(); ++d) {
      re -= fit.a[d - 1] * std::cos(static_cast<double>(d) * xi);
      im -= fit.a[d - 1] * std::sin(static_cast<double>(d) * xi);
    }
    sum += (re * re + im * im) * PeriodogramOrdinate(y, xi);
  }
  out.statistic = sum / fit.sigma2;
  // Two for each period, so three cycles tested jointly give 6.
  out.degreesOfFreedom = 2 * static_cast<int>(periods.size());
  if (!std::isfinite(out.statistic)) {
    out.failure = ComplexRootFailure::NonFinite;
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  out.failure = ComplexRootFailure::None;
  out.status = NumericStatus::Success;
  return out;
}

}  // namespace tav
