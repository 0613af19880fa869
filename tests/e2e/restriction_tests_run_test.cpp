// The Wald and KVB windows and the manual forecast run whole through the
// test program POSTTEST, on the hand-over files of a least-squares model of
// the reference data (tests/reference/regression/restriction_tests.R): the
// statistics they show are the stored references, and the transcripts reach
// OUTPUT.TMP or the older form's session text.
#include <Eigen/Dense>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/estimation_handover.h"
#include "files/model_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "num/regression/least_squares.h"
#include "num/regression/manual_forecast.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/num/regression/reference_models.h"
#include "tests/num/regression/reference_values.h"
#include "text/regression/kvb_test_text.h"
#include "text/regression/manual_forecast_text.h"
#include "text/regression/restriction_text.h"

namespace tav::test {
namespace {

class RestrictionTestsRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(std::string(TAVOLIN_TEST_BIN) + "/POSTTEST", "POSTTEST");
    auto c = ReadInputColumns("restriction_tests_input.csv", kReferenceMissing);
    const int n = static_cast<int>(c["y"].size());
    y = Eigen::Map<Eigen::VectorXd>(c["y"].data(), n);
    X.resize(n, 4);
    X.col(0) = Eigen::Map<Eigen::VectorXd>(c["x1"].data(), n);
    X.col(1) = Eigen::Map<Eigen::VectorXd>(c["x2"].data(), n);
    X.col(2).setOnes();
    X.col(3) = Eigen::Map<Eigen::VectorXd>(c["trend"].data(), n);
  }

  // The hand-over files of least squares of y on the first k columns of X
  // over the first n observations; the estimates are kept in fit.
  void WriteModel(int n, int k) {
    const std::vector<std::string> all{"x1", "x2", "1", "t (1 = 1)"};
    const std::vector<std::string> names(all.begin(), all.begin() + k);
    LeastSquaresSpecification spec;
    spec.y = y.head(n);
    spec.X = X.topLeftCorner(n, k);
    spec.timeSeries = true;
    fit = EstimateLeastSquares(spec);
    const LeastSquaresResult& ls = fit;
    EXPECT_EQ(ls.status, NumericStatus::Success);
    WaldInputs w;
    w.n = ls.n;
    for (int i = 1; i <= k; ++i) w.labels.push_back("b(" + std::to_string(i) + ")");
    w.estimates = ls.b;
    w.V = ls.V;
    w.W = ls.W;
    const std::string d = dataFolder + "/";
    EXPECT_TRUE(WriteWaldInputs(d + kWaldFileName, w));
    EXPECT_TRUE(WriteModelRoute(d + kRouteFileName, "LINFIT", RouteQuoting::Quoted));
    EXPECT_TRUE(WriteModelDescriptionFile(d + kModelDescriptionFile, {"Dependent variable: Y = y", "OLS model"}));
    EXPECT_TRUE(WriteVariableFile(d + kYFile, {{"y"}, spec.y}));
    EXPECT_TRUE(WriteVariableFile(d + kXFile, {names, spec.X}));
    EXPECT_TRUE(WriteVariableFile(d + "U.TMP", {{"residuals"}, ls.residuals}));
    ObservationFlagsFile obs;
    for (int t = 1; t <= n; ++t) {
      obs.labels.push_back(std::to_string(t));
      obs.flags.push_back({1, 1, 1});
    }
    EXPECT_TRUE(WriteObservationFlagsFile(d + kObservationFlagsFile, obs));
  }

  // Screenshots go to TAVOLIN_SHOT_DIR when it is set (to look at them),
  // else into the test's own folder.
  std::string Shot(const std::string& name) const {
    const char* dir = std::getenv("TAVOLIN_SHOT_DIR");
    return "shot " + (dir ? std::string(dir) : root) + "/" + name + ".png";
  }

  std::string Output() const { return ReadWholeFile(dataFolder + "/OUTPUT.TMP"); }

  Eigen::VectorXd y;
  Eigen::MatrixXd X;
  LeastSquaresResult fit;
};

std::vector<std::string> Equals(const std::string& control, const std::vector<std::string>& lines) {
  std::vector<std::string> script;
  for (const std::string& l : lines) script.push_back("equals " + control + " " + l);
  return script;
}

