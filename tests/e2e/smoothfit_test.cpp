// SMOOTHFIT from TAVOLIN's menu and run whole under a script on the houses
// data set (price, sqft, bedrms, baths): price on sqft through the
// bandwidth search, the plot drawn, read with the pointer, marked, saved
// and noted; price on sqft and the discrete bedrms handed to the surface
// viewer. The chosen c, the fit's figures and every value of the plot and
// the surface agree with the numpy evaluation of the kernel sums
// (tests/reference/nonparametric/nonparametric_numpy.py).
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "files/kernel_regression_files.h"
#include "files/regression_plot_file.h"
#include "files/viewer_handover.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/scaled_houses.h"
#include "tests/support/reference_tables.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

class SmoothfitRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("SMOOTHFIT"), "SMOOTHFIT");
    ASSERT_TRUE(WriteHousesDataSet());
  }
};

double KernelRef(const std::string& name) {
  static const auto table = ReferenceValueTable("nonparametric", "kernel_regression.csv");
  return table.at(name);
}

// price (the first variable) and the X at the places given chosen, the
// whole sample, price as Y: the script up to the variables form.
std::vector<std::string> ToTheVariablesForm(const std::vector<int>& xs) {
  std::vector<std::string> s = {"form SelVar1", "mouse-dblclick List2 0"};
  for (const int i : xs) s.push_back("mouse-dblclick List2 " + std::to_string(i));
  return Join({s,
               {"mouse-click Command1", "form SELOBS", "mouse-click SubsetNo", "mouse-click Continue", "form SelVarY1",
                "mouse-dblclick List1 0", "mouse-click Command1", "form KREGVAR"}});
}

// price and sqft (and bedrms), price as Y, the variables form passed, and
// the bandwidth search from .5 to 2 over four points: a lower bound of 0
// refused, the grid buttons' tenth rounded to the nearest whole count.
std::vector<std::string> ThroughTheSearch(bool two, const std::string& summary) {
  return Join({ToTheVariablesForm(two ? std::vector<int>{1, 2} : std::vector<int>{1}),
               {"equals Label4 price",
                "expect Text1 " + summary,
                "mouse-click Command2",
                "form KREGOPT",
                "keyboard c1 0",
                "press Enter",
                "equals c1 ",
                "visible c2 0",
                "keyboard c1 .5",
                "press Enter",
                "visible c2 1",
                "keyboard c2 2",
                "mouse-click c2ok",
                "visible Frame2 1",
                "layout",
                "equals Gridval 2",
                "mouse-click TenTimes",
                "equals Gridval 20",
                "mouse-click GridUp",
                "mouse-click GridUp",
                "mouse-click GridUp",
                "mouse-click GridUp",
                "mouse-click GridUp",
                "mouse-click TenDiv",
                "equals Gridval 3",
                "mouse-click GridUp",
                "equals Gridval 4",
                "equals List1 1.5",
                "mouse-click Command3",
                "mouse-click Continue",
                "equals Continue Make plot data",
                "equals Label0  Ready for plotting the nonparametric regression function",
                two ? "shot /tmp/tavolin-smoothfit-options-3d.png" : "shot /tmp/tavolin-smoothfit-options.png"}});
}

TEST_F(SmoothfitRun, StartsFromTheMainMenu) {
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  WriteWholeFile(mainFolder + "/COMPDATE.TXT", "2014,2,13\r\n");
  WriteResearchGlobals();
  WriteWholeFile(mainFolder + "/SMOOTHFIT", "#!/bin/sh\n");
  fs::permissions(mainFolder + "/SMOOTHFIT", fs::perms::owner_all);
  const auto run = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(5)",
                                   "expect Label3(10) Nonparametric  kernel regression", "enabled Label3(10) 1",
                                   "mouse-click Label3(10)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("SMOOTHFIT", {work}));
}

