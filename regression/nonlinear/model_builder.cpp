#include "regression/nonlinear/model_builder.h"

#include <algorithm>

#include "num/nonlinear/transformation_catalogue.h"
#include "text/core/numtext.h"
#include "text/nonlinear/display_lines.h"
#include "text/nonlinear/step_text.h"

namespace tav {

ModelBuilder::ModelBuilder(NonlinearMode mode, const std::vector<std::string>& initialNames, int dataType)
    : mode_(std::move(mode)), dataType_(dataType), initialVariables_(static_cast<int>(initialNames.size())) {
  for (size_t i = 0; i < initialNames.size(); ++i)
    lines_.push_back(std::string(1, mode_.initialLetter) + "(" + std::to_string(i + 1) + ")=" + initialNames[i]);
}

bool ModelBuilder::select(int number) {
  if (number < 1 || number > variableCount()) return false;
  if (std::find(selection_.begin(), selection_.end(), number) != selection_.end()) return false;
  selection_.push_back(number);
  return true;
}

std::vector<std::string> ModelBuilder::selectedLines() const {
  std::vector<std::string> lines;
  for (int n : selection_) lines.push_back(lines_[static_cast<size_t>(n - 1)]);
  return lines;
}

std::vector<std::string> ModelBuilder::menu() const {
  return ApplicableTransformations(static_cast<int>(selection_.size()), dataType_);
}

bool ModelBuilder::asksForConstant(int menuIndex) const {
  const int count = static_cast<int>(menu().size());
  return menuIndex >= 0 && menuIndex < count && menuIndex >= count - kConstantEntryCount;
}

std::string ModelBuilder::StepTextOf(const std::string& entry, double c) {
  return InsertTransformationConstant(entry, c);
}

StepPreview ModelBuilder::linesOf(const std::string& stepText) const {
  DisplayCounters counters{variableCount(), parameters_};
  const DisplayStyle style{mode_.createdLetter, initialVariables_};
  const StepConstant c = TransformationConstant(stepText);
  StepLines made = TransformationLines(stepText, c.value, selection_, counters, style);
  return StepPreview{std::move(made.lines), counters.parameters, counters.variables};
}

StepPreview ModelBuilder::preview(const std::string& stepText) const { return linesOf(stepText); }

ModelStep ModelBuilder::confirm(const std::string& stepText, const std::string& comment) {
  ModelStep step = StepOfText(stepText);
  step.comment = std::string(TrimBlanks(comment));
  step.arguments = selection_;
  const StepPreview made = linesOf(StepText(step));
  lines_.insert(lines_.end(), made.lines.begin(), made.lines.end());
  parameters_ = made.parameters;
  ++steps_;
  selection_.clear();
  return step;
}

bool ModelBuilder::finalModelOffered() const { return parameters_ > 0 || mode_.functions(); }

ModelStep ModelBuilder::finalStep() const { return ModelStep{{variableCount()}, "Model", {}}; }

std::string ModelBuilder::candidateNote(const StepPreview& p) const {
  if (p.parameters == 0) return {};
  const std::string s = std::to_string(p.variables);
  if (mode_.moments()) {
    const int first = variableCount() + 1;
    if (p.variables == first)
      return "This X variable is a potential candidate for the conditional moment restriction E[X(" + s + ")|b,Z(" + s +
             ")] = 0, where Z(" + s + ") is a vector of instrumental variables. ";
    std::string note =
        "These X variables are potential candidates for the conditional moment restrictions E[X(j)|b,Z(j)] = 0, j=" +
        std::to_string(first) + ",";
    const int count = p.variables - first + 1;
    if (count == 3) note += std::to_string(first + 1) + ",";
    if (count > 3) note += "...,";
    note += s + ",";
    return note + " where the Z(j)'s are vectors of instrumental variables and b is the parameter vector. ";
  }
  const std::string L(1, mode_.createdLetter);
  const std::string l(1, static_cast<char>(mode_.createdLetter - 'A' + 'a'));
  std::string note = "The last created new " + L + " variable is a potential candidate for the final model: ";
  note += mode_.likelihood() ? "log[f(" + l + ",b)] = " : "g[" + l + ",b] = ";
  note += L + "(" + s + "). ";
  return note + "However, before you choose the final model, check whether all the parameters b(.) are used!";
}

}  // namespace tav
