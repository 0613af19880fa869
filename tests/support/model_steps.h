#pragma once
// A model-language step as the tests write it: the numbers of its argument
// lines, the step's text and, for steps that take one, its constant.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "num/nonlinear/model_program.h"

namespace tav::test {

inline ModelStepSource S(std::vector<int> args, std::string text, double constant = 0) {
  return {std::move(args), std::move(text), "", constant};
}

// The compiled program of steps that the test expects to be accepted.
inline ModelProgram Prepared(const std::vector<ModelStepSource>& steps, int k, const ProgramOptions& options = {}) {
  PreparedModelProgram p = PrepareModelProgram(steps, k, options);
  EXPECT_EQ(p.status, NumericStatus::Success) << "step " << p.step;
  return p.program;
}
// The same where the model may not name a treatment.
inline ModelProgram PreparedWithoutTreatment(const std::vector<ModelStepSource>& steps, int k) {
  return Prepared(steps, k, {.treatmentAvailable = false});
}

// y on a constant X(1) = 1 and X(2): the linear model of the hand-over files.
inline ModelProgram LinearProgram() { return Prepared({S({1, 2}, "Linear combination"), S({3}, "Model")}, 2); }

}  // namespace tav::test
