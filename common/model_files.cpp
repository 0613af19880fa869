#include "common/model_files.h"

#include "common/codepage.h"
#include "common/handover_lines.h"

namespace tav {

bool WriteModelDescriptionFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  return ReplaceWithLines(path, lines);
}

std::optional<std::vector<std::string>> ReadModelDescriptionFile(const std::filesystem::path& path) {
  auto lines = ReadLines(path);
  if (!lines || lines->empty()) return std::nullopt;
  for (std::string& line : *lines) line = Cp1252ToUtf8(line);
  return lines;
}

std::vector<ModelStep> LinearModelSteps(int k) {
  ModelStep combination;
  for (int i = 1; i <= k; ++i) combination.arguments.push_back(i);
  combination.transformation = "Linear combination";
  return {combination, ModelStep{{k + 1}, "Model"}};
}

std::string ModelStepFileName(const std::string& programName, const std::string& traitName) {
  return traitName.empty() ? programName + "MOD.TMP" : traitName;
}

bool WriteModelStepList(const std::filesystem::path& path, const std::vector<ModelStep>& steps) {
  std::vector<std::string> lines;
  for (const ModelStep& step : steps) {
    lines.push_back(WrittenInteger(static_cast<int>(step.arguments.size())));
    for (int a : step.arguments) lines.push_back(WrittenInteger(a));
    lines.push_back(WrittenText(step.transformation));
  }
  return ReplaceWithLines(path, lines);
}

std::optional<std::vector<ModelStep>> ReadModelStepList(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines || lines->empty()) return std::nullopt;
  std::vector<ModelStep> steps;
  size_t at = 0;
  while (at < lines->size()) {
    const std::optional<int> c = IntegerOfLine((*lines)[at++]);
    if (!c || *c < 0 || lines->size() - at < static_cast<size_t>(*c) + 1) return std::nullopt;
    ModelStep step;
    for (int i = 0; i < *c; ++i) {
      const std::optional<int> index = IntegerOfLine((*lines)[at++]);
      if (!index) return std::nullopt;
      step.arguments.push_back(*index);
    }
    step.transformation = TextOfLine((*lines)[at++]);
    steps.push_back(std::move(step));
  }
  if (steps.back().transformation != "Model") return std::nullopt;
  return steps;
}

}  // namespace tav
