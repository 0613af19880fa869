// HUMPVIEW and FLEXDENS from TAVOLIN's menu and run whole under a script on
// the houses data set (price, sqft, bedrms, baths): the density of one
// variable in the plot window, saved and noted in the output text, and the
// density of two variables handed to the surface viewer, whose grid agrees
// with scipy's gaussian_kde (tests/reference/nonparametric/
// kernel_density_scipy.py); FLEXDENS through its SMINK options and the
// search for gamma.
#include <Eigen/Core>
#include <filesystem>
#include <string>
#include <vector>

#include "files/viewer_handover.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/reference_tables.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

class DensityRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("HUMPVIEW"), "HUMPVIEW");
    InstallProgram(MainFolderProgram("FLEXDENS"), "FLEXDENS");
    ASSERT_TRUE(WriteHousesDataSet());
  }
};

// sqft alone, or sqft and then price, through the observations.
std::vector<std::string> ToOptions(bool two) {
  std::vector<std::string> s = {"form SelVar1", "mouse-dblclick List2 1"};
  if (two) s.push_back("mouse-dblclick List2 0");
  s.insert(s.end(), {"mouse-click Command1", "form SELOBS", "mouse-click SubsetNo", "mouse-click Continue",
                     two ? "form KernelDensityOptions3D" : "form KernelDensityOptions"});
  return s;
}

TEST_F(DensityRun, BothProgramsStartFromTheMainMenu) {
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  WriteWholeFile(mainFolder + "/COMPDATE.TXT", "2014,2,13\r\n");
  WriteResearchGlobals();
  const struct {
    const char* program;
    const char* item;
    const char* caption;
  } items[] = {{"HUMPVIEW", "Label3(4)", "Normal kernel density estimation"},
               {"FLEXDENS", "Label3(5)", "SMINK density estimation"}};
  for (const auto& i : items) {
    SCOPED_TRACE(i.program);
    WriteWholeFile(mainFolder + "/" + i.program, "#!/bin/sh\n");
    fs::permissions(mainFolder + "/" + i.program, fs::perms::owner_all);
    fs::remove(log);
    const auto run =
        Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(4)",
                        std::string("expect ") + i.item + " " + i.caption, std::string("mouse-click ") + i.item});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), Started(i.program, {work}));
  }
}

