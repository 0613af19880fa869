/*
 * Builds a forecast table in two passes: the cells are first made as text, with the column numbers
 * as their first row, and then padded to the widest cell of each column. The errors are collected
 * on the way and summarized below the table by SummarizeForecastErrors.
 */
#include "text/var/var_forecast_text.h"

#include <algorithm>
#include <cmath>

#include "num/var/var_forecasts.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

constexpr const char* kPattern = "################0.000000";

// An unknown value is carried as NaN and shown as N.A., which also counts towards the column's
// width.
std::string Cell(double v) { return std::isnan(v) ? std::string("N.A.") : FormatNum(v, kPattern); }

}  // namespace

std::string VarForecastTableText(const std::string& title, const std::array<std::string, 4>& headings,
                                 const std::vector<VarForecastTableRow>& rows) {
  std::string out = title + kCrLf;
  for (size_t c = 0; c < 4; ++c) out += "Column " + std::to_string(c + 1) + ": " + headings[c] + kCrLf;
  std::vector<std::array<std::string, 4>> cells{{"1", "2", "3", "4"}};
  std::vector<double> errors;
  for (const VarForecastTableRow& r : rows) {
    cells.push_back({Whole(r.period), Cell(r.forecast), Cell(r.realization), Cell(r.error)});
    // Unknown errors are passed on as NaN rather than dropped, so that an error's position stays
    // its row.
    errors.push_back(r.error);
  }
  std::array<size_t, 4> width{};
  for (const auto& row : cells)
    for (size_t c = 0; c < 4; ++c) width[c] = std::max(width[c], row[c].size());
  for (const auto& row : cells) {
    for (size_t c = 0; c < 4; ++c) out += PadLeft(row[c], width[c]) + " ";
    out += kCrLf;
  }
  const ForecastErrorSummary summary = SummarizeForecastErrors(errors);
  // Without a usable summary both lines are left out, so the text ends with the table.
  if (summary.available) {
    out += "Mean-square forecast error =      " + FormatNum(summary.meanSquare, kPattern) + kCrLf;
    out += "Root mean-square forecast error = " + FormatNum(summary.rootMeanSquare, kPattern) + kCrLf;
  }
  return out;
}

}  // namespace tav
