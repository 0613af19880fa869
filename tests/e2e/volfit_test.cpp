// VOLFIT run whole under a script: the start form, the choice of a daily
// return series, the GARCH(1,1) lags, the simplex and the results, and the
// menu; the estimates handed over are compared with a by-hand maximisation
// of the same likelihood in R (tests/reference/garch/garch_likelihood.R),
// and the hand-over files with their layouts. A gap in the series, and
// Cancel on the estimation form, leave the earlier files as they were.
#include <Eigen/Dense>
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/left_menu_case.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"
#include "text/core/text_lines.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

std::vector<double> ReferenceReturns(const std::string& file) { return ReferenceSeries("garch", file); }

std::vector<double> DaxReturns() { return ReferenceReturns("garch_dax_input.csv"); }

std::vector<double> ReferenceRow(const std::string& name) {
  std::istringstream csv(ReadWholeFile(std::string(TAVOLIN_TEST_REFERENCE) + "/garch/garch_likelihood.csv"));
  std::string line;
  while (std::getline(csv, line))
    if (line.rfind(name + ",", 0) == 0) {
      std::vector<double> v;
      std::stringstream cells(line.substr(name.size() + 1));
      std::string c;
      for (int i = 0; i < 5 && std::getline(cells, c, ','); ++i) v.push_back(std::stod(c));
      return v;
    }
  return {};
}

class VolfitRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("VOLFIT"), "VOLFIT");
    WriteWholeFile(work + "/SIMPLEXSTOP.TXT", "1E-15\r\n30000\r\n");
  }

  void WriteSeries(const std::vector<double>& y) {
    Eigen::MatrixXd x(static_cast<Eigen::Index>(y.size()), 1);
    for (size_t t = 0; t < y.size(); ++t) x(static_cast<Eigen::Index>(t), 0) = y[t];
    DataSetHeader h;
    h.dataType = 4;
    h.firstYear = 1991;
    h.firstPeriod = 1;
    h.periodsPerYear = 260;
    h.n = static_cast<int16_t>(x.rows());
    h.k = 1;
    h.missingCode = kDefaultMissingValueCode;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"dax"}, "DAX daily returns"));
  }

  std::string Data(const std::string& name) const { return ReadWholeFile(dataFolder + "/" + name); }
};

std::vector<std::string> UpToLags() {
  return {"form GARCH0",
          "expect Text1 This module is intended for financial time series, in particular stock returns.",
          "mouse-click Continue",
          "form SelVar1",
          "mouse-click Command1",
          "form SELOBS",
          "mouse-click SubsetNo",
          "mouse-click Continue",
          "form GARCH1"};
}

