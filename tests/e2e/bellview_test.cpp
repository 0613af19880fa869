// BELLVIEW run whole under a script: started from the main program's menu,
// Var[Y] and Corr(X,Y) refused and accepted by keyboard, the grid sizes and
// the range chosen by pointer, the density grid and its caption handed to
// SURFVIEW (checked against the closed form in NumPy,
// tests/reference/demos/bivariate_normal_grid.csv), and SURFVIEW starting
// BELLVIEW again when the user leaves it.
#include <string>
#include <vector>

#include "files/viewer_handover.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav::test {
namespace {

class BellViewRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("BELLVIEW"), "BELLVIEW");
  }
};

TEST_F(BellViewRun, StartsFromTheMainMenu) {
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  WriteWholeFile(mainFolder + "/COMPDATE.TXT", "2014,2,13\r\n");
  ASSERT_TRUE(WriteCrossSection(Eigen::MatrixXd::Ones(3, 1), {"x"}, "data"));
  const auto run = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(5)", "mouse-move Label2(2)",
                                   "expect Label3(4) Plot the bivariate normal density", "mouse-click Label3(4)"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("BELLVIEW", {work}));
}

// Under a decimal comma set by LC_ALL (skipped where none is installed):
// the caption and the grid keep their points.
TEST_F(BellViewRun, HandsTheDensityToTheSurfaceViewerAndComesBack) {
  InstallProgram(MainFolderProgram("SURFVIEW"), "SURFVIEW");
  const auto env = DesktopCommaEnvironment("LC_ALL");
  const auto run =
      Run("BELLVIEW",
          {"form BellViewOptions", "visible Frame3 0", "enabled NewOptions 0", "visible Command2 0", "keyboard VarY 0",
           "press Enter", "equals Frame1 Choose Var[Y] > 0.", "equals VarY 1", "keyboard Correlation 1", "press Enter",
           "equals Frame1 Choose -1 < Corr(X,Y) < 1.", "equals Correlation 0",
           // Values that round to a bound in the twelve decimals shown are the bound.
           "keyboard VarY 1E-13", "press Enter", "equals Frame1 Choose Var[Y] > 0.",
           "keyboard Correlation -0.9999999999999", "press Enter", "equals Frame1 Choose -1 < Corr(X,Y) < 1.",
           "keyboard VarY 4", "keyboard Correlation 0,9", "press Enter", "equals Frame1 Normal density options",
           "equals Label5 Var[Y] = 4", "equals Label9 Corr(X,Y) = 0.9", "visible VarY 0", "visible Frame3 1",
           "visible Command2 1", "enabled NewOptions 1", "mouse-click List1 0", "mouse-click List2 20",
           "mouse-click RangeDown", "mouse-click RangeDown", "mouse-click RangeDown", "mouse-click RangeDown",
           "equals Label8 Range of X and Y: from -1 to 1", "mouse-click RangeDown",
           "equals Label8 Range of X and Y: from -1 to 1", "mouse-click RangeUp",
           "equals Label8 Range of X and Y: from -2 to 2", "shot " + root + "/options.png", "mouse-click NewOptions"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("SURFVIEW", {work}));
  EXPECT_EQ(ReadWholeFile(work + "/" + kPlotCaptionFile),
            "\"Bivariate normal density of (X,Y), with E[X]=E[Y]=0, Corr(X,Y)=0.9, Var[X]=1, Var[Y]=4\"\r\n"
            "\"BELLVIEW.EXE\"\r\n");
  const auto grid = ReadSurfaceGrid(dataFolder + "/" + kSurfaceGridFile);
  ASSERT_TRUE(grid) << grid.failure().cause;
  EXPECT_EQ(grid->xName, "X (from -2 to 2)");
  EXPECT_EQ(grid->yName, "Y (from -2 to 2)");
  ASSERT_EQ(grid->Mx, 20);
  ASSERT_EQ(grid->My, 40);
  EXPECT_EQ(grid->xMin, -2);
  EXPECT_EQ(grid->yMax, 2);
  int compared = 0;
  for (const auto& r : ReferenceNumberRows("demos", "bivariate_normal_grid.csv")) {
    if (r[0] != 4.0 || r[3] != 20) continue;
    const int i = static_cast<int>(r[5]) - 1, j = static_cast<int>(r[6]) - 1;
    // The hand-over file writes the shortest text that reads back the same double.
    EXPECT_CLOSE(grid->at(i, j), r[9], Rel(1e-13)) << i << "," << j;
    ++compared;
  }
  EXPECT_EQ(compared, 800);

  // The viewer, left without saving the data, starts BELLVIEW again.
  std::filesystem::remove(log);
  const auto view = Run("SURFVIEW", {"form Plot3D",
                                     "equals Label0 Bivariate normal density of (X,Y), with E[X]=E[Y]=0, "
                                     "Corr(X,Y)=0.9, Var[X]=1, Var[Y]=4",
                                     "click Command3", "visible Frame1 1", "shot " + root + "/surface.png",
                                     "click Command1", "answer 7"});
  ASSERT_EQ(view.exitCode, 0) << view.err;
  EXPECT_EQ(Starts(), Started("BELLVIEW", {work}));
}

// "Oops" starts the form afresh; a missing viewer is said, and the form
// stays with "Oops" and "Cancel".
TEST_F(BellViewRun, OopsAndAMissingViewer) {
  const auto run =
      Run("BELLVIEW", {"form BellViewOptions", "keyboard VarY 2", "press Enter", "mouse-click Command2",
                       "form BellViewOptions", "equals VarY 1", "visible Frame3 0", "press Enter",
                       "mouse-click NewOptions", "form MyMessageBoxFrm", "expect Label2 SURFVIEW not found!",
                       "answer 1", "form BellViewOptions", "enabled NewOptions 0", "mouse-click Quit"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  const auto grid = ReadSurfaceGrid(dataFolder + "/" + kSurfaceGridFile);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->Mx, 30) << "the lists come up with the 30 points their explanation names";
  EXPECT_EQ(grid->values.size(), 900u);
}

}  // namespace
}  // namespace tav::test