// One X: c = .5 chosen, the fit against least squares in the output text,
// the curve of 200 points in NPPLT1.TMP, the plot read, marked and saved.
TEST_F(SmoothfitRun, FitsOneXAndPlotsTheFunctionAgainstTheLeastSquaresLine) {
  const auto run = Run(
      "SMOOTHFIT",
      Join({ThroughTheSearch(false, "Distribution type: continuous"),
            {"expect Text1 Cross-validated c = 0.5000", "mouse-click Continue", "form KREGOPT2", "equals Text2 1065.",
             "equals Text3 3000.", "visible Check1 1", "visible Frame2 0", "mouse-click Command1", "form Plot1",
             "equals Label0  Plot of the kernel regression function", "shot /tmp/tavolin-smoothfit-plot.png",
             "mouse-move Picture1", "expect Label0  Mousepointer: x = ", "mouse-dblclick Picture1",
             "mouse-click Command1", "equals Label0  Plot saved as TAVOLIN.DAT/KR000001.BMP", "leave"}}));
  ASSERT_NE(run.err.find("script ended, the program left running"), std::string::npos) << run.err;

  const auto options = ReadKernelOptions(dataFolder + "/" + kKernelOptionsFile);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->order, 2);
  EXPECT_EQ(options->c, KernelRef("fit_sqft_c"));
  const auto plot = ReadRegressionPlotGrid(dataFolder + "/" + kRegressionPlotFile);
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->lower, 1065);
  EXPECT_EQ(plot->upper, 3000);
  ASSERT_EQ(plot->values.size(), 200U);
  for (size_t l = 0; l < plot->values.size(); ++l) {
    const double want = KernelRef("curve_sqft_" + std::to_string(l));
    EXPECT_NEAR(plot->values[l], want, 1e-10 * std::abs(want)) << l;
  }

  const double n = 14, mse = KernelRef("fit_sqft_mse"), ssr = KernelRef("fit_sqft_ssr");
  const std::string output = Data("OUTPUT.TXT");
  for (const std::string& line :
       {std::string("\r\nNonparametric Regression\r\nY =price\r\nX = sqft\r\nDistribution type of X: continuous\r\n"),
        std::string("Range of the constant c: [.5,2]\r\nGrid points:\r\n0.5\r\n1.\r\n1.5\r\n2.\r\n"),
        "Nonparametric model fit: \r\nStandard error = " + LeftTrimmed(FormatNum(std::sqrt(mse), "0.000000E+00")),
        "compared with the OLS fit: \r\nStandard error = " +
            LeftTrimmed(FormatNum(std::sqrt(ssr / (n - 2)), "0.000000E+00")),
        std::string("Cross-validated c = 0.5000\r\n\r\n"),
        std::string("\r\nInsert picture file TAVOLIN.DAT\\KR000001.BMP")})
    EXPECT_NE(output.find(line), std::string::npos) << line << "\nin\n" << output;
  EXPECT_TRUE(fs::is_regular_file(dataFolder + "/KR000001.BMP"));
}

// An output text that cannot take the fit: with a FIFO in its place the fit
// is kept beside it, and the message says where; on a full disk, the data
// home on it too, the fit is shown under the message for the user to copy.
// Either way the plot options follow.
TEST_F(SmoothfitRun, AFitTheOutputTextCannotTakeIsKeptOrShown) {
  const std::string output = dataFolder + "/OUTPUT.TXT", home = root + "/home";
  std::vector<std::string> script = ThroughTheSearch(false, "Distribution type: continuous");
  script.resize(script.size() - 3);  // up to the Continue that fits
  const std::vector<std::string> plotOptions = {"form KREGOPT", "equals Continue Make plot data", "leave"};
  ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0);
  auto run = Run("SMOOTHFIT", Join({script, AnswerKeptOutputText(), plotOptions}));
  ASSERT_NE(run.err.find("script ended, the program left running"), std::string::npos) << run.err;
  EXPECT_NE(Data("OUTPUTKEPT.TXT").find("\r\nNonparametric Regression\r\nY =price\r\n"), std::string::npos);

  fs::remove(output);
  fs::remove(dataFolder + "/OUTPUTKEPT.TXT");
  run = Run("SMOOTHFIT", Join({script, CloseTextOfAFullDisk(home, "Nonparametric Regression"), plotOptions}), {work},
            OutputTextOnAFullDisk(home));
  ASSERT_NE(run.err.find("script ended, the program left running"), std::string::npos) << run.err;
  EXPECT_FALSE(Exists(dataFolder + "/OUTPUTKEPT.TXT"));
  EXPECT_FALSE(Exists(home + "/tavolin/OUTPUTKEPT.TXT"));
}

