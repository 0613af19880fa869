#pragma once
// ObservationFlags (OBS.TMP in the data folder): which observations of the
// specified model can be used. One value a line, CR LF line ends: n, then
// for each observation t = 1..n its label in double quotes and its flags a,
// b and c (0 or 1; see num/regression/observation_flags.h). The estimation
// sample is the set of observations with c = 1.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "num/regression/observation_flags.h"

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kObservationFlagsFile = "OBS.TMP";

struct ObservationFlagsFile {
  std::vector<std::string> labels;  // observation t at index t - 1
  std::vector<ObservationFlag> flags;

  friend bool operator==(const ObservationFlagsFile&, const ObservationFlagsFile&) = default;
};

// Replaces the file; false on failure (also when labels and flags differ in number).
bool WriteObservationFlagsFile(const std::filesystem::path& path, const ObservationFlagsFile& file);

// A failure, with its cause, when the file is missing or not in the layout: a count that is no
// whole number or is negative, fewer or more than four lines an observation,
// or a flag other than 0 and 1.
ReadResult<ObservationFlagsFile> ReadObservationFlagsFile(const std::filesystem::path& path);

}  // namespace tav
