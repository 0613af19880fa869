/*
 * Reads one column out of the binary quantile table, and converts the whole table between its text
 * source and the numbers behind the binary bytes. The text holds each column as running
 * differences of whole units, so writer and parser both carry one level per column from record to
 * record and must walk the records in order. To build the binary file, parse the text first and
 * pass the resulting columns to ComplexRootTableBytes.
 */
#include "files/complex_root_table.h"

#include <charconv>
#include <cmath>

#include "files/little_endian_floats.h"
#include "files/shipped_table.h"

namespace tav {
namespace {

constexpr int kComplexRootRecords = 10000;
constexpr double kComplexRootUnits = 1e7;

// Whole or decimal numbers separated by blanks, the whole line.
template <class T>
bool NumbersOfLine(std::string_view line, std::vector<T>& out) {
  // The caller's vector is reused from line to line, so the numbers of the line before must go
  // first.
  out.clear();
  const char* p = line.data();
  const char* end = p + line.size();
  while (true) {
    while (p < end && (*p == ' ' || *p == '\r')) ++p;
    // A blank line succeeds with no numbers; the callers reject it by testing the count.
    if (p == end) return true;
    T v{};
    const auto r = std::from_chars(p, end, v);
    // With T an integer type, 1.5 reads as 1 and then fails here at the point on the next round.
    if (r.ec != std::errc()) return false;
    out.push_back(v);
    p = r.ptr;
  }
}

}  // namespace

ReadResult<std::vector<float>> ReadComplexRootColumn(const std::filesystem::path& table, int column) {
  if (column < 1 || column > kComplexRootTableColumns) return ReadFailure::OfFile(table, "no such column");
  const ReadResult<std::vector<char>> bytes = ReadTableRecords(table, kComplexRootRecordBytes, 1, kComplexRootRecords);
  if (!bytes) return bytes.failure();
  std::vector<float> values(kComplexRootRecords);
  // Record r, from 0, starts at byte 80 * r, and the column lies 4 * (column - 1) bytes into it: r
  // = 1 and column 3 give byte 88.
  for (size_t r = 0; r < values.size(); ++r)
    values[r] = LittleEndianFloatAt(bytes->data() + r * kComplexRootRecordBytes + 4 * static_cast<size_t>(column - 1));
  return values;
}

std::vector<char> ComplexRootTableBytes(const std::vector<std::vector<float>>& columns) {
  std::vector<char> out;
  // The first column sets the record count; the others must be at least as long, as c[r] is not
  // range checked.
  const size_t records = columns.empty() ? 0 : columns.front().size();
  out.reserve(records * columns.size() * 4);
  for (size_t r = 0; r < records; ++r)
    for (const auto& c : columns) AppendLittleEndianFloat(out, c[r]);
  return out;
}

std::string ComplexRootTableText(const ComplexRootTableSource& table, std::string_view comment) {
  std::string out = TableSourceHead(comment, table.replications);
  for (size_t c = 0; c < table.firstDraws.size(); ++c) {
    out += "draws " + std::to_string(c + 1);
    for (float v : table.firstDraws[c]) {
      // Nine significant digits are enough for a 32-bit float to be recovered exactly from its
      // text.
      char cell[32];
      const auto written =
          std::to_chars(cell, cell + sizeof cell, static_cast<double>(v), std::chars_format::general, 9);
      out += ' ';
      out.append(cell, written.ptr);
    }
    out += "\n";
  }
  std::vector<long long> before(table.columns.size(), 0);
  const size_t records = table.columns.empty() ? 0 : table.columns.front().size();
  for (size_t r = 0; r < records; ++r) {
    for (size_t c = 0; c < table.columns.size(); ++c) {
      // The level is rounded before the difference is taken, so rounding errors do not add up over
      // the records. Values 0.1234567 and 0.1234570 become 1234567 and 1234570, written as 1234567
      // and then 3.
      const long long u = std::llround(static_cast<double>(table.columns[c][r]) * kComplexRootUnits);
      out += (c ? " " : "") + std::to_string(u - before[c]);
      before[c] = u;
    }
    out += "\n";
  }
  return out;
}

std::optional<ComplexRootTableSource> ParseComplexRootTableText(std::string_view text) {
  ComplexRootTableSource table;
  table.columns.assign(kComplexRootTableColumns, {});
  std::vector<long long> level(kComplexRootTableColumns, 0);
  std::vector<long long> step;
  std::vector<float> draws;
  const std::optional<TableSourceBody> body = SplitTableSource(text);
  if (!body) return std::nullopt;
  table.replications = body->replications;
  size_t records = 0;
  for (const std::string_view line : body->lines) {
    if (line.starts_with("draws ")) {
      // Draws lines must come before the first record and be numbered 1, 2, 3 and so on; after two
      // of them the next has to start with 3.
      if (records > 0 || !NumbersOfLine(line.substr(6), draws) || draws.empty() ||
          draws.front() != static_cast<float>(table.firstDraws.size() + 1))
        return std::nullopt;
      table.firstDraws.emplace_back(draws.begin() + 1, draws.end());
      continue;
    }
    // The count is tested before storing, so a record beyond the 10000th fails the whole text.
    if (!NumbersOfLine(line, step) || step.size() != kComplexRootTableColumns || records == kComplexRootRecords)
      return std::nullopt;
    for (size_t c = 0; c < step.size(); ++c) {
      // Summing in whole units is exact; only the quotient is rounded to a float. Steps 1234567
      // and 3 give the level 1234570, that is 0.123457.
      level[c] += step[c];
      table.columns[c].push_back(static_cast<float>(static_cast<double>(level[c]) / kComplexRootUnits));
    }
    ++records;
  }
  if (records != kComplexRootRecords) return std::nullopt;
  return table;
}

}  // namespace tav
