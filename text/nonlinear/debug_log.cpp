#include "text/nonlinear/debug_log.h"

#include <algorithm>

#include "text/core/numtext.h"

namespace tav {

std::vector<std::string> DebugLogLines(double observation, std::span<const double> b, std::span<const double> values,
                                       int failingVariable, std::span<const std::string> definitions,
                                       std::string_view failingText) {
  std::vector<std::string> lines;
  lines.push_back("Last observation = " + std::string(TrimBlanks(NumToText(observation))));
  lines.push_back("Last parameter values:");
  for (size_t i = 0; i < b.size(); ++i)
    lines.push_back("b(" + std::string(TrimBlanks(NumToText(static_cast<double>(i + 1)))) + ") =" + NumToText(b[i]));
  auto definition = [&](int i) {
    return i >= 1 && static_cast<size_t>(i) <= definitions.size() ? definitions[static_cast<size_t>(i - 1)]
                                                                  : std::string();
  };
  for (int i = 1; i < failingVariable; ++i) {
    const double v = static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : 0.0;
    lines.push_back(FormatNum(v, "0.00000000E+000") + " = " + definition(i));
  }
  lines.push_back("Error          = " + definition(failingVariable));
  lines.emplace_back(failingText);
  lines.push_back("The following transformations could not be computed");
  for (size_t i = static_cast<size_t>(std::max(failingVariable, 0)); i < definitions.size(); ++i)
    lines.push_back(definitions[i]);
  return lines;
}

}  // namespace tav
