#pragma once
// The proportional hazard programs' hand-over files, in the data folder:
//   TIME.TMP and CENSOR.TMP (right-censored data): the durations and the
//     censoring flags, variable files (files/variable_file.h) of one series;
//   SUBSAMPLE.TMP (interval-censored data): for every observation of the data
//     set, 1 when it is in the estimation sample and 0 when not, one a line;
//   HAZARD1.TMP and HAZARD2.TMP: the plots of the estimates, curve data
//     files (files/curve_data_file.h): the baseline hazard (right-censored
//     data, and HAZARD2.TMP is removed), or the integrated baseline hazard
//     and the baseline hazard (interval-censored data).
#include <filesystem>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kDurationFile = "TIME.TMP";
inline constexpr const char* kCensoringFile = "CENSOR.TMP";
inline constexpr const char* kSubsampleFile = "SUBSAMPLE.TMP";
inline constexpr const char* kHazardCurveFile = "HAZARD1.TMP";
inline constexpr const char* kSecondHazardCurveFile = "HAZARD2.TMP";

bool WriteSubsampleFile(const std::filesystem::path& path, const std::vector<bool>& inSample);
// A failure, with its cause, when the file is missing, cut short, empty, or
// a line is neither 0 nor 1.
ReadResult<std::vector<bool>> ReadSubsampleFile(const std::filesystem::path& path);

}  // namespace tav
