#include "files/complex_root_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "files/little_endian_floats.h"

namespace tav {
namespace {

constexpr int kComplexRootRecords = 10000;
constexpr double kComplexRootUnits = 1e7;

// Whole or decimal numbers separated by blanks, the whole line.
template <class T>
bool NumbersOfLine(std::string_view line, std::vector<T>& out) {
  out.clear();
  const char* p = line.data();
  const char* end = p + line.size();
  while (true) {
    while (p < end && (*p == ' ' || *p == '\r')) ++p;
    if (p == end) return true;
    T v{};
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc()) return false;
    out.push_back(v);
    p = r.ptr;
  }
}

}  // namespace

ReadResult<std::vector<float>> ReadComplexRootColumn(const std::filesystem::path& table, int column) {
  if (column < 1 || column > kComplexRootTableColumns) return ReadFailure::OfFile(table, "no such column");
  std::ifstream in(table, std::ios::binary);
  if (!in) return ReadFailure::OfFile(table, "the file is absent or cannot be opened");
  std::vector<char> bytes(static_cast<size_t>(kComplexRootRecords) * kComplexRootRecordBytes);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size()))
    return ReadFailure::OfFile(table, "the file is too short");
  std::vector<float> values(kComplexRootRecords);
  for (size_t r = 0; r < values.size(); ++r)
    values[r] = LittleEndianFloatAt(bytes.data() + r * kComplexRootRecordBytes + 4 * static_cast<size_t>(column - 1));
  return values;
}

std::vector<char> ComplexRootTableBytes(const std::vector<std::vector<float>>& columns) {
  std::vector<char> out;
  const size_t records = columns.empty() ? 0 : columns.front().size();
  out.reserve(records * columns.size() * 4);
  for (size_t r = 0; r < records; ++r)
    for (const auto& c : columns) AppendLittleEndianFloat(out, c[r]);
  return out;
}

std::string ComplexRootTableText(const ComplexRootTableSource& table, std::string_view comment) {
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
  for (size_t c = 0; c < table.firstDraws.size(); ++c) {
    out += "draws " + std::to_string(c + 1);
    for (float v : table.firstDraws[c]) {
      char cell[32];
      std::snprintf(cell, sizeof cell, " %.9g", static_cast<double>(v));
      out += cell;
    }
    out += "\n";
  }
  std::vector<long long> before(table.columns.size(), 0);
  const size_t records = table.columns.empty() ? 0 : table.columns.front().size();
  for (size_t r = 0; r < records; ++r) {
    for (size_t c = 0; c < table.columns.size(); ++c) {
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
  bool counted = false;
  size_t records = 0;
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
    if (line.starts_with("draws ")) {
      if (records > 0 || !NumbersOfLine(line.substr(6), draws) || draws.empty() ||
          draws.front() != static_cast<float>(table.firstDraws.size() + 1))
        return std::nullopt;
      table.firstDraws.emplace_back(draws.begin() + 1, draws.end());
      continue;
    }
    if (!NumbersOfLine(line, step) || step.size() != kComplexRootTableColumns || records == kComplexRootRecords)
      return std::nullopt;
    for (size_t c = 0; c < step.size(); ++c) {
      level[c] += step[c];
      table.columns[c].push_back(static_cast<float>(static_cast<double>(level[c]) / kComplexRootUnits));
    }
    ++records;
  }
  if (records != kComplexRootRecords) return std::nullopt;
  return table;
}

}  // namespace tav
