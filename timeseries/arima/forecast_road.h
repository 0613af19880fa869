#pragma once
// The forecast chains of the ARIMA program, free of windows: the one-step
// ahead forecasts of the model from its hand-over files (FORCAST.TMP, and
// FORCAST2.TMP with the level forecasts of a differenced series), the
// tables of the recursive forecasts of FORCASTR.TMP (with FORCAST2.TMP),
// and the pairs of forecasts and realizations the plots draw.
//
// A forecast that cannot be made leaves neither FORCAST.TMP nor
// FORCAST2.TMP behind, so no plot shows an earlier model's forecasts as
// this one's.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/arima_files.h"
#include "files/forecast_file.h"
#include "text/regression/forecast_text.h"

namespace tav {

struct ForecastChainTables {
  std::string problem;                  // why nothing can be shown; empty when the tables were made
  std::string text;                     // the tables and their notes
  int known = 0;                        // the number of the last forecast whose realization is known
  std::vector<ForecastRecord> records;  // the one-step forecasts as written to FORCAST.TMP
};

// The one-step-ahead forecasts of every observation after the estimation
// sample: the response G.TMP holds there, with the standard error
// sqrt(s2 + d'Wd/nW) (s2 = RSS/(nW - m), W the last variance matrix of
// WALDT.TMP, d the derivatives of DG.TMP). Writes FORCAST.TMP and, when
// d > 0, FORCAST2.TMP with the one-step level forecasts (the last known
// level plus the forecast difference) under timeSeriesName.
ForecastChainTables MakeOneStepForecasts(const std::filesystem::path& dataFolder, int d,
                                         const std::string& timeSeriesName);

// The recursive forecasts of FORCASTR.TMP (a realization equal to
// missingCode is unknown) and, when d > 0, their levels, written to
// FORCAST2.TMP under timeSeriesName.
ForecastChainTables MakeRecursiveForecastTables(const std::filesystem::path& dataFolder, int d,
                                                const std::string& timeSeriesName, double missingCode);

// The forecasts whose realization is known, in file order, each with its
// own label.
struct ForecastPairs {
  std::string problem;  // the file is missing or damaged
  std::string name;     // the series (the file's name line)
  std::vector<std::string> labels;
  std::vector<float> forecast, realization, standardError;
};
// FORCASTR.TMP or FORCAST2.TMP (name line, then label and "forecast,realization").
ForecastPairs ReadForecastPairs(const std::filesystem::path& file, double missingCode);
// FORCAST.TMP: the records whose realization is observed; name is left empty.
ForecastPairs ReadOneStepForecastPairs(const std::filesystem::path& file);

// The last sample value of the series differenced k times (Yk.TMP at the
// last observation of the estimation sample); nullopt when it cannot be read.
std::optional<double> LastSampleValue(const std::filesystem::path& dataFolder, int k);

}  // namespace tav
