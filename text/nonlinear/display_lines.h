#pragma once
// The formula lines of a model program: one line per variable a step
// creates, such as X(5)=LOG[X(2)] or X(6)=b(3).X(1)+b(4), with the step's
// comment as " {= comment}" at the end. The model builder previews a step
// with them, the model review lists a whole model, and the evaluation's
// messages name a failing step by its line.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "num/nonlinear/transformation_catalogue.h"

namespace tav {

struct DisplayStyle {
  char letter = 'X';            // 'Z' when the program shows its variables as Z(j)
  int lastInitialVariable = 0;  // RegressorCount: a linear combination shows
                                // this variable's parameter without the variable
};

// The numbers of variables and parameters defined so far; the lines of a
// step advance them as the step does.
struct DisplayCounters {
  int variables = 0;
  int parameters = 0;
};

struct StepLines {
  std::vector<std::string> lines;  // one per created variable; none for "Model" or an unknown text
  bool needsIntegrationGrid = false;
};

// The lines of one stored step (its transformation part, "#" and comment),
// with c its constant and args its argument variables.
StepLines TransformationLines(std::string_view stepText, double c, std::span<const int> args, DisplayCounters& counters,
                              const DisplayStyle& style);

// The line of variable n without comment, for the step with this code:
// for an elementwise step the one made from argument `position`, for a
// combining step its one line. parametersBefore is the count before the step.
std::string FormulaLine(Transformation code, double c, std::span<const int> args, int position, int n,
                        int parametersBefore, const DisplayStyle& style);

// L(j) in the style: "X(3)".
std::string VariableRef(int j, const DisplayStyle& style);

}  // namespace tav
