#pragma once
// FORCAST.TMP in the data folder: the one-step-ahead forecasts of the last
// model, which the forecast plots read and whose presence tells the
// post-estimation menu that the forecasts have been made. No header; two
// lines a forecast observation, CR LF:
//   "label"
//   realization,forecast,standard error,observed (0 or 1)
// numbers with "." as decimal mark.
#include <filesystem>
#include <optional>
#include <vector>

#include "text/regression/forecast_text.h"

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kOneStepForecastFile = "FORCAST.TMP";

// Replaces the file; false when it cannot be written.
bool WriteForecastFile(const std::filesystem::path& path, const std::vector<ForecastRecord>& records);
// A failure, with its cause, when the file is missing, cut short (a label without its values,
// a last line without its end), or a values line is not four numbers with
// a last one of 0 or 1. An empty file holds no forecasts.
ReadResult<std::vector<ForecastRecord>> ReadForecastFile(const std::filesystem::path& path);

}  // namespace tav
