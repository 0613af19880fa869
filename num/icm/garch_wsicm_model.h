#pragma once
// The model side of the WSICM test of a constant-mean GARCH model:
//   Y(t) = mu + u(t), u(t) = sqrt(V(t)) z(t), z(t) independent N(0, 1),
//   V(t) = delta + sum_j beta(j) u(t-j)^2 + sum_m gamma(m) V(t-m),
// its conditional variances on a series, samples simulated from it, the
// derivatives of V(t) with respect to mu and to the logarithms of delta and
// the coefficients, the Gaussian scores, and one quasi-Newton step by the
// outer product of the scores. A coefficient of exactly 0 is a lag left out
// of the model and stays 0.
//
// Before the sample: the squared deviation is s0 = (Ybar - mu)^2, the square
// of the mean deviation of the whole series, and V(1) is the stationary level
// (delta + s0 * sum beta) / (1 - sum gamma); the variances before V(1) are V(1).
//
// Indices run from 0 (observation t of the suite is element t - 1); the
// columns of the derivative and score matrices are mu, delta, beta(1..p),
// gamma(1..q), K = p + q + 2.
#include <Eigen/Core>

#include <cmath>
#include <string>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

struct GarchWsicmModel {
  double mu = 0;
  double delta = 0;
  std::vector<double> beta;   // p >= 1 ARCH coefficients (lagged squared deviations)
  std::vector<double> gamma;  // q >= 0 GARCH coefficients (lagged variances)
  int p() const { return static_cast<int>(beta.size()); }
  int q() const { return static_cast<int>(gamma.size()); }
};

// Why a model cannot be tested; None when it can: finite values, p >= 1,
// delta > 0, no negative coefficient and gamma(1) + ... + gamma(q) < 1 (the
// start-up variance needs it).
enum class GarchModelFault { None, NoArchTerm, NotFinite, DeltaNotPositive, NegativeCoefficient, GammaSumNotBelowOne };
GarchModelFault CheckGarchWsicmModel(const GarchWsicmModel& model);

// V(t) of the model on the series y, the pre-sample deviation taken from the
// mean ybar of y.
Eigen::VectorXd GarchVariances(const Eigen::VectorXd& y, const GarchWsicmModel& model);

// value(t) = mu + sqrt(V(t)) z(t), the z drawn in time order.
template <class Normal>
Eigen::VectorXd SimulateGarchSample(const Eigen::VectorXd& v, double mu, Normal&& normal) {
  Eigen::VectorXd out(v.size());
  for (Eigen::Index t = 0; t < v.size(); ++t) out(t) = mu + std::sqrt(v(t)) * normal();
  return out;
}

// D(t, k) = dV(t)/d theta(k), theta = (mu, ln delta, ln beta, ln gamma),
// following the recursion and its start-up; columns of coefficients that
// are 0 are 0 from the second row on.
Eigen::MatrixXd VarianceDerivatives(const Eigen::VectorXd& v, const Eigen::VectorXd& y, const GarchWsicmModel& model);

// Scores of -ln V(t)/2 - (ystar(t) - mu)^2 / (2 V(t)) with V and D held at
// the observed series'.
Eigen::MatrixXd GarchScores(const Eigen::VectorXd& ystar, const Eigen::MatrixXd& d, const Eigen::VectorXd& v,
                            double mu);

struct [[nodiscard]] QuasiNewtonOutcome {
  NumericStatus status = NumericStatus::InvalidInput;  // NumericalIssue: the outer product was singular
  GarchWsicmModel model;                               // the model after the step, when Success
};

// One full step c + B^-1 e over mu, ln delta and the logarithms of the
// coefficients that are not 0, with e the mean score and B the mean outer
// product of the scores (inverted by the suite's Gauss-Jordan routine).
QuasiNewtonOutcome QuasiNewtonStep(const Eigen::MatrixXd& scores, const GarchWsicmModel& model);

// "ARCH(p)" when q is 0, else "GARCH(p,q)".
std::string GarchModelLabel(int p, int q);

}  // namespace tav
