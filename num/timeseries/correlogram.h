#pragma once
// Auto- and cross-correlations of time series, the Box-Pierce and Ljung-Box
// Q statistics, and the partial autocorrelations with their standard errors.
//
// r(j) correlates Y(t) with X(t - j) (X = Y for one series) around the
// full-sample means, each stretch of overlap scaled by its own variance;
// rho(h) is the ordinary sample autocorrelation (the sum of lagged products
// over the sum of all n squares) behind the Q statistics. PAC(p) is the
// least-squares coefficient of Y(t - p) in the regression of Y(t) on a
// constant and Y(t - 1), ..., Y(t - p) over t = p + 1..n, its standard error
// from that regression with the divisor n - p.
//
// The lagged products are summed directly, or by the fast Fourier transform
// for many lags, and the regressions of all orders follow one another: each
// order drops a row from the forward and the backward regression of the
// order before and borders each with the other's residual, so a correlogram
// of a thousand lags costs a few passes over the data and m^2 steps, not one
// regression per order. All of them are taken on each series scaled by a
// power of two, which changes none of them but keeps the sums of values near
// the ends of the double range within it.
#include <Eigen/Core>
#include <span>

#include "num/core/numeric_status.h"

namespace tav {

enum class CorrelogramFailure {
  None,
  TooFewObservations,  // n < 2, or m not below n
  BadLagCount,         // m < 1
  NoVariation,         // a stretch of Y or X without variation at some lag
  NonFinite,           // a value that is not a finite number
};

struct [[nodiscard]] Correlations {
  Eigen::VectorXd r;  // r(0..m)
  NumericStatus status = NumericStatus::InvalidInput;
  CorrelogramFailure failure = CorrelogramFailure::BadLagCount;
};

// r(0..m) of y with x lagged (x = y for autocorrelations).
Correlations CrossCorrelations(std::span<const double> y, std::span<const double> x, int m);

struct [[nodiscard]] QStatistics {
  Eigen::VectorXd rho;        // rho(1..m) at 0..m-1
  Eigen::VectorXd boxPierce;  // QBP(1..m) at 0..m-1
  Eigen::VectorXd ljungBox;   // QLB(1..m) at 0..m-1
  NumericStatus status = NumericStatus::InvalidInput;
  CorrelogramFailure failure = CorrelogramFailure::BadLagCount;
};

QStatistics SampleAutocorrelationTests(std::span<const double> y, int m);

struct [[nodiscard]] PartialAutocorrelations {
  Eigen::VectorXd pac;  // PAC(1..m) at 0..m-1, as far as computed
  Eigen::VectorXd se;
  int singularOrder = 0;  // the first order whose regression is singular, 0 when none
  NumericStatus status = NumericStatus::InvalidInput;
  CorrelogramFailure failure = CorrelogramFailure::BadLagCount;
};

PartialAutocorrelations ComputePartialAutocorrelations(std::span<const double> y, int m);

// sum_{t} a(t) b(t - d) for d = 0..m, over the overlap (FFT, zero padded).
Eigen::VectorXd LaggedProductSums(std::span<const double> a, std::span<const double> b, int m);

}  // namespace tav
