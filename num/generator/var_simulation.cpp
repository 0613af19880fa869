/*
 * Builds the lag matrices of a vector autoregression from stable factors, and simulates such
 * series as well as two-variable cointegrated ones. MakeVarFactor yields one B per lag and
 * ExpandVarFactors multiplies them out into the lags that SimulateVar takes. SimulateVar and
 * SimulateVecm differ mainly in the step they hand to RunVectorProcess, which draws the errors,
 * walks through the periods and stops at the first one with a value that is not finite. A source
 * from SeededNormalSource keeps its random state between calls, so a second run on it goes on in
 * the same stream.
 */
#include "num/generator/var_simulation.h"

#include <cmath>
#include <memory>

#include "num/linalg/matrix_inversion.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"

namespace tav {

NormalSource SeededNormalSource(uint32_t seed) {
  struct Draws {
    explicit Draws(uint32_t s) : uniform(s) {}
    ShuffledStream uniform;
    PolarNormal normal;
  };
  // Held by shared_ptr because copying a std::function copies its lambda: copies of the source
  // then draw from one common stream instead of each repeating the same numbers.
  auto draws = std::make_shared<Draws>(seed);
  return [draws] { return draws->normal(draws->uniform); };
}

// With the 1 x 1 factors 0.5 and 0.2, c goes from {0.5} to {0.7, -0.1}, as (1 - 0.5L)(1 - 0.2L) =
// 1 - 0.7L + 0.1L^2.
std::vector<Eigen::MatrixXd> ExpandVarFactors(const std::vector<Eigen::MatrixXd>& factors) {
  std::vector<Eigen::MatrixXd> c;
  for (const Eigen::MatrixXd& b : factors) {
    if (c.empty()) {
      c.push_back(b);
      continue;
    }
    // Highest lag first, so that every C(i - 1) used is still the one before this factor.
    c.push_back(-(c.back() * b));
    for (size_t i = c.size() - 2; i > 0; --i) c[i] -= c[i - 1] * b;
    c[0] += b;
  }
  return c;
}

// The test is negated so that a NaN is refused too; an empty R passes.
bool RootsInsideUnitInterval(const Eigen::Ref<const Eigen::VectorXd>& R) {
  for (Eigen::Index i = 0; i < R.size(); ++i)
    if (!(std::abs(R(i)) < 1)) return false;
  return true;
}

VarFactor MakeVarFactor(const Eigen::Ref<const Eigen::MatrixXd>& S, const Eigen::Ref<const Eigen::VectorXd>& R) {
  VarFactor f;
  // Shapes that do not agree return the defaults of f, so InvalidInput is what tells them from an
  // S that does not invert.
  if (S.rows() < 1 || S.rows() != S.cols() || R.size() != S.rows()) return f;
  const MatrixInversionResult inverse = InvertMatrix(S);
  if (inverse.singular != 0) {
    f.status = NumericStatus::NumericalIssue;
    return f;
  }
  if (!RootsInsideUnitInterval(R)) {
    f.refusal = VarFactorRefusal::RootOutsideInterval;
    return f;
  }
  f.B = S * R.asDiagonal() * inverse.inverse;
  f.refusal = VarFactorRefusal::None;
  f.status = f.B.allFinite() ? NumericStatus::Success : NumericStatus::NumericalIssue;
  return f;
}

bool VecmAdjustmentIsStationary(const Eigen::Vector2d& b) {
  const double gap = b(0) - b(1);
  return gap > 0 && gap < 2;
}

namespace {

// y over t = -n-p .. n as columns (time) of k rows, the p presample periods
// at 0; step(y, t, e) sets column t from the columns before it and the
// error e = D u of the period.
template <class Step>
VectorProcessSimulation RunVectorProcess(const Eigen::MatrixXd& D, int n, int p, const NormalSource& normal,
                                         Step step) {
  VectorProcessSimulation out;
  const Eigen::Index k = D.rows();
  // With n = 50 and p = 2 there are 103 columns: 2 of zeros, 51 of start-up and the 50 that
  // rightCols keeps. Starting at t = p lets a step look back p columns.
  Eigen::MatrixXd y = Eigen::MatrixXd::Zero(k, 2 * static_cast<Eigen::Index>(n) + p + 1);
  Eigen::VectorXd u(k), e(k);
  bool finite = true;
  for (Eigen::Index t = p; t < y.cols(); ++t) {
    for (Eigen::Index i = 0; i < k; ++i) u(i) = normal();
    for (Eigen::Index i = 0; i < k; ++i) {
      double s = 0;
      for (Eigen::Index j = 0; j < k; ++j) s += D(i, j) * u(j);
      e(i) = s;
    }
    step(y, t, e);
    for (Eigen::Index i = 0; i < k; ++i) {
      const double v = std::abs(y(i, t));
      // Tested apart from the maximum, because a NaN compares false with largest and would go
      // unseen there.
      if (!std::isfinite(v)) finite = false;
      if (v > out.largest) out.largest = v;
    }
    if (!finite) break;
  }
  if (!finite) {
    out.largest = HUGE_VAL;
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  out.data = y.rightCols(n).transpose();
  out.status = NumericStatus::Success;
  return out;
}

}  // namespace

VectorProcessSimulation SimulateVar(const VarProcess& process, const NormalSource& normal) {
  const Eigen::Index k = process.impact.rows();
  const int n = process.observations;
  const int p = static_cast<int>(process.lags.size());
  bool shaped = k >= 1 && process.impact.cols() == k && process.intercept.size() == k && p >= 1 && n >= 1;
  for (const Eigen::MatrixXd& c : process.lags) shaped = shaped && c.rows() == k && c.cols() == k;
  if (!shaped) return {};
  return RunVectorProcess(process.impact, n, p, normal,
                          [&](Eigen::MatrixXd& y, Eigen::Index t, const Eigen::VectorXd& e) {
                            for (Eigen::Index i = 0; i < k; ++i) {
                              double s = 0;
                              for (int j = 1; j <= p; ++j) {
                                const Eigen::MatrixXd& c = process.lags[static_cast<size_t>(j - 1)];
                                for (Eigen::Index m = 0; m < k; ++m) s += c(i, m) * y(m, t - j);
                              }
                              s += process.intercept(i);
                              y(i, t) = s + e(i);
                            }
                          });
}

VectorProcessSimulation SimulateVecm(const VecmProcess& process, const NormalSource& normal) {
  if (process.observations < 1) return {};
  const Eigen::MatrixXd D = process.impact;
  return RunVectorProcess(D, process.observations, 1, normal,
                          [&](Eigen::MatrixXd& y, Eigen::Index t, const Eigen::VectorXd& e) {
                            // Taken from column t - 1, so both equations correct the same earlier
                            // gap. Subtracting them leaves 1 - (b_1 - b_2) as the coefficient of
                            // the old gap in the new one.
                            const double gap = y(0, t - 1) - y(1, t - 1);
                            for (Eigen::Index i = 0; i < 2; ++i)
                              y(i, t) = y(i, t - 1) - process.adjustment(i) * gap + process.intercept(i) + e(i);
                          });
}

}  // namespace tav
