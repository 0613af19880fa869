/*
 * Flattens lag lists into integer lines and rebuilds them. Each count written ahead of its lags is
 * what tells the reader where a variable's block stops, so the two functions must keep the same
 * order. The file does not hold the number of variables, so the caller supplies it.
 */
#include "files/lag_list_file.h"

#include <optional>
#include <string>

#include "files/handover_lines.h"

namespace tav {

bool WriteLagListFile(const std::filesystem::path& path, const LagLists& lists) {
  std::vector<std::string> lines;
  for (int v = 0; v < lists.m(); ++v) {
    const int c = lists.counts[static_cast<size_t>(v)];
    lines.push_back(WrittenInteger(c));
    for (int l = 0; l < c; ++l)
      lines.push_back(WrittenInteger(lists.lags[static_cast<size_t>(v)][static_cast<size_t>(l)]));
  }
  return ReplaceWithLines(path, lines);
}

ReadResult<LagLists> ReadLagListFile(const std::filesystem::path& path, int variables) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (variables < 0) return ReadFailure::OfFile(path, "a negative number of variables was asked for");
  LagLists lists;
  size_t at = 0;
  std::string why;
  auto next = [&]() -> std::optional<int> {
    if (at >= lines->size()) {
      why = "the file ends before the last variable's lags";
      return std::nullopt;
    }
    const std::optional<int> v = IntegerOfLine((*lines)[at++]);
    if (!v || *v < 0) {
      why = "line " + std::to_string(at) + " is no count or lag of 0 or more";
      return std::nullopt;
    }
    return v;
  };
  for (int v = 0; v < variables; ++v) {
    const std::optional<int> c = next();
    if (!c) return ReadFailure::OfFile(path, why);
    std::vector<int> lags;
    for (int l = 0; l < *c; ++l) {
      const std::optional<int> lag = next();
      if (!lag) return ReadFailure::OfFile(path, why);
      lags.push_back(*lag);
    }
    lists.counts.push_back(*c);
    lists.lags.push_back(std::move(lags));
  }
  if (at != lines->size()) return ReadFailure::OfFile(path, "lines are left over after the last variable's lags");
  return lists;
}

}  // namespace tav
