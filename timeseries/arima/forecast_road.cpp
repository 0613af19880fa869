/*
 * Turns the model's hand-over files into the forecast tables, the files behind the plots and the
 * pairs those plots draw. Both Make functions drop old output first, collect rows that mark an
 * unknown realization as NaN, print them, and for d > 0 convert the same rows in place to levels
 * and print them again. Failures come back as text in the problem field instead of being thrown.
 * The two Read functions later load such files as parallel vectors, keeping only known
 * realizations.
 */
#include "timeseries/arima/forecast_road.h"

#include <cmath>
#include <limits>
#include <system_error>

#include "files/fit_series_files.h"
#include "files/forecast_file.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "files/write_failure.h"
#include "num/core/not_a_number.h"
#include "num/timeseries/arima_forecast.h"
#include "regression/postfit/forecasts.h"
#include "text/core/numtext.h"
#include "text/timeseries/forecast_tables.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// The error code overload keeps a file that is absent or cannot be removed from throwing, so this
// can be called whether or not the file exists.
void Remove(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
}

// The last observation (from 0) of the estimation sample; -1 when none.
int LastSampleRow(const ObservationFlagsFile& obs) {
  // The loop runs to the end without stopping early, so a sample with gaps still gives its last
  // row: c flags 0,1,1,0,1,0 give 4.
  int last = -1;
  for (size_t t = 0; t < obs.flags.size(); ++t)
    if (obs.flags[t].c == 1) last = static_cast<int>(t);
  return last;
}

// The levels of the forecasts of the series differenced d times, or why
// they cannot be made.
std::string Levels(const fs::path& folder, int d, bool oneStep, std::vector<ForecastTableRow>& rows) {
  // For d = 2 the last vector gets the final sample values of the undifferenced series (k = 0) and
  // of its first difference (k = 1), in that order. All of them are read before any row is
  // changed, so a failure leaves the rows as they were.
  std::vector<double> last, f, y;
  for (int k = 0; k < d; ++k) {
    const auto v = LastSampleValue(folder, k);
    if (!v) return "the series file TAVOLIN.DAT/" + DifferencedSeriesFile(k) + " cannot be read";
    last.push_back(*v);
  }
  for (const ForecastTableRow& r : rows) {
    f.push_back(r.forecast);
    y.push_back(r.realization);
  }
  // With d = 1, a last level of 100, forecast differences 2 and 3 and a first realized difference
  // of 1, the one-step levels are 102 and then 101 + 3 = 104, since each step starts from the last
  // known level.
  const LevelForecasts levels = ForecastLevels(f, y, last, oneStep);
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].forecast = levels.forecast[i];
    rows[i].realization = levels.realization[i];
  }
  return {};
}

// FORCAST2.TMP: the name line, then the level forecasts whose realization is known.
bool WriteLevelFile(const fs::path& folder, const std::string& name, const std::vector<ForecastTableRow>& rows,
                    int known) {
  ForecastPairsFile file{name, {}};
  for (int i = 0; i < known; ++i) {
    const ForecastTableRow& r = rows[static_cast<size_t>(i)];
    // The first known rows may still hold gaps, because known is the position of the last
    // realization and not a count. Such rows are left out of the file.
    if (!std::isfinite(r.forecast) || !std::isfinite(r.realization)) continue;
    file.pairs.push_back({r.label, r.forecast, r.realization});
  }
  return WriteForecastPairsFile(folder / kLevelForecastFile, file);
}

// Why a forecast file cannot be shown, for the form's message.
std::string Unreadable(const ReadFailure& failure) {
  return "TAVOLIN.DAT/" + failure.path.filename().string() + " cannot be read" +
         (failure.cause.empty() ? std::string() : ": " + failure.cause);
}

// Returns a position counted from 1, not the number of finite realizations: known values at rows
// 0, 1 and 3 give 4, though row 2 is unknown. Without any known value it is 0.
int LastKnown(const std::vector<ForecastTableRow>& rows) {
  int known = 0;
  for (size_t i = 0; i < rows.size(); ++i)
    if (std::isfinite(rows[i].realization)) known = static_cast<int>(i) + 1;
  return known;
}

}  // namespace

// The flags are read first because their count is the number of rows asked of the series file. The
// value comes from the last column, and an empty sample (row -1) gives nullopt before the matrix
// is indexed.
std::optional<double> LastSampleValue(const fs::path& folder, int k) {
  const auto obs = ReadObservationFlagsFile(folder / kObservationFlagsFile);
  if (!obs) return std::nullopt;
  const int r = LastSampleRow(*obs);
  const auto y = ReadVariableFile(folder / DifferencedSeriesFile(k), static_cast<int>(obs->flags.size()));
  if (!y || r < 0 || y->values.cols() < 1) return std::nullopt;
  return y->values(r, y->values.cols() - 1);
}

