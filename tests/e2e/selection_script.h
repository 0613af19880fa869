#pragma once
// The steps every model program's script begins with: the variables at the
// indices given chosen from the data set's list (in that order), then the
// whole sample.
#include <string>
#include <vector>

namespace tav::test {

inline std::vector<std::string> WholeSampleOf(const std::vector<int>& variables) {
  std::vector<std::string> s{"form SelVar1"};
  for (const int i : variables) s.push_back("mouse-dblclick List2 " + std::to_string(i));
  s.insert(s.end(), {"mouse-click Command1", "form SELOBS", "mouse-click SubsetNo", "mouse-click Continue"});
  return s;
}

}  // namespace tav::test
