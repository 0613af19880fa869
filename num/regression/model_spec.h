#pragma once
// The model of a single-equation regression as the user specified it: the
// dependent and explanatory variables with their lags, the constant terms
// and the sample. The model forms fill one of these; estimators, the
// hand-over files and tests read it without any window or session state.
//
// Observations count from 1 (t = 1..observations), as in the data set;
// positions are those among the selected variables, from 1.
#include <string>
#include <vector>

namespace tav {

// A variable of the model. For time-series data its lags decide which terms
// it gives (lag 0 is the variable itself; no lags: no term). Cross-section
// data ignore lags.
struct ModelVariable {
  int position = 0;
  std::string name;
  std::vector<int> lags;
};

enum class ConstantKind {
  Intercept,       // the constant 1
  Trend,           // t, the observation number in the data set
  SeasonalDummy,   // 1 in season `number`, else 0
  TimePolynomial,  // Chebyshev time polynomial of order `number`
};

struct ConstantTerm {
  ConstantKind kind = ConstantKind::Intercept;
  int number = 0;    // season of a dummy, order of a time polynomial
  std::string name;  // as the model lists it ("1", "t (1990.1 = 1)", "Detr.Cheb.Pol(2)")

  friend bool operator==(const ConstantTerm&, const ConstantTerm&) = default;
};

// What the constant terms form chose.
struct ConstantChoice {
  bool intercept = false;
  bool trend = false;
  int seasonalDummies = 0;  // how many: the periods per year, or one fewer beside the intercept

  friend bool operator==(const ConstantChoice&, const ConstantChoice&) = default;
};

// The augmentation with time polynomials up to order q. With a trend in the
// model the polynomials are the detrended ones (orders 2..q), else the
// regular ones (orders 1..q).
struct TimePolynomialChoice {
  bool included = false;
  int order = 0;           // q
  bool detrended = false;  // d

  // The number of polynomials: q - d, none when not included.
  int count() const { return included ? order - (detrended ? 1 : 0) : 0; }
  friend bool operator==(const TimePolynomialChoice&, const TimePolynomialChoice&) = default;
};

struct ModelSpec {
  // The data set: its type (0 or less cross-section; 1 annual, 2 quarterly,
  // 3 monthly, 4 another number of periods per year), its dating and n.
  int dataType = 0;
  int firstYear = 0;
  int firstPeriod = 1;  // season of observation 1
  int periodsPerYear = 1;
  int observations = 0;
  // The chosen sample.
  int sampleFirst = 0;
  int sampleLast = 0;

  std::vector<ModelVariable> y;  // the dependent variable(s)
  std::vector<ModelVariable> x;  // explanatory variables, and instruments in instrument mode
  bool instrumentsMode = false;

  ConstantChoice constantChoice;
  TimePolynomialChoice polynomials;
  // The constant terms as regressors, in model order.
  std::vector<ConstantTerm> constants;

  bool timeSeries() const { return dataType > 0; }
};

}  // namespace tav
