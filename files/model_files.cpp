/*
 * Turns model steps into lines of a hand-over file and back, and does the same for the printed
 * model description. ModelFileContent, with each step's text whole, is the form next to the file;
 * ContentOf and ListOf convert between it and the builder's steps, whose text is split into
 * transformation and comment. The public readers and writers of steps pass through
 * ReadModelFileContent, WriteModelFileContent or AppendModelFileStep, so the layout rules are kept
 * there.
 */
#include "files/model_files.h"

#include <algorithm>
#include <sstream>

#include "files/codepage.h"
#include "files/file_replace.h"
#include "files/handover_lines.h"
#include "text/core/numtext.h"
#include "text/nonlinear/step_text.h"

namespace tav {

bool WriteModelDescriptionFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  return ReplaceWithLines(path, lines);
}

ReadResult<std::vector<std::string>> ReadModelDescriptionFile(const std::filesystem::path& path) {
  auto lines = ReadLines(path);
  if (!lines) return lines;
  if (lines->empty()) return ReadFailure::OfFile(path, "the file is empty");
  // The file is in the Windows code page, while callers get UTF-8; the conversion is the only
  // change made to the lines here.
  for (std::string& line : *lines) line = Cp1252ToUtf8(line);
  return lines;
}

namespace {

constexpr std::string_view kHeaderStart = "Begin =";

ReadFailure Malformed(const std::filesystem::path& path, const std::string& cause) {
  return ReadFailure::OfFile(path, cause);
}

// A step text or a part of one without the quotes around it, taken off until none
// is left, so that the part reads back the same once written.
std::string Bare(std::string s) {
  // The loop ends with the first pass that leaves the text as it was. An empty text equals the
  // initial value of before and is returned at once.
  for (std::string before; before != s;) {
    before = s;
    StripQuotes(s, 0);
  }
  return s;
}

// A step with arguments 1 and 2 becomes four lines: 2, 1, 2 and the quoted text.
// ReadModelFileContent depends on this order, since the count tells it where the text stands.
void AddStepLines(const ModelFileStep& step, std::vector<std::string>& lines) {
  lines.push_back(WrittenInteger(static_cast<int>(step.arguments.size())));
  for (int a : step.arguments) lines.push_back(WrittenInteger(a));
  lines.push_back(WrittenText(step.text));
}

}  // namespace

ReadResult<ModelFileContent> ReadModelFileContent(const std::filesystem::path& path, ModelFileRules rules) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return EmptyFileFailure(path);
  ModelFileContent content;
  size_t at = 0;
  // The header is written quoted, so the quotes and outer blanks must be off before its start can
  // be compared.
  const std::string first(TrimBlanks(TextOfLine((*lines)[0])));
  if (std::string_view(first).starts_with(kHeaderStart)) {
    if (!rules.header) return Malformed(path, "the file opens with a header it may not carry");
    const auto k = IntegerOfLine(std::string_view(first).substr(kHeaderStart.size()));
    if (!k || *k < 1) return Malformed(path, "the header names no number of initial variables");
    content.initialVariables = *k;
    // Steps begin after the header. Without one, at stays 0 and the first line is taken as the
    // count of the first step.
    at = 1;
  }
  while (at < lines->size()) {
    const auto c = IntegerOfLine((*lines)[at++]);
    if (!c || *c < 1) return Malformed(path, "a step's count of variables is not a positive whole number");
    // The count has been passed already, so its indices and one text line must still follow: a
    // count of 2 needs three more lines. This check keeps the reads below within the file. Adding
    // 1 after the cast to size_t avoids an overflow of int at the largest count.
    if (lines->size() - at < static_cast<size_t>(*c) + 1) return Malformed(path, "the last step is cut short");
    ModelFileStep step;
    for (int i = 0; i < *c; ++i) {
      const auto index = IntegerOfLine((*lines)[at++]);
      if (!index) return Malformed(path, "a variable number is not a whole number");
      step.arguments.push_back(*index);
    }
    // A text line that holds quotes within its outer ones (" "x") would
    // otherwise be read with a quote at its start that the next reading of
    // the written file takes off: the file and its copy would differ.
    step.text = Bare(TextOfLine((*lines)[at++]));
    content.steps.push_back(std::move(step));
  }
  if (content.steps.empty()) return Malformed(path, "the file holds no step");
  // The comment is split off first, so a closing step "Model#note" is accepted too. The test for
  // an empty list has to come before it, because back() needs a step.
  if (!rules.growing && SplitTransformationComment(content.steps.back().text).transformation != "Model")
    return Malformed(path, "the file does not end with the model step");
  return content;
}

