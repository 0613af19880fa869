// MOCKGEN driven through its forms: started from the main program's menu,
// the regression wizard walked by pointer and keyboard, the data set staged
// with its model text as comment and installed; the refusals of the design
// steps, Cancel back to the menu with the generator's files (and only those)
// gone, and the menu's own Cancel back to the main program.
#include <Eigen/Core>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/dataset_files.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/read_into.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class MockgenRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("MOCKGEN"), "MOCKGEN");
  }

  // The menu's first generator, n raised to 1000, time series, two X
  // variables with B = [1 0.5; 0 1], a = (0, 2), X(1) = Z(1), X(2) = exp(Z(2)).
  static std::vector<std::string> DesignTwoRegressors() {
    return {"form ARTDATA0",
            "mouse-click Command1",
            "form artdata1",
            "equals Label0 Artificial regression data generator",
            "mouse-click StepSizex10",
            "equals StepSize 100",
            "mouse-click nup",
            "mouse-click nup",
            "mouse-click StepSizex10",
            "mouse-click nup",
            "equals SampleSize 1300",
            "mouse-click StepSized10",
            "mouse-click ndown",
            "mouse-click ndown",
            "equals ndown n -> n-100",
            "mouse-click ndown",
            "equals SampleSize 1000",
            "mouse-click Option2",
            "mouse-click nok",
            "mouse-click mup",
            "equals NoX 2",
            "mouse-click mok",
            "equals BOK B OK",
            "type Bmatrix 1 2 2 4",
            "mouse-click BOK",
            "equals Label4 Matrix B is (near) singular! Try again.",
            "type Bmatrix 1, .5  0 1 7",
            "mouse-click BOK",
            "visible Label4 0",
            "type avector 0",
            "mouse-click aok",
            "equals Label4 Not enough entries! Try again.",
            "type avector 0,2",
            "mouse-click aok",
            "equals FunctionList X(1) = Z(1)",
            "pick FunctionList X(1) = Z(1)",
            "dblclick FunctionList",
            "pick FunctionList X(2) = exp(Z(2))",
            "dblclick FunctionList",
            "form artdata1"};
  }

  std::string StartedSet() const { return start + "/fresh/TAVOLIN.DAT"; }
};

// From the start to the slope of a design of one variable, each step's
// default taken.
const std::vector<std::string> kToOneSlope = {"form ARTDATA0",   "mouse-click Command1",    "form artdata1",
                                              "mouse-click nok", "mouse-click mok",         "mouse-click BOK",
                                              "mouse-click aok", "pick FunctionList X = Z", "dblclick FunctionList"};