ForecastChainTables MakeOneStepForecasts(const fs::path& folder, int d, const std::string& timeSeriesName) {
  // Both files go before anything can fail, so each early return below leaves none of the previous
  // model's forecasts behind.
  Remove(folder / kOneStepForecastFile);
  Remove(folder / kLevelForecastFile);
  ForecastChainTables out;
  ForecastInputs in = ReadForecastInputs(folder, 1, out.problem);
  if (!out.problem.empty()) return out;
  const int N = static_cast<int>(in.obs.flags.size()), m = in.wald.k();
  // The derivative columns must match the parameters one to one, since rows of dg are copied below
  // into a matrix with m columns.
  if (in.dg.cols() != m) {
    out.problem = std::string(kDerivativeFile) + " holds " + std::to_string(in.dg.cols()) + " derivatives for " +
                  std::to_string(m) + " parameters";
    return out;
  }
  const int r = LastSampleRow(in.obs);
  double rss = 0;
  for (int t = 0; t < N; ++t)
    if (in.obs.flags[static_cast<size_t>(t)].c == 1) rss += in.u(t) * in.u(t);
  // The scale divides by n - m, so n must exceed m. Written as !(rss > 0), the test also rejects a
  // NaN sum, which rss <= 0 would let through.
  if (!(in.wald.n > m) || !(rss > 0) || !std::isfinite(rss)) {
    out.problem = "the model leaves no scale for the forecast errors (a perfect fit, or no degrees of freedom)";
    return out;
  }
  std::vector<int> rows;
  // Starts just after the last sample row and skips rows whose a flag is not 1, so rows may have
  // gaps. With an empty sample r is -1 and the scan would start at row 0, but the rss test has
  // already returned by then.
  for (int t = r + 1; t < N; ++t)
    if (in.obs.flags[static_cast<size_t>(t)].a == 1) rows.push_back(t);
  if (rows.empty()) {
    out.problem = "no observation follows the estimation sample";
    return out;
  }
  Eigen::MatrixXd D(static_cast<Eigen::Index>(rows.size()), m);
  for (size_t i = 0; i < rows.size(); ++i) D.row(static_cast<Eigen::Index>(i)) = in.dg.row(rows[i]);
  const Eigen::MatrixXd& W = in.wald.W ? *in.wald.W : in.wald.V;
  const std::vector<double> se = OneStepForecastStandardErrors(D, W, in.wald.n, rss / (in.wald.n - m));
  std::vector<ForecastTableRow> table;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int t = rows[i];
    // One forecast that is not finite stops the whole chain. Nothing has been written yet, so no
    // partial file is left.
    if (!std::isfinite(se[i]) || !std::isfinite(in.g(t))) {
      out.problem =
          "the forecast or its standard error at " + in.obs.labels[static_cast<size_t>(t)] + " does not exist";
      return out;
    }
    const int observed = in.obs.flags[static_cast<size_t>(t)].b == 1 ? 1 : 0;
    // The record keeps the label and y as read, with the observed flag telling whether y counts.
    // The table row instead has a trimmed label and NaN for an unobserved y, which LastKnown and
    // the level conversion rely on.
    out.records.push_back({in.obs.labels[static_cast<size_t>(t)], in.y(t), in.g(t), se[i], observed});
    table.push_back(
        {std::string(TrimBlanks(in.obs.labels[static_cast<size_t>(t)])), in.g(t), observed ? in.y(t) : kNaN, se[i]});
  }
  out.known = LastKnown(table);
  // Shows the forecasts up to the last known realization and one beyond it: 10 forecasts with
  // known = 6 show 7, while known = 10 shows all 10.
  const int shown = std::min(static_cast<int>(table.size()), out.known + 1);
  ForecastTableLayout layout;
  layout.heading = d > 0 ? "One-step ahead out-of-sample forecasts of differenced time series:"
                         : "One-step ahead out-of-sample forecasts of time series:";
  layout.yName = std::string(TrimBlanks(in.yName));
  layout.standardErrors = true;
  out.text = MakeForecastTable(layout, table, out.known, shown).text;
  if (d > 0) {
    // Overwrites the table with levels, so the table of differences has to be printed before this.
    // The records were filled earlier and still hold the forecasts of the differenced series.
    const std::string problem = Levels(folder, d, true, table);
    if (!problem.empty()) {
      out.problem = problem;
      return out;
    }
    layout.heading = "One-step ahead out-of-sample forecasts of time series:";
    layout.yName = timeSeriesName;
    layout.standardErrors = false;
    out.text += "\r\n\r\n" + MakeForecastTable(layout, table, out.known, shown).text;
  }
  out.text += OneStepForecastNotes(table.front().label);
  // For d = 0 only the first file is needed. If either write fails both files are removed, so the
  // plots cannot find one without the other.
  if (!WriteForecastFile(folder / kOneStepForecastFile, out.records) ||
      (d > 0 && !WriteLevelFile(folder, timeSeriesName, table, out.known))) {
    Remove(folder / kOneStepForecastFile);
    Remove(folder / kLevelForecastFile);
    out.problem = "the forecasts could not be written to TAVOLIN.DAT" + WriteFailureSuffix(folder);
  }
  return out;
}