// One fit at c = .05 and a plot range far beyond the data: every kernel
// weight underflows there, which is said, and nothing reaches NPPLT1.TMP.
// A range without room between its bounds is said before.
TEST_F(SmoothfitRun, SaysWhereThePlotGridLeavesTheData) {
  const auto run = Run("SMOOTHFIT", Join({ToTheVariablesForm({1}),
                                          {"mouse-click Command2",
                                           "form KREGOPT",
                                           "keyboard c1 .05",
                                           "mouse-click c1ok",
                                           "keyboard c2 .05",
                                           "mouse-click c2ok",
                                           "visible Frame2 0",
                                           "mouse-click Continue",
                                           "equals Continue Make plot data",
                                           "expect Text1 Constant c of the window width = .05",
                                           "mouse-click Continue",
                                           "form KREGOPT2",
                                           "keyboard Text3 1000",
                                           "mouse-click Command1",
                                           "form MyMessageBoxFrm",
                                           "expect Label2 The lowerbound is higher than the upperbound. Try again",
                                           "answer 1",
                                           "form KREGOPT2",
                                           "equals Text3 3000.",
                                           "keyboard Text3 9000",
                                           "mouse-click Command1",
                                           "form MyMessageBoxFrm",
                                           "expect Label2 The kernel regression function cannot be computed at X = ",
                                           "answer 1",
                                           "form KREGOPT2",
                                           "equals Text3 3000.",
                                           "enabled Command1 1",
                                           "leave"}}));
  ASSERT_NE(run.err.find("script ended, the program left running"), std::string::npos) << run.err;
  EXPECT_FALSE(Exists(dataFolder + "/" + kRegressionPlotFile));
  const auto options = ReadKernelOptions(dataFolder + "/" + kKernelOptionsFile);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->c, 0.05);
}

// Two X, the second discrete: the grid of X(1) lowered to 10 (Down stays on
// there; a click at 10 keeps it and turns Down off) and back, its range
// whole (2.5 rounded and confirmed again), its grid its two values, the
// surface and its caption handed to SURFVIEW.
TEST_F(SmoothfitRun, HandsTheSurfaceOfTwoXToTheViewer) {
  InstallProgram(MainFolderProgram("SURFVIEW"), "SURFVIEW");
  WriteWholeFile(mainFolder + "/SURFVIEW", "#!/bin/sh\n");
  fs::permissions(mainFolder + "/SURFVIEW", fs::perms::owner_all);
  std::vector<std::string> downAndUp;
  for (int i = 0; i < 19; ++i) downAndUp.push_back("mouse-click GridDown");
  downAndUp.insert(downAndUp.end(),
                   {"equals GridPoints 10", "enabled GridDown 1", "mouse-click GridDown", "equals GridPoints 10",
                    "enabled GridDown 0", "mouse-click GridUp", "enabled GridDown 1"});
  for (int i = 0; i < 18; ++i) downAndUp.push_back("mouse-click GridUp");
  const auto run =
      Run("SMOOTHFIT", Join({ThroughTheSearch(true, "X(2) = bedrms"),
                             {"expect Text1 Cross-validated c = 1.5000", "mouse-click Continue", "form KREGOPT2",
                              "visible Check1 0", "visible Frame2 1", "equals GridPoints 29"},
                             downAndUp,
                             {"equals GridPoints 29", "mouse-click Command1", "visible Frame2 0", "visible Label4 1",
                              "equals Text2 3", "equals Text3 4", "keyboard Text3 4.4", "mouse-click Command1",
                              "equals Text3 4", "shot /tmp/tavolin-smoothfit-3d.png", "mouse-click Command1"}}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("SURFVIEW", {work}));
  const PlotCaption caption = ReadPlotCaption(work + "/" + kPlotCaptionFile);
  EXPECT_EQ(caption.caption, "Kernel regression function of Y = price");
  EXPECT_EQ(caption.returnProgram, "SMOOTHFIT.EXE");
  const auto grid = ReadSurfaceGrid(dataFolder + "/" + kSurfaceGridFile);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->xName, "sqft");
  EXPECT_EQ(grid->yName, "bedrms");
  ASSERT_EQ(grid->Mx, 29);
  ASSERT_EQ(grid->My, 2);
  for (int i = 0; i < grid->Mx; ++i)
    for (int j = 0; j < grid->My; ++j) {
      const double want = KernelRef("surface_" + std::to_string(i) + "_" + std::to_string(j));
      EXPECT_NEAR(grid->at(i, j), want, 1e-10 * std::abs(want)) << i << " " << j;
    }
}

