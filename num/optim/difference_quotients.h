#pragma once
// Numerical derivatives of a vector of model values (fitted values,
// log-likelihood terms) with respect to the parameters, by difference
// quotients whose steps follow each parameter's size, so that a model
// estimated on data in other units (returns as fractions rather than per
// cent) gets the same t-values: its estimates and its derivatives scale
// with the data, and so must the steps.
#include <Eigen/Core>
#include <functional>
#include <span>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

// The share of a parameter's size its steps take. 1e-5, about the cube
// root of the machine epsilon, balances the truncation error of a central
// difference (the square of the step) against the rounding error of the
// model values (epsilon over the step), leaving both near 1e-10 of the
// derivative for a smooth model.
inline constexpr double kDerivativeRelativeStep = 1e-5;

// share * max(|b|, typical): a share of the parameter's size, with a floor
// at the size a parameter of its kind has in the units of the data, so that
// one near 0 still moves the model by more than rounding.
double DerivativeStep(double b, double typical, double share);

// The model values at theta: false where they cannot be formed. Every call
// that succeeds gives the same number of values.
using ModelValuesFunction = std::function<bool(std::span<const double> theta, std::vector<double>& values)>;

struct [[nodiscard]] DifferenceQuotients {
  Eigen::MatrixXd D;  // values x parameters
  NumericStatus status = NumericStatus::Success;
  int failedParameter = -1;  // from 0, when the values failed at every step tried on both sides
};

// For each parameter j a first step DerivativeStep(theta(j), typical(j),
// share) on either side, divided by ten while the values fail there, and
// the mean of the two one-sided quotients (the central difference when
// both sides take the first step). The step never falls below what double
// precision resolves at the parameter's size, where a quotient would be
// noise: a parameter whose values fail on one side down to that step (one
// on a bound of the model, a GARCH coefficient at 0) gets the quotient of
// the other side alone, one whose values fail on both sides fails the
// derivatives. `done` runs after each parameter (from 1).
DifferenceQuotients SteppedDifferenceQuotients(const ModelValuesFunction& values, std::span<const double> theta,
                                               std::span<const double> typical, double share,
                                               const std::function<void(int parameter)>& done = {});

}  // namespace tav
