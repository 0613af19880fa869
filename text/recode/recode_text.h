#pragma once
// The words of RECODE's transformations of chosen variables: the title that
// names a transformation, the name proposed for each new variable, the title
// of the variable selection, and the message when new variables cannot be
// made.
#include <string>
#include <vector>

#include "num/recode/transformations.h"

namespace tav {

// What the user chose: the code, the constant a (codes Max to OneIfEqual),
// the order m (codes Lag to MovingAverage) and the formula as typed.
struct RecodeChoice {
  RecodeCode code = RecodeCode::Log;
  double a = 0;
  int m = 0;
  std::string formula;
};

// The executor's title (with its leading blank): " LOG transformation",
// " Transformation: MA4[x(t)] = [x(t) +...+ x(t-3)]/4".
std::string TransformationTitle(const RecodeChoice& choice);
// The new name for chosen variable x: "LN[GDP]", "LAG4[GDP]".
std::string ProposedName(const RecodeChoice& choice, const std::string& x);
// The variable selection's title: "x -> ln(x). Select variables to be transformed."
std::string SelectionTitleOf(const RecodeChoice& choice);

// The message when the variables named failed (in list order) among the
// chosen count; n is the number of observations of the data set. `cause`
// is AllMissing when every failed variable was left without any value,
// which is said as such rather than as the code's arithmetic failure.
std::string FailureMessage(const RecodeChoice& choice, int chosen, const std::vector<std::string>& failed, int n,
                           RecodeFailure cause = RecodeFailure::NoValue);
// Its title.
std::string FailureTitle(int chosen);

// The name of the trend: "Time trend t (1974.1->t=1)" from the label of the
// first observation. (The seasonal dummies are named by SeasonalDummyName,
// text/regression/model_terms_text.h, as the model forms know them.)
std::string TrendName(const std::string& firstLabel);

}  // namespace tav
