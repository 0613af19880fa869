#pragma once
// ArmaLagFile (ARMAMOD.TMP in the data folder): the lags of a model's ARMA
// part, as BOXFIT's and BOXPOST's lag forms chose them. One whole number a
// line, CR LF line ends: for each of the four groups in turn (AR, seasonal
// AR, MA, seasonal MA) its count c, then its c lags. ARIMA, BOXPOST and
// VOLPOST read it back.
#include <filesystem>

#include "files/read_failure.h"
#include "num/timeseries/arma_filter.h"

namespace tav {

inline constexpr const char* kArmaLagFile = "ARMAMOD.TMP";

// Replaces the file with the four groups of lags; false on failure.
bool WriteArmaLagFile(const std::filesystem::path& path, const ArmaLagLists& lags);

// The four groups; a failure, with its cause, when the file is missing or
// holds anything but those blocks: a count or lag that is no whole number,
// a negative count, a lag below 1, a block cut short, or lines left over
// after the last block.
ReadResult<ArmaLagLists> ReadArmaLagFile(const std::filesystem::path& path);

}  // namespace tav
