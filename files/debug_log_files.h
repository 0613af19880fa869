#pragma once
// The files of the objective's debug log in the data folder: DEBUG.TMP, the
// model's display lines (one quoted line each, the definition of X(i) on
// line i) written before an estimation, and LOGFILE.TXT, the log written
// when the model could not be evaluated (text/nonlinear/debug_log.h).
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kDebugDefinitionsFile = "DEBUG.TMP";
inline constexpr const char* kDebugLogFile = "LOGFILE.TXT";

bool WriteDebugDefinitions(const std::filesystem::path& path, const std::vector<std::string>& lines);
// The lines without their quotes and outer blanks; nullopt when the file is
// missing or cut short.
ReadResult<std::vector<std::string>> ReadDebugDefinitions(const std::filesystem::path& path);

// Replaces the log with the lines as they stand (CR LF line ends).
bool WriteDebugLog(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Writes the log of a failed evaluation (text/nonlinear/debug_log.h) from the
// definitions file: values are the evaluator's workspace values (by variable
// number), failingVariable and failingText those of the failure's message.
// false when the definitions cannot be read or the log cannot be written.
bool WriteEvaluationDebugLog(const std::filesystem::path& definitions, const std::filesystem::path& log,
                             double observation, std::span<const double> b, std::span<const double> values,
                             int failingVariable, const std::string& failingText);

}  // namespace tav
