#include "common/model_program_file.h"

#include "common/handover_lines.h"
#include "text/core/numtext.h"
#include "text/nonlinear/step_text.h"

namespace tav {

namespace {

constexpr std::string_view kHeader = "Begin =";

ReadFailure Malformed(const std::filesystem::path& path, const std::string& cause) {
  NoteReadCause(path, cause);
  return ReadFailure::OfFile(path);
}

}  // namespace

ReadResult<ModelFileContent> ReadModelProgramFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return Malformed(path, "the file cannot be read or is cut short");
  if (lines->empty()) return Malformed(path, "the file is empty");
  ModelFileContent content;
  size_t at = 0;
  const std::string first(TrimBlanks(TextOfLine((*lines)[0])));
  if (std::string_view(first).starts_with(kHeader)) {
    const auto k = IntegerOfLine(std::string_view(first).substr(kHeader.size()));
    if (!k || *k < 1) return Malformed(path, "the header names no number of initial variables");
    content.initialVariables = *k;
    at = 1;
  }
  while (at < lines->size()) {
    const auto c = IntegerOfLine((*lines)[at++]);
    if (!c || *c < 1) return Malformed(path, "a step's count of variables is not a positive whole number");
    if (lines->size() - at < static_cast<size_t>(*c) + 1) return Malformed(path, "the last step is cut short");
    ModelFileStep step;
    for (int i = 0; i < *c; ++i) {
      const auto index = IntegerOfLine((*lines)[at++]);
      if (!index) return Malformed(path, "a variable number is not a whole number");
      step.arguments.push_back(*index);
    }
    step.text = std::string(TrimBlanks(TextOfLine((*lines)[at++])));
    content.steps.push_back(std::move(step));
  }
  if (content.steps.empty()) return Malformed(path, "the file holds no step");
  // The builder ends every model with its "Model" step, so a file cut at a
  // step's end is still told from a whole one.
  if (SplitTransformationComment(content.steps.back().text).transformation != "Model")
    return Malformed(path, "the file does not end with the model step");
  return content;
}

bool WriteModelProgramFile(const std::filesystem::path& path, const ModelFileContent& content) {
  std::vector<std::string> lines;
  if (content.initialVariables > 0)
    lines.push_back(WrittenText(std::string(kHeader) + NumToText(content.initialVariables)));
  for (const ModelFileStep& step : content.steps) {
    lines.push_back(WrittenInteger(static_cast<int>(step.arguments.size())));
    for (int a : step.arguments) lines.push_back(WrittenInteger(a));
    lines.push_back(WrittenText(step.text));
  }
  return ReplaceWithLines(path, lines);
}

}  // namespace tav
