#pragma once
// Artificial vector time series of the data generator: a stationary VAR(p)
//   y(t) = a + C(1) y(t-1) + ... + C(p) y(t-p) + D u(t)
// and a bivariate cointegrated VECM(1)
//   y(t) - y(t-1) = a - b (y_1(t-1) - y_2(t-1)) + D u(t),
// with u(t) independent standard normal. Both start from y = 0 before
// t = -n and run over t = -n .. n; the n + 1 periods up to 0 are a start-up
// stretch that is thrown away, so the data are y(1) .. y(n).
//
// The VAR's lag matrices come from its factored form
//   (I - B(1)L)(I - B(2)L)...(I - B(p)L) = I - C(1)L - ... - C(p)L^p,
// each B(j) = S diag(R) S^-1 with every R(i) strictly inside (-1, 1): every
// factor, and so the product, has its roots outside the unit circle.
#include <Eigen/Core>
#include <cstdint>
#include <functional>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

// One standard normal number a call, in the order the recursion takes them.
using NormalSource = std::function<double()>;
// The suite's polar normal numbers over the shuffled uniform stream of the
// seed: the same seed gives the same draws, bit for bit.
NormalSource SeededNormalSource(uint32_t seed);

// Multiplies the factors out in the order written, each new factor on the
// right: C(j) of (I - B(1)L)...(I - B(j)L) follows from those of the product
// of the first j - 1 factors as C(1) + B(j), C(i) - C(i-1) B(j),
// -C(j-1) B(j). Matrix products do not commute, so another order would give
// another process. Empty for no factors.
std::vector<Eigen::MatrixXd> ExpandVarFactors(const std::vector<Eigen::MatrixXd>& factors);

// B = S diag(R) S^-1 for a factor of the VAR. The checks run in this order:
// S inverts (by the suite's one inversion), then every |R(i)| < 1.
enum class VarFactorRefusal { None, SingularS, RootOutsideInterval };
struct [[nodiscard]] VarFactor {
  Eigen::MatrixXd B;  // k x k; empty when refused
  VarFactorRefusal refusal = VarFactorRefusal::SingularS;
  NumericStatus status = NumericStatus::InvalidInput;
};
VarFactor MakeVarFactor(const Eigen::Ref<const Eigen::MatrixXd>& S, const Eigen::Ref<const Eigen::VectorXd>& R);
// Whether every element lies strictly inside (-1, 1).
bool RootsInsideUnitInterval(const Eigen::Ref<const Eigen::VectorXd>& R);

struct VarProcess {
  Eigen::VectorXd intercept;          // a, k
  std::vector<Eigen::MatrixXd> lags;  // C(1) .. C(p), k x k; row i is equation i
  Eigen::MatrixXd impact;             // D, k x k: the error of equation i is sum over m of D(i, m) u(m)
  int observations = 50;              // n
};

struct VecmProcess {
  Eigen::Vector2d intercept = Eigen::Vector2d::Zero();   // a
  Eigen::Vector2d adjustment = Eigen::Vector2d(1, 0);    // b, with 0 < b_1 - b_2 < 2 for a stationary y_1 - y_2
  Eigen::Matrix2d impact = Eigen::Matrix2d::Identity();  // D
  int observations = 50;                                 // n
};

// Whether 0 < b_1 - b_2 < 2, both strict: then y_1 - y_2 follows a
// stationary AR(1) with coefficient 1 - (b_1 - b_2).
bool VecmAdjustmentIsStationary(const Eigen::Vector2d& b);

// Where the data are too large to trust: a largest |y_i(t)| over the whole
// run above this is worth a warning, though the data are kept.
inline constexpr double kVectorProcessWarningSize = 1e30;

struct [[nodiscard]] VectorProcessSimulation {
  Eigen::MatrixXd data;  // n x k: row t - 1 is y(t)', t = 1 .. n; empty unless Success
  // The largest |y_i(t)| over t = -n .. n, the start-up stretch included.
  double largest = 0;
  // NumericalIssue when a value left the range of a double (or became NaN):
  // the run is refused, never restarted from small values. InvalidInput for
  // n < 1, no lags, or shapes that do not agree.
  NumericStatus status = NumericStatus::InvalidInput;
  bool overflowed() const { return status == NumericStatus::NumericalIssue; }
};

// k(2n + 1) draws, period by period and in each period u_1 .. u_k.
VectorProcessSimulation SimulateVar(const VarProcess& process, const NormalSource& normal);
VectorProcessSimulation SimulateVecm(const VecmProcess& process, const NormalSource& normal);

}  // namespace tav
