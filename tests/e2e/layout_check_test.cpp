// The layout check under a script: a shown form with a cut-off caption and
// overlapping buttons ends the run as a failed script line does, unless the
// check is switched off or set to report only.
#include <cstdlib>

#include "tests/e2e/frame_fixture.h"

namespace tav::test {
namespace {

class LayoutCheckRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(std::string(TAVOLIN_TEST_BIN) + "/FRAMETEST", "FRAMETEST");
  }
  void TearDown() override {
    unsetenv("TAVOLIN_LAYOUT_CHECK");
    SuiteFolders::TearDown();
  }
  // The faulty form shown and then left by its own "End" button.
  ProgramRun ShowFaultyForm() {
    return Run("FRAMETEST", {"form FrameTest1", "click Command8", "form LayoutFaults", "click Command1"});
  }
};

TEST_F(LayoutCheckRun, AFaultyFormEndsTheRunNamingFormAndControls) {
  const auto run = ShowFaultyForm();
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("layout check of form LayoutFaults in FRAMETEST failed"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Label1 cuts off its text \"A caption far too long for its label\""), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Command1 and Command2 overlap"), std::string::npos) << run.err;
  EXPECT_EQ(Starts(), NoStarts()) << "the program ended at the check, not through its End button";
}

TEST_F(LayoutCheckRun, SwitchedOffOrReportingOnlyTheRunGoesOn) {
  struct Case {
    const char* setting;
    bool reported;
  };
  for (const Case& c : {Case{"0", false}, Case{"off", false}, Case{"warn", true}}) {
    SCOPED_TRACE(c.setting);
    setenv("TAVOLIN_LAYOUT_CHECK", c.setting, 1);
    const auto run = ShowFaultyForm();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
    EXPECT_EQ(run.err.find("Label1 cuts off its text") != std::string::npos, c.reported) << run.err;
  }
}

}  // namespace
}  // namespace tav::test
