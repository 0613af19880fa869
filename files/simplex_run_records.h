#pragma once
// TEMP.TMP in the data folder: one record per simplex run of the estimation
// form, k + 1 lines each: the objective value as minimised, then b(1)..b(k),
// one number a line with "." as decimal mark, written so that they read
// back to the same doubles. The form empties the file when it loads and
// appends one record per run.
#include <filesystem>
#include <optional>
#include <vector>

namespace tav {

inline constexpr const char* kSimplexRunFile = "TEMP.TMP";

struct SimplexRunRecord {
  double f = 0.0;
  std::vector<double> b;
};

// Replaces the file with an empty one; false when it cannot be written.
bool ClearSimplexRunRecords(const std::filesystem::path& path);
// Appends one record; false when the file cannot be written.
bool AppendSimplexRunRecord(const std::filesystem::path& path, const SimplexRunRecord& record);
// All complete records of k parameters; a record cut short at the end is
// left out. nullopt when the file cannot be read or a line is no number.
std::optional<std::vector<SimplexRunRecord>> ReadSimplexRunRecords(const std::filesystem::path& path, int k);

// The solution among the records: the lowest value, the earlier record on a
// tie. A record whose value is the rejection value (or above, or NaN) found
// no point where the model could be evaluated and never becomes the
// solution; nullopt when no record qualifies.
std::optional<SimplexRunRecord> BestSimplexRun(const std::vector<SimplexRunRecord>& records, double rejectedValue);

}  // namespace tav
