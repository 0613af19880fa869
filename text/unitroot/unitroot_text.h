#pragma once
// What the unit root tests' texts share: their fixed-width cells and their
// lines ended by CR LF.
#include <string>
#include <string_view>

#include "text/core/text_lines.h"

namespace tav {

// s right-aligned in w characters; a longer text keeps its last w.
inline std::string RightIn(std::string_view s, size_t w) {
  return s.size() >= w ? std::string(s.substr(s.size() - w)) : std::string(w - s.size(), ' ') + std::string(s);
}
// s followed by blanks up to w characters; a longer text keeps its first w.
inline std::string LeftIn(std::string_view s, size_t w) {
  return s.size() >= w ? std::string(s.substr(0, w)) : std::string(s) + std::string(w - s.size(), ' ');
}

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