ForecastChainTables MakeRecursiveForecastTables(const fs::path& folder, int d, const std::string& timeSeriesName,
                                                double missingCode) {
  // Only the level file is dropped here; the recursive forecast file is this function's input and
  // must stay.
  Remove(folder / kLevelForecastFile);
  ForecastChainTables out;
  const auto file = ReadForecastPairsFile(folder / kRecursiveForecastFile);
  if (!file) {
    out.problem = Unreadable(file.failure());
    return out;
  }
  std::vector<ForecastTableRow> rows;
  // An exact match with missingCode becomes NaN, so that LastKnown and WriteLevelFile can treat
  // unknown realizations as they do in the one-step chain.
  for (const ForecastPair& p : file->pairs)
    rows.push_back(
        {std::string(TrimBlanks(p.label)), p.forecast, p.realization == missingCode ? kNaN : p.realization, 0.0});
  if (rows.empty()) {
    out.problem = "TAVOLIN.DAT/" + std::string(kRecursiveForecastFile) + " holds no forecast";
    return out;
  }
  out.known = LastKnown(rows);
  ForecastTableLayout layout;
  layout.heading = d > 0 ? "Recursive out-of-sample forecasts of differenced time series:"
                         : "Recursive out-of-sample forecasts of time series:";
  layout.yName = file->name;
  layout.pattern = "0.00000E+00";
  layout.breakAfterMeanSquare = false;
  const int N = static_cast<int>(rows.size());
  out.text = MakeForecastTable(layout, rows, out.known, N).text;
  if (d > 0) {
    // Replaces the rows by their levels after the differences were printed. On failure the text
    // made so far is kept and the problem is set.
    const std::string problem = Levels(folder, d, false, rows);
    if (!problem.empty()) {
      out.problem = problem;
      return out;
    }
    layout.heading = "Recursive out-of-sample forecasts of time series: ";
    layout.yName = timeSeriesName;
    layout.pattern = "0.000000E+00";
    out.text += "\r\n\r\n" + MakeForecastTable(layout, rows, out.known, N).text;
  }
  out.text += RecursiveForecastNotes(rows.front().label);
  if (d > 0 && !WriteLevelFile(folder, timeSeriesName, rows, out.known)) {
    Remove(folder / kLevelForecastFile);
    out.problem = "the level forecasts could not be written to TAVOLIN.DAT/" + std::string(kLevelForecastFile) +
                  WriteFailureSuffix(folder / kLevelForecastFile);
  }
  return out;
}

ForecastPairs ReadForecastPairs(const fs::path& file, double missingCode) {
  ForecastPairs out;
  const auto read = ReadForecastPairsFile(file);
  if (!read) {
    out.problem = Unreadable(read.failure());
    return out;
  }
  out.name = std::string(TrimBlanks(read->name));
  for (const ForecastPair& p : read->pairs) {
    // Rows without a realization are skipped whole, so the vectors stay parallel: index i is the
    // same forecast in each of them.
    if (p.realization == missingCode || !std::isfinite(p.realization)) continue;
    out.labels.push_back(std::string(TrimBlanks(p.label)));
    out.forecast.push_back(static_cast<float>(p.forecast));
    out.realization.push_back(static_cast<float>(p.realization));
    // These files carry no standard errors; the zeros keep this vector as long as the others.
    out.standardError.push_back(0.0f);
  }
  return out;
}

ForecastPairs ReadOneStepForecastPairs(const fs::path& file) {
  ForecastPairs out;
  const auto records = ReadForecastFile(file);
  if (!records) {
    out.problem = "TAVOLIN.DAT/" + file.filename().string() + " is missing or damaged";
    return out;
  }
  for (const ForecastRecord& r : *records) {
    // The flag decides here and not the value, since the file also stores a y for records that
    // were not observed.
    if (r.observed != 1) continue;
    out.labels.push_back(std::string(TrimBlanks(r.label)));
    out.forecast.push_back(static_cast<float>(r.forecast));
    out.realization.push_back(static_cast<float>(r.realization));
    out.standardError.push_back(static_cast<float>(r.standardError));
  }
  return out;
}

}  // namespace tav
