/*
 * Reads the steps of a model file into numbered display lines, and keeps the "Model" records apart
 * from the transformation steps around them. Listing and dropping share one test for such a
 * record, so what the list passes over is exactly what a restart removes. The marks live in the
 * text of the lines alone, and the positions taken from them count from 1, as the variable numbers
 * in the summary do. No state is held between calls: the file is read anew each time.
 */
#include "regression/nonlinear/moment_selection.h"

#include "text/core/numtext.h"
#include "text/nonlinear/display_lines.h"
#include "text/nonlinear/step_text.h"

namespace tav {
namespace {

constexpr std::string_view kMark = "* ";

std::string Trimmed(std::string_view text) { return std::string(TrimBlanks(text)); }

std::string IntText(int v) { return std::to_string(v); }

// The comment is split off first, so the transformation alone decides.
bool IsMomentRecord(const ModelFileStep& step) {
  return SplitTransformationComment(step.text).transformation == "Model";
}

}  // namespace

ModelFileVariables ListModelFileVariables(const std::filesystem::path& modelFile,
                                          const std::vector<std::string>& initialNames) {
  ModelFileVariables out;
  const int k = static_cast<int>(initialNames.size());
  for (int i = 1; i <= k; ++i) out.lines.push_back("X(" + IntText(i) + ")=" + Trimmed(initialNames[size_t(i - 1)]));
  std::error_code ec;
  if (!std::filesystem::exists(modelFile, ec)) return out;
  // The builder's file has no closing record yet; a header is read past.
  const auto content = ReadModelFileContent(modelFile, {.growing = true});
  if (!content) return out;
  // One pair of counters runs through all the steps, so their order in the file fixes the numbers:
  // with k = 3 the created variables are counted on from X(3).
  DisplayCounters counters{k, 0};
  const DisplayStyle style{'X', k};
  for (const ModelFileStep& step : content.value().steps) {
    // Skipped before the lines are made, so that a record cannot move the counters.
    if (IsMomentRecord(step)) continue;
    const StepConstant c = TransformationConstant(SplitTransformationComment(step.text).transformation);
    StepLines made = TransformationLines(step.text, c.value, step.arguments, counters, style);
    for (std::string& line : made.lines) out.lines.push_back(std::move(line));
  }
  out.parameters = counters.parameters;
  return out;
}

// A line shorter than the mark yields a shorter piece and compares unequal, so an empty line
// counts as unmarked.
bool IsMarked(std::string_view line) { return line.substr(0, kMark.size()) == kMark; }

std::string ToggleMark(std::string_view line) {
  if (IsMarked(line)) return Trimmed(line.substr(kMark.size()));
  return std::string(kMark) + Trimmed(line);
}

std::vector<int> MarkedPositions(const std::vector<std::string>& lines) {
  std::vector<int> positions;
  for (size_t i = 0; i < lines.size(); ++i)
    if (IsMarked(lines[i])) positions.push_back(static_cast<int>(i) + 1);
  return positions;
}

std::vector<std::string> WithoutMarks(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const std::string& line : lines)
    out.push_back(IsMarked(line) ? Trimmed(std::string_view(line).substr(kMark.size())) : line);
  return out;
}

// With three initial variables, index 2 is the line of X(3) and selects index 3, the first created
// variable; index 3 itself is toggled. A negative index neither toggles nor selects.
MomentClick ClickOnMomentCandidate(int index, int initialVariables) {
  if (index < 0) return {};
  if (index + 1 <= initialVariables) return {false, initialVariables};
  return {true, -1};
}

// For j = 5 and the instruments 1 and 3 the arguments become 5, 1, 3.
ModelStep MomentRecord(int j, const std::vector<int>& instruments) {
  ModelStep record{{j}, "Model", {}};
  record.arguments.insert(record.arguments.end(), instruments.begin(), instruments.end());
  return record;
}

std::vector<std::string> RestrictionSummaryLines(int r, std::string_view restriction,
                                                 const std::vector<int>& instruments,
                                                 const std::vector<std::string>& variableLines) {
  std::vector<std::string> lines = {" ", "Conditional moment restriction" + NumToText(r) + ":", Trimmed(restriction),
                                    "with instrumental variable vector Z:"};
  int v = 0;
  for (int z : instruments) {
    // A number outside the list gives an empty text but still takes its place in the count of
    // Z(v).
    const std::string line = z >= 1 && z <= static_cast<int>(variableLines.size()) ? variableLines[size_t(z - 1)] : "";
    lines.push_back("  Z(" + IntText(++v) + ")=" + line);
  }
  return lines;
}

bool DropMomentRecords(const std::filesystem::path& modelFile) {
  std::error_code ec;
  if (!std::filesystem::exists(modelFile, ec)) return true;
  auto content = ReadModelFileContent(modelFile, {.growing = true});
  if (!content) return false;
  ModelFileContent kept = *content;
  std::erase_if(kept.steps, IsMomentRecord);
  // An equal count means that nothing was erased, so the file is left untouched.
  if (kept.steps.size() == content.value().steps.size()) return true;
  return WriteModelFileContent(modelFile, kept);
}

}  // namespace tav
