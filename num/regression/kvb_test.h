#pragma once
// The KVB test of linear restrictions after a least-squares regression on
// time series: a Wald-type statistic whose variance estimate comes from
// partial sums of the regressors times the residuals, with no kernel and no
// bandwidth to choose, judged against critical values of its own
// non-standard limit.
//
// Preparation, once per program run:
//  1. the deterministic regressors are recognised by their names (the time
//     trend, the Chebyshev time polynomials, and with them the constant);
//  2. when there are any, the dependent variable and the other regressors
//     are replaced by their residuals from least squares on them, and the
//     deterministic regressors leave the model;
//  3. least squares of the (detrended) y on the remaining regressors without
//     a constant gives b, Q = X'X/n and the residuals u;
//  4. B = Q^-1 C Q^-1 with C = (1/n^2) sum_t S_t S_t', S_t = x_1 u_1 + ... +
//     x_t u_t, takes the place of the variance matrix of sqrt(n)(b - beta).
// Every moment is summed term by term, each term divided by n before it is
// added, and inverted by the suite's Gauss-Jordan routine.
//
// The statistic is F = n (Rb - c)' (R B R')^-1 (Rb - c) / m.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/regression/linear_restrictions.h"

namespace tav {

// The names the model-specification forms give the deterministic terms.
inline constexpr const char* kTrendNamePrefix = "t (";
inline constexpr const char* kChebishevNamePrefix = "Cheb.Pol(";
inline constexpr const char* kDetrendedChebishevNamePrefix = "Detr.Cheb.Pol(";
inline constexpr const char* kDetrendedSuffix = " (detrended)";

struct DeterministicRegressors {
  std::vector<bool> flags;  // one per regressor, in the given order
  int count = 0;
};

// A name that begins with one of the three prefixes (case-sensitive) is
// deterministic; the constant "1" counts as one only when a trend or time
// polynomial is there too (on its own it stays an ordinary regressor, and
// nothing is detrended). Where "1" occurs more than once, the last counts.
DeterministicRegressors MarkDeterministicRegressors(const std::vector<std::string>& names);
// The regressors left for the test: all less the deterministic ones.
int TestableRegressorCount(const std::vector<std::string>& names);

// The estimation sample in time order, as the hand-over files hold it.
struct KvbSample {
  Eigen::VectorXd y;               // n
  Eigen::MatrixXd X;               // n x k
  std::string yName;               // the dependent variable
  std::vector<std::string> names;  // k regressor names
};

enum class KvbFailure {
  None,
  InvalidInput,        // sizes that do not fit, no observation, a value that is not finite
  SingularDetrending,  // the moment matrix of the deterministic regressors is singular
  SingularMoments,     // X'X/n of the remaining regressors is singular
};

struct [[nodiscard]] KvbPreparation {
  // Success, NumericalIssue for a singular matrix, InvalidInput.
  NumericStatus status = NumericStatus::InvalidInput;
  KvbFailure failure = KvbFailure::InvalidInput;
  int deterministicCount = 0;
  double n = 0;                    // observations of the sample
  std::string yName;               // with " (detrended)" when there were deterministic regressors
  std::vector<std::string> names;  // the k' testable regressors, likewise
  Eigen::VectorXd y;               // the sample, detrended where there was something to detrend
  Eigen::MatrixXd X;               // n x k'
  Eigen::VectorXd b;               // k' least-squares estimates
  Eigen::VectorXd residuals;       // n
  Eigen::MatrixXd B;               // k' x k', the KVB matrix

  int k() const { return static_cast<int>(b.size()); }
};

KvbPreparation PrepareKvbData(const KvbSample& sample);

// Steps of the preparation, for the tests.
// z - D (D'D/n)^-1 (D'z/n) for every column z of Z; false when D'D/n is singular.
[[nodiscard]] bool DetrendOnDeterministic(const Eigen::MatrixXd& D, Eigen::Ref<Eigen::MatrixXd> Z);
// Q^-1 C Q^-1 from the regressors, the residuals and Q^-1 = (X'X/n)^-1.
Eigen::MatrixXd KvbVarianceMatrix(const Eigen::MatrixXd& X, const Eigen::VectorXd& u, const Eigen::MatrixXd& Qinv);

struct [[nodiscard]] KvbStatistic {
  double value = 0;  // n (Rb - c)' (R B R')^-1 (Rb - c) / m
  int m = 0;
  NumericStatus status = NumericStatus::InvalidInput;  // NumericalIssue: R B R' singular
};

KvbStatistic ComputeKvbStatistic(double n, const Eigen::VectorXd& b, const Eigen::MatrixXd& B,
                                 const LinearRestrictions& restrictions);

// Table rows m = 1 .. 30; beyond it there are no critical values.
inline constexpr int kKvbTableRestrictions = 30;

// The critical value of F at level 10 or 5 (percent) for m restrictions;
// 0 for m beyond the table, m below 1, or another level.
double KvbCriticalValue(int level, int m);

// Rejected at a level when F lies strictly above its critical value.
inline bool KvbRejects(double F, double criticalValue) { return F > criticalValue; }

}  // namespace tav