// The main program's File > Get data > Create artificial data starts MOCKGEN.
TEST_F(MockgenRun, TheMainMenuStartsTheGenerator) {
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  fs::remove_all(dataFolder);
  const auto run =
      Run("TAVOLIN", {"form MyMessageBoxFrm", "answer 6", "form TavolinFront", "mouse-click Label1(2)",
                      "mouse-move Label2(3)", "expect Label3(4) Create artificial data", "mouse-click Label3(4)"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("MOCKGEN", {work}));
}

// A linear regression with logistic errors: generated, shown, staged with
// its model text as comment and installed in a new start-up folder; the
// generator's work files are gone, another program's are not.
TEST_F(MockgenRun, RegressionDataAreGeneratedDescribedAndInstalled) {
  WriteWholeFile(work + "/PLOT3DCAPTION.TMP", "kept");
  // A typed seed: the errors' mean and spread below are checked against
  // bounds that fresh seeds would miss in some runs (the spread's in one of
  // some fifty).
  auto lines = DesignTwoRegressors();
  lines.insert(lines.begin() + 1, "keyboard SeedBox 20261229");
  lines = Join(lines, {"type slopes 2",
                       "mouse-click slopesok",
                       "equals Label4 Not enough entries! Try again.",
                       "type slopes 0.1234567 -3",
                       "mouse-click slopesok",
                       "type Intercept 2.50",
                       "mouse-click InterceptOK",
                       "pick ProbLog Linear Regression",
                       "dblclick ProbLog",
                       "pick ErrorDistr Logistic",
                       "dblclick ErrorDistr",
                       "type sigma x",
                       "mouse-click SigmaOK",
                       "form MyMessageBoxFrm",
                       "expect Label2 is not a valid number!",
                       "answer 2",
                       "form artdata1",
                       "equals sigma 1",
                       "type sigma 0",
                       "mouse-click SigmaOK",
                       "equals sigma 1",
                       "type sigma -2",
                       "shot /tmp/mockgen_sigma.png",
                       "mouse-click SigmaOK",
                       "equals Cancelme Done",
                       "expect Text1 Model type: Linear regression.",
                       "shot /tmp/mockgen_done.png",
                       "mouse-click Cancelme",
                       "form StartupDir",
                       "type Text1 fresh",
                       "click Command4",
                       "click Command1"});
  const auto run = Run("MOCKGEN", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));

  const auto header = ReadDataSetHeader(StartedSet() + "/INPUT1.RAN");
  ASSERT_TRUE(header) << "installed";
  EXPECT_EQ(header->n, 1000);
  EXPECT_EQ(header->k, 3);
  EXPECT_EQ(header->dataType, 1);
  EXPECT_EQ(header->firstYear, 1);
  EXPECT_EQ(header->periodsPerYear, 1);
  EXPECT_EQ(header->missingCode, 0);
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(StartedSet() + "/INPUT2.RAN", 3), names));
  EXPECT_EQ(names, (std::vector<std::string>{"Y", "X(1)", "X(2)"}));
  std::string comment;
  ASSERT_TRUE(ReadInto(ReadComment(StartedSet() + "/INPUT2.RAN"), comment));
  for (const char* line :
       {"SampleSize = 1000\r\nNumber of X variables = 2\r\n",
        "Z -> a + BZ, where B =\r\n1.        0.5       \r\n0.        1.        \r\n\r\n",
        "and a =\r\n0.        \r\n2.        \r\n\r\n", "X(1) = Z(1)\r\nX(2) = exp(Z(2))\r\n",
        "Slope coefficients:\r\n.1234567\r\n-3.\r\n\r\nIntercept:\r\n2.5\r\n",
        "Error e = c.u, where u is distributed Logistic\r\nwith c = -2\r\nModel type: Linear regression.\r\n"})
    EXPECT_NE(comment.find(line), std::string::npos) << line << "\nin\n" << comment;

  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(StartedSet() + "/INPUT1.RAN"), x));
  // X(2) = exp(2 + Z(2)) > 0; Y - 2.5 - 0.1234567 X(1) + 3 X(2) is -2 times a
  // logistic variate, of mean 0 and standard deviation 2 pi / sqrt(3).
  EXPECT_GT(x.col(2).minCoeff(), 0);
  const Eigen::VectorXd e = x.col(0).array() - 2.5 - 0.1234567 * x.col(1).array() + 3 * x.col(2).array();
  EXPECT_NEAR(e.mean(), 0, 0.35);
  EXPECT_NEAR(std::sqrt((e.array() - e.mean()).square().mean()), 3.6276, 0.3);

  for (const char* gone : {"ARTDTXT.TMP", "ARTD_A.TMP", "ARTD_B.TMP", "ARTD_F.TMP", "ARTD_S.TMP", "ARTD_I.TMP",
                           "ARTTMP.TMP", "INPUT1.RAN", "INPUT2.RAN"})
    EXPECT_FALSE(Exists(work + "/" + gone)) << gone;
  EXPECT_EQ(ReadWholeFile(work + "/PLOT3DCAPTION.TMP"), "kept");
}

// A binomial probit with k = 4 keeps its counts within 0..4; Cancel in the
// installation comes back to the menu, and the menu's Cancel ends the
// program with the start-up folder of its start.
TEST_F(MockgenRun, CountDataStayInRangeAndCancelComesBackToTheMenu) {
  auto lines = DesignTwoRegressors();
  lines =
      Join(lines, {"mouse-click slopesok", "mouse-click InterceptOK", "visible Frame10 0",
                   "pick ProbLog Binomial Probit", "dblclick ProbLog", "equals Frame10 Select k", "equals Degrees 2",
                   "mouse-click DegreesUp", "mouse-click DegreesUp", "mouse-click DegreesOK", "equals Cancelme Done",
                   "expect Text1 Model type: Binomial Probit", "expect Text1 with Y = 0,..,4"});
  const auto run =
      Run("MOCKGEN", Join(lines, {"shot /tmp/mockgen_counts.png", "mouse-click Cancelme", "form StartupDir",
                                  "mouse-click Command3", "form ARTDATA0", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_NE(ReadWholeFile(work + "/STARTDIR").find(start), std::string::npos);
  // The installation's Cancel keeps the data set staged, as generated.
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(work + "/INPUT1.RAN"), x));
  EXPECT_GE(x.col(0).minCoeff(), 0);
  EXPECT_LE(x.col(0).maxCoeff(), 4);
  EXPECT_EQ(x.col(0), x.col(0).array().round().matrix()) << "whole counts";
  EXPECT_GT(x.col(0).maxCoeff(), x.col(0).minCoeff());
}

// The seed typed on the menu is the one the comment records, and the same
// seed gives the same data again; a seed that is no whole number in range is
// refused on the menu.
TEST_F(MockgenRun, ATypedSeedIsRecordedAndReproducesTheData) {
  std::vector<std::string> lines = {"form ARTDATA0",
                                    "keyboard SeedBox 4294967296",
                                    "mouse-click Command1",
                                    "form MyMessageBoxFrm",
                                    "expect Label2 The seed should be a whole number from 0 to 4294967295.",
                                    "answer 1",
                                    "form ARTDATA0",
                                    "keyboard SeedBox  4242 "};
  auto design = DesignTwoRegressors();
  lines.insert(lines.end(), design.begin() + 1, design.end());
  lines = Join(lines, {"mouse-click slopesok", "mouse-click InterceptOK", "pick ProbLog Probit", "dblclick ProbLog",
                       "equals Cancelme Done", "expect Text1 Seed of the random numbers: 4242", "mouse-click Cancelme",
                       "form StartupDir", "mouse-click Command3", "form ARTDATA0", "mouse-click Command2"});
  Eigen::MatrixXd first, again;
  const auto run = Run("MOCKGEN", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(work + "/INPUT1.RAN"), first));
  const auto rerun = Run("MOCKGEN", lines);
  ASSERT_EQ(rerun.exitCode, 0) << rerun.err;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(work + "/INPUT1.RAN"), again));
  EXPECT_EQ(first, again);
  EXPECT_GT(first.col(0).maxCoeff(), first.col(0).minCoeff());
}

