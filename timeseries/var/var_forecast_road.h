#pragma once
// The road from an estimated VAR's hand-over files to its forecast tables,
// free of windows and session state: it reads the zero pattern
// (VARZERO.TMP) and the estimates (WALDT.TMP), computes the one-step-ahead
// and the recursive forecasts of every series over the observations after
// the estimation sample, writes one table file a series and kind, and
// turns a table file into the text the forecast form shows.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/read_failure.h"
#include "files/var_forecast_files.h"
#include "num/var/var_forecasts.h"
#include "timeseries/var/var_road.h"

namespace tav {

struct VarForecastRoadInputs {
  std::filesystem::path dataFolder;
  std::vector<std::string> names;  // the k series, in selection order
  Eigen::MatrixXd series;          // n x k, every observation of the data set, NaN where missing
  Eigen::MatrixXd deterministic;   // n x m: d(t) at every observation
  std::vector<double> periods;     // n: each observation's label as a number (1990.1)
  std::string periodHeading;       // "Quarter", ... (ForecastPeriodHeading)
  int order = 1;                   // p
  int sampleEnd = 0;               // the row of the last observation of the estimation sample
  double missingCode = -99999.99;  // what the tables write for an unknown value
};

struct VarForecastRoadResult {
  // Empty when the model was read; otherwise why not (WALDT.TMP of another
  // model, a missing file), and no table is written.
  std::string refusal;
  // The hand-over file that could not be read, when that is why.
  std::optional<ReadFailure> unread;
  VarForecastOutcome oneStep = VarForecastOutcome::InvalidInput;
  VarForecastOutcome recursive = VarForecastOutcome::InvalidInput;
  std::vector<std::string> unwritten;
};

// The inputs for the estimated model: its series with the missing-value
// code as NaN, d(t) continued over every observation (the forecasting
// program's d(t) holds no time polynomials), and the observations' labels
// as numbers.
VarForecastRoadInputs VarForecastInputsOf(const VarModel& model, const std::filesystem::path& dataFolder,
                                          std::vector<double> periods, double missingCode);

// "Year", "Quarter" or "Month" for the data types 1, 2 and 3, else "Period".
std::string ForecastPeriodHeading(int dataType);

// Earlier tables of a kind that has no forecast period now are left alone,
// as are tables of series beyond k.
VarForecastRoadResult WriteVarForecastTables(const VarForecastRoadInputs& inputs);

struct ShownForecastTable {
  bool shown = false;
  std::string text;                   // the table, when shown
  std::string message;                // why not, when not
  std::optional<ReadFailure> unread;  // the table's file and why it could not be read
};
// The table of series i (from 0) and kind from its file.
ShownForecastTable ShowVarForecastTable(const std::filesystem::path& dataFolder, const std::vector<std::string>& names,
                                        int series, VarForecastKind kind, double missingCode);

// Every table that exists, of both kinds, with a note after each kind on
// the data its forecasts use: the output text of the forecasts.
std::string VarForecastOutputText(const std::filesystem::path& dataFolder, const std::vector<std::string>& names,
                                  double missingCode, const std::string& sampleEndLabel);

}  // namespace tav
