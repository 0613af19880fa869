// PERSTEST run whole under a script on two real series, an annual and a
// quarterly one (tests/reference/unitroot/unitroot_gretl.inp): the
// selection, the main menu and the family menus, the parameter form, the
// tests' numbers against their references, and the output text.
#include <unistd.h>

#include <Eigen/Dense>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "files/dickey_fuller_table.h"
#include "num/distributions/critical_values.h"
#include "num/distributions/dickey_fuller.h"
#include "num/distributions/distributions.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"
#include "num/unitroot/autocorrelation_ratio_tests.h"
#include "num/unitroot/dickey_fuller_simulation.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/num/unitroot/unitroot_reference.h"
#include "tests/support/comma_locale.h"
#include "tests/support/reference_tables.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/unitroot/unitroot_text.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

class PerstestRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("PERSTEST"), "PERSTEST");
    WriteResearchGlobals();
  }

  // Series 1 (annual, from 1909) or 2 (quarterly, from 1974:1) as the data set.
  void WriteSeries(int which) {
    std::vector<double> y;
    for (const auto& row : ReferenceNumberRows("unitroot", "unitroot_series.csv"))
      if (row[0] == which) y.push_back(row[1]);
    WriteSeries(which, y);
  }
  // Other values under the name and dates of series 1 or 2.
  void WriteSeries(int which, const std::vector<double>& y) {
    Eigen::MatrixXd x(static_cast<Eigen::Index>(y.size()), 1);
    for (Eigen::Index t = 0; t < x.rows(); ++t) x(t, 0) = y[static_cast<size_t>(t)];
    DataSetHeader h;
    h.dataType = static_cast<int16_t>(which);
    h.firstYear = which == 1 ? 1909 : 1974;
    h.firstPeriod = 1;
    h.periodsPerYear = static_cast<int16_t>(which == 1 ? 1 : 4);
    h.n = static_cast<int16_t>(x.rows());
    h.k = 1;
    h.missingCode = -99999.99;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {which == 1 ? "lgnp" : "LRM"}, "unit root data"));
  }

  std::string Output() const { return ReadWholeFile(dataFolder + "/OUTPUT.TXT"); }

  // The build's Dickey-Fuller table in the test's main folder.
  void InstallTable() const {
    fs::copy_file(MainFolderProgram(kDickeyFullerTableFile), fs::path(mainFolder) / kDickeyFullerTableFile,
                  fs::copy_options::overwrite_existing);
  }
  // The table's distribution function of a case at x (the share of its
  // records at or below x), and its critical value at a level as printed.
  double CDF(double x, int dfCase) const {
    const auto c = ReadDickeyFullerColumn(fs::path(mainFolder) / kDickeyFullerTableFile, DickeyFullerColumn(dfCase));
    return DickeyFullerCDFFromColumn(x, *c).iterations / 10000.0;
  }
  // With the table's quantile the decision compares with, to the four
  // decimals that set these statistics apart from it.
  std::string Critical(double level, int dfCase) const {
    const auto c = ReadDickeyFullerColumn(fs::path(mainFolder) / kDickeyFullerTableFile, DickeyFullerColumn(dfCase));
    const auto r = static_cast<size_t>(DickeyFullerRecordForLevel(level));
    return SimulatedValueText(
               DickeyFullerQuantileInHundredths((*c)[r - 1]).value,
               DickeyFullerLimitError(*c, level / 100, kDickeyFullerReplications, DickeyFullerColumn(dfCase) - 1), 2) +
           " [the test uses " + FormatNum((*c)[r - 1], "0.0000") + "]";
  }
};

// The line of a coefficient in the ADF text.
std::string CoefficientLine(const std::string& label, double b, double t) {
  return LeftAligned(label, 18) + RightAligned(FormatNum(b, "######0.0000"), 15) +
         RightAligned(FormatNum(t, "######0.0000"), 15);
}

// The selection of the one series, whole sample, up to the main menu.
std::vector<std::string> ToMenu() {
  return {"form SelVar1",         "mouse-click Command1", "form SELOBS",
          "mouse-click SubsetNo", "mouse-click Continue", "form UnitRMenu"};
}

