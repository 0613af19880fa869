#pragma once
// VECRANK's way to the choice of the VAR order under a script: the series
// at the indices given over the whole sample, past their information, and
// the option chosen from VECRANK1's list (2 is the free constant).
#include <string>
#include <vector>

#include "tests/e2e/selection_script.h"

namespace tav::test {

inline std::vector<std::string> VecrankUpToOrder(const std::vector<int>& variables, int option) {
  std::vector<std::string> s = WholeSampleOf(variables);
  s.insert(s.end(), {"form SelvarYInfo", "mouse-click Command1", "form VECRANK1",
                     "mouse-dblclick List1 " + std::to_string(option), "mouse-click Command3", "form VECRANKorder"});
  return s;
}

}  // namespace tav::test
