#include "timeseries/boxpick/boxpick_road.h"

#include "common/append_file.h"
#include "files/arima_files.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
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
  std::vector<int> rows;
  for (int t = 0; t < N; ++t)
    if (obs->flags[static_cast<size_t>(t)].c == 1) rows.push_back(t);
  ArimaData data;
  const long n = static_cast<long>(rows.size());
  data.y.resize(n);
  data.x.resize(n, x->values.cols());
  for (long i = 0; i < n; ++i) {
    data.y(i) = y->values(rows[static_cast<size_t>(i)], y->values.cols() - 1);
    data.x.row(i) = x->values.row(rows[static_cast<size_t>(i)]);
  }
  data.sampleSize = static_cast<int>(n);
  data.season = std::max(1, season);
  return data;
}

bool ClearFlagsBeforeSample(const fs::path& folder) {
  auto obs = ReadObservationFlagsFile(folder / kObservationFlagsFile);
  if (!obs) return false;
  size_t first = 0;
  while (first < obs->flags.size() && obs->flags[first].c != 1) ++first;
  if (first == obs->flags.size()) return true;
  for (size_t t = 0; t < first; ++t) obs->flags[t].a = obs->flags[t].b = 0;
  return WriteObservationFlagsFile(folder / kObservationFlagsFile, *obs);
}

bool EmptySubModelCriteriaFile(const fs::path& folder) { return ReplaceWithLines(folder / kSubModelCriteriaFile, {}); }

bool AppendSubModelCriteria(const fs::path& folder, const std::vector<SubModelRecord>& records) {
  std::string bytes;
  for (const SubModelRecord& r : records)
    for (const std::string& line : SubModelRecordLines(r)) bytes += line + "\r\n";
  return bytes.empty() || AppendToRegularFile(folder / kSubModelCriteriaFile, bytes);
}

}  // namespace tav
