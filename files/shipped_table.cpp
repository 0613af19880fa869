/*
 * Fetches a run of records from a binary table, and writes and parses the head of the tables' text
 * form. The head that TableSourceHead builds is what SplitTableSource expects, provided the
 * replications are above zero.
 */
#include "files/shipped_table.h"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace tav {

ReadResult<std::vector<char>> ReadTableRecords(const std::filesystem::path& table, int recordBytes, int first,
                                               int count) {
  std::ifstream in(table, std::ios::binary);
  if (!in) return ReadFailure::OfFile(table, "the file is absent or cannot be opened");
  std::vector<char> bytes(static_cast<size_t>(count) * static_cast<size_t>(recordBytes));
  // Records count from 1: first = 3 with 8-byte records seeks to byte 16. The cast comes before
  // the product so that it is computed in the wide type, not in int.
  in.seekg(static_cast<std::streamoff>(first - 1) * recordBytes);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size()))
    return ReadFailure::OfFile(table, "the file is too short");
  return bytes;
}

std::string TableSourceHead(std::string_view comment, int replications) {
  std::string out;
  size_t from = 0;
  while (from < comment.size()) {
    // The last line needs no line feed, and a final one adds no empty "# " line.
    const size_t to = std::min(comment.find('\n', from), comment.size());
    out += "# ";
    out += comment.substr(from, to - from);
    out += "\n";
    from = to + 1;
  }
  out += "replications " + std::to_string(replications) + "\n";
  return out;
}

std::optional<TableSourceBody> SplitTableSource(std::string_view text) {
  TableSourceBody body;
  bool counted = false;
  size_t from = 0;
  while (from < text.size()) {
    const size_t to = std::min(text.find('\n', from), text.size());
    const std::string_view line = text.substr(from, to - from);
    from = to + 1;
    if (line.empty() || line[0] == '#') continue;
    if (counted) {
      // The lines are views into text, so the caller must keep that text alive as long as the
      // result is used.
      body.lines.push_back(line);
      continue;
    }
    constexpr std::string_view key = "replications ";
    if (!line.starts_with(key)) return std::nullopt;
    // Parsing stops at the first character that is no digit, so a CR after the number does no
    // harm.
    const auto r = std::from_chars(line.data() + key.size(), line.data() + line.size(), body.replications);
    if (r.ec != std::errc() || body.replications <= 0) return std::nullopt;
    counted = true;
  }
  if (!counted) return std::nullopt;
  return body;
}

}  // namespace tav
