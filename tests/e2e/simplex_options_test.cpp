// The simplex method's stopping rules form, opened by a test program over its
// own form as a simplex program opens it, driven through the script driver.
#include <filesystem>

#include "tests/e2e/frame_fixture.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class SimplexOptionsRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(std::string(TAVOLIN_TEST_BIN) + "/FRAMETEST", "FRAMETEST");
  }
  std::string StopFile() const { return work + "/SIMPLEXSTOP.TXT"; }
  std::string Output() const { return dataFolder + "/OUTPUT.TXT"; }
  // Opens the form, runs the lines on it, then shows the values in force.
  ProgramRun RunForm(const std::vector<std::string>& lines, const std::string& expectedState) {
    std::vector<std::string> script = {"form FrameTest1", "click Command9", "form SimplexOptions"};
    script.insert(script.end(), lines.begin(), lines.end());
    for (const std::string& l : {std::string("form FrameTest1"), std::string("click Command7"),
                                 "equals Text2 " + expectedState, std::string("click Command5")})
      script.push_back(l);
    return Run("FRAMETEST", script);
  }
};

TEST_F(SimplexOptionsRun, AcceptedRulesHoldForTheRunOnly) {
  const auto run =
      RunForm({"equals Text2 .000000000001", "equals Text3 10000", "expect Text1 to be maximized is bivariate",
               "expect Text1 f1 is the lowest function value", "expect Text1 module FRAMETEST",
               "expect Text1 different random start values",
               "expect Text1 until a restart makes the function value higher", "equals Text4 0", "type Text2 0.5",
               "type Text3 200", "type Text4 4294967295", "shot /tmp/tavolin-simplex-options.png", "click Command1"},
              "simplex r=.5 m=200 seed=4294967295");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(StopFile()));
  EXPECT_FALSE(Exists(Output()));
}

// r = 1 is refused and put back; then r = 0.01 with m = 1: m is refused and
// r is not stored either; m = 1.6 is taken as 2, kept as the default and the
// explanation appended to the output text.
TEST_F(SimplexOptionsRun, RefusedEntriesAreResetAndDefaultsKept) {
  WriteWholeFile(StopFile(), ".25\r\n500\r\n");
  const auto run = RunForm(
      {"equals Text2 .25", "equals Text3 500", "type Text2 1", "click Command1", "equals Text2 .25", "enabled Frame1 1",
       "type Text2 0.01", "type Text3 1", "click Command1", "equals Text3 500", "equals Text2 0.01", "type Text3 40000",
       "click Command1", "equals Text3 500", "type Text3 1.6",
       // A seed that is no whole number of 32 bits is refused and put back.
       "type Text4 4294967296", "click Command1", "equals Text4 0", "enabled Frame1 1", "type Text4 2.5",
       "click Command1", "equals Text4 0", "type Text4 77", "check Check1 1", "check Check2 1", "click Command1"},
      "simplex r=.01 m=2 seed=77");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(StopFile()), ".01\r\n2\r\n") << "the seed is for the run only";
  const std::string out = ReadWholeFile(Output());
  EXPECT_NE(out.find("\r\n\r\nTHE SIMPLEX METHOD: HOW IT WORKS, AND STOPPING RULES\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\r\n      (fmax-fmin)/(max[|fmax|,|fmin|]+1) < r,\r\n"), std::string::npos);
  EXPECT_NE(out.find("r = .25 and m = 500."), std::string::npos) << "the rules when the form opened";
}

// A text that is no number brings up the dialogue; Cancel refuses the entry.
TEST_F(SimplexOptionsRun, NoNumberIsRefused) {
  const auto run = RunForm({"type Text2 abc", "click Command1", "answer 2", "form SimplexOptions",
                            "equals Text2 .000000000001", "type Text2 .2", "click Command1"},
                           "simplex r=.2 m=10000 seed=0");
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace tav::test
