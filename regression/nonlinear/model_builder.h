#pragma once
// The model that NLMODEL1 builds, step by step, as a plain value: the list of
// variables (the initial ones, then one line per created variable), the
// variables chosen for the next step, the menu of transformations that fits
// them, the preview of a chosen transformation and the steps confirmed. The
// form shows this value and appends each confirmed step to the model file.
#include <string>
#include <vector>

#include "files/model_files.h"
#include "regression/nonlinear/nonlinear_mode.h"

namespace tav {

// What a step would make of the selection: one display line per variable it
// creates, and the counts after it.
struct StepPreview {
  std::vector<std::string> lines;
  int parameters = 0;  // after the step
  int variables = 0;   // after the step
};

class ModelBuilder {
 public:
  ModelBuilder(NonlinearMode mode, const std::vector<std::string>& initialNames, int dataType);

  const std::vector<std::string>& variableLines() const { return lines_; }
  int variableCount() const { return static_cast<int>(lines_.size()); }
  int parameterCount() const { return parameters_; }
  int stepCount() const { return steps_; }

  // Chooses variable number (from 1) for the next step; a variable chosen
  // again is not added twice (false).
  bool select(int number);
  void clearSelection() { selection_.clear(); }
  const std::vector<int>& selection() const { return selection_; }
  // The selected variables' lines, in the order chosen.
  std::vector<std::string> selectedLines() const;

  // The transformations that take as many variables as are chosen; sample
  // means and sums for cross-section data only.
  std::vector<std::string> menu() const;
  // Whether the menu's entry asks for a constant c: the last five entries.
  bool asksForConstant(int menuIndex) const;

  // The step text of a menu entry, c embedded where the entry takes one.
  static std::string StepTextOf(const std::string& entry, double c);

  // What the step would create on the selection.
  StepPreview preview(const std::string& stepText) const;

  // Takes the step on the selection: its lines join the list, its parameters
  // the count, and the selection is emptied. Returns the step as the model
  // file holds it.
  ModelStep confirm(const std::string& stepText, const std::string& comment);

  // The final model can be chosen once the model has a parameter; a model of
  // functions may be closed without.
  bool finalModelOffered() const;
  // The closing step: the model is the variable created last.
  ModelStep finalStep() const;

  // The note on the candidates for the final model after a preview; empty
  // while the model would have no parameter.
  std::string candidateNote(const StepPreview& preview) const;

 private:
  NonlinearMode mode_;
  int dataType_;
  StepPreview linesOf(const std::string& stepText) const;

  std::vector<std::string> lines_;
  int initialVariables_;
  std::vector<int> selection_;
  int parameters_ = 0;
  int steps_ = 0;
};

}  // namespace tav
