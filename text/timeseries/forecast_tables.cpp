/*
 * Builds the tables of out-of-sample forecasts and the notes below them. MakeForecastTable makes
 * one pass over the rows, writing them while it gathers the squared errors and counts the marked
 * rows, and then adds the summary lines those totals call for. Fixed column widths tie the
 * heading, the rows and the mean-square line together, so they have to change together.
 */
#include "text/timeseries/forecast_tables.h"

#include <algorithm>
#include <cmath>

#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

// The last `width` characters of `width` blanks followed by the text, so a
// longer text keeps its end.
std::string Field(const std::string& text, size_t width) {
  const std::string padded = std::string(width, ' ') + text;
  return padded.substr(padded.size() - width);
}

// NaN and infinity both show as "missing", in the same 15 characters as a number.
std::string Cell(double v, const std::string& pattern) {
  return Field(std::isfinite(v) ? FormatNum(v, pattern) : std::string("missing"), 15);
}

}  // namespace

ForecastTableText MakeForecastTable(const ForecastTableLayout& layout, const std::vector<ForecastTableRow>& rows,
                                    int known, int shown) {
  ForecastTableText out;
  // shown is limited to the rows there are before known is limited to shown; in the other order
  // known could exceed the rows printed.
  shown = std::clamp(shown, 0, static_cast<int>(rows.size()));
  known = std::clamp(known, 0, shown);
  // The first label sets the width for all rows, with at least 4 for "date". A longer label
  // further down keeps only its last w + 1 characters.
  const size_t w = std::max<size_t>(4, rows.empty() ? 0 : rows.front().label.size());
  std::string& t = out.text;
  t = layout.heading + kCrLf + "y = " + layout.yName + kCrLf;
  t += Field("date", w + 1) + Field("forecast", 15);
  if (known > 0) {
    t += Field("y", 15) + Field("error", 15);
    if (layout.standardErrors) t += Field("s.e.", 15);
  }
  t += kCrLf;
  double sum = 0;
  int errors = 0;
  for (int i = 0; i < shown; ++i) {
    const ForecastTableRow& r = rows[static_cast<size_t>(i)];
    t += Field(r.label, w + 1) + Cell(r.forecast, layout.pattern);
    if (i < known) {
      const double e = r.realization - r.forecast;
      t += Cell(r.realization, layout.pattern) + Cell(e, layout.pattern);
      if (layout.standardErrors) t += Cell(r.standardError, layout.pattern);
      // e is NaN when either the forecast or the realization is, so such a row does not enter the
      // sum or the count.
      if (std::isfinite(e)) {
        sum += e * e;
        ++errors;
        // A positive standard error is required before dividing by it. An error of 5 with a
        // standard error of 2 has ratio 2.5 and is marked; a ratio of exactly 2 is not.
        if (layout.standardErrors && r.standardError > 0 && std::fabs(e / r.standardError) > 2) {
          t += " (*)";
          ++out.marked;
        }
      }
    }
    t += kCrLf;
  }
  if (errors >= 2) {
    // The width w + 31 is that of the date, forecast and y columns, w + 1 + 15 + 15, so the figure
    // lands in the error column. Errors of 3 and 4 give the root of 25 / 2, about 3.54.
    t += (std::string("Mean-square standard error:") + std::string(30, ' ')).substr(0, w + 31) +
         Field(FormatNum(std::sqrt(sum / errors), "0.000000E+00"), 15);
    if (layout.breakAfterMeanSquare) t += kCrLf;
  }
  if (out.marked > 0) t += "(*) |forecast error|/forecast s.e. > 2" + kCrLf;
  return out;
}

std::string OneStepForecastNotes(const std::string& firstLabel) {
  // The two opening breaks leave two blank lines below a table that ends in CR LF, and one below a
  // table that does not.
  return kCrLf + kCrLf + "The one-step out-of-sample forecasts of y(t) employ all the observations" + kCrLf +
         "before date t." + kCrLf + "The parameters have been estimated using the y(t) for t < " + firstLabel +
         " only." + kCrLf;
}

std::string RecursiveForecastNotes(const std::string& firstLabel) {
  return kCrLf + kCrLf + "The recursive out-of-sample forecasts only employ the observations " + kCrLf +
         "on y(t) with date t < " + firstLabel + ": In the expression of the " + kCrLf +
         "one-step ahead forecast of y(t) all the variables y(j) with date j " + kCrLf + "equal or later than " +
         firstLabel + " are replaced by previous forecasts." + kCrLf +
         "The parameters have been estimated using the y(t) for t < " + firstLabel + " only." + kCrLf;
}

}  // namespace tav
