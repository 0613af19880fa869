#pragma once
// The test of time-invariant cointegrating vectors against vectors that are
// combinations of the Chebyshev time polynomials P0..Pm' of the observations
// used: the levels block y(t-1) is widened to (P0 y(t-1)', ..., Pm' y(t-1)')'
// and the r largest eigenvalues of the two reduced-rank regressions are
// compared, LR = n sum over i < r of [ln(1 - l0(i)) - ln(1 - lm'(i))],
// chi-square with m' k r degrees of freedom. The intercept, a trend (counting
// 1 at the first observation used) and centred seasonal dummies are free.
#include <Eigen/Core>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/johansen/johansen.h"

namespace tav {

struct TvCointSpecification {
  JohansenSpecification model;  // deterministics.restricted is not read
  int rank = 1;                 // r, 1 .. k-1
  int maxOrder = 1;             // m >= 1: the test is made for m' = 1..m
};

struct TvCointOrder {
  int order = 0;  // m'
  double lr = 0;
  int df = 0;
  Eigen::VectorXd lambda;  // (m'+1)k, largest first
};

struct [[nodiscard]] TvCointResult {
  Eigen::VectorXd lambda0;           // the time-invariant model's k eigenvalues
  std::vector<TvCointOrder> orders;  // m' = 1 .. the last order that could be tested
  // The eigenvectors of order m, (m+1)k square, each column scaled to a
  // largest element of 1: the time-varying vectors' plot data. Empty unless
  // every order was tested.
  Eigen::MatrixXd vectors;
  // The time paths of the first r of those vectors, n x k each: row tau - 1
  // is sum over l of P_l(tau) times the l-th k-block of the vector, the whole
  // path divided by its largest absolute element. Empty with vectors.
  std::vector<Eigen::MatrixXd> paths;
  int n = 0;
  // Refused before any test (TooFewObservations with failedOrder 1 when
  // 2k > n - nX, ...) or stopped at an order (failedOrder says which; the
  // orders before it are in orders). An order m' whose levels block does
  // not fit, (m'+1)k > n - nX, stops the test with TooFewObservations.
  NumericStatus status = NumericStatus::InvalidInput;
  JohansenFailure failure = JohansenFailure::BadInput;
  int failedOrder = -1;
};
TvCointResult TestTimeVaryingCointegration(const TvCointSpecification& spec);

}  // namespace tav