// Cancel on the wizard, part-way, drops the generator's files and any data
// set staged before, and shows the menu again with its first option chosen.
TEST_F(MockgenRun, CancelMidwayLeavesNothingStagedAndTheMenuEndsTheProgram) {
  WriteWholeFile(work + "/INPUT1.RAN", "an earlier series");
  WriteWholeFile(work + "/INPUT2.RAN", "an earlier series");
  WriteWholeFile(work + "/CURVEVIEW.TMP", "kept");
  const auto run = Run("MOCKGEN", {"form ARTDATA0", "shot /tmp/mockgen_menu.png", "mouse-click Command1",
                                   "form artdata1", "mouse-click nok", "mouse-click mok", "mouse-click BOK",
                                   "mouse-click Cancelme", "form ARTDATA0", "mouse-click Command1", "form artdata1",
                                   "mouse-click Cancelme", "form ARTDATA0", "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  for (const char* gone : {"ARTDTXT.TMP", "ARTD_B.TMP", "ARTTMP.TMP", "INPUT1.RAN", "INPUT2.RAN"})
    EXPECT_FALSE(Exists(work + "/" + gone)) << gone;
  EXPECT_EQ(ReadWholeFile(work + "/CURVEVIEW.TMP"), "kept");
  EXPECT_NE(ReadWholeFile(work + "/STARTDIR").find(start), std::string::npos);
}

// A design whose Poisson mean overflows cannot give data: the message says
// where and which term, nothing is staged, and the window goes back to the
// coefficients with the design kept; a smaller intercept then gives the
// data, described once.
TEST_F(MockgenRun, ADesignThatCannotGiveDataGoesBackToItsCoefficients) {
  const auto run =
      Run("MOCKGEN",
          Join(kToOneSlope, {"keyboard slopes 0.5",
                             "mouse-click slopesok",
                             "type Intercept 800",
                             "mouse-click InterceptOK",
                             "pick ProbLog Poisson",
                             "dblclick ProbLog",
                             "form MyMessageBoxFrm",
                             "equals Label1 Overflow",
                             "expect Label2 The Poisson mean exp(index) overflows at observation 1: the index there is",
                             "expect Label2 its largest term is the intercept 800.",
                             "answer 1",
                             "form artdata1",
                             "visible slopes 1",
                             "equals slopes .5",
                             "expect Label4 No data: change the coefficients",
                             "mouse-click slopesok",
                             "equals Intercept 800.",
                             "type Intercept 2",
                             "mouse-click InterceptOK",
                             "pick ProbLog Poisson",
                             "dblclick ProbLog",
                             "equals Cancelme Done",
                             "expect Text1 Model type: Poisson",
                             "mouse-click Cancelme",
                             "form StartupDir",
                             "mouse-click Command3",
                             "form ARTDATA0",
                             "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(work + "/INPUT1.RAN"), x));
  EXPECT_EQ(x.rows(), 100);
  std::string comment;
  ASSERT_TRUE(ReadInto(ReadComment(work + "/INPUT2.RAN"), comment));
  EXPECT_EQ(comment.find("800"), std::string::npos) << comment;
  const auto once = comment.find("Slope coefficient:");
  EXPECT_EQ(comment.find("Slope coefficient:", once + 1), std::string::npos) << comment;
}

// A typed intercept of 1e300 is shown as the slopes are, in the shortest
// text that reads back to it: in its box, in the model text and in the
// data set's comment, never as the design pattern's 301 digits. A
// coefficient typed with a decimal comma ("1,5", which the boxes would
// read as the two entries 1 and 5) is refused with a word rather than cut
// to 1; the run is in a desktop's decimal-comma locale.
TEST_F(MockgenRun, AHugeInterceptIsShownInItsShortestText) {
  const std::string commaRefused =
      "equals Label4 A comma separates entries: write decimals with a point (1.5)! Try again.";
  const auto run = Run("MOCKGEN",
                       Join(kToOneSlope, {"keyboard slopes 1,5",
                                          "mouse-click slopesok",
                                          commaRefused,
                                          "visible slopes 1",
                                          "keyboard slopes 0.5",
                                          "mouse-click slopesok",
                                          "visible Label4 0",
                                          "keyboard Intercept 2,5",
                                          "mouse-click InterceptOK",
                                          commaRefused,
                                          "equals Intercept 2,5",
                                          "keyboard Intercept 1e300",
                                          "mouse-click InterceptOK",
                                          "equals Intercept 1E+300",
                                          "pick ProbLog Linear Regression",
                                          "dblclick ProbLog",
                                          "pick ErrorDistr N(0,1)",
                                          "dblclick ErrorDistr",
                                          "mouse-click SigmaOK",
                                          "equals Cancelme Done",
                                          "equals Text1 1E+300",
                                          "mouse-click Cancelme",
                                          "form StartupDir",
                                          "mouse-click Command3",
                                          "form ARTDATA0",
                                          "mouse-click Command2"}),
                       {work}, DesktopCommaEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string comment;
  ASSERT_TRUE(ReadInto(ReadComment(work + "/INPUT2.RAN"), comment));
  EXPECT_NE(comment.find("\r\nSlope coefficient:\r\n0.5\r\n"), std::string::npos) << comment;
  EXPECT_NE(comment.find("\r\nIntercept:\r\n1E+300\r\n"), std::string::npos) << comment;
  EXPECT_EQ(comment.find(std::string(20, '0')), std::string::npos) << comment;
}

// The whole road of a teacher's example: a simple regression generated and
// installed in the start-up folder, the main program's menu starts LINFIT on
// it, and LINFIT's estimates lie within three standard errors of the slope
// 2 and the intercept -1 of the design.
TEST_F(MockgenRun, LinfitEstimatesTheGeneratedRegression) {
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  InstallEstimationProgram("LINFIT");
  // A typed seed: the check of the estimates against the truth (each within
  // three standard errors, which fresh seeds miss in one run of some 200)
  // is then the same in every run.
  auto run = Run("MOCKGEN",
                 {"form ARTDATA0",
                  "keyboard SeedBox 20261229",
                  "mouse-click Command1",
                  "form artdata1",
                  "mouse-click StepSizex10",
                  "mouse-click StepSizex10",
                  "mouse-click nup",
                  "equals SampleSize 1100",
                  "mouse-click nok",
                  "mouse-click mok",
                  "equals BOK b OK",
                  "mouse-click BOK",
                  "mouse-click aok",
                  "equals FunctionList X = Z",
                  "pick FunctionList X = Z",
                  "dblclick FunctionList",
                  "equals slopesok Coefficient OK",
                  "type slopes 2",
                  "mouse-click slopesok",
                  "type Intercept -1",
                  "mouse-click InterceptOK",
                  "pick ProbLog Linear Regression",
                  "dblclick ProbLog",
                  "pick ErrorDistr N(0,1)",
                  "dblclick ErrorDistr",
                  "type sigma .5",
                  "mouse-click SigmaOK",
                  "expect Text1 with c = .5",
                  "mouse-click Cancelme",
                  "form StartupDir",
                  "click Command1"},
                 {work}, DesktopCommaEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Starts(), Started("TAVOLIN", {work}));
  run = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(5)",
                        "expect Label3(2) Linear regression models", "mouse-click Label3(2)"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Starts(), Started("LINFIT", {work}));
  // Cross-section data: no lags to choose.
  std::vector<std::string> linfit = LinfitFirstOnSecond();
  const auto lags = std::find(linfit.begin(), linfit.end(), "form SelectLags");
  ASSERT_NE(lags, linfit.end());
  linfit.erase(lags, lags + 4);
  run = Run("LINFIT", linfit, {work}, DesktopCommaEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  WaldInputs w;
  ASSERT_TRUE(ReadHandedOverWald(2, 1100, w));
  const double truth[2] = {2, -1};
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(w.estimates(i), truth[i], 3 * std::sqrt(w.V(i, i) / 1100)) << i;
}

}  // namespace
}  // namespace tav::test
