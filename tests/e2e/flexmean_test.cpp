// FLEXMEAN from TAVOLIN's menu and run whole under a script on the houses
// data set (price, sqft, bedrms, baths), Y = price: the grid searches for
// both window widths, which end in the least-squares line; the regression
// function of sqft at a fixed width drawn against that line, saved and
// noted in the output text; and the surface of sqft and bedrms handed to the
// viewer. Every number is checked against the numpy re-implementation of the
// formulas (tests/reference/nonparametric/nonparametric_numpy.py).
#include <sys/stat.h>
#include <unistd.h>

#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "files/regression_plot_file.h"
#include "files/viewer_handover.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/scaled_houses.h"
#include "tests/e2e/selection_script.h"
#include "tests/support/reference_tables.h"
#include "text/core/numtext.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

class FlexmeanRunTest : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("FLEXMEAN"), "FLEXMEAN");
    ASSERT_TRUE(WriteHousesDataSet());
  }

  static double Ref(const std::string& name) {
    static const auto table = ReferenceValueTable("nonparametric", "flexmean_run.csv");
    return table.at(name);
  }
};

// price with sqft (and bedrms), through the observations and the choice of
// price as Y, to the window-width options.
std::vector<std::string> ToWidthOptions(bool two) {
  std::vector<std::string> s = {"form SelVar1", "mouse-dblclick List2 0", "mouse-dblclick List2 1"};
  if (two) s.push_back("mouse-dblclick List2 2");
  s.insert(s.end(), {"mouse-click Command1", "form SELOBS", "mouse-click SubsetNo", "mouse-click Continue",
                     "form SelVarY1", "equals Label0  Select the Y variable", "mouse-dblclick List1 0",
                     "mouse-click Command1", "form KREGVAR", "equals Label4 price",
                     two ? "equals Label2 Independent (X) variables:" : "equals Label2 Independent (X) variable:",
                     "equals Text1 Y = price", "mouse-click Command2", "form FLEXMEANOptions1", "equals Label1 n = 14",
                     two ? "equals Label2 k = 2" : "equals Label2 k = 1"});
  return s;
}

TEST_F(FlexmeanRunTest, StartsFromTheMainMenu) {
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  WriteWholeFile(mainFolder + "/COMPDATE.TXT", "2014,2,13\r\n");
  WriteResearchGlobals();
  WriteWholeFile(mainFolder + "/FLEXMEAN", "#!/bin/sh\n");
  fs::permissions(mainFolder + "/FLEXMEAN", fs::perms::owner_all);
  const auto run = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(5)",
                                   "expect Label3(11) nonparametric SMINK regression", "enabled Label3(11) 1",
                                   "mouse-click Label3(11)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("FLEXMEAN", {work}));
}

