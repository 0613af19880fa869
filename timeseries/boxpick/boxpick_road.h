#pragma once
// The model-selection program's road from the hand-over files of the
// chosen series (Y.TMP, X.TMP, OBS.TMP) to the sample of the search, and the
// observation flags before the estimation sample (the criteria file
// INFCRIT.TMP has its writer in files/arima_files.h). Free of windows, so that tests run it directly.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "num/timeseries/arma_order_search.h"

namespace tav {

// The estimation sample (the observations whose third flag is 1) of the
// series and the regressors, in observation order, with season as the lag
// unit of the seasonal groups. nullopt (and the file's name in failedFile)
// when a file is missing or not in its layout, or the files disagree on the
// number of observations; a sample of no observations is returned empty
// (sampleSize 0), for the caller to say so.
std::optional<ArimaData> LoadSubModelSample(const std::filesystem::path& dataFolder, int season,
                                            std::string* failedFile = nullptr);

// The first and second flags of every observation before the first one of
// the estimation sample become 0; the rest stays. The file is replaced in
// one piece; without an estimation sample it is left as it is. False when it
// cannot be read or written.
bool ClearFlagsBeforeSample(const std::filesystem::path& dataFolder);

}  // namespace tav
