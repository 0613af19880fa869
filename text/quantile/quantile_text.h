#pragma once
// The session text of a quantile regression: the header the estimation form
// shows when it loads (references, the selection summary, the quantile and
// the model lines), the results table with t- and p-values, the notes on the
// kernel estimate of f(0), the report when the results cannot be completed,
// and the parameter labels that WALDT.TMP carries (the table lines).
#include <string>
#include <vector>

#include "num/quantile/quantile_regression.h"

namespace tav {

// 100q rounded to a whole number; 50 is the median.
int QuantilePercent(double q);

// The header: references, the summary text followed by two line ends, the
// "Quantile =" line (not for the median), the model line and the quantile
// line. k is the number of regressors.
std::string QuantileHeaderText(int percent, int k, const std::string& summaryText);
// The estimation form's title.
std::string QuantileResultsTitle(int percent);

struct QuantileTextInputs {
  int percent = 50;
  std::vector<std::string> regressorNames;  // k, as X.TMP names them (quotes stripped)
  double c = 1;
  bool showVarianceMatrix = false;
};

struct QuantileText {
  std::string text;                     // appended to the results box
  std::vector<std::string> waldLabels;  // the table lines, one per parameter; empty unless complete
  bool complete = false;                // the hand-over files may be written
};

// The results of a successful estimation, or the report of a failed one:
// the singular report when X'X/n could not be inverted or a variance was not
// positive, a plain message for the other failures.
QuantileText WriteQuantileResults(const QuantileRegressionResult& result, const QuantileTextInputs& inputs);

// The message for a failure other than the singular ones (empty for those
// and for success).
std::string QuantileFailureMessage(const QuantileRegressionResult& result);

}  // namespace tav