// One variable: the bandwidth constant refused at 0.1 and taken at 1, the
// plot drawn, read with the pointer, marked, saved whole and noted.
TEST_F(DensityRun, HumpviewPlotsOneVariableAndSavesThePicture) {
  const auto run = Run("HUMPVIEW", Join({ToOptions(false),
                                         {"visible Command3 0",
                                          "enabled NewOptions 0",
                                          "equals Frame3Text1 1065",
                                          "equals Frame3Text2 3000",
                                          "mouse-click Command2",
                                          "form HUMPVIEWInfo",
                                          "equals Label1 n = 14",
                                          "keyboard Text1 .1",
                                          "mouse-click Command2",
                                          "answer 1",
                                          "equals Text1 1",
                                          "mouse-click Command2",
                                          "form KernelDensityOptions",
                                          "enabled NewOptions 1",
                                          "enabled Command2 0",
                                          "equals Label0  Kernel density estimation options",
                                          "mouse-click NewOptions",
                                          "form Plot1",
                                          "equals Label0  Kernel density plot",
                                          "shot /tmp/tavolin-humpview-plot.png",
                                          "mouse-click Command1",
                                          "equals Label0  Plot saved as TAVOLIN.DAT/KD100001.BMP",
                                          "mouse-click Command2",
                                          "form SelVar1",
                                          "mouse-click Command2"}}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_regular_file(dataFolder + "/KD100001.BMP"));
  EXPECT_NE(Data("OUTPUT.TXT").find("Insert picture file TAVOLIN.DAT\\KD100001.BMP"), std::string::npos);
  // The caption's long second line is wrapped inside the picture.
  ExpectClearOfTheRightEdge(dataFolder + "/KD100001.BMP");
}

// Two variables: the grid at its default 29 x 29, the surface and its
// caption handed to SURFVIEW, every value as scipy has it.
TEST_F(DensityRun, HumpviewHandsTheSurfaceOfTwoVariablesToTheViewer) {
  InstallProgram(MainFolderProgram("SURFVIEW"), "SURFVIEW");
  WriteWholeFile(mainFolder + "/SURFVIEW", "#!/bin/sh\n");
  fs::permissions(mainFolder + "/SURFVIEW", fs::perms::owner_all);
  const auto run =
      Run("HUMPVIEW",
          Join({ToOptions(true),
                {"expect Text2 X(1)=sqft", "mouse-click Command2", "form HUMPVIEWInfo", "mouse-click Command2",
                 "form KernelDensityOptions3D", "shot /tmp/tavolin-humpview-3d.png", "mouse-click NewOptions"}}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("SURFVIEW", {work}));
  const PlotCaption caption = ReadPlotCaption(work + "/" + kPlotCaptionFile);
  EXPECT_EQ(caption.caption, "Bivariate kernel density estimator for c = 1.00000");
  EXPECT_EQ(caption.returnProgram, "HUMPVIEW.EXE");
  const auto grid = ReadSurfaceGrid(dataFolder + "/" + kSurfaceGridFile);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->xName, "sqft");
  ASSERT_EQ(grid->values.size(), 29U * 29U);
  const auto ref = ReferenceValueTable("nonparametric", "kernel_density.csv");
  for (size_t k = 0; k < grid->values.size(); ++k) {
    const double want = ref.at("surface_sqft_price_c1_" + std::to_string(k));
    EXPECT_NEAR(grid->values[k], want, 1e-12 * want) << k;
  }
}

// A data folder that cannot be written (its probe is a folder) sends the
// grid to the work folder, and the viewer finds it there.
TEST_F(DensityRun, HumpviewHandsTheSurfaceThroughTheWorkFolderWhenTheDataFolderIsLocked) {
  InstallProgram(MainFolderProgram("SURFVIEW"), "SURFVIEW");
  fs::create_directories(dataFolder + "/EXIST.TMP");
  const auto run = Run("HUMPVIEW", Join({ToOptions(true),
                                         {"mouse-click Command2", "form HUMPVIEWInfo", "mouse-click Command2",
                                          "form KernelDensityOptions3D", "mouse-click NewOptions"}}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("SURFVIEW", {work}));
  EXPECT_FALSE(fs::exists(dataFolder + "/" + kSurfaceGridFile));
  const auto grid = ReadSurfaceGrid(work + "/" + kSurfaceGridFile);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->values.size(), 29U * 29U);

  fs::remove(log);
  const auto view = Run("SURFVIEW", {"form Plot3D", "equals Label0 Bivariate kernel density estimator for c = 1.00000",
                                     "click Command3", "visible Frame1 1", "click Command1", "answer 7"});
  ASSERT_EQ(view.exitCode, 0) << view.err;
  EXPECT_EQ(Starts(), Started("HUMPVIEW", {work}));
}

// FLEXDENS: alpha .5 proposes gamma = 14^(-1/4), the search runs over three
// points and the plot names the optimal gamma. The options say where the
// help opens.
TEST_F(DensityRun, FlexdensSearchesGammaAndPlotsTheSminkDensity) {
  const auto run =
      Run("FLEXDENS", Join({ToOptions(false),
                            {"visible Command2 0",
                             "mouse-click Command3",
                             "form SMINKDInfo",
                             "equals Label5 Click Help for instructions (they open in a PDF viewer)",
                             "mouse-click Command3",
                             "equals Text2 0.516973",
                             "mouse-click Command1",
                             "visible Frame1 1",
                             "equals Frame1Label1 The function Q will be minimized by grid search over the interval "
                             "[.516973,1]",
                             "mouse-click Frame1Up",
                             "equals Frame1Grid 3",
                             "mouse-click Frame1OK",
                             "form KernelDensityOptions",
                             "mouse-click NewOptions",
                             "form Plot1",
                             "equals Label0  SMINK density plot",
                             "shot /tmp/tavolin-flexdens-plot.png",
                             "mouse-click Command2",
                             "form SelVar1",
                             "mouse-click Command2"}}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// Back from the options to the variables, and the program closed there.
const std::vector<std::string> kQuit = {"mouse-click Quit", "form SelVar1", "mouse-click Command2"};

// "Read the paper (online)" without a browser: the box that says so stays in
// front of the SMINK options while it waits, also when the frame's timer
// brings the options forward (the pointer rests on the box's OK, so the box
// does not bring itself forward), and its OK is answered where it shows.
TEST_F(DensityRun, TheBrowserMessageStaysInFrontOfTheSminkOptions) {
  const auto run = Run("FLEXDENS",
                       Join({ToOptions(false),
                             {"mouse-click Command3", "form SMINKDInfo", "mouse-click Command6", "form MyMessageBoxFrm",
                              "equals Label1 Browser Unavailable", "hover CancelOKButton", "wait 2.5",
                              "shot /tmp/tavolin-flexdens-box-in-front.png", "answer 1", "form SMINKDInfo",
                              "mouse-click Command4", "form KernelDensityOptions"},
                             kQuit}),
                       {work}, {{"TAVOLIN_SCRIPT_NO_ASSOCIATION", "1"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// A small sample: r with a 16-digit negative minimum, s constant, big of
// values near 1E+300, u plain.
class DensityEdges : public DensityRun {
 protected:
  void SetUp() override {
    DensityRun::SetUp();
    Eigen::MatrixXd x(5, 4);
    x << -.0207079315803433, 3, 2e300, 1, 0.5, 3, -1e300, 2, 1.25, 3, 3e300, 3, 0.03, 3, 1e300, 4, 0.75, 3, 4e300, 5;
    ASSERT_TRUE(WriteCrossSection(x, {"r", "s", "big", "u"}, "edges"));
  }
  // The variables (by list index) through the observations.
  static std::vector<std::string> ToOptionsOf(std::vector<int> items) {
    std::vector<std::string> s = {"form SelVar1"};
    for (const int i : items) s.push_back("mouse-dblclick List2 " + std::to_string(i));
    s.insert(s.end(), {"mouse-click Command1", "form SELOBS", "mouse-click SubsetNo", "mouse-click Continue",
                       items.size() == 2 ? "form KernelDensityOptions3D" : "form KernelDensityOptions"});
    return s;
  }
};

// The bound boxes show a 16-digit negative value whole, its sign in view
// (the layout check at every showing holds each number a box shows
// against its room), for one variable and for two. The help opens in the
// viewer beside the form, which stays, as the form says.
TEST_F(DensityEdges, BoundBoxesShowTheirValuesWholeAndHelpOpensBeside) {
  fs::copy_file(std::string(TAVOLIN_MAIN_FOLDER) + "/HUMPVIEW_HELP.PDF", mainFolder + "/HUMPVIEW_HELP.PDF");
  const auto one =
      Run("HUMPVIEW",
          Join({ToOptionsOf({0}),
                {"equals Frame3Text1 -.0207079315803433", "equals Frame3Text2 1.25",
                 "shot /tmp/tavolin-humpview-bounds.png", "mouse-click Command2", "form HUMPVIEWInfo",
                 "equals Label5 Click Help for instructions (they open in a PDF viewer)", "mouse-click Command3",
                 "form HUMPVIEWInfo", "mouse-click Command2", "form KernelDensityOptions", "enabled NewOptions 1"},
                kQuit}));
  ASSERT_EQ(one.exitCode, 0) << one.err;
  // The help opened and the program, closed, handed back to the menu.
  EXPECT_EQ(Starts(),
            (std::vector<ProgramStart>{{"xdg-open", {mainFolder + "/HUMPVIEW_HELP.PDF"}}, {"TAVOLIN", {work}}}));
  const auto two = Run("HUMPVIEW", Join({ToOptionsOf({0, 2}),
                                         {"equals Frame3Text1 -.0207079315803433", "equals Frame3Text3 -1E+300",
                                          "shot /tmp/tavolin-humpview-bounds-3d.png"},
                                         kQuit}));
  ASSERT_EQ(two.exitCode, 0) << two.err;
}

// A constant variable is said to have no spread, not sent back to its
// bounds (its one value is both); values near 1E+300 are said to be too
// large, not to have no spread: in both programs, for one variable and
// for two.
TEST_F(DensityEdges, AConstantOrTooLargeVariableIsSaidAsSuch) {
  const struct {
    const char* program;
    std::vector<int> items;
    const char* says;
  } cases[] = {
      {"HUMPVIEW", {1}, "The variable has no spread (all its values are equal)"},
      {"FLEXDENS", {1}, "The variable has no spread (all its values are equal)"},
      {"HUMPVIEW", {2}, "The values of the variable are too large for the computation"},
      {"HUMPVIEW", {0, 2}, "The values of X(2) are too large for the computation"},
      {"FLEXDENS", {0, 2}, "The values of X(2) are too large for the computation"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.says);
    const bool smink = std::string(c.program) == "FLEXDENS";
    std::vector<std::string> method =
        smink ? std::vector<std::string>{"mouse-click Command3", "form SMINKDInfo", "mouse-click Command3",
                                         "mouse-click Command1", "mouse-click Frame1OK"}
              : std::vector<std::string>{"mouse-click Command2", "form HUMPVIEWInfo", "mouse-click Command2"};
    const char* options = c.items.size() == 2 ? "form KernelDensityOptions3D" : "form KernelDensityOptions";
    const auto run = Run(c.program, Join({ToOptionsOf(c.items),
                                          method,
                                          {options, "mouse-click NewOptions", "form MyMessageBoxFrm",
                                           std::string("expect Label2 ") + c.says, "answer 1", options},
                                          kQuit}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
  }
}

// sqft times 1E-150, 1E+150 and 1E-170.
class DensityScales : public DensityEdges {
 protected:
  void SetUp() override {
    DensityRun::SetUp();
    const auto rows = ReferenceNumberRows("editing", "observation_sort_input.csv");
    Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), 3);
    for (size_t t = 0; t < rows.size(); ++t)
      x.row(static_cast<Eigen::Index>(t)) << rows[t][1] * 1e-150, rows[t][1] * 1e150, rows[t][1] * 1e-170;
    ASSERT_TRUE(WriteCrossSection(x, {"tiny", "huge", "tinier"}, "sqft, scaled"));
  }
};

// The bound boxes propose the sample's range near 1E-150 and 1E+150 with
// its exponent, and the density is drawn on it, in both programs; near
// 1E-170 the values are said to be too small, not to have no spread.
TEST_F(DensityScales, TinyAndHugeValuesAreEstimatedOnTheirRange) {
  const struct {
    int item;
    const char* low;
    const char* high;
    const char* tag;
  } cases[] = {{0, "1.065E-147", "3E-147", "tiny"}, {1, "1.065E+153", "3E+153", "huge"}};
  for (const auto& c : cases) {
    for (const char* program : {"HUMPVIEW", "FLEXDENS"}) {
      SCOPED_TRACE(std::string(program) + " " + c.tag);
      const bool smink = std::string(program) == "FLEXDENS";
      const std::vector<std::string> method =
          smink ? std::vector<std::string>{"mouse-click Command3", "form SMINKDInfo", "mouse-click Command3",
                                           "mouse-click Command1", "mouse-click Frame1OK"}
                : std::vector<std::string>{"mouse-click Command2", "form HUMPVIEWInfo", "mouse-click Command2"};
      const auto run =
          Run(program, Join({ToOptionsOf({c.item}),
                             {std::string("equals Frame3Text1 ") + c.low, std::string("equals Frame3Text2 ") + c.high},
                             method,
                             {"form KernelDensityOptions", "mouse-click NewOptions", "form Plot1",
                              "shot /tmp/tavolin-" + std::string(program) + "-" + c.tag + ".png",
                              "mouse-click Command2", "form SelVar1", "mouse-click Command2"}}));
      EXPECT_EQ(run.exitCode, 0) << run.err;
    }
  }
  const auto tinier =
      Run("HUMPVIEW", Join({ToOptionsOf({2}),
                            {"mouse-click Command2", "form HUMPVIEWInfo", "mouse-click Command2",
                             "form KernelDensityOptions", "mouse-click NewOptions", "form MyMessageBoxFrm",
                             "expect Label2 The values of the variable are too small for the computation", "answer 1",
                             "form KernelDensityOptions"},
                            kQuit}));
  EXPECT_EQ(tinier.exitCode, 0) << tinier.err;
}

// Bounds that leave no range to plot are said as they are: equal ones are
// not lower, nor higher, one than the other; for one variable and for two.
TEST_F(DensityEdges, BoundsWithoutARangeBetweenThemAreSaidAsTheyAre) {
  const std::vector<std::string> method = {"mouse-click Command2", "form HUMPVIEWInfo", "mouse-click Command2"};
  const auto refused = [](const char* options, const std::string& text) {
    return std::vector<std::string>{"mouse-click NewOptions", "form MyMessageBoxFrm", "expect Label2 " + text,
                                    "answer 1", options};
  };
  const char* one = "form KernelDensityOptions";
  const char* two = "form KernelDensityOptions3D";
  auto run = Run("HUMPVIEW", Join({ToOptionsOf({3}),
                                   method,
                                   {one, "type Frame3Text1 2", "type Frame3Text2 2"},
                                   refused(one, "The lowerbound is not lower than the upperbound. Try again"),
                                   {"type Frame3Text1 3", "type Frame3Text2 2"},
                                   refused(one, "The lowerbound is higher than the upperbound. Try again"),
                                   kQuit}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  run =
      Run("HUMPVIEW", Join({ToOptionsOf({0, 3}),
                            method,
                            {two, "type Frame3Text3 4", "type Frame3Text4 4"},
                            refused(two, "The lowerbound of X(2) is not lower than the upperbound of X(2). Try again"),
                            kQuit}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace tav::test
