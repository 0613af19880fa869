#pragma once
// A model-language step as the tests write it: the numbers of its argument
// lines, the step's text and, for steps that take one, its constant.
#include <string>
#include <utility>
#include <vector>

#include "num/nonlinear/model_program.h"

namespace tav::test {

inline ModelStepSource S(std::vector<int> args, std::string text, double constant = 0) {
  return {std::move(args), std::move(text), "", constant};
}

}  // namespace tav::test
