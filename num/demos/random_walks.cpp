/*
 * Draws two random walks, regresses one on the other, and turns increments into scaled paths.
 * Every regression goes through EstimateLeastSquares with the variable in column 0 and the
 * constant, if present, in column 1, so coefficients are read by that position. A refused fit
 * yields ok = false or an empty path.
 */
#include "num/demos/random_walks.h"

#include <Eigen/Core>
#include <cmath>
#include <cstddef>

#include "num/regression/least_squares.h"

namespace tav {

GaussianWalks DrawGaussianWalks(int n, const NormalSource& normal) {
  GaussianWalks w;
  const auto size = static_cast<size_t>(n > 0 ? n : 0);
  w.u.resize(size);
  w.v.resize(size);
  w.y.resize(size);
  w.x.resize(size);
  double level = 0;
  for (size_t t = 0; t < size; ++t) {
    w.u[t] = normal();
    level += w.u[t];
    w.y[t] = level;
  }
  // Without this reset X would start from the last level of Y instead of 0.
  level = 0;
  for (size_t t = 0; t < size; ++t) {
    w.v[t] = normal();
    level += w.v[t];
    w.x[t] = level;
  }
  return w;
}

namespace {

Eigen::VectorXd WalkVector(const std::vector<double>& s) {
  return Eigen::Map<const Eigen::VectorXd>(s.data(), static_cast<Eigen::Index>(s.size()));
}

double Single(double v) { return static_cast<double>(static_cast<float>(v)); }

}  // namespace

SpuriousFit FitSpuriousRegression(const std::vector<double>& y, const std::vector<double>& x) {
  SpuriousFit fit;
  if (y.size() != x.size() || y.size() < 3) return fit;
  const auto n = static_cast<Eigen::Index>(y.size());
  // The suite's order of regressors: the variable first, the constant last.
  LeastSquaresSpecification with;
  with.y = WalkVector(y);
  with.X.resize(n, 2);
  with.X.col(0) = WalkVector(x);
  with.X.col(1).setOnes();
  with.interceptChosen = true;
  const LeastSquaresResult a = EstimateLeastSquares(with);
  LeastSquaresSpecification alone;
  alone.y = with.y;
  alone.X = with.X.leftCols(1);
  const LeastSquaresResult b = EstimateLeastSquares(alone);
  // Nothing is written to fit before both regressions succeed, so a failure of either returns ok =
  // false with zeros throughout.
  if (a.status != NumericStatus::Success || b.status != NumericStatus::Success) return fit;
  const ParameterInference ia = a.classical();
  fit.slope = Single(a.b(0));
  fit.intercept = Single(a.b(1));
  fit.slopeT = ia.tValue(0);
  fit.interceptT = ia.tValue(1);
  // The ratio is rounded before the subtraction, not the R-square after it.
  fit.rSquare = 1.0 - Single(a.rss / a.tss);
  fit.slopeAlone = Single(b.b(0));
  fit.slopeAloneT = Single(b.classical().tValue(0));
  fit.ok = true;
  return fit;
}

double MaxAbsOfPair(const std::vector<double>& a, const std::vector<double>& b) {
  double c = a.empty() ? 0.0 : std::fabs(a[0]);
  // std::fmax returns the other operand when one is NaN, so NaN entries are passed over as long as
  // some number is present.
  for (const double v : a) c = std::fmax(c, std::fabs(v));
  for (const double v : b) c = std::fmax(c, std::fabs(v));
  return Single(c);
}

std::vector<double> WienerPath(WienerPathKind kind, const std::vector<double>& increments) {
  const size_t n = increments.size();
  if (n < 2) return {};
  std::vector<double> y(n + 1, 0.0);
  // y[0] stays 0 and y[t] takes increments[t - 1]: increments 1, 1, 1, -1 give y = 0, 1, 2, 3, 2.
  for (size_t t = 1; t <= n; ++t) y[t] = y[t - 1] + increments[t - 1];
  const double dn = static_cast<double>(n);
  const double r = std::sqrt(dn);
  std::vector<double> w(n + 1);
  switch (kind) {
    case WienerPathKind::Standard:
      for (size_t t = 0; t <= n; ++t) w[t] = y[t] / r;
      break;
    case WienerPathKind::Bridge: {
      // The increments less their mean, summed afresh: the walk is pulled
      // back to 0 at the end by equal shares, not by subtracting a line.
      const double share = y[n] / dn;
      double level = 0;
      for (size_t t = 1; t <= n; ++t) {
        // For increments 1, 1, 1, -1 the share is 2/4 = 0.5 and r = 2, so w runs 0, 0.25, 0.5,
        // 0.75, 0.
        level += increments[t - 1] - share;
        w[t] = level / r;
      }
      w[0] = 0;
      // Rounding can leave the last sum slightly off 0, so the end is set outright.
      w[n] = 0;
      break;
    }
    case WienerPathKind::Demeaned: {
      double sum = 0;
      for (size_t t = 1; t <= n; ++t) sum += y[t];
      const double mean = sum / dn;
      // The mean leaves out y[0], yet the point t = 0 is shifted too, giving w[0] = -mean / r.
      for (size_t t = 0; t <= n; ++t) w[t] = (y[t] - mean) / r;
      break;
    }
    case WienerPathKind::Detrended: {
      LeastSquaresSpecification trend;
      const auto rows = static_cast<Eigen::Index>(n);
      // Skips y[0], so row t holds y[t + 1] and matches the trend value t + 1 below.
      trend.y = Eigen::Map<const Eigen::VectorXd>(y.data() + 1, rows);
      trend.X.resize(rows, 2);
      for (Eigen::Index t = 0; t < rows; ++t) trend.X(t, 0) = static_cast<double>(t + 1);
      trend.X.col(1).setOnes();
      trend.interceptChosen = true;
      const LeastSquaresResult fit = EstimateLeastSquares(trend);
      if (fit.status != NumericStatus::Success) return {};
      const double beta = fit.b(0), alpha = fit.b(1);
      for (size_t t = 0; t <= n; ++t) w[t] = (y[t] - alpha - beta * static_cast<double>(t)) / r;
      break;
    }
  }
  return w;
}

}  // namespace tav
