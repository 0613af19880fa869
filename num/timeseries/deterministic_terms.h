#pragma once
// The deterministic regressors of a time series: the intercept, the linear
// trend and the seasonal dummies, at every observation of the data set.
// The time polynomials, which depend on the estimation range of a model,
// are made beside the model's other terms (num/regression/model_terms.h).
#include <Eigen/Core>
#include <span>

#include "num/core/numeric_status.h"
#include "num/regression/model_spec.h"

namespace tav {

// Where the seasons of a data set begin: observation 1 falls in season
// firstPeriod of a year of periodsPerYear seasons.
struct SeasonalCalendar {
  int periodsPerYear = 1;
  int firstPeriod = 1;
};

// The season (1..periods per year) of observation t: observation 1 is in
// the first period; after the last period the count starts at 1. A first
// period outside the year (a damaged header) keeps its number at
// observation 1 only.
int SeasonOf(const SeasonalCalendar& calendar, int t);

// The value at observation t of an intercept (1), a trend (t) or a seasonal
// dummy (1 in its season, else 0); NaN for a time polynomial.
double DeterministicValue(const ConstantTerm& term, const SeasonalCalendar& calendar, int t);

struct [[nodiscard]] DeterministicTermValues {
  Eigen::MatrixXd values;  // n x terms: observation t in row t - 1, the terms in the order given
  // InvalidInput (and no values) for a negative n or a time polynomial among the terms.
  NumericStatus status = NumericStatus::InvalidInput;
};

DeterministicTermValues DeterministicTerms(std::span<const ConstantTerm> terms, const SeasonalCalendar& calendar,
                                           int n);

}  // namespace tav
