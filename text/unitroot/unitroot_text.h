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

// The value in that many decimals ("0.0000" for four).
std::string FixedDecimals(double value, int decimals);
// The decimals, from `fewest` up to 17, that set the statistic's text apart
// from the critical value's, so that the text shows on which side of it the
// statistic lies (fewest when they are equal).
int DecimalsApart(double statistic, double critical, int fewest = 4);

// A p-value in three decimals, or in as many more as set it apart from
// 0.05 and 0.10 where three would read as the level itself, which stands
// beside either decision.
std::string PValueText(double p);

}  // namespace tav
