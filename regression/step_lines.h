#pragma once
// The display lines of one step as the builder previews and lists them, with
// the counts of parameters and variables after it.
#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct StepLines {
  std::vector<std::string> lines;  // one per created variable
  int parameters = 0;              // after the step
  int variables = 0;               // after the step
  bool integral = false;           // the step is a numerical integral
};

// stepText: the transformation (a constant embedded) and "#" and a comment.
StepLines LinesOfStep(std::string_view stepText, const std::vector<int>& arguments, int parameters, int variables,
                      char letter);

}  // namespace tav
