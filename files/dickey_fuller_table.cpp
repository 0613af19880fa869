/*
 * Converts a table of six-float records between its binary form, read by single record or by whole
 * column, and a text form in ten-thousandths. The text writer stores differences to the record
 * before and the parser sums them back, so the lines must stay in record order. Both start from
 * six zeros, which lets the first line carry the values themselves. The binary readers check their
 * index first and hand on a failed table read unchanged.
 */
#include "files/dickey_fuller_table.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "files/little_endian_floats.h"
#include "files/shipped_table.h"
#include "num/distributions/dickey_fuller.h"

namespace tav {
namespace {

// Rounds to the nearest unit, because a float lying just below a four-decimal value would lose a
// whole unit by truncation.
long long Units(float v) { return std::llround(static_cast<double>(v) * 10000.0); }

// Six whole numbers separated by blanks, the whole line.
bool SixNumbers(std::string_view line, std::array<long long, 6>& out) {
  const char* p = line.data();
  const char* end = p + line.size();
  for (long long& v : out) {
    while (p < end && *p == ' ') ++p;
    // from_chars skips no leading blanks itself, hence the loop before it; it also stops at the
    // end of the line's view, which need not be null-terminated.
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
  const ReadResult<std::vector<char>> bytes = ReadTableRecords(table, kDickeyFullerRecordBytes, record, 1);
  if (!bytes) return bytes.failure();
  std::array<float, 6> values{};
  for (size_t c = 0; c < values.size(); ++c) values[c] = LittleEndianFloatAt(bytes->data() + 4 * c);
  return values;
}

ReadResult<std::vector<float>> ReadDickeyFullerColumn(const std::filesystem::path& table, int column) {
  if (column < 1 || column > kDickeyFullerColumns) return ReadFailure::OfFile(table, "no such column");
  const ReadResult<std::vector<char>> bytes =
      ReadTableRecords(table, kDickeyFullerRecordBytes, 1, kDickeyFullerRecords);
  if (!bytes) return bytes.failure();
  std::vector<float> values(kDickeyFullerRecords);
  // Column 3 of record 2 (r = 1) starts at byte 1 * 24 + 4 * 2 = 32.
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
  std::string out = TableSourceHead(comment, table.replications);
  std::array<long long, 6> before{};
  for (const auto& r : table.records) {
    for (size_t c = 0; c < 6; ++c) {
      const long long u = Units(r[c]);
      // Successive values -3.4302 and -3.4290 are the units -34302 and -34290, so the second line
      // gets 12.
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
  const std::optional<TableSourceBody> body = SplitTableSource(text);
  if (!body) return std::nullopt;
  table.replications = body->replications;
  for (const std::string_view line : body->lines) {
    std::array<long long, 6> step{};
    // The count is tested before the append, so one line too many fails here; too few fail after
    // the loop.
    if (!SixNumbers(line, step) || table.records.size() == kDickeyFullerRecords) return std::nullopt;
    std::array<float, 6> record{};
    for (size_t c = 0; c < 6; ++c) {
      // Summing whole units keeps rounding errors from building up down the table.
      level[c] += step[c];
      record[c] = static_cast<float>(static_cast<double>(level[c]) / 10000.0);
    }
    table.records.push_back(record);
  }
  if (table.records.size() != kDickeyFullerRecords) return std::nullopt;
  return table;
}

}  // namespace tav
