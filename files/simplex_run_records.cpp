#include "files/simplex_run_records.h"

#include <string>

#include "files/file_replace.h"
#include "files/handover_lines.h"
#include "files/regular_file.h"
#include "text/core/numtext.h"

namespace tav {

// The file is replaced whole, never opened for writing in place, and read
// only as a regular file: a FIFO or a device of its name makes nothing wait.
// It is a hand-over file of the session, not waited for on the disk.
bool ClearSimplexRunRecords(const std::filesystem::path& path) { return ReplaceHandOverFileContents(path, ""); }

bool AppendSimplexRunRecord(const std::filesystem::path& path, const SimplexRunRecord& record) {
  std::string bytes;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)) &&
      !ReadRegularFile(path, bytes, kHandOverFileLimit))
    return false;
  AppendNumToFileText(bytes, record.f);
  bytes += "\r\n";
  for (double v : record.b) {
    AppendNumToFileText(bytes, v);
    bytes += "\r\n";
  }
  return ReplaceHandOverFileContents(path, bytes);
}

std::optional<std::vector<SimplexRunRecord>> ReadSimplexRunRecords(const std::filesystem::path& path, int k) {
  std::string bytes;
  // One byte past the limit tells a file at the limit from a larger one.
  if (k < 0 || !ReadRegularFile(path, bytes, kHandOverFileLimit + 1) || bytes.size() > kHandOverFileLimit)
    return std::nullopt;
  std::vector<double> values;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (TrimBlanks(line).empty()) continue;
    const NumberReading r = ReadNumber(line);
    if (!r.valid) return std::nullopt;
    values.push_back(r.value);
  }
  std::vector<SimplexRunRecord> records;
  const size_t size = static_cast<size_t>(k) + 1;
  for (size_t at = 0; at + size <= values.size(); at += size) {
    SimplexRunRecord record;
    record.f = values[at];
    record.b.assign(values.begin() + static_cast<std::ptrdiff_t>(at + 1),
                    values.begin() + static_cast<std::ptrdiff_t>(at + size));
    records.push_back(std::move(record));
  }
  return records;
}

std::optional<SimplexRunRecord> BestSimplexRun(const std::vector<SimplexRunRecord>& records, double rejectedValue) {
  const SimplexRunRecord* best = nullptr;
  for (const SimplexRunRecord& r : records) {
    if (!(r.f < rejectedValue)) continue;
    if (best == nullptr || r.f < best->f) best = &r;
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

}  // namespace tav
