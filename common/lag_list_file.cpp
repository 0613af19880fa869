#include "common/lag_list_file.h"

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

std::optional<LagLists> ReadLagListFile(const std::filesystem::path& path, int variables) {
  const auto lines = ReadLines(path);
  if (!lines || variables < 0) return std::nullopt;
  LagLists lists;
  size_t at = 0;
  auto next = [&]() -> std::optional<int> {
    if (at >= lines->size()) return std::nullopt;
    const std::optional<int> v = IntegerOfLine((*lines)[at++]);
    if (!v || *v < 0) return std::nullopt;
    return v;
  };
  for (int v = 0; v < variables; ++v) {
    const std::optional<int> c = next();
    if (!c) return std::nullopt;
    std::vector<int> lags;
    for (int l = 0; l < *c; ++l) {
      const std::optional<int> lag = next();
      if (!lag) return std::nullopt;
      lags.push_back(*lag);
    }
    lists.counts.push_back(*c);
    lists.lags.push_back(std::move(lags));
  }
  if (at != lines->size()) return std::nullopt;
  return lists;
}

}  // namespace tav