TEST_F(RestrictionTestsRun, WaldJointAndRestrictionTestsMatchStatsmodelsAndReachTheSessionText) {
  WriteModel(60, 4);
  const ReferenceValues ref("restriction_tests_wald.csv");
  const auto run =
      Run("POSTTEST",
          Join({
              {"form PostTest1", "click Command1", "form SWaldT3", "dblclick List1 0", "dblclick List1 1",
               "equals List1 b(2)(*)", "click Command1"},
              Equals("List1", {"b(1) = b(2) = 0"}),
              Equals("List1",
                     {WaldResultBlock("Wald test:", ref("wald_classical", 0, "joint12"), kJointWaldPattern, 2)[0]}),
              Equals("List1", {WaldResultBlock("Wald test:", ref("wald_hc1", 0, "joint12"), kJointWaldPattern, 2)[0]}),
              {"equals List1 N.B.: The latter results are based on the Chi-square distribution.", "enabled Command8 1",
               Shot("wald_joint"), "click Command8", "form SWaldT3", "dblclick List1 0", "dblclick List1 1",
               "click Command3", "type Text3 0.3 1 1", "click Command4", "type Text3 0 2", "click Command4",
               // Cancel in the number dialogue drops the entry and keeps the transcript.
               "type Text3 1 x 1", "click Command4", "answer 2", "form SWaldT3", "type Text3 0 2 -1", "click Command4",
               "click Command6"},
              Equals("List1", {"1.b(1)+1.b(2) = 0.3", "2.b(1)-1.b(2) = 0."}),
              Equals("List1", {WaldResultBlock("Wald test statistic:", ref("wald_classical", 0, "linear"),
                                               kRestrictionWaldPattern, 2)[0],
                               WaldResultBlock("Wald test statistic:", ref("wald_hc1", 0, "linear"),
                                               kRestrictionWaldPattern, 2)[0]}),
              {Shot("wald_linear"), "click Command2", "form PostTest1", "expect Text1 Wald test:", "click Command5"},
          }));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string out = Output();
  // Two transcripts, each after an empty line and "Wald test:".
  EXPECT_EQ(out.substr(0, 25), "\r\nWald test:\r\n\r\nb(1)(*)\r\n");
  EXPECT_NE(out.find("\r\nb(1) = b(2) = 0\r\n"), std::string::npos);
  EXPECT_NE(out.find("\r\nR =\r\n  1.  1.  0.  0.\r\n  2. -1.  0.  0.\r\nand c =\r\n 0.3\r\n  0.\r\n"),
            std::string::npos);
  // The entry "0 2" (one number short) was dropped.
  EXPECT_EQ(out.find("2.b(1) = 0."), std::string::npos);
}

TEST_F(RestrictionTestsRun, TheOlderFormHandsItsTranscriptToTheProgramsSessionText) {
  WriteModel(60, 4);
  const ReferenceValues ref("restriction_tests_wald.csv");
  const auto run =
      Run("POSTTEST", Join({
                          {"form PostTest1", "click Command2", "form SWaldT2", "dblclick List1 1", "dblclick List1 3",
                           "click Command1", "equals List1 Test of the null hypothesis:"},
                          Equals("List1", {WaldResultBlock("Wald test:", ref("wald_classical", 0, "joint24"),
                                                           kJointWaldPattern, 2)[0]}),
                          {Shot("wald_older"), "click Command2", "form PostTest1",
                           "expect Text2 (*): Parameters to be tested.", "click Command5"},
                      }));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(dataFolder + "/OUTPUT.TMP"));
}

