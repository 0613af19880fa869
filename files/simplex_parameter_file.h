#pragma once
// SIMPLPAR.TMP in the data folder: the parameter values a simplex form shows
// in its parameter box, one a line with "." as decimal mark (the name is
// defined beside the ARIMA programs' files, which write it too).
#include <filesystem>
#include <span>
#include <string>

#include "files/arima_files.h"

namespace tav {

// Replaces the file with the values, each written so that it reads back to
// the same double; false (and `cause`, when given) on failure.
bool WriteSimplexParameterFile(const std::filesystem::path& path, std::span<const double> values,
                               std::string* cause = nullptr);

}  // namespace tav
