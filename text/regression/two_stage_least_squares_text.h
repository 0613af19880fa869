#pragma once
// The results text of the two-stage least-squares program: the table of
// estimates, t-values and p-values with the regressors' names, the summary
// values in exponent form, and the variance matrix with the statement of
// its meaning; the texts of the estimation's failures; and the labels of
// WALDT.TMP, which repeat the table.
//
// Numbers go through FormatNum and NumToText only ("." whatever the
// locale). Lines end in CR LF.
#include <string>
#include <vector>

#include "num/regression/two_stage_least_squares.h"

namespace tav {

struct [[nodiscard]] TwoStageLeastSquaresText {
  // An empty line, "2SLS estimation results for Y = " and the name, and the
  // table: the text the program's MODEL.TMP ends with.
  std::string table;
  // From the note on the p-values to the end.
  std::string rest;
  std::vector<std::string> parameterLabels;  // the first table line of each regressor
};

// For a successful estimation; the inputs give the names and the
// data's kind.
TwoStageLeastSquaresText WriteTwoStageLeastSquaresResults(const TwoStageLeastSquaresSpecification& spec,
                                                          const TwoStageLeastSquaresResult& result);

// What the program appends after the session text when the estimation
// failed: for collinear instruments the message and the instrument moment
// matrix, for a singular second stage its message, and for the cases the
// method leaves undefined (too few observations, a constant dependent
// variable, a variance that is not positive) a message of the same kind.
std::string TwoStageLeastSquaresFailureText(const TwoStageLeastSquaresResult& result);

}  // namespace tav
