/*
 * Turns the hand-over files of a chosen series into the y and x of an order search, and zeroes
 * flags ahead of the estimation sample. Both functions find that sample with FlaggedObservations
 * in Sample mode, so they agree on where it begins. The flags are read first because their count
 * is the length against which the two variable files are read.
 */
#include "timeseries/boxpick/boxpick_road.h"

#include "files/arima_files.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "num/timeseries/series_sample.h"
#include "text/timeseries/arma_order_search_text.h"

namespace tav {

namespace fs = std::filesystem;

std::optional<ArimaData> LoadSubModelSample(const fs::path& folder, int season, std::string* failedFile) {
  const auto fail = [&](const char* name) -> std::optional<ArimaData> {
    if (failedFile) *failedFile = name;
    return std::nullopt;
  };
  const auto obs = ReadObservationFlagsFile(folder / kObservationFlagsFile);
  if (!obs) return fail(kObservationFlagsFile);
  const int N = static_cast<int>(obs->flags.size());
  const auto y = ReadVariableFile(folder / kYFile, N);
  if (!y || y->names.empty()) return fail(kYFile);
  const auto x = ReadVariableFile(folder / kXFile, N);
  if (!x) return fail(kXFile);
  const std::vector<int> rows = FlaggedObservations(obs->flags, ObservationMode::Sample);
  ArimaData data;
  const long n = static_cast<long>(rows.size());
  data.y.resize(n);
  data.x.resize(n, x->values.cols());
  for (long i = 0; i < n; ++i) {
    // The series is the last column of the y file; earlier columns are ignored.
    data.y(i) = y->values(rows[static_cast<size_t>(i)], y->values.cols() - 1);
    data.x.row(i) = x->values.row(rows[static_cast<size_t>(i)]);
  }
  data.sampleSize = static_cast<int>(n);
  // A season of 0 or less becomes 1.
  data.season = std::max(1, season);
  return data;
}

bool ClearFlagsBeforeSample(const fs::path& folder) {
  auto obs = ReadObservationFlagsFile(folder / kObservationFlagsFile);
  if (!obs) return false;
  if (FlaggedObservations(obs->flags, ObservationMode::Sample).empty()) return true;
  obs->flags = FlagsFromSampleOn(obs->flags);
  return WriteObservationFlagsFile(folder / kObservationFlagsFile, *obs);
}

}  // namespace tav
