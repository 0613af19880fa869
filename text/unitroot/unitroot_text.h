#pragma once
// What the unit root tests' texts share: their cells (text/core/text_cells.h) and
// their lines ended by CR LF.
#include <string>
#include <string_view>

#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {

// Lines joined, each ended by CR LF.
inline std::string UnitRootLines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view l : lines) {
    out += l;
    out += kCrLf;
  }
  return out;
}

// The decision of a left-tailed test with its 5% and 10% critical values:
// rejected at 5% when the statistic is at most cv5, else at 10% when at
// most cv10.
std::string LeftTailDecision(double statistic, double cv5, double cv10);

}  // namespace tav
