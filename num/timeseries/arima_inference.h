#pragma once
// What the finished conditional least-squares estimate says: the
// derivatives of the one-step fitted values with respect to the parameters,
// the variance matrices of sqrt(n)(theta - theta0) (plain and White's
// heteroskedasticity-consistent) and the information criteria.
#include <Eigen/Core>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/optim/difference_quotients.h"
#include "num/timeseries/arima_cls.h"

namespace tav {

// D: positions x K, dg(t)/dtheta(j).
using ArimaDerivatives = DifferenceQuotients;

// Differences of the fitted values (SteppedDifferenceQuotients): for each
// parameter a first step of kDerivativeRelativeStep times its size, and at
// least that share of 1, on either side, divided by ten while the fitted
// values fail there.
ArimaDerivatives ArimaFittedDerivatives(const ArimaData& data, std::span<const double> theta);

// The same differences of any model's fitted values: fitted(theta, g) fills
// g (the same number of values at every theta) and returns false where the
// values cannot be formed.
using FittedValuesFunction = ModelValuesFunction;
ArimaDerivatives FittedValueDerivatives(const FittedValuesFunction& fitted, std::span<const double> theta);

struct [[nodiscard]] ArimaVariances {
  Eigen::MatrixXd A;  // (1/m) sum d d', the average outer product of the derivative rows
  Eigen::MatrixXd V;  // sigma^2 A^-1, sigma^2 = RSS / (m - K) (0 when m <= K)
  Eigen::MatrixXd W;  // A^-1 B A^-1, B = (1/m) sum u^2 d d'
  double sigma2 = 0;
  int m = 0;
  NumericStatus status = NumericStatus::InvalidInput;  // NumericalIssue: A is (near-)singular
};

// D holds the derivative rows of the m sample observations and u their
// residuals.
ArimaVariances ArimaVarianceMatrices(const Eigen::MatrixXd& D, const Eigen::VectorXd& u, double rss);

// ln(RSS / n) plus the penalty: 1 Akaike (2K/n), 2 Hannan-Quinn
// (2K ln ln n / n), 3 Schwarz (K ln n / n).
struct InformationCriterionValue {
  std::string name;
  double value = 0;
};
InformationCriterionValue ArimaInformationCriterion(int which, double n, double K, double rss);

}  // namespace tav