TEST_F(VolfitRun, Garch11OnDailyReturnsMeetsRAndReachesTheMenu) {
  const std::vector<double> y = DaxReturns();
  WriteSeries(y);
  // On the way, the Wald form, larger than this frame, keeps its title and
  // first controls in view (the layout check of every form shown).
  const auto run =
      Run("VOLFIT",
          Join(UpToLags(),
               {"enabled Command1 0",
                "mouse-dblclick List2 0",
                "mouse-dblclick List6 0",
                "equals Text2 [1 - gamma(1)L]V(t) = d + [beta(1)L]u(t)^2, where u(t) = Y(t) - mu,  V(t) is its "
                "conditional variance, d is a constant, and L is the lag operator. All the parameters in V(t) are "
                "non-negative.",
                "shot /tmp/tavolin-volfit-lags.png",
                "mouse-click Command1",
                "form GARCH2",
                "equals Text5 GARCH(1,1) specification:",
                "shot /tmp/tavolin-volfit-start.png",
                "mouse-click Command1",
                "timeout 120",
                "visible Command3 1",
                "equals Text1 The simplex iteration has converged.",
                "shot /tmp/tavolin-volfit-iterated.png",
                "mouse-click Command2",
                "equals Text1 Restarting the simplex iteration",
                "visible Command3 1",
                "equals Text1 The simplex iteration has converged.",
                "check Check2 1",
                "mouse-click Command3",
                "form GARCHPOSTFIT",
                "equals Text1 Model type: GARCH(1,1)",
                "equals Text1 Maximum likelihood estimation results:",
                "equals Text1 n              = 1859",
                "shot /tmp/tavolin-volfit-menu.png",
                "mouse-click Command4",
                "equals MenuLabel1(2) Test parameter restrictions",
                "shot /tmp/tavolin-volfit-options.png",
                "mouse-click MenuLabel1(2)",
                "form SWaldT3",
                "equals Label0 Wald tests of joint significance or linear restrictions",
                "shot /tmp/tavolin-volfit-wald.png",
                "mouse-click Command7",
                "form GARCHPOSTFIT",
                "mouse-click Command4",
                "mouse-click MenuLabel1(3)",
                "form Plot1",
                "equals Label0 GARCH(1,1) variances of dax",
                "shot /tmp/tavolin-volfit-variances.png",
                "mouse-click Command2",
                "form GARCHPOSTFIT",
                "mouse-click Command4",
                "equals MenuLabel1(4) Kernel estimate of the epsilons",
                "mouse-click MenuLabel1(4)",
                "form Plot1",
                "equals Label0 GARCH(1,1) epsilons of dax",
                "shot /tmp/tavolin-volfit-density.png",
                "mouse-click Command2",
                "form GARCHPOSTFIT",
                "mouse-click Command4",
                "equals MenuLabel1(5) WSICM test",
                "mouse-click MenuLabel1(5)",
                "form WSICM0",
                "shot /tmp/tavolin-volfit-wsicm.png",
                "click Command2",
                "form GARCHPOSTFIT",
                "mouse-move Text1",
                "mouse-click Command3",
                "layout",
                "mouse-click Command1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  const std::vector<double> ref = ReferenceRow("dax_repeat");
  const auto wr = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wr);
  const WaldInputs* w = &wr.value();
  ASSERT_TRUE(w);
  ASSERT_EQ(w->k(), 4);
  EXPECT_EQ(w->n, 1859);
  for (int i = 0; i < 4; ++i) EXPECT_CLOSE(w->estimates(i), ref[i], Rel(1e-6)) << "parameter " << i + 1;
  EXPECT_EQ(ReadModelRoute(dataFolder + "/ROUTE.TMP").value(), "LINFIT-GARCH");
  for (const char* f : {"VARGARCH.TMP", "EPSILONGARCH.TMP", "GARCHMODEL.TMP", "GARCHDATA.TMP", "DG.TMP", "G.TMP"})
    EXPECT_TRUE(Exists(dataFolder + "/" + f)) << f;
  const std::string out = ReadWholeFile(start + "/TAVOLIN.DAT/OUTPUT.TXT");
  EXPECT_NE(out.find("Maximum likelihood estimation results:"), std::string::npos);
  EXPECT_NE(out.find("variance matrix:"), std::string::npos);
}

// The default stopping rules and a seed whose start simplices drive gamma(1)
// to its bound 0, where every restart of those runs confirms a
// log-likelihood of -1206.59: the restart from the bound reaches the maximum.
TEST_F(VolfitRun, ASeedThatWentToTheBoundStillReachesTheMaximum) {
  WriteSeries(ReferenceReturns("garch_dem2gbp_input.csv"));
  std::filesystem::remove(work + "/SIMPLEXSTOP.TXT");
  const auto run = Run("VOLFIT", Join(UpToLags(), {"mouse-dblclick List2 0",
                                                   "mouse-dblclick List6 0",
                                                   "mouse-click Command1",
                                                   "form GARCH2",
                                                   "mouse-click Command5",
                                                   "form SimplexOptions",
                                                   "equals Text2 .000000000001",
                                                   "type Text4 2048066979",
                                                   "mouse-click Command1",
                                                   "form GARCH2",
                                                   "mouse-click Command1",
                                                   "timeout 120",
                                                   "visible Command3 1",
                                                   "equals Text1 The simplex iteration has converged.",
                                                   "equals Text1 Log-Likelihood: -1.104274733E+03",
                                                   "shot /tmp/tavolin-volfit-bound-restarted.png",
                                                   "mouse-click Command3",
                                                   "form GARCHPOSTFIT",
                                                   "mouse-click Command3",
                                                   "mouse-click Command1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<double> ref = ReferenceRow("dem2gbp_repeat");
  const auto wr = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wr);
  ASSERT_EQ(wr.value().k(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_CLOSE(wr.value().estimates(i), ref[i], RelAbs(1e-4, i == 0 ? 1e-6 : 0.0)) << "parameter " << i + 1;
  EXPECT_EQ(ReadWholeFile(start + "/TAVOLIN.DAT/OUTPUT.TXT").find("lower bound"), std::string::npos);
}

// The DM/GBP returns with a crash day (observation 1001 at -20), whose
// likelihood has three maxima that a start of the simplex settles in
// (tests/reference/garch/garch_crash_day.R), through the forms with their own
// seed: both sessions reach the highest, say that beta(1) lies on its bound,
// record the seed, and print the same numbers to the last digit. The first
// session ends by Done, the second by the frame's close on the menu, which
// writes the session text as Done does.
TEST_F(VolfitRun, TwoSessionsOfACrashDayPrintTheSameMaximum) {
  WriteSeries(ReferenceReturns("garch_crash_day_input.csv"));
  std::filesystem::remove(work + "/SIMPLEXSTOP.TXT");
  std::vector<std::string> results;
  for (int session = 0; session < 2; ++session) {
    SCOPED_TRACE(session);
    std::filesystem::remove(start + "/TAVOLIN.DAT/OUTPUT.TXT");
    const auto run = Run(
        "VOLFIT", Join({UpToLags(),
                        {"mouse-dblclick List2 0", "mouse-dblclick List6 0", "mouse-click Command1", "form GARCH2",
                         "mouse-click Command1", "timeout 120", "visible Command3 1",
                         "equals Text1 Log-Likelihood: -1.914388296E+03", "mouse-click Command3", "form GARCHPOSTFIT"},
                        session == 0 ? std::vector<std::string>{"mouse-click Command3", "mouse-click Command1"}
                                     : std::vector<std::string>{"close"}}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string out = ReadWholeFile(start + "/TAVOLIN.DAT/OUTPUT.TXT");
    const size_t from = out.find("Model type: GARCH(1,1)");
    ASSERT_NE(from, std::string::npos);
    out = out.substr(from);
    EXPECT_NE(out.find("\r\nLog-Likelihood = -19.143882963E+02\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("(seed 20261229)"), std::string::npos) << out;
    EXPECT_NE(out.find("Warning: the estimate of beta(1) lies on its lower bound 0."), std::string::npos) << out;
    EXPECT_EQ(out.find("explosive"), std::string::npos) << out;
    results.push_back(out);
  }
  EXPECT_EQ(results[0], results[1]);
}

// Where the maximum lies on the bound (squared errors that alternate large
// and small leave beta(1) at 0), the form and the session text say that the
// iteration ended there, and which estimate lies on it.
TEST_F(VolfitRun, AnEstimateOnTheBoundIsSaidToEndThere) {
  std::vector<double> y;
  for (int t = 0; t < 200; ++t)
    y.push_back((t % 2 == 0 ? 2.0 : 0.5) * (t % 3 == 0 ? -1.0 : 1.0) * (1.0 + 0.1 * (t % 7)));
  WriteSeries(y);
  const std::string warning =
      "Warning: the simplex iteration ended on a bound of the parameters. The estimates below are not an interior "
      "maximum of the likelihood.";
  const auto run =
      Run("VOLFIT",
          Join(UpToLags(),
               {"mouse-dblclick List6 0", "mouse-click Command1", "form GARCH2", "mouse-click Command1", "timeout 120",
                "visible Command3 1",
                // Wrapped to the width of the box.
                // The estimates stand to the right of the box, in Frame1.
                "equals Text1 Warning: the simplex iteration ended on a",
                "equals Text1 bound of the parameters. The estimates to the",
                "equals Text1 likelihood. On the lower bound 0: beta(1).", "shot /tmp/tavolin-volfit-on-bound.png",
                "mouse-click Command3", "form GARCHPOSTFIT", "expect Text1 ended on a bound of the parameters",
                "shot /tmp/tavolin-volfit-on-bound-results.png", "mouse-click Command3", "mouse-click Command1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The session text wraps its paragraphs at 72 characters.
  std::string out = ReadWholeFile(start + "/TAVOLIN.DAT/OUTPUT.TXT");
  for (size_t at = 0; (at = out.find("\r\n", at)) != std::string::npos;) out.replace(at, 2, " ");
  EXPECT_NE(out.find(warning), std::string::npos);
  EXPECT_NE(out.find("Warning: the estimate of beta(1) lies on its lower bound 0."), std::string::npos);
}

TEST_F(VolfitRun, AGapInTheSeriesLeavesTheLastRegressionsFiles) {
  std::vector<double> y = {0.1, -0.2, kDefaultMissingValueCode, 0.4, 0.3, -0.1, 0.2, 0.0};
  WriteSeries(y);
  WriteWholeFile(dataFolder + "/U.TMP", "1\r\n\"Residual of z\"\r\n1\r\n");
  WriteWholeFile(dataFolder + "/ROUTE.TMP", "\"LINFIT\"\r\n");
  // The selection itself refuses the series before the program writes anything.
  const auto run =
      Run("VOLFIT", {"form GARCH0", "mouse-click Continue", "form SelVar1", "mouse-click Command1", "answer 1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Data("U.TMP"), "1\r\n\"Residual of z\"\r\n1\r\n");
  EXPECT_FALSE(Exists(dataFolder + "/OBS.TMP"));
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

TEST_F(VolfitRun, CancelOnTheEstimationFormRestoresTheFilesItSaved) {
  std::vector<double> y = DaxReturns();
  y.resize(200);
  WriteSeries(y);
  const auto run =
      Run("VOLFIT",
          Join(UpToLags(), {"mouse-dblclick List6 0", "mouse-click Command1", "form GARCH2", "mouse-click Command4"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The constant-mean model as the start wrote it: the back-up came back over nothing changed.
  EXPECT_EQ(Data("U.TMP"), Data("UTMP.TMP"));
  EXPECT_EQ(Data("WALDT.TMP"), Data("WALDTMP.TMP"));
  EXPECT_FALSE(Exists(dataFolder + "/GTMP.TMP"));
  EXPECT_EQ(ReadModelRoute(dataFolder + "/ROUTE.TMP").value(), "LINFIT");
}

// MODEL.TMP is written with the rest of the model at the end: a folder of
// that name fails the hand-over, which leaves every file as it was, the
// session text without the head of the model that was not handed over.
TEST_F(VolfitRun, AModelFileThatCannotBeWrittenHandsOverNothingAndCancelRestoresTheSavedFiles) {
  std::vector<double> y = DaxReturns();
  y.resize(200);
  WriteSeries(y);
  std::filesystem::create_directory(dataFolder + "/MODEL.TMP");
  const auto run =
      Run("VOLFIT",
          Join(UpToLags(), {"mouse-dblclick List6 0", "mouse-click Command1", "form GARCH2", "mouse-click Command1",
                            "timeout 120", "visible Command3 1", "mouse-click Command3", "form MyMessageBoxFrm",
                            "expect Label2 MODEL.TMP", "answer 1", "form GARCH2", "mouse-click Command4"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Data("U.TMP"), Data("UTMP.TMP"));
  EXPECT_EQ(ReadModelRoute(dataFolder + "/ROUTE.TMP").value(), "LINFIT");
  EXPECT_EQ(Data("OUTPUT.TMP").find("Model type: ARCH"), std::string::npos);
  EXPECT_FALSE(Exists(dataFolder + "/VARGARCH.TMP"));
}

// A constant series has no variance to model: the estimation form says so
// before any run, instead of a simplex whose every likelihood is refused
// and a "Log-Likelihood" of the refusal value, and leaves the earlier files
// as they were.
TEST_F(VolfitRun, AConstantSeriesIsSaidToHaveNoVariance) {
  WriteSeries(std::vector<double>(200, 0.25));
  const auto run =
      Run("VOLFIT",
          Join(UpToLags(), {"mouse-dblclick List6 0", "mouse-click Command1", "form MyMessageBoxFrm",
                            "expect Label2 The series dax takes the value .25 at every observation of the",
                            "expect Label2 it has no variance to model. Choose a series that varies.", "answer 1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("E+30"), std::string::npos);
  EXPECT_FALSE(Exists(dataFolder + "/VARGARCH.TMP"));
  EXPECT_EQ(ReadModelRoute(dataFolder + "/ROUTE.TMP").value(), "LINFIT");
}

TEST_F(VolfitRun, ASessionTextThatCannotBeClearedEndsTheProgramAtOnce) {
  WriteSeries({0.1, -0.2, 0.4, 0.3, -0.1, 0.2, 0.0, 0.5});
  std::filesystem::create_directory(dataFolder + "/OUTPUT.TMP");
  const auto run = Run("VOLFIT", {"form MyMessageBoxFrm",
                                  "expect Label2 File TAVOLIN.DAT/OUTPUT.TMP cannot be written (not a regular file).",
                                  "expect Label2 Tavolin cannot continue.", "answer 1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(dataFolder + "/OBS.TMP"));
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

// Escape at "Do you want to continue?" is its No: the program ends and
// offers no lags.
TEST_F(VolfitRun, EscapeAtTheSmallSampleQuestionEnds) {
  WriteSeries({0.5, -0.25});
  const auto run = Run("VOLFIT", {"form GARCH0", "mouse-click Continue", "form SelVar1", "mouse-click Command1",
                                  "form SELOBS", "mouse-click SubsetNo", "mouse-click Continue", "form MyMessageBoxFrm",
                                  "expect Label2 is actually too small to conduct (G)ARCH",
                                  "expect Label2 Do you want to continue?", "press Escape"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}
// The session text reaches the output text once when the frame is closed on
// an option's form of the menu after the estimate, as Done writes it. (The
// plots lie over the menu, which keeps the text itself.) An option's form
// carries the menu's box on, so that a box cleared before it still writes
// nothing.
using LeftOnAnOption = LeftMenuCase;
class VolfitLeft : public VolfitRun, public ::testing::WithParamInterface<LeftOnAnOption> {};

TEST_P(VolfitLeft, TheSessionTextIsKeptOnce) {
  WriteSeries(DaxReturns());
  std::vector<std::string> script =
      Join(UpToLags(), {"mouse-dblclick List2 0", "mouse-dblclick List6 0", "mouse-click Command1", "form GARCH2",
                        "mouse-click Command1", "timeout 120", "visible Command3 1", "mouse-click Command3",
                        "form GARCHPOSTFIT", "mouse-click Command4"});
  script.insert(script.end(), GetParam().steps.begin(), GetParam().steps.end());
  script.push_back("close");
  const auto run = Run("VOLFIT", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = SplitResultLines(ReadWholeFile(start + "/TAVOLIN.DAT/OUTPUT.TXT"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Maximum likelihood estimation results:"), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, VolfitLeft,
    ::testing::Values(LeftOnAnOption{"OnTheAboutFormOfTheWsicmTest",
                                     {"equals MenuLabel1(5) WSICM test", "mouse-click MenuLabel1(5)", "form WSICM0"}},
                      LeftOnAnOption{"OnTheWsicmTest",
                                     {"equals MenuLabel1(5) WSICM test", "mouse-click MenuLabel1(5)", "form WSICM0",
                                      "mouse-click Command1", "form WSICM1"}},
                      LeftOnAnOption{
                          "BackFromTheWsicmTestWithTheBoxCleared",
                          {"mouse-move Text1", "check Check1 0", "mouse-click Command4", "mouse-click MenuLabel1(5)",
                           "form WSICM0", "mouse-click Command2", "form GARCHPOSTFIT"},
                          0}),
    [](const auto& info) { return std::string(info.param.kase); });

}  // namespace
}  // namespace tav::test
