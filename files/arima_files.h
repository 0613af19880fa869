#pragma once
// The ARIMA programs' hand-over files in the data folder, each with its one
// reader and writer; lines end with CR LF, numbers with "." as decimal mark.
//   ARIMAFCC.TMP: the coefficients of the one-step forecast function, one a
//     line;
//   FORCASTR.TMP: the recursive forecasts, and FORCAST2.TMP the level
//     forecasts of a differenced series, both a name line (the series) and
//     then two lines a forecast, its label and "forecast,realization" (an
//     unknown realization written as the data set's missing-value code);
//   SIMPLPAR.TMP: the parameters of the estimation form, one a line;
//   Y0.TMP, Y1.TMP, ...: the series and its differences (variable files);
//   INFCRIT.TMP: the information criteria of BOXPICK's sub-models, four
//     lines a model (text/timeseries/arma_order_search_text.h) in model
//     order.
#include <filesystem>
#include <string>
#include <vector>

#include "files/read_failure.h"
#include "num/timeseries/arma_order_search.h"

namespace tav {

inline constexpr const char* kForecastCoefficientFile = "ARIMAFCC.TMP";
inline constexpr const char* kRecursiveForecastFile = "FORCASTR.TMP";
inline constexpr const char* kLevelForecastFile = "FORCAST2.TMP";
inline constexpr const char* kArimaParameterFile = "SIMPLPAR.TMP";
inline constexpr const char* kSubModelCriteriaFile = "INFCRIT.TMP";

// The file of the series differenced k times (k = 0: the series itself).
std::string DifferencedSeriesFile(int k);

bool WriteForecastCoefficientFile(const std::filesystem::path& path, const std::vector<double>& coefficients);
// A failure, with its cause, when the file cannot be read or a line is no
// number.
ReadResult<std::vector<double>> ReadForecastCoefficientFile(const std::filesystem::path& path);

struct ForecastPair {
  std::string label;
  double forecast = 0.0;
  double realization = 0.0;  // the missing-value code where it is not known
};
struct ForecastPairsFile {
  std::string name;
  std::vector<ForecastPair> pairs;
};
bool WriteForecastPairsFile(const std::filesystem::path& path, const ForecastPairsFile& file);
// A failure, with its cause, when the file cannot be read, is empty, ends
// with a label without its forecast, or a forecast line is not two numbers.
// Names and labels come as written, blanks and all.
ReadResult<ForecastPairsFile> ReadForecastPairsFile(const std::filesystem::path& path);

// Each value rounded to the six decimals the estimation form shows, so that
// the file and the form never disagree. False (cause filled) when it cannot
// be written; the old file is then left as it was.
bool WriteArimaParameterFile(const std::filesystem::path& path, const std::vector<double>& theta,
                             std::string* cause = nullptr);

// INFCRIT.TMP grows while the sub-models are estimated: it is begun empty,
// and the records of the leading finished models are appended to it as they
// come, so that it holds whole records whenever the search is stopped.
bool EmptySubModelCriteriaFile(const std::filesystem::path& path);
bool AppendSubModelCriteria(const std::filesystem::path& path, const std::vector<SubModelRecord>& records);

}  // namespace tav