// An X of values near 1E+300, one or the second of two, is said to be too
// large for the computation, not to leave the normal equations singular
// or the variance matrix near-singular.
TEST_F(SmoothfitRun, AnXTooLargeForItsSquaresIsSaidAsSuch) {
  const auto rows = ReferenceNumberRows("editing", "observation_sort_input.csv");
  Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), 3);
  for (size_t t = 0; t < rows.size(); ++t)
    x.row(static_cast<Eigen::Index>(t)) << rows[t][0], rows[t][1], rows[t][1] * 1e300;
  ASSERT_TRUE(WriteCrossSection(x, {"price", "sqft", "big"}, "houses, sqft also times 1E+300"));
  for (const std::vector<int>& xs : {std::vector<int>{2}, std::vector<int>{1, 2}}) {
    SCOPED_TRACE(xs.size());
    const auto run =
        Run("SMOOTHFIT", Join({ToTheVariablesForm(xs),
                               {"mouse-click Command2", "form KREGOPT", "keyboard c1 1", "press Enter", "keyboard c2 1",
                                "mouse-click c2ok", "mouse-click Continue", "equals Label0  Fatal error!",
                                "expect Text1 The values of X variable big are too large for the computation: the "
                                "sum of their squares passes the largest number the computer holds (1.7E+308).",
                                "mouse-click Command1", "form SelVar1", "mouse-click Command2"}}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
  }
}

// price and sqft both times 1E-150 or 1E+150: the summaries and the plot
// range's boxes show the values with their exponents, the boxes' bounds
// are taken as they stand, and the curve is the one at scale 1 times the
// scale. Near 1E-170 the squares of the differences underflow: the values
// are said to be too small, not constant.
TEST_F(SmoothfitRun, TinyAndHugeValuesFitAsAtScaleOne) {
  const struct {
    double scale;
    const char* low;
    const char* high;     // as the plot range's box proposes it, to read back whole
    const char* summary;  // as the summaries show it, to 15 digits
  } cases[] = {{1e-150, "1.065E-147", "3E-147", "3E-147"}, {1e150, "1.065E+153", "2.9999999999999998E+153", "3E+153"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    ASSERT_TRUE(WriteCrossSection(ScaledHouses(c.scale, c.scale), {"price", "sqft"}, "houses, scaled"));
    const std::string low(c.low), high(c.high), summary(c.summary);
    const auto run =
        Run("SMOOTHFIT",
            Join({ToTheVariablesForm({1}),
                  {"expect Text1 Minimum: " + low,
                   "expect Text1 Maximum: " + summary,
                   "mouse-click Command2",
                   "form KREGOPT",
                   "expect Text1 Minimum value = " + low,
                   "expect Text1 Maximum value = " + summary,
                   "keyboard c1 .5",
                   "press Enter",
                   "keyboard c2 .5",
                   "mouse-click c2ok",
                   "mouse-click Continue",
                   "equals Continue Make plot data",
                   "mouse-click Continue",
                   "form KREGOPT2",
                   "equals Text2 " + low,
                   "equals Text3 " + high,
                   std::string("shot /tmp/tavolin-smoothfit-range-") + (c.scale < 1 ? "tiny" : "huge") + ".png",
                   "mouse-click Command1",
                   "form Plot1",
                   "expect Label0  Plot of the kernel regression function",
                   std::string("shot /tmp/tavolin-smoothfit-scaled-") + (c.scale < 1 ? "tiny" : "huge") + ".png",
                   "leave"}}));
    ASSERT_NE(run.err.find("script ended, the program left running"), std::string::npos) << run.err;
    ExpectScaledCurve(dataFolder + "/" + kRegressionPlotFile, ReadNumber(low).value, ReadNumber(high).value, c.scale,
                      [](size_t l) { return KernelRef("curve_sqft_" + std::to_string(l)); });
  }
  ASSERT_TRUE(WriteCrossSection(ScaledHouses(1, 1e-170), {"price", "sqft"}, "houses, sqft times 1E-170"));
  const auto tiny =
      Run("SMOOTHFIT", Join({ToTheVariablesForm({1}),
                             {"mouse-click Command2", "form KREGOPT", "keyboard c1 1", "press Enter", "keyboard c2 1",
                              "mouse-click c2ok", "mouse-click Continue", "equals Label0  Fatal error!",
                              "expect Text1 The values of X variable sqft are too small for the computation",
                              "mouse-click Command1", "form SelVar1", "mouse-click Command2"}}));
  EXPECT_EQ(tiny.exitCode, 0) << tiny.err;
}

}  // namespace
}  // namespace tav::test
