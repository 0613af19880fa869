// The working-time line of the VAR forms' long steps: the caption, the
// whole seconds with the blank the suite's number text puts before them,
// and nothing new to show while the second lasts.
#include "timeseries/var/var_working_time.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

TEST(VarWorkingTime, ShowsTheStepAndItsWholeSecondsOncePerSecond) {
  VarWorkingTime clock;
  clock.Start(" Wait for OLS estimation");
  EXPECT_EQ(clock.Caption(), " Wait for OLS estimation. Working time = 0");
  EXPECT_EQ(clock.Caption(), std::nullopt) << "the same second is not shown again";
  // A new step starts its count and its caption afresh.
  clock.Start(" Wait for SUR estimation");
  EXPECT_EQ(clock.Caption(), " Wait for SUR estimation. Working time = 0");
  // A later stage shows its caption at once, with the structural wording.
  clock.Start(" Structural VAR model: Wait for output", ". Working time");
  EXPECT_EQ(clock.Caption(), " Structural VAR model: Wait for output. Working time 0");
  clock.Retitle(" Making variance matrix of structural parameters");
  EXPECT_EQ(clock.Caption(), " Making variance matrix of structural parameters. Working time 0");
}

}  // namespace
}  // namespace tav::test
