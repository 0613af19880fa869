#pragma once
// The integrated conditional moment test of a regression with chosen
// instruments: T = T(1) / T(2), where over the uniform measure on the box of
// weight parameters x
//   T(1) = integral of z(x)^2,  z(x) = n^-1/2 sum_t U(t) w(x, t),
//   T(2) = integral of s^2(x),  s^2(x) = (1/n) sum_t U(t)^2 w(x, t)^2
//                                        - 2 b(x)' A^-1 d(x) + b(x)' S b(x),
// with b(x) = (1/n) sum_t w(x, t) DG(t), d(x) = (1/n) sum_t U(t)^2 w(x, t) DG(t),
// A = DG'DG / n, B = DG' diag(U^2) DG / n and S = A^-1 B A^-1 (the estimation
// effect of the model's parameters). The weight is w = cos(a) + sin(a) or
// exp(a) of a(x, t) = sum_j sum_m x(m, j) s(t - L(j) - m + 1, j) / m^2 over
// the instruments j and the lag positions m (m = 1 alone for cross-section
// data, m = 1..t for a time series), s the bounded instruments and L(j) their
// minimum lags; a position before the first observation holds 0. Every
// x(m, j) is uniform on [-c, c].
//
// The exact integrals sum a closed-form kernel over all pairs of
// observations; the Monte Carlo ones average the integrands over random
// points of the box. Both share their work out over a BlockPool: each row of
// pairs (each draw) writes its own slot and the slots are summed in order,
// so the result does not depend on the number of threads, and a stop flag
// ends the work after the rows (draws) begun.
//
// Indices run from 0: observation t of the estimation sample is row t - 1.
#include <Eigen/Core>

#include <atomic>
#include <cstdint>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/icm/icm_weight.h"

namespace tav {

class BlockPool;

// s(t, j) = atan((z(t, j) - mean(j)) / sd(j)), the mean over the n rows and
// the standard deviation with divisor n - 1. An instrument that is constant
// in the sample (the model's intercept) has no deviation to bound: its s is 0,
// so it carries no weight, as if it were left out, and constantColumns lists
// it (from 0). InvalidInput when n < 2 or a value is not finite.
struct [[nodiscard]] BoundedInstruments {
  NumericStatus status = NumericStatus::InvalidInput;
  Eigen::MatrixXd s;
  std::vector<int> constantColumns;
};
BoundedInstruments BoundIcmInstruments(const Eigen::MatrixXd& z);

// A^-1 and S = A^-1 B A^-1 from the residuals (n) and the derivatives of the
// regression function (n x k). NumericalIssue when A is singular (the
// suite's inversion refuses it); InvalidInput on empty or unequal sizes.
struct [[nodiscard]] IcmEstimationEffect {
  NumericStatus status = NumericStatus::InvalidInput;
  Eigen::MatrixXd inverseA, sandwich;
};
IcmEstimationEffect IcmEstimationEffectMatrices(const Eigen::VectorXd& u, const Eigen::MatrixXd& dg);

struct IcmIntegralInputs {
  Eigen::MatrixXd s;      // n x p bounded instruments
  std::vector<int> lags;  // p minimum lags, 0 or more
  bool timeSeries = false;
  double c = 5;
  IcmWeight weight = IcmWeight::CosSin;
  Eigen::VectorXd u;   // n residuals
  Eigen::MatrixXd dg;  // n x k derivatives
  Eigen::MatrixXd inverseA, sandwich;
};

// An upper bound of |a(x, t)| over the box and every t (the sum over j and
// m of c / m^2 times the largest |s| of instrument j). With the exp weight
// the integrands grow like exp(2 |a|): the routines below refuse inputs whose
// bound exceeds kIcmExpArgumentLimit, for which they would overflow.
double IcmArgumentBound(const IcmIntegralInputs& in);
inline constexpr double kIcmExpArgumentLimit = 300;

// InvalidInput when the sizes disagree, c is not positive and finite, a lag
// is negative, or the exp weight's argument bound is beyond its limit.
NumericStatus CheckIcmIntegralInputs(const IcmIntegralInputs& in);

// The closed-form box average of w(x, t1) w(x, t2) for one lag position of
// half-width g, over the instrument values y1 and y2 of the two positions:
// the product over j of sin(f)/f, f = g (y1 - y2) (cos + sin), or of
// sinh(f)/f, f = g (y1 + y2) (exp); a factor with |f| <= 1e-20 is 1.
double IcmBoxFactor(IcmWeight weight, double g, const double* y1, const double* y2, int p);

// K(t1, t2), the integral of w(x, t1) w(x, t2) over the whole measure.
double IcmPairKernel(const IcmIntegralInputs& in, int t1, int t2);

// The exact computation, row by row: row i holds the sums over l of the
// pairs (i, l). Rows once done stay done, so a computation stopped (by the
// flag, or for the time question) goes on later where it stopped.
struct ExactIcmRows {
  std::vector<double> t1;        // U(i) sum_l U(l) K(i, l)
  std::vector<double> diagonal;  // U(i)^2 K(i, i)
  Eigen::MatrixXd kdg;           // row i: sum_l K(i, l) DG(l)
  std::vector<char> done;
  std::atomic<int> rowsDone{0};
  explicit ExactIcmRows(int n, int k);
  bool Complete() const { return rowsDone.load() == static_cast<int>(done.size()); }
};
// Works the rows not yet done until all are or the flag is raised (rows
// begun are finished). A null pool runs on the calling thread.
void RunExactIcmRows(const IcmIntegralInputs& in, ExactIcmRows& rows, BlockPool* pool, const std::atomic<bool>* stop);

struct [[nodiscard]] IcmIntegrals {
  NumericStatus status = NumericStatus::InvalidInput;
  double t1 = 0, t2 = 0;
};
// T(1) and T(2) of complete rows; InvalidInput when some row is not done.
IcmIntegrals ExactIcmIntegrals(const IcmIntegralInputs& in, const ExactIcmRows& rows);
// The whole exact computation on the calling thread (and the pool's).
IcmIntegrals ExactIcmIntegrals(const IcmIntegralInputs& in, BlockPool* pool = nullptr);

// The integrands z^2 and s^2 at one point of the box.
struct IcmIntegrands {
  double z2 = 0, s2 = 0;
};
IcmIntegrands IcmIntegrandsAt(const IcmIntegralInputs& in, const Eigen::MatrixXd& x);

// Monte Carlo draws first..first+count-1 of the run with this seed: draw d
// takes its box point (M x p, M = n for a time series and 1 otherwise, lag
// position by lag position, each x = (u - 0.5) 2c) from a stream of its own,
// so a draw is the same in any batch and on any thread. The sums cover the
// draws from first on that all finished before the flag stopped the work.
struct [[nodiscard]] MonteCarloIcmSums {
  NumericStatus status = NumericStatus::InvalidInput;
  int64_t draws = 0;
  double sumZ2 = 0, sumS2 = 0;
};
MonteCarloIcmSums MonteCarloIcmDraws(const IcmIntegralInputs& in, uint32_t seed, int64_t first, int count,
                                     BlockPool* pool, const std::atomic<bool>* stop,
                                     std::atomic<int>* drawsDone = nullptr);

}  // namespace tav
