// SHAPETST run whole: a regression estimated by LINFIT, the program started
// from the main program's Miscellaneous menu by pointer and by keyboard, the
// test run with its default options, and its result in OUTPUT.TMP and
// OUTPUT.TXT against the independent implementation of the test
// (tests/reference/icm).
#include <Eigen/Dense>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/session.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class ShapetstRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallPostfitStub();
    for (const char* p : {"LINFIT", "TAVOLIN", "SHAPETST"}) InstallProgram(MainFolderProgram(p), p);
    WriteResearchGlobals();
    WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
    WriteWholeFile(mainFolder + "/COMPDATE.TXT", "2014,2,13\r\n");
    // The main folder's list of miscellaneous programs as the build ships it.
    for (const char* f : {"MISCELLANEOUS.TXT", "MISCELLANEOUSPROGS.TXT"})
      fs::copy_file(std::string(TAVOLIN_MAIN_FOLDER) + "/" + f, mainFolder + "/" + f);
  }

  // The cross-section regression data of the least-squares references: y,
  // x1, x2, x3, two values missing.
  void WriteRegressionData() {
    const auto cells = ReferenceCells("regression", "least_squares_cross_input.csv");
    Eigen::MatrixXd x(static_cast<Eigen::Index>(cells.size() - 1), 4);
    for (size_t t = 1; t < cells.size(); ++t)
      for (size_t j = 0; j < 4; ++j)
        x(static_cast<Eigen::Index>(t - 1), static_cast<Eigen::Index>(j)) =
            cells[t][j] == "NA" ? kDefaultMissingValueCode : ReferenceCellNumber(cells[t][j]);
    ASSERT_TRUE(WriteCrossSection(x, {"y", "x1", "x2", "x3"}, "ICM test data"));
  }

  // y on x1, x2, x3 and the intercept, handed to the post-estimation menu.
  void EstimateRegression() {
    const auto run = Run("LINFIT", FirstOnTheOthers(4, {"form ModelForY1", "mouse-click Command2", "form LINFITResults",
                                                        "mouse-click Command1"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(Starts(), Started("POSTFIT", {work}));
  }

  // The number after the last "name = " of the text (the description names T(1) and T(2) too).
  static double ShapetstNumberAfter(const std::string& text, const std::string& name) {
    const size_t at = text.rfind(name);
    if (at == std::string::npos) {
      ADD_FAILURE() << name << " not in the text";
      return NAN;
    }
    std::istringstream in(text.substr(at + name.size()));
    double v = NAN;
    in >> v;
    return v;
  }
};

// TAVOLIN's Miscellaneous menu to the test, by pointer.
std::vector<std::string> ShapetstMenuRoute() {
  return {"form TavolinFront",
          "mouse-click Label1(3)",
          "equals Label2(8) Miscellaneous modules",
          "mouse-move Label2(8)",
          "shot /tmp/tavolin-shapetst-menu.png",
          "equals Label3(4) ICM test with chosen instruments (cross-section data)",
          "mouse-click Label3(4)"};
}

// The test's forms with their default options: the instruments of the
// model, c = 5 typed in, w(.) = cos(.) + sin(.), exact integrals.
std::vector<std::string> ShapetstDefaultTest() {
  return {"form ICMStart",
          "shot /tmp/tavolin-shapetst-start.png",
          "expect Text1 Vanter's integrated conditional moment (ICM) test of functional form:",
          "mouse-click Command1",
          "form ICMInstr",
          "equals List1 x1",
          "equals List1 x3",
          "shot /tmp/tavolin-shapetst-instruments.png",
          "mouse-click Command1",
          "form ICMtest1",
          "equals Label1 Enter c:",
          "keyboard Text2 5",
          "mouse-click Command2",
          "shot /tmp/tavolin-shapetst-weight.png",
          "mouse-click Command4",
          "form ICMTOPT",
          "equals Option1or2 2",
          "shot /tmp/tavolin-shapetst-options.png",
          "mouse-click Continue",
          "form ICMtest2",
          "mouse-click Command2",
          "equals Command3 Done with ICM test",
          "shot /tmp/tavolin-shapetst-result.png",
          "mouse-click Command3"};
}

// The main program offers the test in its Miscellaneous menu, to the
// pointer and to the keyboard. Before any estimation the test says in view
// that it finds no model, and its Cancel goes back to the main program.
TEST_F(ShapetstRun, StartedFromTheMiscellaneousMenuWithoutAnEstimationItSaysSoAndGoesBack) {
  WriteRegressionData();
  const auto menu = Run("TAVOLIN", ShapetstMenuRoute());
  ASSERT_EQ(menu.exitCode, 0) << menu.err;
  ASSERT_EQ(Starts(), Started("SHAPETST", {work}));
  const auto keys = Run("TAVOLIN", {"form TavolinFront", "press Alt+M", "press Down", "press Down", "press Down",
                                    "press Down", "press Down", "press Down", "visible Picture3 1",
                                    "equals Label3(4) ICM test with chosen instruments (cross-section data)",
                                    "press Right", "press Down", "press Enter"});
  ASSERT_EQ(keys.exitCode, 0) << keys.err;
  ASSERT_EQ(Starts(), Started("SHAPETST", {work}));
  const auto without = Run("SHAPETST", {"form ICMStart", "mouse-click Command1",
                                        "inview Text1 ICM test cannot be conducted: the file TAVOLIN.DAT",
                                        "enabled Command1 0", "mouse-click Command2"});
  ASSERT_EQ(without.exitCode, 0) << without.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

// The whole road: LINFIT estimates, POSTFIT's Done writes the session to
// OUTPUT.TXT and starts the main program, whose menu keeps the estimate
// through its refresh; SHAPETST started there tests it and hands its result
// to POSTFIT, whose Done adds it to OUTPUT.TXT, the estimation there once;
// another program of the menu starts without the estimate.
TEST_F(ShapetstRun, StartedFromTheMenuAfterAnEstimationItTestsThatEstimate) {
  InstallProgram(MainFolderProgram("POSTFIT"), "POSTFIT");
  WriteRegressionData();
  EstimateRegression();
  const std::string z = ReadWholeFile(dataFolder + "/Z.TMP");
  const std::string dg = ReadWholeFile(dataFolder + "/DG.TMP");
  const auto done =
      Run("POSTFIT", {"form FPostfit", "expect Text1 OLS estimation", "mouse-click Command5", "mouse-click Command3"});
  ASSERT_EQ(done.exitCode, 0) << done.err;
  ASSERT_EQ(Starts(), Started("TAVOLIN", {work}));
  const std::string estimated = ReadWholeFile(dataFolder + "/OUTPUT.TXT");
  ASSERT_NE(estimated.find("OLS estimation"), std::string::npos);

  const auto menu = Run("TAVOLIN", ShapetstMenuRoute());
  ASSERT_EQ(menu.exitCode, 0) << menu.err;
  ASSERT_EQ(Starts(), Started("SHAPETST", {work}));
  const auto run = Run("SHAPETST", ShapetstDefaultTest());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Starts(), Started("POSTFIT", {work}));
  const std::string out = ReadWholeFile(dataFolder + "/OUTPUT.TMP");
  EXPECT_NE(out.find("Chosen value for c: c = 5"), std::string::npos);
  EXPECT_NE(out.find("Weight function: w(.) = cos(.) + sin(.)"), std::string::npos);
  const auto ref = ReferenceValueTable("icm", "shapetst_integrals.csv");
  // Seven decimals of T(1) and T(2), two of the statistic.
  EXPECT_CLOSE(ShapetstNumberAfter(out, "\nT(1) = "), ref.at("ols_w1_t1"), Abs(5.1e-8));
  EXPECT_CLOSE(ShapetstNumberAfter(out, "\nT(2) = "), ref.at("ols_w1_t2"), Abs(5.1e-8));
  EXPECT_CLOSE(ShapetstNumberAfter(out, "ICM test statistic = T(1)/T(2) = "), ref.at("ols_w1_stat"), Abs(0.0051));
  EXPECT_NE(out.find("Conclusion:         accept accept"), std::string::npos);
  // The estimation's hand-over files stay as it wrote them.
  EXPECT_EQ(ReadWholeFile(dataFolder + "/Z.TMP"), z);
  EXPECT_EQ(ReadWholeFile(dataFolder + "/DG.TMP"), dg);

  const auto again =
      Run("POSTFIT", {"form FPostfit", "expect Text1 ICM test statistic = T(1)/T(2) = ", "mouse-click Command5",
                      "mouse-click Command3"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  const std::string all = ReadWholeFile(dataFolder + "/OUTPUT.TXT");
  ASSERT_EQ(all.rfind(estimated, 0), 0u) << "the test's text follows the estimation's";
  EXPECT_NE(all.find("ICM test statistic = T(1)/T(2) = ", estimated.size()), std::string::npos);
  EXPECT_EQ(all.find("OLS estimation", estimated.size()), std::string::npos) << "the estimation is written once";

  // Any other program of the menu starts without the estimate, as before.
  const auto next = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(5)",
                                    "expect Label3(2) Linear regression models", "mouse-click Label3(2)"});
  ASSERT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(Starts(), Started("LINFIT", {work}));
  EXPECT_FALSE(fs::exists(dataFolder + "/ROUTE.TMP"));
  EXPECT_FALSE(fs::exists(dataFolder + "/OUTPUT.TMP"));
}

// An instrument removed and added again goes to the end of the program's own
// list, Z.TMP untouched; a c that is no number is refused and its
// dialogue's Cancel keeps the program, one typed with a decimal comma (as a
// German keypad types it) is read whole; Monte Carlo batches add up.
TEST_F(ShapetstRun, EditedInstrumentsAndMonteCarloBatchesReachTheOutputText) {
  WriteRegressionData();
  EstimateRegression();
  const std::string z = ReadWholeFile(dataFolder + "/Z.TMP");
  const auto run = Run("SHAPETST", {"form ICMStart",
                                    "mouse-click Command1",
                                    "form ICMInstr",
                                    "expect Label1 Double click a variable to mark it, then click Remove",
                                    "expect Label2 to mark it, then click Add to put it in the list",
                                    "mouse-dblclick List1 0",
                                    "equals List1 * x1",
                                    "equals Command1 Remove",
                                    "mouse-click Command1",
                                    "form ICMInstr",
                                    "equals List2 x1",
                                    "shot /tmp/tavolin-shapetst-add.png",
                                    "mouse-dblclick List2 0",
                                    "mouse-click Command1",
                                    "form ICMInstr",
                                    "equals List1 x1",
                                    "mouse-click Command1",
                                    "form ICMtest1",
                                    "keyboard Text2 2x5",
                                    "mouse-click Command2",
                                    "form MyMessageBoxFrm",
                                    "expect Label2 is not a valid number!",
                                    "answer 2",
                                    "form ICMtest1",
                                    "equals Label1 Enter c:",
                                    "keyboard Text2 2,5",
                                    "mouse-click Command2",
                                    "mouse-click Command4",
                                    "form ICMTOPT",
                                    "mouse-click OtherOption",
                                    "equals Option1or2 1",
                                    "visible mval 0",
                                    "mouse-click Continue",
                                    "form ICMtest3",
                                    "mouse-click mx10",
                                    "mouse-click mx10",
                                    "equals Labelm 100",
                                    "mouse-click Command2",
                                    "equals Command2 Restart",
                                    "equals Text1 Results after 100 Monte Carlo simulations:",
                                    "mouse-click mover10",
                                    "equals Labelm 10",
                                    "mouse-click Command2",
                                    "equals Text1 Results after 110 Monte Carlo simulations:",
                                    "shot /tmp/tavolin-shapetst-montecarlo.png",
                                    "mouse-click Command3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  EXPECT_EQ(ReadWholeFile(dataFolder + "/Z.TMP"), z);
  const std::string own = ReadWholeFile(dataFolder + "/ICMZ.TMP");
  EXPECT_EQ(own.rfind("3\r\n\"x2\"\r\n\"x3\"\r\n\"x1\"\r\n", 0), 0u) << own.substr(0, 40);
  const std::string out = ReadWholeFile(dataFolder + "/OUTPUT.TMP");
  EXPECT_NE(out.find("x2\r\nx3\r\nx1\r\nChosen value for c: c = 2.5\r\n"), std::string::npos);
  EXPECT_NE(out.find("Results after 100 Monte Carlo simulations:"), std::string::npos);
  EXPECT_NE(out.find("Results after 110 Monte Carlo simulations:"), std::string::npos);
}

}  // namespace
}  // namespace tav::test
