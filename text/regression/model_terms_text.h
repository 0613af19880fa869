#pragma once
// The names of the model terms: the variable terms (GDP, LAG3[GDP]) and the
// constant terms (1, t (1990.1 = 1), Seasonal dummy 2, Detr.Cheb.Pol(3)), and
// the numbered list of regressor names of a model.
#include <string>
#include <string_view>
#include <vector>

#include "num/regression/model_spec.h"
#include "text/core/observation_label.h"

namespace tav {

// A variable's term at a lag: the name as stored for lag 0 (or less), else
// "LAG", the lag's digits, "[", the name without surrounding blanks, "]".
std::string LagTermName(std::string_view name, int lag);

// The names of the variable terms in model order.
std::vector<std::string> VariableTermNames(const ModelSpec& model);
// Names of regressors 1..k; RegressorName gives "" for an i that is no regressor.
std::vector<std::string> RegressorNames(const ModelSpec& model);
std::string RegressorName(const ModelSpec& model, int i);

// The dating of the model's data set, for its observation labels.
ObservationDating DatingOf(const ModelSpec& model);

// "Seasonal dummy" and the number as NumToText writes it ("Seasonal dummy 2").
std::string SeasonalDummyName(int season);
// "Cheb.Pol(k)" or, detrended, "Detr.Cheb.Pol(k)".
std::string TimePolynomialName(int order, bool detrended);
// The trend as the constant terms form lists it: "t (" + date of the first
// observation + " = 1)": t (1990.1 = 1), t (1990.03 = 1), t (1960 = 1).
std::string TrendItemText(const ObservationDating& dating);
// The trend as the time-polynomial build names it: plain "t" when the first
// observation's label reads as 1, else "t (" + label + "=1)".
std::string PolynomialBuildTrendName(const std::string& firstLabel);

// Gives every term its name: "1", trendName, the seasonal dummies' and the
// polynomials' names (detrended names beside a trend).
void NameConstantTerms(std::vector<ConstantTerm>& terms, const std::string& trendName, bool detrendedNames);

// True for the name of a selected variable that stands for a constant term
// and so takes no lags: "1", a name beginning "Time trend t (" or "Seasonal
// dummy", or holding "Cheb.Pol(".
bool NamesConstantTerm(std::string_view name);

}  // namespace tav
