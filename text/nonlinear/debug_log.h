#pragma once
// The debug log of a failed model evaluation (LOGFILE.TXT): where the
// estimation stood when a transformation could not be computed.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// The log's lines: the observation, the parameter vector, the value of every
// variable computed before the failing one beside its definition, the
// failing variable's definition, failingText, and the definitions of the
// variables that were not reached. values is indexed by variable number
// (index 0 unused); definitions are the model's display lines in order,
// definition i - 1 for variable i.
std::vector<std::string> DebugLogLines(double observation, std::span<const double> b, std::span<const double> values,
                                       int failingVariable, std::span<const std::string> definitions,
                                       std::string_view failingText);

}  // namespace tav
