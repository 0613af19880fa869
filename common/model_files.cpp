#include "common/model_files.h"

#include "common/codepage.h"
#include "common/file_replace.h"
#include "common/handover_lines.h"
#include "text/core/numtext.h"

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
  return {combination, ModelStep{{k + 1}, "Model", {}}};
}

std::string ModelStepFileName(const std::string& programName, const std::string& traitName) {
  return traitName.empty() ? programName + "MOD.TMP" : traitName;
}

std::string StepText(const ModelStep& step) {
  return step.comment.empty() ? step.transformation : step.transformation + "#" + step.comment;
}

namespace {

// A part of a step text without the blanks and quotes around it, taken off
// until none is left, so that the part reads back the same once written.
std::string Bare(std::string_view part) {
  std::string s(part);
  for (std::string before; before != s;) {
    before = s;
    StripQuotes(s, 0);
  }
  return s;
}

}  // namespace

ModelStep StepOfText(std::string_view text) {
  ModelStep step;
  const size_t hash = text.find('#');
  step.transformation = Bare(text.substr(0, hash));
  if (hash != std::string_view::npos) step.comment = Bare(text.substr(hash + 1));
  return step;
}

namespace {

constexpr std::string_view kHeaderStart = "Begin =";

void AddStepLines(const ModelStep& step, std::vector<std::string>& lines) {
  lines.push_back(WrittenInteger(static_cast<int>(step.arguments.size())));
  for (int a : step.arguments) lines.push_back(WrittenInteger(a));
  lines.push_back(WrittenText(StepText(step)));
}

std::string LinesBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Utf8ToCp1252(line) + "\r\n";
  return bytes;
}

}  // namespace

bool WriteModelFile(const std::filesystem::path& path, const ModelStepList& list) {
  std::vector<std::string> lines;
  // The count as the suite's number text gives it: "Begin = 3".
  if (list.initialVariables)
    lines.push_back(WrittenText(std::string(kHeaderStart) + NumToText(*list.initialVariables)));
  for (const ModelStep& step : list.steps) AddStepLines(step, lines);
  return ReplaceWithLines(path, lines);
}

bool AppendModelStep(const std::filesystem::path& path, const ModelStep& step) {
  std::string bytes;
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !ReadFileContents(path, bytes)) return false;
  std::vector<std::string> lines;
  AddStepLines(step, lines);
  return ReplaceFileContents(path, bytes + LinesBytes(lines));
}

std::optional<ModelStepList> ReadModelFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines || lines->empty()) return std::nullopt;
  ModelStepList list;
  size_t at = 0;
  const std::string first = TextOfLine((*lines)[0]);
  if (first.starts_with(kHeaderStart)) {
    const std::optional<int> k = IntegerOfLine(std::string_view(first).substr(kHeaderStart.size()));
    if (!k || *k < 1) return std::nullopt;
    list.initialVariables = *k;
    at = 1;
  }
  while (at < lines->size()) {
    const std::optional<int> c = IntegerOfLine((*lines)[at++]);
    if (!c || *c < 1 || lines->size() - at < static_cast<size_t>(*c) + 1) return std::nullopt;
    std::vector<int> arguments;
    for (int i = 0; i < *c; ++i) {
      const std::optional<int> index = IntegerOfLine((*lines)[at++]);
      if (!index) return std::nullopt;
      arguments.push_back(*index);
    }
    ModelStep step = StepOfText(TextOfLine((*lines)[at++]));
    step.arguments = std::move(arguments);
    list.steps.push_back(std::move(step));
  }
  if (list.steps.empty()) return std::nullopt;
  return list;
}

bool WriteModelStepList(const std::filesystem::path& path, const std::vector<ModelStep>& steps) {
  return WriteModelFile(path, ModelStepList{std::nullopt, steps});
}

std::optional<std::vector<ModelStep>> ReadModelStepList(const std::filesystem::path& path) {
  auto list = ReadModelFile(path);
  if (!list || list->steps.empty() || list->steps.back().transformation != "Model") return std::nullopt;
  return std::move(list->steps);
}

}  // namespace tav
