#pragma once
// The tables of BOXFIT's out-of-sample forecasts: the one-step-ahead
// forecasts with their standard errors, the recursive forecasts, and for a
// differenced series the same forecasts as levels; and the notes that say
// which observations each forecast uses. Lines end in CR LF.
#include <string>
#include <vector>

namespace tav {

// One forecast observation. A realization or forecast that is not known is
// NaN: the table shows "missing" in its place and leaves its error out.
struct ForecastTableRow {
  std::string label;
  double forecast = 0.0;
  double realization = 0.0;
  double standardError = 0.0;  // used only by a table with standard errors
};

struct ForecastTableLayout {
  std::string heading;  // the first line, e.g. "One-step ahead out-of-sample forecasts of time series:"
  std::string yName;
  std::string pattern = "0.000000E+00";  // of the forecasts, realizations and errors
  bool standardErrors = false;           // the "s.e." column and the " (*)" marks
  bool breakAfterMeanSquare = true;      // whether the mean-square line ends in CR LF
};

struct ForecastTableText {
  std::string text;
  int marked = 0;  // rows whose error passes twice its standard error
};

// The rows 1..shown of the table; known is the number of the last row whose
// realization is known (0 when none), the rows up to it get the y and error
// columns and the mean-square line (from two known errors on) is taken over
// the rows with a known error. A row whose standard error is not positive
// is not marked (the ratio does not exist).
ForecastTableText MakeForecastTable(const ForecastTableLayout& layout, const std::vector<ForecastTableRow>& rows,
                                    int known, int shown);

// The notes under the tables, firstLabel the label of the first forecast.
std::string OneStepForecastNotes(const std::string& firstLabel);
std::string RecursiveForecastNotes(const std::string& firstLabel);

}  // namespace tav
