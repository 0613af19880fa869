// The nonlinear least-squares program run as a user runs it up to the
// results: an exponential regression y = b(2) exp(b(1) x) built in the
// builder, reviewed and bounded, estimated on the estimation form by two
// simplex runs (the second from the first one's solution), the best run
// taken with Done, and Continue, which makes the results and hands over to
// POSTFIT. The runs' records in TEMP.TMP and the fitted series are compared
// with R's estimates (tests/reference/nonlinear/curvfit_exponential.R).
#include <Eigen/Dense>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "files/variable_file.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/selection_script.h"
#include "tests/num/nonlinear/nonlinear_reference.h"
#include "tests/support/tolerance.h"

namespace tav::test {
namespace {

class CurvfitEstimation : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("CURVFIT"), "CURVFIT");
    InstallProgram(MainFolderProgram("POSTFIT"), "POSTFIT");
    const auto input = ReferenceRows("curvfit_exponential_input.csv");
    Eigen::MatrixXd x(static_cast<Eigen::Index>(input.size()), 2);
    for (size_t t = 0; t < input.size(); ++t)
      x.row(static_cast<Eigen::Index>(t)) << ReferenceNumber(input[t].at(0)), ReferenceNumber(input[t].at(1));
    ASSERT_TRUE(WriteCrossSection(x, {"y", "x"}, "Exponential growth"));
    // A tight stopping rule, so that two runs pin the estimates down.
    WriteWholeFile(work + "/SIMPLEXSTOP.TXT", "1E-13\r\n10000\r\n");
  }

  std::string Data(const std::string& name) const { return ReadWholeFile(dataFolder + "/" + name); }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

// Selection, builder, review and bounds: y on x and the intercept, then
// X(3) = b(1) x, X(4) = EXP(X(3)), X(5) = b(2) X(4); b(1) in [-1, 1], b(2) in [0, 10].
std::vector<std::string> ToTheEstimation() {
  return Join(WholeSampleOf({0, 1}), {"form SelVarY1",
                                      "mouse-dblclick List1 0",
                                      "mouse-click Command1",
                                      "form SelvarYInfo",
                                      "mouse-click Command1",
                                      "form SelVarX",
                                      "mouse-click Command1",
                                      "form SelectConstants",
                                      "mouse-click Command4",
                                      "form ModelForY1",
                                      "mouse-click Command2",
                                      "form NLMODEL1",
                                      "mouse-dblclick List1 0",
                                      "mouse-click Command1",
                                      "pick List2 Linear combination",
                                      "dblclick List2",
                                      "form NLLastTransformation",
                                      "check Check1 1",
                                      "mouse-click Command1",
                                      "form NLMODEL1",
                                      "mouse-click Command6",
                                      "mouse-dblclick List1 2",
                                      "mouse-click Command1",
                                      "pick List2 EXP(z)",
                                      "dblclick List2",
                                      "mouse-click Command6",
                                      "mouse-dblclick List1 3",
                                      "mouse-click Command1",
                                      "pick List2 Linear combination",
                                      "dblclick List2",
                                      "mouse-click Command6",
                                      "mouse-click Command10",
                                      "form NLMODEL2",
                                      "mouse-click Command8",
                                      "mouse-click Command1",
                                      "type Text3 -1",
                                      "mouse-click Command3",
                                      "type Text4 1",
                                      "mouse-click Command4",
                                      "type Text3 0",
                                      "mouse-click Command3",
                                      "type Text4 10",
                                      "mouse-click Command4",
                                      "mouse-click Command5"});
}

