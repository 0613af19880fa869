#include "files/observation_flags_file.h"

#include "files/handover_lines.h"

namespace tav {

bool WriteObservationFlagsFile(const std::filesystem::path& path, const ObservationFlagsFile& file) {
  if (file.labels.size() != file.flags.size()) return false;
  std::vector<std::string> lines;
  lines.reserve(1 + 4 * file.flags.size());
  lines.push_back(WrittenInteger(static_cast<int>(file.flags.size())));
  for (size_t t = 0; t < file.flags.size(); ++t) {
    lines.push_back(WrittenText(file.labels[t]));
    lines.push_back(WrittenInteger(file.flags[t].a));
    lines.push_back(WrittenInteger(file.flags[t].b));
    lines.push_back(WrittenInteger(file.flags[t].c));
  }
  return ReplaceWithLines(path, lines);
}

std::optional<ObservationFlagsFile> ReadObservationFlagsFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines || lines->empty()) return std::nullopt;
  const std::optional<int> n = IntegerOfLine((*lines)[0]);
  if (!n || *n < 0 || lines->size() != 1 + 4 * static_cast<size_t>(*n)) return std::nullopt;
  ObservationFlagsFile file;
  auto flag = [&](size_t at) -> std::optional<int8_t> {
    const std::optional<int> v = IntegerOfLine((*lines)[at]);
    if (!v || (*v != 0 && *v != 1)) return std::nullopt;
    return static_cast<int8_t>(*v);
  };
  for (size_t t = 0; t < static_cast<size_t>(*n); ++t) {
    const size_t at = 1 + 4 * t;
    const auto a = flag(at + 1), b = flag(at + 2), c = flag(at + 3);
    if (!a || !b || !c) return std::nullopt;
    file.labels.push_back(TextOfLine((*lines)[at]));
    file.flags.push_back({*a, *b, *c});
  }
  return file;
}

}  // namespace tav
