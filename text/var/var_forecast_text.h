#pragma once
// The forecast tables of a VAR as its forecast form shows them: one table
// of one series and one kind of forecast, with the realized mean-square
// forecast error and its root. Lines end in CR LF.
#include <array>
#include <string>
#include <vector>

namespace tav {

struct VarForecastTableRow {
  double period = 0.0;  // the observation's label as a number, e.g. 1990.1
  double forecast = 0.0;
  double realization = 0.0;  // NaN when not known
  double error = 0.0;        // NaN when not known
};

// title: "One-step ahead forecasts:" or "Recursive forecasts:"; headings:
// the period heading and the forecast, realization and error headings. The
// error lines follow when the last row with a known error is row 2 or
// later; the mean square is taken over the rows up to it.
std::string VarForecastTableText(const std::string& title, const std::array<std::string, 4>& headings,
                                 const std::vector<VarForecastTableRow>& rows);

}  // namespace tav