// alpha .5 proposes 14^(-1/4) for one X and 14^(-1/8) for two; both grid
// searches over five points end at 1 on these data, so the function is the
// least-squares line, said, and Done goes back to the variables. A refused
// alpha comes back as the form had it; a gamma beyond 1 is said first.
TEST_F(FlexmeanRunTest, SearchesBothWidthsAndFindsTheLeastSquaresLine) {
  for (const bool two : {false, true}) {
    SCOPED_TRACE(two ? "two X" : "one X");
    const std::string gamma0 = two ? "0.719008" : "0.516973";
    ASSERT_EQ(Ref(two ? "search_sqft_bedrms_density" : "search_sqft_density"), 1.0);
    ASSERT_EQ(Ref(two ? "search_sqft_bedrms_regression" : "search_sqft_regression"), 1.0);
    const auto run =
        Run("FLEXMEAN", Join({ToWidthOptions(two),
                              {"keyboard Text1 1",
                               "mouse-click Command3",
                               "equals Text1 0.5",
                               "mouse-click Command3",
                               "equals Text2 " + gamma0,
                               "keyboard Text2 1.5",
                               "mouse-click Command1",
                               "answer 1",
                               "form FLEXMEANOptions1",
                               "equals Text2 " + gamma0,
                               "mouse-click Command1",
                               "visible Frame1 1",
                               "layout",
                               "enabled Frame1Down 0",
                               "mouse-click Frame1Up",
                               "mouse-click Frame1Up",
                               "mouse-click Frame1Up",
                               "mouse-click Frame1Down",
                               "mouse-click Frame1Up",
                               "equals Frame1Grid 5",
                               "shot /tmp/tavolin-flexmean-grid.png",
                               "mouse-click Frame1OK",
                               "equals Command4 Done",
                               "equals Text3 [" + gamma0.substr(1) + ",1]",
                               "equals Text3 Number of grid points = 5",
                               two ? "equals Text3 the X-variables: 1." : "equals Text3 the X-variable: 1.",
                               "equals Text3 function: 1.",
                               "equals Text3 and can therefore be estimated by OLS!",
                               "shot /tmp/tavolin-flexmean-linear.png",
                               "visible Command5 0",
                               "mouse-click Command4",
                               "form KREGVAR",
                               "mouse-click Command1",
                               "form SelVar1",
                               "mouse-click Command2"}}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
  }
}

// Cancel during the searches (4000 observations, ten grid points: a second
// or more of work) stops them and gives the choice of the grid back; the
// documents stay open to the user meanwhile, and Back then leads to the
// variables. The search stops between two grid points, so one point's work
// must fit in the script's wait on a slow build as well.
TEST_F(FlexmeanRunTest, CancelStopsTheSearchAndKeepsTheForm) {
  const int n = 4000;
  Eigen::MatrixXd x(n, 2);
  for (int t = 0; t < n; ++t) {
    x(t, 1) = std::fmod(t * 0.618034, 10.0);
    x(t, 0) = std::sin(x(t, 1)) + 0.1 * x(t, 1);
  }
  ASSERT_TRUE(WriteCrossSection(x, {"y", "x"}, "wave"));
  std::vector<std::string> script =
      Join(WholeSampleOf({0, 1}),
           {"form SelVarY1", "mouse-dblclick List1 0", "mouse-click Command1", "form KREGVAR", "mouse-click Command2",
            "form FLEXMEANOptions1", "mouse-click Command3", "mouse-click Command1"});
  for (int i = 0; i < 8; ++i) script.push_back("mouse-click Frame1Up");
  script.insert(script.end(),
                {"equals Frame1Grid 10", "mouse-click Frame1OK", "equals Command4 Cancel", "enabled Command2 1",
                 "mouse-click Command4", "equals Label0  The search was cancelled: click Grid OK to search again",
                 "equals Command4 Back", "visible Frame1OK 1", "equals Frame1Grid 10", "mouse-click Command4",
                 "form KREGVAR", "mouse-click Command1", "form SelVar1", "mouse-click Command2"});
  const auto run = Run("FLEXMEAN", script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// One X at the common width .5: the plot range defaults to the sample's,
// the text goes to the output text, NPPLT1.TMP holds the 200 values, the
// plot window draws them against the least-squares line and saves the picture.
TEST_F(FlexmeanRunTest, PlotsTheFunctionOfOneXAtAFixedWidth) {
  const auto run = Run("FLEXMEAN", Join({ToWidthOptions(false),
                                         {"mouse-click Command3",
                                          "keyboard Text2 .5",
                                          "mouse-click Check1",
                                          "mouse-click Command1",
                                          "form FLEXMEANOptions2",
                                          "visible Frame2 0",
                                          "equals Text2 1065.",
                                          "equals Text3 3000.",
                                          "equals Text1 SMINK regression",
                                          "equals Text1 will be estimated using common SMINK window width gamma = 0.5",
                                          "keyboard Text2 3000",
                                          "mouse-click Command1",
                                          "form MyMessageBoxFrm",
                                          "expect Label2 The lowerbound is not lower than the upperbound. Try again",
                                          "answer 1",
                                          "form FLEXMEANOptions2",
                                          "equals Text2 1065.",
                                          "mouse-click Check2",
                                          "mouse-click Command1",
                                          "form Plot1",
                                          "equals Label0  Plot of the SMINK regression function",
                                          "shot /tmp/tavolin-flexmean-plot.png",
                                          "mouse-click Command1",
                                          "equals Label0  Plot saved as TAVOLIN.DAT/KR000001.BMP",
                                          "leave"}}));
  ASSERT_EQ(run.exitCode, 3) << run.err;
  ASSERT_NE(run.err.find("the program left running"), std::string::npos) << run.err;
  const auto grid = ReadRegressionPlotGrid(dataFolder + "/" + kRegressionPlotFile);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->lower, 1065);
  EXPECT_EQ(grid->upper, 3000);
  ASSERT_EQ(grid->values.size(), 200U);
  for (size_t l = 0; l < grid->values.size(); ++l) {
    const double want = Ref("curve_sqft_0.5_" + std::to_string(l));
    EXPECT_NEAR(grid->values[l], want, 1e-10 * std::abs(want)) << l;
  }
  EXPECT_TRUE(fs::is_regular_file(dataFolder + "/KR000001.BMP"));
  const std::string output = Data("OUTPUT.TXT");
  EXPECT_NE(output.find("SMINK regression\r\n\r\nY = price\r\n"), std::string::npos);
  EXPECT_NE(output.find("Insert picture file TAVOLIN.DAT\\KR000001.BMP"), std::string::npos);
}

// price and sqft both times 1E-150 or 1E+150: the plot range's boxes show
// the sample's bounds with their exponents and take them as they stand,
// and the curve is the one at scale 1 times the scale. Near 1E-170 the
// squares of the differences underflow: the values are said to be too
// small, not constant.
TEST_F(FlexmeanRunTest, TinyAndHugeValuesFitAsAtScaleOne) {
  const struct {
    double scale;
    const char* low;
    const char* high;
  } cases[] = {{1e-150, "1.065E-147", "3E-147"}, {1e150, "1.065E+153", "2.9999999999999998E+153"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    ASSERT_TRUE(WriteCrossSection(ScaledHouses(c.scale, c.scale), {"price", "sqft"}, "houses, scaled"));
    const std::string low(c.low), high(c.high);
    const auto run = Run(
        "FLEXMEAN", Join({ToWidthOptions(false),
                          {"mouse-click Command3", "keyboard Text2 .5", "mouse-click Check1", "mouse-click Command1",
                           "form FLEXMEANOptions2", "equals Text2 " + low, "equals Text3 " + high,
                           std::string("shot /tmp/tavolin-flexmean-range-") + (c.scale < 1 ? "tiny" : "huge") + ".png",
                           "mouse-click Check2", "mouse-click Command1", "form Plot1",
                           "equals Label0  Plot of the SMINK regression function",
                           std::string("shot /tmp/tavolin-flexmean-scaled-") + (c.scale < 1 ? "tiny" : "huge") + ".png",
                           "leave"}}));
    ASSERT_NE(run.err.find("the program left running"), std::string::npos) << run.err;
    ExpectScaledCurve(dataFolder + "/" + kRegressionPlotFile, ReadNumber(low).value, ReadNumber(high).value, c.scale,
                      [](size_t l) { return Ref("curve_sqft_0.5_" + std::to_string(l)); });
  }
  ASSERT_TRUE(WriteCrossSection(ScaledHouses(1, 1e-170), {"price", "sqft"}, "houses, sqft times 1E-170"));
  const auto tiny = Run("FLEXMEAN", Join({ToWidthOptions(false),
                                          {"mouse-click Command3", "form MyMessageBoxFrm",
                                           "expect Label2 The values of X variable sqft are too small for the "
                                           "computation",
                                           "answer 1", "leave"}}));
  ASSERT_NE(tiny.err.find("the program left running"), std::string::npos) << tiny.err;
}

// An output text that cannot take the text of the plot range (a FIFO in its
// place): the text is kept beside it, the message says where, and the plot
// follows.
TEST_F(FlexmeanRunTest, ATextTheOutputTextCannotTakeIsKept) {
  ASSERT_EQ(::mkfifo((dataFolder + "/OUTPUT.TXT").c_str(), 0600), 0);
  const auto run =
      Run("FLEXMEAN", Join({ToWidthOptions(false),
                            {"mouse-click Command3", "keyboard Text2 .5", "mouse-click Check1", "mouse-click Command1",
                             "form FLEXMEANOptions2", "mouse-click Check2", "mouse-click Command1"},
                            AnswerKeptOutputText(),
                            {"form Plot1", "leave"}}));
  ASSERT_NE(run.err.find("the program left running"), std::string::npos) << run.err;
  EXPECT_NE(Data("OUTPUTKEPT.TXT").find("SMINK regression\r\n\r\nY = price\r\n"), std::string::npos);
}

// With 4 KB free, the plot files taking the room, and a full data home: the
// text of the plot range is shown under the message, which says how to copy
// it, and the program goes on to the plot, whose files the disk refuses in
// turn.
TEST_F(FlexmeanRunTest, OnAFullDiskTheTextStaysInView) {
  if (geteuid() != 0) GTEST_SKIP() << "mounts a small file system";
  const auto run = RunOnFullDataFolder(
      "FLEXMEAN",
      Join(
          {ToWidthOptions(false),
           {"mouse-click Command3", "keyboard Text2 .5", "mouse-click Check1", "mouse-click Command1",
            "form FLEXMEANOptions2", "mouse-click Check2", "mouse-click Command1"},
           CloseUnappendedText({"(No space left", "either"}, "SMINK regression"),
           {"form MyMessageBoxFrm", "expect Label2 TAVOLIN.DAT/NPPLT1.TMP cannot be written (No space left on device).",
            "answer 1", "form FLEXMEANOptions2", "leave"}}),
      root + "/after", {{"XDG_DATA_HOME", dataFolder + "/home"}}, 1);
  if (run.exitCode == 90) GTEST_SKIP() << "no private mount: " << run.err;
  ASSERT_NE(run.err.find("the program left running"), std::string::npos) << run.err;
}

// In a maximized frame the plot is drawn again once its picture box has
// grown: the curve and its box reach the box's right edge, and the saved
// picture is the box's picture, as large as the box.
TEST_F(FlexmeanRunTest, InAMaximizedFrameThePlotFillsItsPictureAndTheSavedPictureHoldsIt) {
  const std::string screen = root + "/screen.json";
  WriteWholeFile(screen,
                 "{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": 1200, \"height\": 900, "
                 "\"logicalDpi\": 96}]}\n");
  WriteWholeFile(work + "/fullsize.txt", "1\r\n");
  const auto run = Run(
      "FLEXMEAN",
      Join({ToWidthOptions(false),
            {"mouse-click Command3", "keyboard Text2 .5", "mouse-click Check1", "mouse-click Command1",
             "form FLEXMEANOptions2", "mouse-click Check2", "mouse-click Command1", "form Plot1",
             "equals Label0  Plot of the SMINK regression function", "shot /tmp/tavolin-flexmean-plot-maximized.png",
             "mouse-click Command1", "equals Label0  Plot saved as TAVOLIN.DAT/KR000001.BMP", "leave"}}),
      {work}, {{"QT_QPA_PLATFORM", "offscreen:configfile=" + screen}});
  ASSERT_EQ(run.exitCode, 3) << run.err;
  ASSERT_NE(run.err.find("the program left running"), std::string::npos) << run.err;
  const QImage saved(QString::fromStdString(dataFolder + "/KR000001.BMP"));
  ASSERT_FALSE(saved.isNull());
  // The design size of the box is 8900 x 4695 twips, 593 x 313 pixels.
  EXPECT_GT(saved.width(), 800);
  EXPECT_GT(saved.height(), 400);
  int rightmost = 0;
  for (int y = 0; y < saved.height(); ++y)
    for (int x = 0; x < saved.width(); ++x)
      if (saved.pixel(x, y) != qRgb(255, 255, 255)) rightmost = std::max(rightmost, x);
  EXPECT_GT(rightmost, saved.width() * 8 / 10) << "the plot stayed at the design size";
}

// Two X at the proposed width, unsearched: the grid of X(1) lowered to 10
// (a click at 10 keeps it and turns Down off) and back, the surface of 29 x 29 values and its caption handed to
// SURFVIEW.
TEST_F(FlexmeanRunTest, HandsTheSurfaceOfTwoXToTheViewer) {
  InstallProgram(MainFolderProgram("SURFVIEW"), "SURFVIEW");
  WriteWholeFile(mainFolder + "/SURFVIEW", "#!/bin/sh\n");
  fs::permissions(mainFolder + "/SURFVIEW", fs::perms::owner_all);
  std::vector<std::string> downAndUp;
  for (int i = 0; i < 20; ++i) downAndUp.push_back("mouse-click GridDown");
  downAndUp.insert(downAndUp.end(), {"equals GridPoints 10", "enabled GridDown 0"});
  for (int i = 0; i < 19; ++i) downAndUp.push_back("mouse-click GridUp");
  const auto run =
      Run("FLEXMEAN", Join({ToWidthOptions(true),
                            {"mouse-click Command3", "mouse-click Check1", "mouse-click Command1",
                             "form FLEXMEANOptions2", "visible Frame2 1", "visible Check1 0", "equals GridPoints 29",
                             "equals Text2 1065.", "equals Text3 3000."},
                            downAndUp,
                            {"equals GridPoints 29", "mouse-click Command1", "equals Text2 3.", "equals Text3 4.",
                             "equals GridPoints 29", "shot /tmp/tavolin-flexmean-range.png", "mouse-click Command1"}}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("SURFVIEW", {work}));
  const PlotCaption caption = ReadPlotCaption(work + "/" + kPlotCaptionFile);
  EXPECT_EQ(caption.caption, "SMINK regression function of Y = price");
  EXPECT_EQ(caption.returnProgram, "FLEXMEAN.EXE");
  const auto grid = ReadSurfaceGrid(dataFolder + "/" + kSurfaceGridFile);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->xName, "sqft");
  EXPECT_EQ(grid->yName, "bedrms");
  ASSERT_EQ(grid->values.size(), 29U * 29U);
  for (size_t k = 0; k < grid->values.size(); ++k) {
    const double want = Ref("surface_sqft_bedrms_" + std::to_string(k));
    EXPECT_NEAR(grid->values[k], want, 1e-10 * std::abs(want)) << k;
  }
  // Started again by the viewer, a restart of the selection deletes the
  // surface with the other hand-over files, whatever the case of its name.
  fs::remove(log);
  const auto again =
      Run("FLEXMEAN", {"form SelVar1", "mouse-dblclick List2 0", "mouse-dblclick List2 1", "mouse-click Command1",
                       "form SELOBS", "mouse-click GoBack", "form SelVar1", "mouse-click Command2"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_FALSE(fs::exists(dataFolder + "/" + kSurfaceGridFile));
}

}  // namespace
}  // namespace tav::test
