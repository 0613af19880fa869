// The teaching demonstrations SPURIOUS, DRIFTSIM and CONVERGE, started from
// TAVOLIN's menu and then run whole under a script by pointer and keyboard.
// Their draws are seeded afresh at every start, so the runs check what every run
// shows (titles, captions, the layout of the results, the buttons' states);
// the numbers themselves are checked against numpy and scipy in the tests
// of num/demos.
#include <filesystem>
#include <string>
#include <vector>

#include "common/random_numbers.h"
#include "tests/e2e/main_fixture.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

// Checks the demonstrations from two sides: that TAVOLIN's menu starts the right program, and that
// each program runs through its forms and hands back to TAVOLIN. The first fixture clicks the real
// menu with stubs in the demonstrations' places and reads which start was recorded. The second
// installs the demonstration itself and lets a script step through it. Since the draws differ from
// run to run, the scripts compare fixed texts and visible states, and pictures are compared only
// where a seed was typed.
class DemonstrationLaunch : public MainProgramRun {};

TEST_F(DemonstrationLaunch, TheTeachingMenuStartsEachDemonstration) {
  WriteResearchGlobals();
  // The row is the index of the item in Label3. The caption is checked before the click, so a menu
  // whose rows have moved fails on the text and not on an unexpected start.
  const struct {
    int row;
    const char* caption;
    const char* program;
  } cases[] = {{2, "Convergence in probability and distribution", "CONVERGE"},
               {5, "Dancing Wiener processes", "DRIFTSIM"},
               {6, "Spurious regression", "SPURIOUS"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    InstallStub(c.program);
    const std::string item = "Label3(" + std::to_string(c.row) + ")";
    const auto run = RunMain({"form TavolinFront", "mouse-click Label1(5)", "mouse-move Label2(2)",
                              "expect " + item + " " + c.caption, "mouse-click " + item});
    // EXPECT, not ASSERT, so that one failing item does not keep the others from being tried.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), Started(c.program, {work}));
    // Starts() must show one start in each round. With the log kept, the second program would be
    // compared with a list of two.
    fs::remove(log);
  }
}

// Runs one demonstration at a time, without going through the menu.
class DemonstrationRun : public SuiteFolders {
 protected:
  // Installs the program on each call, so it must run before anything the script needs from it;
  // the caller gets the run back and judges the exit code itself.
  ProgramRun RunDemonstration(const std::string& program, const std::vector<std::string>& lines) {
    InstallProgram(MainFolderProgram(program), program);
    return Run(program, lines);
  }
  // Pictures go under the test's own root, so a later comparison cannot pick up one left by
  // another test.
  std::string Shot(const std::string& name) const { return root + "/" + name + ".png"; }
};

TEST_F(DemonstrationRun, SpuriousRegressionForTwoSampleSizes) {
  // Headings and captions without the estimates, which change with each draw. The list is used
  // twice, for n = 10 and for n = 1000.
  const std::vector<std::string> results = {
      "equals Text1 Regression of Y(t) on X(t) with intercept:", "equals Text1 Regressors OLS estimates t-values",
      "expect Text1 R-square   ",
      "equals Text1 Regression of Y(t) on X(t) without intercept:", "equals Text1 Regressor   OLS estimate  t-value"};
  // A new draw by Command2 must keep n = 10 and leave the button enabled for another. The larger
  // sample is chosen after going back to Spur2, and its results must have the same layout.
  const auto run = RunDemonstration(
      "SPURIOUS", Join({{"form Spur2", "equals Label0 Demonstration of spurious regression", "mouse-click Command1",
                         "form Spur1", "equals Label0 Spurious regression for n = 10"},
                        results,
                        {"mouse-click Command2", "enabled Command2 1", "equals Label0 Spurious regression for n = 10",
                         "mouse-click Command1", "form Spur2", "press Tab", "mouse-click Command6", "form Spur1",
                         "equals Label0 Spurious regression for n = 1000"},
                        results,
                        {"shot " + Shot("spurious"), "mouse-click Command1", "form Spur2", "mouse-click Command7"}}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_TRUE(fs::exists(Shot("spurious")));
}

// The seed a demonstration shows, typed back, draws the same walks at
// Again; Again without a typed seed draws with a fresh one. A seed that is
// no whole number of 32 bits is refused.
TEST_F(DemonstrationRun, ATypedSeedRepeatsTheDraws) {
  // The script pieces in which the programs differ. The first entry of again must be the bare
  // click, because it is also used alone where the seed is refused and no new plot follows.
  const struct {
    const char* program;
    std::vector<std::string> toPlot, again, leave;
  } cases[] = {
      {"SPURIOUS",
       {"form Spur2", "mouse-click Command3", "form Spur1", "expect Text1 R-square"},
       {"mouse-click Command2", "enabled Command2 1"},
       {"mouse-click Command1", "form Spur2", "mouse-click Command7"}},
      {"DRIFTSIM",
       {"form DriftSim1", "visible SeedBox 0", "mouse-click Command1", "visible Picture2 1"},
       {"mouse-click Command1", "visible Picture2 1"},
       {"mouse-click Command2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string program = c.program;
    // Types the seed, draws, and checks that the box still shows the seed that was used.
    const std::vector<std::string> seeded = Join(Join({"keyboard SeedBox 4242"}, c.again), {"equals SeedBox 4242"});
    // The order carries the test: seeded draw, fresh draw, refused seed, seeded draw again. The
    // fresh draw between them keeps the last picture from matching merely because nothing was
    // redrawn. 4294967296 is 2 to the 32nd, one more than the largest whole number of 32 bits,
    // 4294967295.
    const auto run = RunDemonstration(
        program, Join({c.toPlot,
                       seeded,
                       {"shot " + Shot(program + "-seeded")},
                       c.again,
                       {"shot " + Shot(program + "-fresh"), "keyboard SeedBox 4294967296", c.again[0],
                        "form MyMessageBoxFrm", "equals Label2 " + std::string(kSeedRangeMessage), "answer 1",
                        "form " + std::string(program == "SPURIOUS" ? "Spur1" : "DriftSim1")},
                       seeded,
                       {"shot " + Shot(program + "-seeded-again")},
                       c.leave}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string seeded1 = ReadWholeFile(Shot(program + "-seeded"));
    // Two empty files would compare equal and let the next check pass without a picture.
    ASSERT_FALSE(seeded1.empty());
    // The files are compared byte for byte, so the whole picture must repeat, not just the seed in
    // its box.
    EXPECT_EQ(ReadWholeFile(Shot(program + "-seeded-again")), seeded1);
    EXPECT_NE(ReadWholeFile(Shot(program + "-fresh")), seeded1);
  }
}

TEST_F(DemonstrationRun, WienerPathsOfEachKind) {
  // Picture1 is the introduction and Picture2 the plot, and they change places. Command1 reads
  // Show while the introduction is up and Again once a plot is drawn, so its caption is checked
  // together with the pictures.
  const auto run = RunDemonstration(
      "DRIFTSIM",
      {"form DriftSim1", "equals Label0 Wiener processes", "visible Picture1 1", "visible Picture2 0",
       "equals Command1 Show", "shot " + Shot("driftsim_intro"), "mouse-click Command1", "visible Picture2 1",
       "visible Picture1 0", "equals Command1 Again", "mouse-click Command1", "visible Picture2 1",
       // The option already chosen keeps the plot; another brings back the introduction.
       "mouse-click Option1", "visible Picture2 1", "mouse-click Option2", "visible Picture1 1", "visible Picture2 0",
       "equals Command1 Show", "mouse-click Command1", "visible Picture2 1", "mouse-click Option3",
       "mouse-click Command1", "mouse-click Option4", "mouse-click Command1", "visible Picture2 1",
       "shot " + Shot("driftsim_plot"), "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

TEST_F(DemonstrationRun, ConvergenceGrowsTheSampleUpToAThousand) {
  // equals compares the whole caption, so the sample size is appended to this text at each step.
  const std::string title =
      "equals Label0 Convergence in probability versus convergence in distribution: Sample size n = ";
  // The three buttons add 1, 10 and 100 to n: 1, 2 and 3 by Command1, then 13 by Command2.
  // Picture3 and Label7 are still hidden at n = 3 and must be shown at 13.
  std::vector<std::string> lines = {
      "form Convergence", title + "1", "equals Label5 M(n) for n = 1:", "visible Picture3 0", "mouse-click Command1",
      title + "2",
      // The key steps the button that has the focus.
      "press Space", title + "3", "visible Picture3 0", "visible Label7 0", "mouse-click Command2", title + "13",
      "visible Picture3 1", "equals Label7 M(j) for j=1,..,13 (red) compared with 0 (blue)",
      "equals Label3 Distribution function of VnM(n) for n = 13 (red) compared with the "
      "N(0,1) c.d.f. (blue)"};
  // Nine steps of 100 from 13 give 913. A tenth would give 1013, so it has to stop at 1000, where
  // all three step buttons are disabled.
  for (int i = 0; i < 9; ++i) lines.push_back("mouse-click Command3");
  // 913, and the last hundred stops at 1000.
  lines.insert(lines.end(),
               {title + "913", "mouse-click Command3", title + "1000", "enabled Command1 0", "enabled Command2 0",
                "enabled Command3 0", "shot " + Shot("converge"), "mouse-click Command4"});
  const auto run = RunDemonstration("CONVERGE", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Leaving by Command4 must start TAVOLIN once, with the work folder as its argument.
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

}  // namespace
}  // namespace tav::test
