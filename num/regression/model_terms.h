#pragma once
// The model as one numbered list of regressors (model terms), i = 1..k: the
// variable terms first, then the constant terms. Pure functions of the model
// value and the data of the selected variables; the names of the terms are
// made by the text library (text/regression/model_terms_text.h).
//
// Order of the variable terms. Cross-section data: the X variables in the
// order chosen, lags ignored. Time series: for each dependent variable in
// turn, one term per lag in its list (in stored order), then the same for
// each X variable; a variable without lags gives no term, so the dependent
// variables enter only through the lags chosen for them.
//
// data: the values of the selected variables, n x K, row t - 1 holding
// observation t, column p - 1 the variable at position p.
#include <Eigen/Core>
#include <vector>

#include "num/regression/model_spec.h"
#include "num/regression/time_polynomials.h"
#include "num/timeseries/deterministic_terms.h"

namespace tav {

// The code a data set gets for its missing values when it declares none; a
// lagged X value before the first observation is given that code.
inline constexpr double kSuiteMissingValueCode = -99999.99;

struct VariableTerm {
  bool dependent = false;  // a term of a dependent variable
  int variable = 0;        // index into ModelSpec::y or ::x, from 0
  int position = 0;        // among the selected variables, from 1
  int lag = 0;
};

std::vector<VariableTerm> VariableTerms(const ModelSpec& model);
int VariableTermCount(const ModelSpec& model);
int RegressorCount(const ModelSpec& model);

// The largest lag of the dependent and X variables of a time series (0 for
// cross-section data): the number of leading observations lost to lags.
int LargestLag(const ModelSpec& model);
// First observation of the estimation range [first, sampleLast]: the
// sample's first, moved past the observations lost to lags.
int EstimationFirst(const ModelSpec& model);

// The season (1..periods per year) of observation t, by the data set's
// calendar (num/timeseries/deterministic_terms.h).
int SeasonOf(const ModelSpec& model, int t);
SeasonalCalendar CalendarOf(const ModelSpec& model);

// --- Constant terms ------------------------------------------------------------

// The terms of the constant terms form in its order: the trend, the seasonal
// dummies 1..c, the intercept. Names are left empty.
std::vector<ConstantTerm> ConstantsFormTerms(const ConstantChoice& choice);
// The terms when time polynomials are added, in this order: the intercept
// (always present with polynomials), the trend, the seasonal dummies (one
// fewer than the periods per year beside the intercept), the polynomials of
// orders 2..q with a trend (the detrended ones), else 1..q. Names left empty.
std::vector<ConstantTerm> TimePolynomialTerms(const ConstantChoice& choice, const TimePolynomialChoice& polynomials,
                                              int periodsPerYear);
// The lowest polynomial order that adds something: 2 beside a trend, else 1.
int FirstPolynomialOrder(bool trend);

// Values of the constant terms at every observation, n x (number of terms).
// Polynomials cover the estimation range exactly (time 1 at its first
// observation, its length as n of the polynomials) and hold the missing-value
// code outside it; intercept, trend and dummies have values everywhere.
Eigen::MatrixXd ConstantTermValues(const ModelSpec& model, double missingCode);

// --- Regressor values ----------------------------------------------------------------

// The value of regressor i (1..k) at observation t (1..n); 0 for an i that
// is no regressor. A lag that reaches before the first observation gives,
// for a dependent-variable term, the missing-value code (0 when the data set
// declares none), and for an X term the code or, when there is none, the
// suite's code -99999.99. Nothing else is changed: the caller's code stays.
// A term whose variable or observation lies outside data gives NaN.
double RegressorValue(const ModelSpec& model, const Eigen::Ref<const Eigen::MatrixXd>& data, int t, int i,
                      double missingCode);
// All regressors at all observations, n x k.
Eigen::MatrixXd RegressorMatrix(const ModelSpec& model, const Eigen::Ref<const Eigen::MatrixXd>& data,
                                double missingCode);

// The code against which the regressors' values count as missing: the data
// set's own, or, when it declares none, the suite's code as soon as a lagged
// X value before the first observation stands in the regressors.
double EffectiveMissingCode(const ModelSpec& model, double missingCode);

}  // namespace tav
