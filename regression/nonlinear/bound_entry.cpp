#include "regression/nonlinear/bound_entry.h"

#include "files/handover_lines.h"
#include "text/core/numtext.h"

namespace tav {

bool BoundEntry::enter(double lower, double upper) {
  previous_ = {lower, upper};
  if (complete() || !(upper > lower)) return false;
  lower_.push_back(lower);
  upper_.push_back(upper);
  ++i_;
  return true;
}

std::string BoundLine(double lower, int i, double upper) {
  return std::string(TrimBlanks(NumToText(lower))) + " <= b(" + std::to_string(i) +
         ") <= " + std::string(TrimBlanks(NumToText(upper)));
}

std::vector<std::string> ReviewedModelLines(const std::string& mode, const std::string& firstLine,
                                            const std::vector<std::string>& reviewLines) {
  std::vector<std::string> lines = {mode + " model:", firstLine};
  lines.insert(lines.end(), reviewLines.begin(), reviewLines.end());
  return lines;
}

}  // namespace tav