TEST_F(CurvfitEstimation, TwoRunsDoneAndContinue) {
  const auto run = Run(
      "CURVFIT", Join(ToTheEstimation(),
                      {"form NLMODEL3", "timeout 60", "equals Label0 Simplex iteration",
                       "equals Label1 SIMPLEX iteration results:", "equals Label4 Start values of the parameters:",
                       "equals Command1 Start", "visible Command2 0", "visible Check4 0", "enabled Command6 0",
                       "equals Text2 5", "equals Text3 2", "equals List2 10", "shot /tmp/tavolin-nlmodel3.png",
                       // One line typed: b(1) = 0.25, b(2) keeps its random draw.
                       "keyboard Text4 0.25", "click Command1", "visible Command2 1",
                       "equals Label0 SIMPLEX procedure successfully completed", "equals Command1 Restart iteration",
                       "equals Label4 Start values = Iteration results", "visible Check4 1", "enabled Command6 1",
                       "expect Text1 RSS: ", "shot /tmp/tavolin-nlmodel3-run.png",
                       // Random start values, then Undo: the last result again.
                       "click Command5", "equals Label4 Random start values:", "equals Command5 Undo", "click Command5",
                       "equals Label4 Start values = Iteration results", "click Command1", "visible Command2 1",
                       "equals Label0 SIMPLEX procedure successfully completed", "click Command2",
                       "equals Label0 SIMPLEX ITERATION RESULTS", "visible Command3 1", "visible Command1 0",
                       "visible Text4 0", "visible Check2 1", "visible Check5 1", "layout",
                       "expect Text1 RSS: 19.78577", "shot /tmp/tavolin-nlmodel3-done.png", "click Command3"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  const auto reference = ReferenceRows("curvfit_exponential.csv").at(0);
  const double a = ReferenceNumber(reference.at(0)), c = ReferenceNumber(reference.at(1));
  const double rss = ReferenceNumber(reference.at(2));
  // The second start took the first run's result, brought back by Undo.
  EXPECT_CLOSE(ReferenceNumber(Lines(Data("STARTVAL.TMP")).at(0)), c, Rel(1e-6));

  const std::vector<std::string> records = Lines(Data("TEMP.TMP"));
  ASSERT_EQ(records.size(), 6u);  // two runs of f, b(1), b(2)
  for (size_t at = 0; at < records.size(); at += 3) {
    EXPECT_CLOSE(ReferenceNumber(records[at]), rss, Rel(1e-9));
    EXPECT_CLOSE(ReferenceNumber(records[at + 1]), c, Rel(1e-6));
    EXPECT_CLOSE(ReferenceNumber(records[at + 2]), a, Rel(1e-6));
  }
  // The second run starts from the first one's solution: SVTMP.TMP holds the last.
  const std::vector<std::string> last = Lines(Data("SVTMP.TMP"));
  ASSERT_EQ(last.size(), 2u);
  EXPECT_CLOSE(ReferenceNumber(last[0]), c, Rel(1e-6));

  // The hand-over for the post-estimation menu: the route, the fitted
  // response b(2) exp(b(1) x) in G.TMP and the residuals in U.TMP.
  EXPECT_EQ(Data("ROUTE.TMP"), "CURVFIT\r\n");
  const auto g = ReadVariableFile(dataFolder + "/G.TMP", 12);
  const auto u = ReadVariableFile(dataFolder + "/U.TMP", 12);
  ASSERT_TRUE(g && u);
  EXPECT_EQ(g->names, std::vector<std::string>{"NLLS response of y"});
  EXPECT_EQ(u->names, std::vector<std::string>{"NLLS residual of y"});
  const auto input = ReferenceRows("curvfit_exponential_input.csv");
  for (Eigen::Index t = 0; t < 12; ++t) {
    const double y = ReferenceNumber(input[size_t(t)].at(0)), x = ReferenceNumber(input[size_t(t)].at(1));
    const double fitted = a * std::exp(c * x);
    EXPECT_CLOSE(g->values(t, 0), fitted, Rel(1e-5)) << t;
    EXPECT_NEAR(u->values(t, 0), y - fitted, 1e-4) << t;
  }
  EXPECT_TRUE(Exists(dataFolder + "/WALDT.TMP"));
}

// Two sessions of the same estimation, at the default stopping rule where
// each seed's runs end at points of their own within it, keep the same
// records: the form starts from the same seed in every session.
TEST_F(CurvfitEstimation, TwoSessionsOfTheSameEstimationKeepTheSameRuns) {
  std::filesystem::remove(work + "/SIMPLEXSTOP.TXT");
  std::vector<std::string> records;
  for (int session = 0; session < 2; ++session) {
    SCOPED_TRACE(session);
    const auto run =
        Run("CURVFIT", Join(ToTheEstimation(), {"form NLMODEL3", "timeout 60", "keyboard Text4 0.25",
                                                "mouse-click Command1", "visible Command2 1", "mouse-click Command2",
                                                "visible Command3 1", "mouse-click Command4"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    records.push_back(Data("TEMP.TMP"));
    ASSERT_FALSE(records.back().empty());
  }
  EXPECT_EQ(records[0], records[1]);
}

// Without the post-estimation menu the estimation form stays after Continue:
// its title says the iteration succeeded, its progress ends in "Done", and
// Cancel leaves the program.
TEST_F(CurvfitEstimation, AMissingPostEstimationMenuLeavesTheTitledResults) {
  std::filesystem::remove(mainFolder + "/POSTFIT");
  const auto run = Run(
      "CURVFIT",
      Join(ToTheEstimation(),
           {"form NLMODEL3", "timeout 60", "type Text4 0.25", "click Command1", "visible Command2 1", "click Command2",
            "click Command3", "form MyMessageBoxFrm", "expect Label2 POSTFIT not found!", "answer 1", "form NLMODEL3",
            "equals Label0 SIMPLEX procedure successfully completed", "expect Text1 Making output: Done",
            "enabled Command3 0", "shot /tmp/tavolin-nlmodel3-continued.png", "click Command4"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Data("ROUTE.TMP"), "CURVFIT\r\n");
}

// On data where x is 0 at every observation, b(1) does not move the fitted
// values b(2) exp(b(1) x): the runs meet their stopping rule along b(2)
// alone, and the title says at once what Continue then says in refusing
// the estimates, not that the iteration succeeded. The failure display
// that follows shows the text and its buttons apart (its layout checked).
TEST_F(CurvfitEstimation, AParameterWithoutEffectIsTitledAsContinueRefusesIt) {
  Eigen::MatrixXd x(12, 2);
  for (Eigen::Index t = 0; t < 12; ++t) x.row(t) << 3.0 + 0.1 * static_cast<double>(t % 4), 0.0;
  ASSERT_TRUE(WriteCrossSection(x, {"y", "x"}, "No growth"));
  const auto run =
      Run("CURVFIT",
          Join(ToTheEstimation(),
               {"form NLMODEL3", "timeout 60", "type Text4 0.25", "click Command1", "visible Command2 1",
                "equals Label0 SIMPLEX procedure failed: Attempt to invert a singular matrix. Respecify your model!",
                "click Command2", "click Command3", "equals Label0 OOPS!", "layout",
                "expect Text4 Attempt to invert a singular matrix. Respecify your model!", "click Command4"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(dataFolder + "/ROUTE.TMP"));
}

}  // namespace
}  // namespace tav::test
