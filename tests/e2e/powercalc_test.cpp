// POWERCALC run whole under a script: started from the main program's
// menu, m typed and n raised by pointer and keyboard, the plots made with
// their legends and border messages, m = 0 refused, and the buttons
// disabled once n has been pushed past 100.
#include <string>
#include <vector>

#include "tests/e2e/frame_fixture.h"
#include "tests/support/comma_locale.h"

namespace tav::test {
namespace {

class PowerCalcRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("POWERCALC"), "POWERCALC");
  }
};

TEST_F(PowerCalcRun, StartsFromTheMainMenu) {
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  WriteWholeFile(mainFolder + "/COMPDATE.TXT", "2014,2,13\r\n");
  ASSERT_TRUE(WriteCrossSection(Eigen::MatrixXd::Ones(3, 1), {"x"}, "data"));
  const auto run = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(5)", "mouse-move Label2(2)",
                                   "expect Label3(3) Power of the t-test", "mouse-click Label3(3)"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POWERCALC", {work}));
}

// Under a decimal comma set by LC_ALL (skipped where none is installed):
// m is written back with a point.
TEST_F(PowerCalcRun, PlotsUnderTheNullAndTheAlternative) {
  const auto env = DesktopCommaEnvironment("LC_ALL");
  const auto run =
      Run("POWERCALC",
          {"form t_test", "visible Picture1 0", "visible Label6 0", "equals nval 3", "equals mval 1",
           "mouse-click Command2", "visible Picture1 1", "visible Label3 0",
           "equals Label6 The blue curve is the density of the t-distribution with 2 degrees of freedom",
           "equals Label6 (the null distribution).",
           "equals Label5 If the red curve is not visible, then it is beyond the right border.", "visible Label7 1",
           "visible Label8 1", "shot " + root + "/plot.png",
           // Typing hides the plot; 0 is refused and replaced by 1.
           "keyboard mval 0.0", "visible Picture1 0", "visible Label5 0", "mouse-click Command2", "equals mval 1",
           "keyboard mval 1E-30", "mouse-click Command2", "equals mval 1", "visible Picture1 0", "visible Label6 0",
           // A comma is read as the decimal mark and written back as a point.
           "keyboard mval -0,5", "mouse-click Command1", "equals nval 4", "mouse-click Command2", "equals mval -.5",
           "equals Label6 The blue curve is the density of the t-distribution with 3 degrees of freedom",
           "equals Label5 If the red curve is not visible, then it is beyond the left border.",
           // Raising n hides the plot.
           "mouse-click Command1", "visible Picture1 0", "mouse-click Command4"},
          {work}, env);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

// 97 clicks take n from 3 to 100 with the button still enabled; the 98th
// disables it, and the plot after that disables "Make plot" too.
TEST_F(PowerCalcRun, NStopsAtOneHundred) {
  std::vector<std::string> s = {"form t_test"};
  for (int i = 0; i < 97; ++i) s.emplace_back("mouse-click Command1");
  s.insert(
      s.end(),
      {"equals nval 100", "enabled Command1 1", "equals Command1 n -> n + 1", "press Space", "equals Command1 n = 100",
       "enabled Command1 0", "equals nval 100", "keyboard mval 1", "mouse-click Command2",
       "equals Label6 The blue curve is the density of the t-distribution with 99 degrees of freedom",
       "enabled Command2 0", "visible Picture1 1", "shot " + root + "/hundred.png", "mouse-click Command4"});
  const auto run = Run("POWERCALC", s);
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace tav::test