bool WriteModelFileContent(const std::filesystem::path& path, const ModelFileContent& content) {
  std::vector<std::string> lines;
  // The count as the suite's number text gives it: "Begin = 3".
  if (content.initialVariables > 0)
    lines.push_back(WrittenText(std::string(kHeaderStart) + NumToText(content.initialVariables)));
  for (const ModelFileStep& step : content.steps) AddStepLines(step, lines);
  return ReplaceWithLines(path, lines);
}

bool AppendModelFileStep(const std::filesystem::path& path, const ModelFileStep& step) {
  std::string bytes;
  std::error_code ec;
  // A missing file leaves bytes empty and the step begins a new one. If an existing file cannot be
  // read, the function must stop here, since the replacement below would otherwise drop the steps
  // it holds.
  if (std::filesystem::exists(path, ec) && !ReadFileContents(path, bytes)) return false;
  std::vector<std::string> lines;
  AddStepLines(step, lines);
  // The earlier bytes go back as they were read; just the new lines are converted to the code
  // page.
  for (const std::string& line : lines) bytes += Utf8ToCp1252(line) + "\r\n";
  // A hand-over file of the session, as WriteModelFileContent writes it.
  return ReplaceHandOverFileContents(path, bytes);
}

std::string StepText(const ModelStep& step) {
  // No "#" is written for an empty comment, so a text without a comment is the transformation
  // alone.
  return step.comment.empty() ? step.transformation : step.transformation + "#" + step.comment;
}

namespace {

ModelFileContent ContentOf(const ModelStepList& list) {
  // A count of 0 stands for a missing header in ModelFileContent; ListOf turns it back into an
  // empty optional.
  ModelFileContent content{list.initialVariables.value_or(0), {}};
  for (const ModelStep& step : list.steps) content.steps.push_back({step.arguments, StepText(step)});
  return content;
}

ModelStepList ListOf(const ModelFileContent& content) {
  ModelStepList list;
  if (content.initialVariables > 0) list.initialVariables = content.initialVariables;
  for (const ModelFileStep& s : content.steps) {
    ModelStep step = StepOfText(s.text);
    // The text does not hold the arguments, so StepOfText leaves them empty and they are set here.
    step.arguments = s.arguments;
    list.steps.push_back(std::move(step));
  }
  return list;
}

}  // namespace

ModelStep StepOfText(std::string_view text) {
  SplitStepText split = SplitTransformationComment(text);
  // Each part is stripped after the split, since quotes next to the "#" become outer ones only
  // then.
  return {{}, Bare(std::move(split.transformation)), Bare(std::move(split.comment))};
}

// For k = 3 the first step has arguments 1, 2, 3 and makes variable 4, which "Model" then names. k
// should be at least 1: with 0 the first step would have no arguments, and ReadModelFileContent
// refuses such a count.
std::vector<ModelStep> LinearModelSteps(int k) {
  ModelStep combination;
  for (int i = 1; i <= k; ++i) combination.arguments.push_back(i);
  combination.transformation = "Linear combination";
  return {combination, ModelStep{{k + 1}, "Model", {}}};
}

std::string ModelStepFileName(const std::string& programName, const std::string& traitName) {
  return traitName.empty() ? programName + "MOD.TMP" : traitName;
}

bool WriteModelFile(const std::filesystem::path& path, const ModelStepList& list) {
  return WriteModelFileContent(path, ContentOf(list));
}

bool AppendModelStep(const std::filesystem::path& path, const ModelStep& step) {
  return AppendModelFileStep(path, {step.arguments, StepText(step)});
}

ReadResult<ModelStepList> ReadModelFile(const std::filesystem::path& path) {
  const auto content = ReadModelFileContent(path, {.growing = true});
  if (!content) return content.failure();
  return ListOf(*content);
}

bool WriteModelStepList(const std::filesystem::path& path, const std::vector<ModelStep>& steps) {
  // No count is passed, so no header is written; ReadModelStepList would refuse the file if it had
  // one.
  return WriteModelFile(path, ModelStepList{std::nullopt, steps});
}

ReadResult<std::vector<ModelStep>> ReadModelStepList(const std::filesystem::path& path) {
  const auto content = ReadModelFileContent(path, {.growing = false, .header = false});
  if (!content) return content.failure();
  return ListOf(*content).steps;
}

}  // namespace tav