TEST_F(RestrictionTestsRun, KvbTestsMatchTheBartlettIdentityAndWriteTheHeaderOnce) {
  WriteModel(60, 4);
  const ReferenceValues ref("restriction_tests.csv");
  const auto run =
      Run("POSTTEST", Join({
                          {"form PostTest1", "click Command3", "form KVBTest", "expect Text1 y (detrended)",
                           "dblclick List1 0", "dblclick List1 1", "click Command1", "equals List1 b(1) = b(2) = 0"},
                          Equals("List1", KvbResultLines(ref("F_joint", 0, "kvb"), 2)),
                          {Shot("kvb_joint"), "click Command8", "form KVBTest", "dblclick List1 0", "dblclick List1 1",
                           "click Command3", "equals Label2 Linear restriction: c(0) = c(1)b(1) + c(2)b(2)",
                           "type Text3 0.3 1 1", "click Command4", "click Command6"},
                          Equals("List1", KvbResultLines(ref("F_sum", 0, "kvb"), 1)),
                          {Shot("kvb_linear"), "click Command2", "form PostTest1", "click Command5"},
                      }));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string out = Output();
  const std::string header = "KVB test of linear parameter restrictions.";
  EXPECT_EQ(out.find(header), 2u);
  EXPECT_EQ(out.find(header, 3), std::string::npos);
  size_t blocks = 0;
  for (size_t at = out.find("\r\nKVB test:\r\n"); at != std::string::npos; at = out.find("\r\nKVB test:\r\n", at + 1))
    ++blocks;
  EXPECT_EQ(blocks, 2u);
}

// A text that is no number, Retry, then Cancel or Escape in the box that
// asks again: the restriction row is not stored (no test to run), the
// forecast value is asked for again, and no file changes.
TEST_F(RestrictionTestsRun, CancelOfTheRetriedNumberStoresNothing) {
  WriteModel(60, 4);
  for (const char* cancel : {"input", "press Escape"}) {
    SCOPED_TRACE(cancel);
    const FolderFiles before = DataFiles();
    const std::vector<std::string> retry = {"form MyMessageBoxFrm", "expect Label2 is not a valid number!", "answer 4",
                                            "form MyInputBoxFrm", cancel};
    const auto run =
        Run("POSTTEST", Join({{"form PostTest1", "click Command1", "form SWaldT3", "dblclick List1 0",
                               "dblclick List1 1", "click Command3", "type Text3 1 abc 1", "click Command4"},
                              retry,
                              {"form SWaldT3", "visible Command6 0", "equals Text3", "click Command5", "form SWaldT3",
                               "click Command7", "form PostTest1", "click Command4", "form ManualForecast",
                               "equals Text1 x1", "type Text2 abc", "click Command1"},
                              retry,
                              {"form ManualForecast", "equals Text1 x1", "equals Text2", "click Command2",
                               "form PostTest1", "click Command5"}}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(DataFiles(), before);
  }
}

TEST_F(RestrictionTestsRun, ManualForecastMatchesPredictLm) {
  const ReferenceValues ref("restriction_tests.csv");
  WriteModel(static_cast<int>(ref("n", 0, "forecast")), 3);
  const ForecastFigures figures = FormatForecastFigures(ref("forecast", 0, "forecast"), ref("se", 0, "forecast"));
  // Our interval's critical value is the suite's bisection midpoint; the
  // interval is checked against predict.lm in the numerics tests.
  const ForecastInterval i =
      ComputeForecastInterval(fit.b.dot(Eigen::Vector3d(1.5, -0.25, 1)), ref("se", 0, "forecast"), 21, 95);
  std::string line = ForecastIntervalLine("95", i.lower, i.upper);
  line.resize(line.size() - 2);
  const auto run = Run("POSTTEST", {"form PostTest1",
                                    "click Command4",
                                    "form ManualForecast",
                                    "equals Text1 x1",
                                    "type Text2 1.5",
                                    "click Command1",
                                    "equals Text1 x2",
                                    "type Text2 abc",
                                    "click Command1",
                                    "answer 2",
                                    "form ManualForecast",
                                    "equals Text2",
                                    "equals Text1 x2",
                                    "type Text2 -0,25",
                                    "click Command1",
                                    "equals Text3 Forecast of Y:           " + figures.forecast,
                                    "equals Text3 Forecast standard error: " + figures.standardError,
                                    "equals Text3 -.25  x2",
                                    "expect Text4 with 21 degrees of freedom",
                                    "click Command4",
                                    "select List2 3",
                                    "click Command7",
                                    "equals Text3 " + line,
                                    "check Check2 1",
                                    Shot("forecast"),
                                    "click Command3",
                                    "form PostTest1",
                                    "click Command5"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string out = Output();
  EXPECT_EQ(out.find("\r\nManual forecasting with a linear regression model\r\nDependent variable:\r\n"), 0u);
  EXPECT_NE(out.find(line + "\r\n\r\nUnder the assumption"), std::string::npos);
}

}  // namespace
}  // namespace tav::test