// The menus lead to their forms and back; a family menu's Cancel leaves the
// main menu in front; Back leads to the selection of another series.
TEST_F(PerstestRun, MenusLeadToTheParameterFormAndBack) {
  WriteSeries(1);
  const auto run =
      Run("PERSTEST",
          Join(ToMenu(), {"equals Label0  Unit root and stationarity tests",
                          "equals Label8 lgnp",
                          "visible Command9 0",
                          "shot /tmp/tavolin-perstest-menu.png",
                          "mouse-click Command1",
                          "form UnitRMenuADF",
                          "shot /tmp/tavolin-perstest-adf-menu.png",
                          "mouse-click Cancel",
                          "form UnitRMenu",
                          "mouse-click Command6",
                          "form UnitRMenuKPSS",
                          "mouse-click Test2",
                          "form URTest1",
                          "equals Label0  KPSS trend stationarity test",
                          "equals Label2 Default value of m: m = [c.n^s], where n = 62, c = 5 and s = .25 -> m = 14",
                          "equals Command1 Use this m",
                          "shot /tmp/tavolin-perstest-urtest1.png",
                          "mouse-click Command4",
                          "form UnitRMenu",
                          "mouse-click Back",
                          "form SelVar1",
                          "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// A statistic of the numpy re-implementation on the series the menus test
// (tests/reference/unitroot/nonparametric/statistics.py).
double MenuReference(int series, const std::string& statistic, int index) {
  const std::string name = series == 1 ? "menu_annual" : "menu_quarterly";
  for (const auto& c : ReferenceCells("unitroot/nonparametric", "statistics.csv"))
    if (c.size() == 5 && c[0] == name && c[1] == statistic && c[2] == std::to_string(index))
      return ReferenceCellNumber(c[4]);
  ADD_FAILURE() << "no reference " << name << " " << statistic;
  return 0;
}

// Breitung's test 2 on the annual series from the menu, then a simulated
// p-value in two batches, appended to the output with its seed.
TEST_F(PerstestRun, BreitungTestAndItsSimulatedPValue) {
  WriteSeries(1);
  const std::string b = FormatNum(MenuReference(1, "breitung", 2), "0.00000");
  const auto run =
      Run("PERSTEST", Join(ToMenu(), {"mouse-click Command5",
                                      "form UnitRMenuBreitung",
                                      "mouse-click Test2",
                                      "form UBreitung",
                                      "equals Text1 Test statistic: B(n)/n = " + b + " (n = 62)",
                                      "equals Text1 5%        0.01004 Accept H0",
                                      "shot /tmp/tavolin-perstest-breitung.png",
                                      "mouse-click Command1",
                                      "form USimul",
                                      "equals Label0 Simulation of the actual p value of the Breitung test 2",
                                      "mouse-click Command1",
                                      "mouse-click Command9",
                                      "equals Label9 20",
                                      "mouse-click Option1",
                                      "mouse-click Command5",
                                      "equals Command6 Done",
                                      "expect Text3 p-value based on 20 simulations: ",
                                      "mouse-click Command5",
                                      "equals Command6 Done",
                                      "expect Text3 p-value based on 40 simulations: ",
                                      "equals Label14 after 40 simulations",
                                      "shot /tmp/tavolin-perstest-usimul.png",
                                      "mouse-click Command6",
                                      "form UnitRMenu",
                                      "mouse-click Back",
                                      "form SelVar1",
                                      "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string out = Output();
  EXPECT_NE(out.find("Breitung's nonparametric unit root test\r\n\r\nBreitung's nonparametric"), std::string::npos);
  EXPECT_NE(out.find("Test statistic: B(n)/n = " + b + " (n = 62)"), std::string::npos);
  EXPECT_NE(out.find("Simulation of the actual p value of the Breitung test 2\r\nSimulation option:\r\n"),
            std::string::npos);
  EXPECT_NE(out.find("and variance the estimated variance.\r\nz(t) = lgnp\r\nRandom numbers seeded with "),
            std::string::npos);
  EXPECT_NE(out.find("p-value based on 40 simulations: "), std::string::npos);
}

// The simulated p-value shown is written as Done writes it when the frame
// is closed on it, once.
TEST_F(PerstestRun, ASimulationClosedOnItsPValueKeepsIt) {
  WriteSeries(1);
  const auto run =
      Run("PERSTEST",
          Join(ToMenu(), {"mouse-click Command5", "form UnitRMenuBreitung", "mouse-click Test2", "form UBreitung",
                          "mouse-click Command1", "form USimul", "mouse-click Command1", "mouse-click Command9",
                          "equals Label9 20", "mouse-click Option1", "mouse-click Command5", "equals Command6 Done",
                          "expect Text3 p-value based on 20 simulations: ", "close"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string out = Output();
  const std::string head = "Simulation of the actual p value of the Breitung test 2\r\nSimulation option:\r\n";
  EXPECT_NE(out.find(head), std::string::npos) << out;
  EXPECT_EQ(out.find(head), out.rfind(head));
  EXPECT_NE(out.find("p-value based on 20 simulations: "), std::string::npos);
}

// "View the output file" hands OUTPUT.TXT to the desktop's opener (a stand-in
// here) and is judged by what the opener reports: while the editor is open
// the button waits with its word, and it comes back when the editor closes;
// where no program can show the file the user is told which file, and the
// button comes back at once.
TEST_F(PerstestRun, TheOutputFileButtonFollowsTheTextEditor) {
  WriteSeries(1);
  const std::string view = "View the output file OUTPUT.TXT in the text editor";
  const std::vector<std::string> toView = {"mouse-click Command5", "form UnitRMenuBreitung", "mouse-click Test2",
                                           "form UBreitung",       "mouse-click Command1",   "form USimul",
                                           "mouse-click Command2", "form UnitRMenu",         "equals Command9 " + view};
  const std::vector<std::string> leave = {"mouse-click Back", "form SelVar1", "mouse-click Command2"};
  auto opener = [&](const std::string& name, const std::string& body) {
    const std::string path = root + "/" + name;
    WriteWholeFile(path, "#!/bin/sh\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all);
    return std::map<std::string, std::string>{{"TAVOLIN_SCRIPT_OPENER", path}};
  };
  auto run = Run("PERSTEST",
                 Join(Join(ToMenu(), toView),
                      Join({"mouse-click Command9", "equals Command9 Close the text editor before you continue!",
                            "enabled Command9 0", "shot /tmp/tavolin-perstest-editor-open.png",
                            "equals Command9 " + view, "enabled Command9 1"},
                           leave)),
                 {work}, opener("editor", "sleep 1"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto starts = Starts();
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts.front().name, "xdg-open");
  ASSERT_EQ(starts.front().args.size(), 1U);
  EXPECT_TRUE(fs::equivalent(starts.front().args[0], dataFolder + "/OUTPUT.TXT"));

  run = Run("PERSTEST",
            Join(Join(ToMenu(), toView),
                 Join({"mouse-click Command9", "form MyMessageBoxFrm", "equals Label1 Text Editor Unavailable",
                       "expect Label2 No program of this desktop could show the file", "expect Label2 OUTPUT.TXT",
                       "answer 1", "form UnitRMenu", "equals Command9 " + view, "enabled Command9 1"},
                      leave)),
            {work}, opener("none", "exit 3"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// The DHOAC tests on the quarterly series with their defaults, a simulated
// p-value of both statistics, and a Cancel that drops a running batch.
TEST_F(PerstestRun, DhoacTestsAndTheirSimulatedPValues) {
  WriteSeries(2);
  const std::string d11 = FormatNum(MenuReference(2, "dhoac", 1), "##########0.00");
  const std::string d22 = FormatNum(MenuReference(2, "dhoac", 2), "##########0.00");
  const auto run = Run(
      "PERSTEST", Join(ToMenu(), {"mouse-click Command3",
                                  "form UnitRMenuHOAC",
                                  "mouse-click Test2",
                                  "form UHOAC",
                                  "expect Label2 p = 1 + [Alpha*(n^q)] = 9, where q = Delta*Mu / (3*Mu + 2) =0.12500",
                                  "mouse-click Command1",
                                  "mouse-click Command5",
                                  "expect Text1 DHOAC(1,1) = " + PadLeft(d11, 15),
                                  "expect Text1 DHOAC(2,2) = " + PadLeft(d22, 15),
                                  "equals Text1 Conclusion: Unit root hypothesis is not rejected.",
                                  "equals Text1 20000 random walks a row (Monte Carlo standard errors in brackets).",
                                  "mouse-click Text1",
                                  "press Ctrl+End",
                                  "shot /tmp/tavolin-perstest-hoac.png",
                                  "mouse-click Command7",
                                  "form USimul",
                                  "mouse-click Command1",
                                  "mouse-click Command8",
                                  "equals Label8 0",
                                  "mouse-click Command5",
                                  "equals Command6 Done",
                                  "expect Text3 Actual test statistic =",
                                  "expect Text3 DHOAC(2,2):",
                                  "equals Label10 DHOAC(1,1)",
                                  "mouse-click Command6",
                                  "form UnitRMenu",
                                  "mouse-click Back",
                                  "form SelVar1",
                                  "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string out = Output();
  EXPECT_NE(out.find("DHOAC(1,1) = " + PadLeft(d11, 15)), std::string::npos);
  EXPECT_NE(out.find("Simulation of the actual p value of the Vanter's DHOAC(1,1) and DHOAC(2,2) tests"),
            std::string::npos);
  EXPECT_NE(out.find("z(t)-z(t-1) = 0.00"), std::string::npos) << "a drift alone with q = 0";
}

// A random walk of 114 whose HOAC(1,1) is the fallback -n^2, with the
// default parameters (at 114 the share of DHOAC(1,1)'s fallbacks crosses 5%
// between the surface's rows, so the values are simulated at n): the marks
// stand beside the values, and the 5% value of HOAC(1,1), which sits among
// the rare values far below the rest, is said in words.
TEST_F(PerstestRun, HoacOnAWalkWhoseStatisticFallsBack) {
  constexpr int kN = 114;
  std::vector<double> z(kN);
  for (uint32_t seed = 1;; ++seed) {
    ASSERT_LT(seed, 1000u) << "no walk falls back";
    SeededUniform uniform(seed);
    PolarNormal normal;
    double level = 0;
    for (double& v : z) v = level += normal(uniform);
    if (HoacStatistic(z, 1, 1, HoacParameters{}, false).fallback) break;
  }
  WriteSeries(1, z);
  const auto run =
      Run("PERSTEST",
          Join(ToMenu(),
               {"mouse-click Command3", "form UnitRMenuHOAC", "mouse-click Test1", "form UHOAC", "mouse-click Command1",
                "mouse-click Command5", "expect Text1 HOAC(1,1) =       -12996.00(**)", "expect Text1 (***)(*)",
                "equals Text1 (Monte Carlo standard errors in brackets).", "mouse-click Text1", "press Ctrl+End",
                "shot /tmp/tavolin-perstest-hoac-fallback.png", "mouse-click Command7", "form USimul",
                "mouse-click Command2", "form UnitRMenu", "mouse-click Back", "form SelVar1", "mouse-click Command2"}),
          {work}, DesktopCommaEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string out = Output();
  EXPECT_NE(out.find("(**) Test statistic is -n^2.\r\n(***) At n = 114 the 5% critical value of HOAC(1,1) lies "
                     "among the\r\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("at this n the 5% test rests on the fallback statistic.\r\n"), std::string::npos);
  EXPECT_NE(out.find("Critical values for n = 114, simulated from 20000 random walks\r\n(Monte Carlo standard "
                     "errors in brackets).\r\n"),
            std::string::npos)
      << out;
}

// Parameters the surface of critical values does not cover: the values are
// simulated at the series' n while the form waits, and the text says so.
TEST_F(PerstestRun, HoacWithOtherParametersSimulatesItsCriticalValuesAtN) {
  WriteSeries(2);
  const auto run =
      Run("PERSTEST", Join(ToMenu(), {"mouse-click Command3",
                                      "form UnitRMenuHOAC",
                                      "mouse-click Test1",
                                      "form UHOAC",
                                      "mouse-click Command2",
                                      "keyboard Text3 4",
                                      "mouse-click Command3",
                                      "mouse-click Command5",
                                      "layout",
                                      "expect Text1 Critical values for n = 55, simulated from 20000 random walks",
                                      "expect Text1 (Monte Carlo standard errors in brackets).",
                                      "equals Command7 Done",
                                      "shot /tmp/tavolin-perstest-hoac-at-n.png",
                                      "mouse-click Command7",
                                      "form USimul",
                                      "mouse-click Command2",
                                      "form UnitRMenu",
                                      "mouse-click Back",
                                      "form SelVar1",
                                      "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(Output().find("Critical values for n = 55, simulated from 20000 random walks\r\n(Monte Carlo "
                          "standard errors in brackets).\r\n"),
            std::string::npos);
}

// The tests against nonlinear trend stationarity on the annual series at the
// Akaike lag order with three polynomials, and the simulated p-values of
// their four statistics.
TEST_F(PerstestRun, NonlinearTrendTestsAndTheirSimulatedPValues) {
  WriteSeries(1);
  const auto value = [](const char* label, const char* statistic) {
    return "Test statistic: " + std::string(label) + " = " +
           Trimmed(FormatNum(MenuReference(1, statistic, 3), "#######0.000"));
  };
  const auto actual = [](const char* label, const char* statistic) {
    return "Actual " + std::string(label) + " = " +
           Trimmed(FormatNum(MenuReference(1, statistic, 3), "#########0.0000"));
  };
  const std::string p = std::to_string(static_cast<int>(MenuReference(1, "proposed_p", 1)));
  const auto run = Run("PERSTEST", Join(ToMenu(), {"mouse-click Command4",
                                                   "form UnitRMenuVNL",
                                                   "mouse-click Test1",
                                                   "form UNLADFT",
                                                   "expect Text1 Optimal p according to the Akaike criterion: " + p,
                                                   "equals Label4 " + p,
                                                   "equals Label5 2",
                                                   "mouse-click Command4",
                                                   "equals Label5 2",
                                                   "mouse-click Command3",
                                                   "equals Label5 3",
                                                   "mouse-click Command5",
                                                   "expect Text1 " + value("t-value of a", "auxiliary_t"),
                                                   "expect Text1 " + value("Am", "am"),
                                                   "expect Text1 " + value("Fm", "fm"),
                                                   "expect Text1 " + value("T-tilde", "ttilde"),
                                                   "shot /tmp/tavolin-perstest-nltrend.png",
                                                   "mouse-click Command6",
                                                   "form UNLADFS",
                                                   "expect Text1 The default value of q = p = " + p + ".",
                                                   "enabled Command5 0",
                                                   "mouse-dblclick List3 1",
                                                   "enabled Command5 1",
                                                   "equals Label5 100",
                                                   "mouse-click Command4",
                                                   "equals Label5 90",
                                                   "mouse-click Command5",
                                                   "equals Command7 Done",
                                                   "expect Text1 p-values after 90 replications:",
                                                   "expect Text1 " + actual("t-value of a", "auxiliary_t"),
                                                   "expect Text1 " + actual("T-Tilde", "ttilde"),
                                                   "expect Text1 P[simulated T-Tilde <= actual T-Tilde] = ",
                                                   "shot /tmp/tavolin-perstest-nlsim.png",
                                                   "mouse-click Command5",
                                                   "equals Command7 Done",
                                                   "expect Text1 p-values after 180 replications:",
                                                   "mouse-click Command7",
                                                   "form UnitRMenu",
                                                   "mouse-click Back",
                                                   "form SelVar1",
                                                   "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string out = Output();
  EXPECT_NE(out.find("p-values of the tests have been simulated by using the AR(q) model:\r\n"), std::string::npos);
  EXPECT_NE(out.find("t=q+2,...,n (= 62), q = " + p +
                     ",\r\nwhere the u(t)'s have been drawn from the normal "
                     "distribution.\r\n"),
            std::string::npos)
      << "wild bootstrapping, the option at open";
  EXPECT_NE(out.find("will be determined by the \r\nAkaike criterion.\r\n"), std::string::npos);
  EXPECT_EQ(out.find("p-values after 90 replications:"), std::string::npos) << "each batch rewrites the text";
  EXPECT_NE(out.find("p-values after 180 replications:\r\n"), std::string::npos);
}

// The user level and two switches of Global.var decide which families the
// main menu offers: the research level all of them; with the 23rd switch
// off not HOAC, the nonlinear trends and Vanter-Olvik; at the intermediate
// level with the 20th switch on only ADF.
TEST_F(PerstestRun, TheLevelDecidesWhichFamiliesAreOffered) {
  WriteSeries(2);
  const struct {
    int level, switch20, switch23;
    const char* enabled;  // Command1 to Command7
  } cases[] = {{3, 1, 1, "1111111"}, {2, 1, 0, "1100110"}, {1, 1, 0, "1000000"}, {1, 0, 0, "1100110"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    std::string global = std::to_string(c.level) + "\r\n0\r\n0\r\n";
    for (int i = 4; i <= 23; ++i) global += std::to_string(i == 20 ? c.switch20 : i == 23 ? c.switch23 : 1) + "\r\n";
    WriteWholeFile(work + "/Global.var", global);
    std::vector<std::string> script = ToMenu();
    for (int k = 1; k <= 7; ++k) script.push_back("enabled Command" + std::to_string(k) + " " + c.enabled[k - 1]);
    script = Join(script, {"mouse-click Back", "form SelVar1", "mouse-click Command2"});
    const auto run = Run("PERSTEST", script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
}

// ADF test 2 on the annual series with a typed p = 4 and ADF test 3 on the
// quarterly one with p = [c.n^s] = 0 from new c and s: the regression's
// lines as gretl has them, the table's critical values and p-value, the
// Wald and criteria tables for p > 0, and the whole text in OUTPUT.TXT.
TEST_F(PerstestRun, AdfTestsOnAnAnnualAndAQuarterlySeries) {
  InstallTable();
  const auto ref = UnitRootTable("unitroot_adf.csv");
  const struct {
    int series, type, p;
    std::vector<std::string> choose;
  } cases[] = {
      {1, 2, 4, {"mouse-click Command3", "visible Text4 1", "keyboard Text4 4"}},
      {2, 3, 0, {"mouse-click Command2", "keyboard Text2 0.1", "press Tab"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.series);
    WriteSeries(c.series);
    fs::remove(dataFolder + "/OUTPUT.TXT");
    const auto at = [&](const std::string& item) { return ref.at({c.series, c.type, c.p, item}); };
    std::vector<std::string> script = Join(ToMenu(), {"mouse-click Command1", "form UnitRMenuADF",
                                                      "mouse-click Test" + std::to_string(c.type), "form URTest1"});
    script = Join(script, c.choose);
    script = Join(script, {"mouse-click Command5", "equals Command4 Done", "visible Command5 0",
                           "shot /tmp/tavolin-perstest-adf" + std::to_string(c.series) + ".png", "mouse-click Command4",
                           // Done leads on to the simulated p-value of the t-value, the AR order starting at p.
                           "form USimul", "equals Label8 " + std::to_string(c.p), "mouse-click Command1",
                           "mouse-click Command5", "equals Command6 Done", "mouse-click Command6", "form UnitRMenu",
                           "visible Command9 1", "mouse-click Command9", "enabled Command9 1", "mouse-click Back",
                           "form SelVar1", "mouse-click Command2"});
    fs::remove(log);
    const auto run = Run("PERSTEST", script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The editor gets the output text as its one argument.
    EXPECT_EQ(Starts(), (std::vector<ProgramStart>{{"xdg-open", {dataFolder + "/OUTPUT.TXT"}}, {"TAVOLIN", {work}}}));
    const std::string out = Output();
    const double tau = at("tau");
    const auto has = [&](const std::string& line) {
      EXPECT_NE(out.find(line + "\r\n"), std::string::npos) << line << "\n" << out;
    };
    has(CoefficientLine("z(t-1)", at("b1"), tau) + " < " + Critical(5, c.type) + "  (5%)");
    has(std::string(48, ' ') + " < " + Critical(10, c.type) + " (10%)");
    has(std::string(48, ' ') + " p-value = " + FormatNum(CDF(tau, c.type), "0.000"));
    for (int j = 1; j <= c.p; ++j)
      has(CoefficientLine("z(t-" + std::to_string(j) + ")-z(t-" + std::to_string(j + 1) + ")",
                          at("b" + std::to_string(j + 1)), at("t" + std::to_string(j + 1))));
    has(CoefficientLine("1", at("b" + std::to_string(c.p + 2)), at("t" + std::to_string(c.p + 2))));
    has(LeftAligned("R-square:", 18) + RightAligned(FormatNum(at("r2"), "0.00000"), 15));
    has(LeftAligned("n:", 18) + RightAligned(FormatNum(at("N"), "######0"), 15));
    has("Actual test statistic = " + FormatNum(tau, "######0.0000") + " (ADF test " + std::to_string(c.type) +
        ": t-value of a)");
    EXPECT_NE(out.find("Simulation of the actual p value of the ADF test " + std::to_string(c.type)),
              std::string::npos);
    EXPECT_NE(out.find("p-value based on 10 simulations: "), std::string::npos);
    if (c.p > 0) {
      has(RightAligned("0", 5) + RightAligned(FormatNum(at("wald0"), "##########0.000"), 16) + RightAligned("4", 5) +
          RightAligned(FormatNum(ChiSquareCritical(4, 5), "######0.000"), 16) +
          RightAligned(FormatNum(ChiSquareCritical(4, 10), "######0.000"), 16) +
          RightAligned(FormatNum(ChiSquareUpperP(at("wald0"), 4), "0.00000"), 13) + " (**)");
      has(RightAligned("2", 9) + " " + RightAligned(FormatNum(at("ac2"), "#######0.00000"), 14) + " " +
          RightAligned(FormatNum(at("hq2"), "#######0.00000"), 14) + " " +
          RightAligned(FormatNum(at("sc2"), "#######0.00000"), 14) + " ");
      has("p =4");
    } else {
      has("p = 0 = [c.n^s], where c=.1, s=.25, n=55");
      EXPECT_EQ(out.find("Wald test"), std::string::npos);
    }
  }
}

// The Phillips-Perron, KPSS and Cauchy-type families on the annual and the
// quarterly series, m typed or taken as proposed: each result line as the
// references have it, in OUTPUT.TXT.
TEST_F(PerstestRun, LongRunVarianceTestsOnAnAnnualAndAQuarterlySeries) {
  InstallTable();
  const auto numpy = UnitRootTable("long_run_tests.csv");
  const auto gretl = UnitRootTable("unitroot_kpss.csv");
  const auto conclusion = [](bool reject) { return std::string(reject ? "     (reject H0)" : "     (accept H0)"); };
  const auto cauchyRow = [&](int i, double T) {
    return RightAligned(NumToText(i), 4) + " " + RightAligned(FormatNum(T, "######0.0000"), 15) + " " +
           conclusion(T > 12.706) + " " + conclusion(T > 6.314) + " [" + FormatNum(TTwoSidedP(T, 1), "0.00000") + "]";
  };
  const auto ppLines = [&](int series, int type, int m) {
    const double z = numpy.at({series, type, m, "z"});
    return std::vector<std::string>{
        LeftAligned("Alpha =", 20) + RightAligned(FormatNum(numpy.at({series, type, m, "alpha"}), "######0.0000"), 15),
        LeftAligned("Test statistic:", 20) + RightAligned(FormatNum(z, "######0.0000"), 15),
        LeftAligned("p-value = ", 20) + RightAligned(FormatNum(CDF(z, type + 3), "0.000"), 15),
        "5%  Critical region: < " + Critical(5, type + 3)};
  };
  const auto kpssLine = [&](int series, int type, int m) {
    const double k = static_cast<float>(gretl.at({series, type, m, "kpss"}));
    const double cv5 = type == 1 ? 0.463 : 0.146, cv10 = type == 1 ? 0.347 : 0.119;
    return LeftAligned(std::string(TrimBlanks(FormatNum(k, "######0.0000"))), 15) + " " + conclusion(k > cv5) + " " +
           conclusion(k > cv10) + " ";
  };
  const std::vector<std::string> typeFour = {"mouse-click Command3", "keyboard Text4 4"};
  const std::vector<std::string> typeZero = {"mouse-click Command3", "keyboard Text4 -2"};
  const struct {
    int series, family, button;
    std::vector<std::string> choose, lines;
  } cases[] = {
      {1, 2, 2, typeFour, ppLines(1, 2, 4)},
      {2, 2, 3, typeZero, ppLines(2, 3, 0)},
      {1, 6, 1, typeFour, {kpssLine(1, 1, 4), " 5% critical region 10% critical region "}},
      {2, 6, 2, typeZero, {kpssLine(2, 2, 0), "m =0"}},
      {1,
       7,
       1,
       typeFour,
       {cauchyRow(1, numpy.at({1, 4, 4, "T1"})), cauchyRow(2, numpy.at({1, 4, 4, "T2"})),
        cauchyRow(3, numpy.at({1, 4, 4, "T3"})), cauchyRow(4, numpy.at({1, 4, 4, "T4"})), "REMARKS:"}},
      {2, 7, 2, {}, {cauchyRow(5, numpy.at({2, 5, 0, "T5"})), cauchyRow(6, numpy.at({2, 5, 0, "T6"})), "REMARK:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("series " + std::to_string(c.series) + " family " + std::to_string(c.family) + " button " +
                 std::to_string(c.button));
    WriteSeries(c.series);
    fs::remove(dataFolder + "/OUTPUT.TXT");
    const std::string menu = c.family == 2 ? "UnitRMenuPP" : c.family == 6 ? "UnitRMenuKPSS" : "UnitRMenuVO";
    std::vector<std::string> script = Join(ToMenu(), {"mouse-click Command" + std::to_string(c.family), "form " + menu,
                                                      "mouse-click Test" + std::to_string(c.button), "form URTest1"});
    script = Join(script, c.choose);
    script = Join(script, {"mouse-click Command5", "equals Command4 Done", "mouse-click Command4"});
    // After a Phillips-Perron test Done offers the simulated p-value; No declines it.
    if (c.family == 2)
      script = Join(script, {"form USimul",
                             "equals Label0 Simulation of the actual p value of the " +
                                 std::string(c.button == 2 ? "Phillips-Perron test 1" : "Phillips-Perron test 2"),
                             "mouse-click Command2"});
    script = Join(script, {"form UnitRMenu", "mouse-click Back", "form SelVar1", "mouse-click Command2"});
    const auto run = Run("PERSTEST", script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string out = Output();
    for (const std::string& line : c.lines)
      EXPECT_NE(out.find(line + "\r\n"), std::string::npos) << line << "\n" << out;
  }
}

// A constant series is named as the cause where the ADF model cannot be
// estimated, as KPSS and Phillips-Perron name it, not as multicollinearity;
// a gap inside the series is refused as missing values, with the first
// observation that misses one.
TEST_F(PerstestRun, AConstantSeriesAndAGapAreNamedAsSuch) {
  InstallTable();
  WriteSeries(1, std::vector<double>(50, 3.0));
  const auto constant =
      Run("PERSTEST",
          Join(ToMenu(),
               {"mouse-click Command1", "form UnitRMenuADF", "mouse-click Test2", "form URTest1",
                "mouse-click Command3", "visible Text4 1", "keyboard Text4 0", "mouse-click Command5",
                "visible Command4 1", "expect Text1 Program aborted: the series is constant, so that its differences",
                "mouse-click Command4", "form UnitRMenu", "mouse-click Back", "form SelVar1", "mouse-click Command2"}));
  EXPECT_EQ(constant.exitCode, 0) << constant.err;
  std::vector<double> y;
  for (const auto& row : ReferenceNumberRows("unitroot", "unitroot_series.csv"))
    if (row[0] == 1) y.push_back(row[1]);
  y[19] = -99999.99;
  y[30] = -99999.99;
  WriteSeries(1, y);
  const auto gap = Run("PERSTEST", {"form SelVar1", "mouse-click Command1", "form MyMessageBoxFrm",
                                    "expect Label2 Missing values are only allowed", "expect Label2 lgnp is missing",
                                    "expect Label2 t = 20 (=1928)", "expect Label2 1 more observation", "answer 1",
                                    "form SelVar1", "mouse-click Command2"});
  EXPECT_EQ(gap.exitCode, 0) << gap.err;
}

// A typed p beyond what the observations serve is refused with the
// largest that is; that one runs, with the warning that ends the text. An
// output text that cannot be written is said, and the menu then offers no
// view of it.
TEST_F(PerstestRun, ALagTooLargeIsRefusedAndAnUnwrittenOutputIsSaid) {
  InstallTable();
  WriteSeries(1);
  fs::create_directory(dataFolder + "/OUTPUT.TXT");
  const auto run =
      Run("PERSTEST",
          Join(ToMenu(), {"mouse-click Command1",
                          "form UnitRMenuADF",
                          "mouse-click Test3",
                          "form URTest1",
                          "mouse-click Command3",
                          "keyboard Text4 29",
                          "mouse-click Command5",
                          "form MyMessageBoxFrm",
                          "expect Label2 With 62 observations p can be at most 28.",
                          "answer 1",
                          "form URTest1",
                          "equals Text4 29",
                          "keyboard Text4 28",
                          "mouse-click Command5",
                          "form MyMessageBoxFrm",
                          "expect Label2 could not be written to TAVOLIN.DAT",
                          "answer 1",
                          "form URTest1",
                          std::string("equals Text1 WARNING: Number of parameters in the ADF model exceeds half ") +
                              "the number of observations.",
                          "equals Text1 p =28",
                          "equals Command4 Done",
                          "mouse-click Command4",
                          "form USimul",
                          "mouse-click Command2",
                          "form UnitRMenu",
                          "visible Command9 0",
                          "mouse-click Back",
                          "form SelVar1",
                          "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// On a full disk whose data home is full too, the results go into no file:
// each is shown under the message, which says how to copy it, and the
// program goes on.
TEST_F(PerstestRun, OnAFullDiskTheResultsStayInView) {
  if (geteuid() != 0) GTEST_SKIP() << "mounts a small file system";
  WriteSeries(1);
  const std::vector<std::string> said = {"(No space left", "either"};
  const auto run =
      RunOnFullDataFolder("PERSTEST",
                          Join({ToMenu(),
                                {"mouse-click Command5", "form UnitRMenuBreitung", "mouse-click Test2"},
                                CloseUnappendedText(said, "Test statistic: B(n)/n = "),
                                {"form UBreitung", "expect Text1 Test statistic: B(n)/n = ", "mouse-click Command1",
                                 "form USimul", "mouse-click Command1", "mouse-click Command9", "mouse-click Option1",
                                 "mouse-click Command5", "equals Command6 Done", "mouse-click Command6"},
                                CloseUnappendedText(said, "p-value based on 20 simulations: "),
                                {"form UnitRMenu", "mouse-click Back", "form SelVar1", "mouse-click Command2"}}),
                          root + "/after", {{"XDG_DATA_HOME", dataFolder + "/home"}});
  if (run.exitCode == 90) GTEST_SKIP() << "no private mount: " << run.err;
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// Without the table the test is abandoned with the reason and nothing is
// written; the form then offers only Cancel test.
TEST_F(PerstestRun, AMissingTableAbandonsTheTest) {
  WriteSeries(1);
  const auto run =
      Run("PERSTEST",
          Join(ToMenu(), {"mouse-click Command1", "form UnitRMenuADF", "mouse-click Test2", "form URTest1",
                          "mouse-click Command1", "mouse-click Command5", "expect Text1 TAVOLIN.DB3",
                          "equals Command4 Cancel test", "visible Command5 0", "mouse-click Command4", "form UnitRMenu",
                          "visible Command9 0", "mouse-click Back", "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(fs::exists(dataFolder + "/OUTPUT.TXT"));
}

}  // namespace
}  // namespace tav::test
