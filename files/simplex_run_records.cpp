#include "files/simplex_run_records.h"

#include <fstream>
#include <sstream>
#include <string>

#include "text/core/numtext.h"

namespace tav {

bool ClearSimplexRunRecords(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  return static_cast<bool>(out);
}

bool AppendSimplexRunRecord(const std::filesystem::path& path, const SimplexRunRecord& record) {
  std::string bytes;
  AppendNumToFileText(bytes, record.f);
  bytes += "\r\n";
  for (double v : record.b) {
    AppendNumToFileText(bytes, v);
    bytes += "\r\n";
  }
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << bytes;
  out.flush();
  return static_cast<bool>(out);
}

std::optional<std::vector<SimplexRunRecord>> ReadSimplexRunRecords(const std::filesystem::path& path, int k) {
  std::ifstream in(path, std::ios::binary);
  if (!in || k < 0) return std::nullopt;
  std::vector<double> values;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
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
