/*
 * Turns an estimated VAR and its hand-over files into forecast tables, and the table files into
 * text. VarForecastInputsOf first gathers the model into plain inputs, with rows counted from 0
 * and missing values as NaN. WriteVarForecastTables then rebuilds the coefficient matrices from
 * the flat list of estimates, computes both kinds of forecast and writes a file for each series.
 * ShowVarForecastTable and VarForecastOutputText work from those files alone, so they can be
 * called at any time after the writing, with the same folder, names and missing-value code.
 */
#include "timeseries/var/var_forecast_road.h"

#include <limits>

#include "files/estimation_handover.h"
#include "files/var_files.h"
#include "text/core/text_lines.h"
#include "text/var/var_forecast_text.h"

namespace tav {
namespace {

// Worded for the middle of a sentence, while KindTitle gives the heading above a table.
std::string KindName(VarForecastKind kind) {
  return kind == VarForecastKind::OneStep ? "one-step ahead forecasts" : "recursive forecasts";
}

std::string KindTitle(VarForecastKind kind) {
  return kind == VarForecastKind::OneStep ? "One-step ahead forecasts:" : "Recursive forecasts:";
}

}  // namespace

VarForecastRoadInputs VarForecastInputsOf(const VarModel& model, const std::filesystem::path& dataFolder,
                                          std::vector<double> periods, double missingCode) {
  VarForecastRoadInputs in;
  in.dataFolder = dataFolder;
  in.names = model.seriesNames;
  in.series = model.data;
  // Changes the copy in the inputs, not the model. The comparison is exact, so the code must be
  // the very value the data holds.
  for (double& v : in.series.reshaped())
    if (v == missingCode) v = std::numeric_limits<double>::quiet_NaN();
  const std::vector<ConstantTerm> terms = VarDeterministicTerms(model);
  in.deterministic.resize(model.data.rows(), static_cast<Eigen::Index>(terms.size()));
  // Runs over all rows, also those after the sample, because the forecasts need d(t) there. Rows
  // count from 0 and DeterministicValue from 1, hence t + 1.
  for (Eigen::Index t = 0; t < model.data.rows(); ++t)
    for (size_t c = 0; c < terms.size(); ++c)
      in.deterministic(t, static_cast<Eigen::Index>(c)) =
          DeterministicValue(terms[c], model.calendar, static_cast<int>(t) + 1);
  in.periods = std::move(periods);
  in.periodHeading = ForecastPeriodHeading(model.dataType);
  in.order = model.order;
  // From an observation number to a row: a sample ending with observation 100 ends at row 99.
  in.sampleEnd = model.last - 1;
  in.missingCode = missingCode;
  return in;
}

std::string ForecastPeriodHeading(int dataType) {
  switch (dataType) {
    case 1:
      return "Year";
    case 2:
      return "Quarter";
    case 3:
      return "Month";
    default:
      return "Period";
  }
}

// The early returns come before any forecast is computed, so they leave both outcomes at
// InvalidInput and the table files untouched.
VarForecastRoadResult WriteVarForecastTables(const VarForecastRoadInputs& in) {
  VarForecastRoadResult out;
  const auto k = static_cast<int>(in.names.size());
  const auto m = static_cast<int>(in.deterministic.cols());
  const auto zero = ReadVarPatternFile(in.dataFolder / kVarZeroFile, k);
  if (!zero) {
    out.refusal = "The zero pattern of the VAR cannot be read.";
    out.unread = zero.failure();
    return out;
  }
  const auto wald = ReadWaldInputs(in.dataFolder / kWaldFileName);
  if (!wald) {
    out.refusal = "The estimates of the VAR cannot be read.";
    out.unread = wald.failure();
    return out;
  }
  // Each equation: its free lag coefficients by lag and series, then d(t).
  VarForecastModel model{std::vector<Eigen::MatrixXd>(static_cast<size_t>(in.order), Eigen::MatrixXd::Zero(k, k)),
                         Eigen::MatrixXd::Zero(k, m)};
  // Position in the flat list of estimates; it moves on only when a coefficient is taken, so the
  // loops below must run in the order of the list.
  Eigen::Index at = 0;
  // The factor elements counted in wald->k() are not coefficients of the equations and are left
  // out.
  const Eigen::Index coefficients = wald->k() - FactorElementCount(*wald);
  // With two series, one lag, one deterministic term and the pattern rows 1 0 and 1 1, equation 0
  // takes estimate 0 for its lag and 1 for d(t); equation 1 takes 2 and 3 for its lags and 4 for
  // d(t). Lags barred by the pattern keep their zero.
  for (int i = 0; i < k; ++i) {
    for (int l = 0; l < in.order; ++l)
      for (int v = 0; v < k; ++v)
        if ((*zero)(i, v) == 1 && at < coefficients) model.lags[static_cast<size_t>(l)](i, v) = wald->estimates(at++);
    for (int c = 0; c < m && at < coefficients; ++c) model.deterministic(i, c) = wald->estimates(at++);
  }
  // The pattern applies alike to every lag, so its ones count once per lag: in the example 1 * 3 +
  // 2 * 1 = 5. The bound on at keeps a shorter list from being overrun before this check refuses
  // it.
  const Eigen::Index expected =
      static_cast<Eigen::Index>(in.order) * (zero->array() == 1).count() + static_cast<Eigen::Index>(k) * m;
  if (coefficients != expected) {
    out.refusal = "The estimates in the data folder belong to another model: " + std::to_string(coefficients) +
                  " coefficients where this VAR has " + std::to_string(expected) + ".";
    return out;
  }
  const VarForecastData data{in.series, in.deterministic, in.sampleEnd};
  const auto write = [&](VarForecastKind kind, const VarForecasts& f) {
    for (int i = 0; i < k; ++i) {
      VarForecastTable table;
      const std::string& name = in.names[static_cast<size_t>(i)];
      table.headings = {in.periodHeading, "Forecast of " + name, "Realization of " + name, "Forecast error of " + name};
      // Forecast row r belongs to data row f.first + r, which picks the period label.
      for (Eigen::Index r = 0; r < f.forecast.rows(); ++r)
        table.rows.push_back(
            {in.periods[static_cast<size_t>(f.first + r)], f.forecast(r, i), f.realization(r, i), f.error(r, i)});
      const std::string file = VarForecastTableName(kind, i + 1);
      // A failed file is noted by name and the remaining series are still written.
      if (!WriteVarForecastTable(in.dataFolder / file, table, in.missingCode)) out.unwritten.push_back(file);
    }
  };
  // The two kinds are judged separately, so one may be written while the other is not.
  const VarForecasts oneStep = VarOneStepForecasts(model, data);
  out.oneStep = oneStep.outcome;
  if (oneStep.outcome == VarForecastOutcome::Computed) write(VarForecastKind::OneStep, oneStep);
  const VarForecasts recursive = VarRecursiveForecasts(model, data);
  out.recursive = recursive.outcome;
  if (recursive.outcome == VarForecastOutcome::Computed) write(VarForecastKind::Recursive, recursive);
  return out;
}

// series must be a valid index into names, as the message looks it up unchecked. File names count
// from 1, so series 0 reads table 1.
ShownForecastTable ShowVarForecastTable(const std::filesystem::path& dataFolder, const std::vector<std::string>& names,
                                        int series, VarForecastKind kind, double missingCode) {
  ShownForecastTable out;
  const auto table = ReadVarForecastTable(dataFolder / VarForecastTableName(kind, series + 1), missingCode);
  if (!table) {
    out.message = "The " + KindName(kind) + " for " + names[static_cast<size_t>(series)] + " are not available!";
    out.unread = table.failure();
    return out;
  }
  out.shown = true;
  out.text = VarForecastTableText(KindTitle(kind), table->headings, table->rows);
  return out;
}

// Goes through the one-step tables of all series before the recursive ones, and returns an empty
// text when no table can be read.
std::string VarForecastOutputText(const std::filesystem::path& dataFolder, const std::vector<std::string>& names,
                                  double missingCode, const std::string& sampleEndLabel) {
  std::string out;
  for (const VarForecastKind kind : {VarForecastKind::OneStep, VarForecastKind::Recursive}) {
    bool any = false;
    for (size_t i = 0; i < names.size(); ++i) {
      const ShownForecastTable t = ShowVarForecastTable(dataFolder, names, static_cast<int>(i), kind, missingCode);
      if (!t.shown) continue;
      out += t.text + kCrLf;
      any = true;
    }
    // A kind without a readable table gets no note either.
    if (!any) continue;
    out += kind == VarForecastKind::OneStep
               ? "N.B.: The one-step ahead forecasts employ the data up to the previous period."
               : "N.B.: The recursive forecasts employ the data up to period " + sampleEndLabel + " only.";
    out += kCrLf + kCrLf;
  }
  return out;
}

}  // namespace tav
