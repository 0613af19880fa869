#pragma once
// The deterministic part d(t) of a VAR at the observations its equations
// use: the intercept, the trend (the observation's number in the data set),
// seasonal dummies and Chebyshev time polynomials. The polynomials run over
// the observations used (time 1 at the first of them, their number as the
// length), so that they change with the order of the VAR.
#include <Eigen/Core>
#include <span>

#include "num/regression/model_spec.h"
#include "num/timeseries/deterministic_terms.h"

namespace tav {

// d(t) for t = first + p to last (observation numbers from 1), a row an
// observation, a column a term in the order given. Detrended polynomials
// are taken when polynomials.detrended is set, with its order as their
// largest. Empty (0 rows) when the sample is no longer than p.
Eigen::MatrixXd VarDeterministicValues(std::span<const ConstantTerm> terms, const SeasonalCalendar& calendar, int first,
                                       int last, int p, const TimePolynomialChoice& polynomials);

}  // namespace tav
