#include "num/core/iteration_ending.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// A caller tells a result from a failure by the status alone: only a
// converged iteration may report Success, and a point on a bound is not one.
TEST(IterationEnding, OnlyConvergedIsASuccess) {
  for (const IterationEnding e : kIterationEndings) {
    EXPECT_EQ(Succeeded(e), e == IterationEnding::Converged) << e;
    EXPECT_EQ(StatusOf(e) == NumericStatus::Success, e == IterationEnding::Converged) << e;
    EXPECT_FALSE(Succeeded(OnBoundIf(e, true))) << e;
    EXPECT_EQ(OnBoundIf(e, false), e);
  }
  EXPECT_EQ(OnBoundIf(IterationEnding::Converged, true), IterationEnding::OnBound);
  EXPECT_EQ(OnBoundIf(IterationEnding::Interrupted, true), IterationEnding::Interrupted);
  EXPECT_EQ(StatusOf(IterationEnding::InvalidInput), NumericStatus::InvalidInput);
  EXPECT_EQ(StatusOf(IterationEnding::Flat), NumericStatus::NumericalIssue);
  EXPECT_EQ(StatusOf(IterationEnding::StillImproving), NumericStatus::NoConvergence);
}

}  // namespace
}  // namespace tav
