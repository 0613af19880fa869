#include "files/dickey_fuller_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "files/little_endian_floats.h"
#include "num/distributions/dickey_fuller.h"

namespace tav {
namespace {

ReadResult<std::vector<char>> ReadRecords(const std::filesystem::path& table, int first, int count) {
  std::ifstream in(table, std::ios::binary);
  if (!in) return ReadFailure::OfFile(table, "the file is absent or cannot be opened");
  std::vector<char> bytes(static_cast<size_t>(count) * kDickeyFullerRecordBytes);
  in.seekg(static_cast<std::streamoff>(first - 1) * kDickeyFullerRecordBytes);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size()))
    return ReadFailure::OfFile(table, "the file is too short");
  return bytes;
}

long long Units(float v) { return std::llround(static_cast<double>(v) * 10000.0); }

// Six whole numbers separated by blanks, the whole line.
bool SixNumbers(std::string_view line, std::array<long long, 6>& out) {
  const char* p = line.data();
  const char* end = p + line.size();
  for (long long& v : out) {
    while (p < end && *p == ' ') ++p;
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc()) return false;
    p = r.ptr;
  }
  while (p < end && (*p == ' ' || *p == '\r')) ++p;
  return p == end;
}

}  // namespace

ReadResult<std::array<float, 6>> ReadDickeyFullerRecord(const std::filesystem::path& table, int record) {
  if (record < 1 || record > kDickeyFullerRecords) return ReadFailure::OfFile(table, "no such record");
  const ReadResult<std::vector<char>> bytes = ReadRecords(table, record, 1);
  if (!bytes) return bytes.failure();
  std::array<float, 6> values{};
  for (size_t c = 0; c < values.size(); ++c) values[c] = LittleEndianFloatAt(bytes->data() + 4 * c);
  return values;
}

ReadResult<std::vector<float>> ReadDickeyFullerColumn(const std::filesystem::path& table, int column) {
  if (column < 1 || column > kDickeyFullerColumns) return ReadFailure::OfFile(table, "no such column");
  const ReadResult<std::vector<char>> bytes = ReadRecords(table, 1, kDickeyFullerRecords);
  if (!bytes) return bytes.failure();
  std::vector<float> values(kDickeyFullerRecords);
  for (size_t r = 0; r < values.size(); ++r)
    values[r] = LittleEndianFloatAt(bytes->data() + r * kDickeyFullerRecordBytes + 4 * static_cast<size_t>(column - 1));
  return values;
}

std::vector<char> DickeyFullerTableBytes(const std::vector<std::array<float, 6>>& records) {
  std::vector<char> out;
  out.reserve(records.size() * kDickeyFullerRecordBytes);
  for (const auto& r : records)
    for (float v : r) AppendLittleEndianFloat(out, v);
  return out;
}

std::string DickeyFullerTableText(const DickeyFullerTableSource& table, std::string_view comment) {
  std::string out;
  size_t from = 0;
  while (from < comment.size()) {
    const size_t to = std::min(comment.find('\n', from), comment.size());
    out += "# ";
    out += comment.substr(from, to - from);
    out += "\n";
    from = to + 1;
  }
  out += "replications " + std::to_string(table.replications) + "\n";
  std::array<long long, 6> before{};
  for (const auto& r : table.records) {
    for (size_t c = 0; c < 6; ++c) {
      const long long u = Units(r[c]);
      out += (c ? " " : "") + std::to_string(u - before[c]);
      before[c] = u;
    }
    out += "\n";
  }
  return out;
}

std::optional<DickeyFullerTableSource> ParseDickeyFullerTableText(std::string_view text) {
  DickeyFullerTableSource table;
  std::array<long long, 6> level{};
  bool counted = false;
  size_t from = 0;
  while (from < text.size()) {
    const size_t to = std::min(text.find('\n', from), text.size());
    const std::string_view line = text.substr(from, to - from);
    from = to + 1;
    if (line.empty() || line[0] == '#') continue;
    if (!counted) {
      constexpr std::string_view key = "replications ";
      if (!line.starts_with(key)) return std::nullopt;
      const auto r = std::from_chars(line.data() + key.size(), line.data() + line.size(), table.replications);
      if (r.ec != std::errc() || table.replications <= 0) return std::nullopt;
      counted = true;
      continue;
    }
    std::array<long long, 6> step{};
    if (!SixNumbers(line, step) || table.records.size() == kDickeyFullerRecords) return std::nullopt;
    std::array<float, 6> record{};
    for (size_t c = 0; c < 6; ++c) {
      level[c] += step[c];
      record[c] = static_cast<float>(static_cast<double>(level[c]) / 10000.0);
    }
    table.records.push_back(record);
  }
  if (table.records.size() != kDickeyFullerRecords) return std::nullopt;
  return table;
}

}  // namespace tav
