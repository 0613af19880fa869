#pragma once
// What follows a VAR estimation: the orthogonalised innovation responses
// R(k) = Phi(k) L of z(t) = A(1) z(t-1) + ... + A(p) z(t-p) + u(t),
// u(t) = L e(t), Var(e) = I, with their delta-method standard errors, the
// largest response of each variable (the common vertical range of its
// plots) and the forecast error variance decomposition.
//
// Free lag coefficients are ordered by equation i, then lag l, then
// variable v, taking only the v with Z(i, v) = 1; free elements of L by
// row, taking only the places with P(i, v) = 1. Both variance blocks are
// those of the square root of n times the estimates, as the estimation
// hands them over.
#include <Eigen/Core>
#include <span>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

struct VarResponseSpecification {
  std::vector<Eigen::MatrixXd> lags;  // A(1..p), m x m each; zero where Z is not 1
  Eigen::MatrixXi lagPattern;         // Z, m x m
  Eigen::MatrixXd impact;             // L, m x m
  Eigen::MatrixXi impactPattern;      // P, m x m
  Eigen::MatrixXd lagVariance;        // Va, d x d
  // VL, e x e. Empty when the estimation gave no variance of L (least
  // squares alone, L the Cholesky factor of Sigma): the standard errors then
  // hold the uncertainty of the lag coefficients only.
  Eigen::MatrixXd impactVariance;
  int sampleSize = 0;  // n
  int horizon = 10;    // H
};

struct [[nodiscard]] VarResponses {
  std::vector<Eigen::MatrixXd> response;       // R(k)(j, i), k = 0..H: variable j, innovation i
  std::vector<Eigen::MatrixXd> standardError;  // S(k)(j, i); 0 where the variance is not positive
  bool impactVarianceUsed = false;
  NumericStatus status = NumericStatus::InvalidInput;
};

// Number of free lag coefficients (d) and of free elements of L (e).
int FreeLagCoefficientCount(const Eigen::MatrixXi& lagPattern, int order);
int FreeImpactCount(const Eigen::MatrixXi& impactPattern);

// A(1..order) from the free lag coefficients, and back.
std::vector<Eigen::MatrixXd> UnpackLagMatrices(std::span<const double> free, const Eigen::MatrixXi& lagPattern,
                                               int order);
std::vector<double> PackLagCoefficients(const std::vector<Eigen::MatrixXd>& lags, const Eigen::MatrixXi& lagPattern);

// The moving-average matrices of the VAR times the impact matrix, horizons
// 0..horizon: M(0) = impact, M(k) = A(1) M(k-1) + ... + A(p) M(k-p).
std::vector<Eigen::MatrixXd> VarMovingAverage(const std::vector<Eigen::MatrixXd>& lags, const Eigen::MatrixXd& impact,
                                              int horizon);

// The derivatives are exact (the responses are polynomials in the lag
// coefficients and linear in L), so the standard errors carry no step
// error. InvalidInput: sizes that do not fit, n < 1 or H < 0.
VarResponses VarInnovationResponses(const VarResponseSpecification& spec);

// peak(j): the largest |R(k)(j, i)| over all i and k.
Eigen::VectorXd ResponsePeaks(const std::vector<Eigen::MatrixXd>& response);

// The share in percent of innovation i in the variance of the forecast error
// of variable j, for k = 1..H taken from the responses at horizons 0..k:
// share[k-1](j, i) = 100 C(k, i) / T(k), C(k, i) the sum of R(s)(j, i)^2
// over s <= k and T(k) the sum over i. A row whose total is 0 (no innovation
// moves the variable up to k) is NaN: there is no share to give.
std::vector<Eigen::MatrixXd> VarVarianceDecomposition(const std::vector<Eigen::MatrixXd>& response);

}  // namespace tav
