#pragma once
// The ICM statistic of a regression and its weighted form over lags (WICM)
// for time series. With the kernel K(t, s) of two observations of the sum's
// sample T (size v):
//   ICM:  K(t, s) = prod over j of phi(c (Z(t, j) - Z(s, j))), T = 1..n;
//   WICM: K(t, s) = sum over i = 1..Ln of gamma^i prod over l = 1..i,
//         j of phi(c (Z(t-l, j) - Z(s-l, j))), T = Ln+1..n,
// phi(x) = sin(x)/x (1 for |x| < 1e-5), the numerator is
//   N = (1/v) sum over t, s of U(t) U(s) K(t, s)
// and the denominator D, the mean of N under the null corrected for the
// estimated parameters, is
//   D = tr(A^-1 R A^-1 Q) + (1/v) sum over t of U(t)^2 K(t, t) - 2 tr(S A^-1)
// with A = G'G / v, Q = G' diag(U^2) G / v, R = G'KG / v^2 and
// S = G' diag(U^2) K G / v^2 (G the derivatives on T). T = N / D is compared
// with upper bounds of its critical values.
//
// The kernel is formed once into a v x v matrix, its rows shared out over
// the pool; every sum of the statistic is then taken in a fixed order, so
// the result does not depend on the number of threads.
#include <Eigen/Core>

#include <atomic>
#include <cstddef>
#include <memory>

#include "num/core/numeric_status.h"
#include "num/icm/icm_sample.h"

namespace tav {

class BlockPool;

// phi above.
double IcmKernelFactor(double x);

struct IcmSettings {
  double c = 5;       // c > 0
  int lags = 0;       // Ln: 0 for the ICM kernel, Ln >= 1 for the WICM kernel
  double gamma = .9;  // 0 < gamma < 1; WICM only
};

// Ln = n^alpha rounded to the nearest whole number (n = 250, alpha = .5
// gives 16).
int IcmLagCount(int n, double alpha);

// The upper bounds of the critical values at 1, 5 and 10 percent.
inline constexpr double kIcmUpperBound1 = 6.81;
inline constexpr double kIcmUpperBound5 = 4.26;
inline constexpr double kIcmUpperBound10 = 3.23;

// The kernel matrix of a sample and settings: K(t, s) for t, s in T, row and
// column 0 the first observation of T.
class IcmKernel {
 public:
  // Rows are counted in rowsDone as they are formed; a true *stop leaves
  // the kernel unfinished (Finished() false).
  IcmKernel(const Eigen::MatrixXd& zhat, const IcmSettings& settings, BlockPool* pool = nullptr,
            std::atomic<int>* rowsDone = nullptr, const std::atomic<bool>* stop = nullptr);
  // The units counted in rowsDone: the columns of the factor pass and, for
  // the WICM kernel, the diagonals of the lag pass.
  static int Work(int n, const IcmSettings& settings);
  int Size() const { return static_cast<int>(k_.rows()); }
  int FirstObservation() const { return first_; }  // the row of the sample where T begins
  bool Finished() const { return finished_; }
  const Eigen::MatrixXd& Matrix() const { return k_; }
  // The WICM kernel (Ln >= 1).
  bool Weighted() const { return first_ > 0; }
  // K times the v x b matrix x, in blocks of rows fixed by v alone.
  Eigen::MatrixXd Apply(const Eigen::MatrixXd& x, BlockPool* pool = nullptr) const;

 private:
  Eigen::MatrixXd k_;
  int first_ = 0;
  bool finished_ = false;
};

// The largest v whose kernel matrix is kept (about 1 GB of doubles).
inline constexpr int kIcmLargestKernel = 11585;

struct [[nodiscard]] IcmStatistic {
  // InvalidInput for settings or a sample the test cannot take (v < 2, a
  // kernel beyond kIcmLargestKernel) and for a stopped computation (stopped
  // true); NumericalIssue when A cannot be inverted.
  NumericStatus status = NumericStatus::InvalidInput;
  bool stopped = false;
  int v = 0;
  double numerator = 0;    // N
  double denominator = 0;  // D
  double ratio() const { return numerator / denominator; }
  Eigen::MatrixXd inverseA;    // A^-1
  Eigen::MatrixXd correction;  // A^-1 R A^-1, for the bootstrap
  // D with S taken as the mirror of its upper triangle, as the earlier
  // program formed it: kept to show how far that changes D.
  double denominatorMirroredS = 0;
};

// The kernel and the statistic of the sample under the settings.
struct IcmTest {
  std::shared_ptr<const IcmKernel> kernel;
  IcmStatistic statistic;
};
IcmTest ComputeIcmTest(const IcmSample& sample, const IcmSettings& settings, BlockPool* pool = nullptr,
                       std::atomic<int>* rowsDone = nullptr, const std::atomic<bool>* stop = nullptr);

// The statistic of a sample with a kernel already formed for it.
IcmStatistic IcmStatisticOf(const IcmSample& sample, const IcmKernel& kernel, BlockPool* pool = nullptr);

}  // namespace tav
