// BOXPICK run whole under a script: the selection of one monthly series,
// BOXFIT's order of integration and regressors, the maximal ARMA orders
// (double clicks replace a group's orders), the search over the sub-models
// with the criteria of the model R fits compared
// (tests/reference/arima/boxpick_criteria.R), the output text and the
// criteria file; Cancel while the search runs; Done without output.
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/num/timeseries/arima_reference.h"
#include "tests/support/tolerance.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav::test {
namespace {

class BoxpickRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("BOXPICK"), "BOXPICK");
    WriteResearchGlobals();
    WriteSeries(ArimaReferenceColumns("boxpick_criteria_input.csv")[0]);
  }

  void WriteSeries(const std::vector<double>& y) {
    Eigen::MatrixXd x(static_cast<Eigen::Index>(y.size()), 1);
    for (Eigen::Index t = 0; t < x.rows(); ++t) x(t, 0) = y[static_cast<size_t>(t)];
    DataSetHeader h;
    h.dataType = 3;
    h.firstYear = 2000;
    h.firstPeriod = 1;
    h.periodsPerYear = 12;
    h.n = static_cast<int16_t>(x.rows());
    h.k = 1;
    h.missingCode = kDefaultMissingValueCode;
    EXPECT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    EXPECT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"y"}, "BOXPICK test data"));
  }
};

// The chain up to ARIMA5 with its Start clicked; `lags` chooses the maximal orders.
std::vector<std::string> Chain(const std::vector<std::string>& lags, const std::string& shots) {
  std::vector<std::string> s = {
      "form SelVar1",         "mouse-click Command1", "form SELOBS",
      "mouse-click SubsetNo", "mouse-click Continue", "form ARIMA1",
      "mouse-click Command1", "form ARIMA2",          "equals List1 1",
      "mouse-click Command4", "form ARIMA4",          "equals Label0  Initial ARMA specification"};
  s.insert(s.end(), lags.begin(), lags.end());
  if (!shots.empty()) s.push_back("shot " + shots + "4.png");
  s.insert(s.end(), {"mouse-click Command1", "visible Command3 1"});
  if (!shots.empty()) s.push_back("shot " + shots + "4b.png");
  s.insert(s.end(), {"mouse-click Command3", "form ARIMA5", "equals Command2 Start"});
  if (!shots.empty()) s.push_back("shot " + shots + "5.png");
  s.push_back("mouse-click Command2");
  return s;
}

TEST_F(BoxpickRun, SearchNamesTheBestModelsAndWritesTheOutput) {
  // A second AR candidate, then the first: the AR order goes back to 1.
  std::vector<std::string> script =
      Chain({"mouse-dblclick List1 1", "mouse-dblclick List4 0", "expect Text2 a(1,2)", "mouse-dblclick List1 0"},
            "/tmp/tavolin-boxpick-");
  script.insert(script.end(), {"timeout 120", "equals Label0  ARMA specification results", "visible Text5 0",
                               "equals Text1 Maximal model for u(t):", "equals Text1 Model 3:",
                               "equals Text1 [1 - a(1,1)L]u(t) = [1 - c(2,1)L^12]e(t)",
                               "equals Text1 Akaike:       Model 3", "equals Text1 Schwarz:      Model 3",
                               "visible Check1 1", "shot /tmp/tavolin-boxpick-results.png", "mouse-click Command1"});
  const auto run = Run("BOXPICK", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));

  // Four models of four lines each; model 3 is (1, 0, 0, 1), whose
  // criteria R computes from the same objective.
  const auto lines = ReadLines(dataFolder + "/INFCRIT.TMP");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 16u);
  EXPECT_EQ((*lines)[12], "1,0,0,1");
  const auto r = ArimaReferenceCells("boxpick_criteria.csv");
  ASSERT_EQ(r[0][0], "1 0 0 1");
  for (size_t c = 0; c < 3; ++c) EXPECT_CLOSE(ReadNumber((*lines)[13 + c]).value, std::stod(r[0][3 + c]), Abs(1e-8));

  const std::string output = Data("OUTPUT.TXT");
  EXPECT_NE(output.find("Maximal model for u(t):\r\n[1 - a(1,1)L]u(t) = [1 - c(2,1)L^12]e(t)"), std::string::npos);
  EXPECT_NE(output.find("Optimal model according to\r\nAkaike:       Model 3\r\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("Not converged"), std::string::npos);
  // MODEL.TMP ends with the maximal model.
  EXPECT_NE(Data("MODEL.TMP").find("Maximal model for u(t):\r\n[1 - a(1,1)L]u(t) = [1 - c(2,1)L^12]e(t)"),
            std::string::npos);
}

TEST_F(BoxpickRun, CancelWhileTheSearchRunsEndsWithoutOutput) {
  std::vector<std::string> script = Chain(
      {"mouse-dblclick List1 3", "mouse-dblclick List2 0", "mouse-dblclick List3 3", "mouse-dblclick List4 0"}, "");
  script.insert(script.end(), {"equals Label0  Simplex iteration in progress: Wait ....",
                               "shot /tmp/tavolin-boxpick-running.png", "mouse-click Command4"});
  const auto run = Run("BOXPICK", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_FALSE(Exists(dataFolder + "/OUTPUT.TXT"));
  // The records written are whole ones of the first models, in order.
  const auto lines = ReadLines(dataFolder + "/INFCRIT.TMP");
  ASSERT_TRUE(lines);
  EXPECT_LT(lines->size(), 4u * 100u);
  EXPECT_EQ(lines->size() % 4, 0u);
  if (!lines->empty()) {
    EXPECT_EQ((*lines)[0], "0,0,0,0");
  }
}

// A constant series has no criteria: the program says so and ends, with
// no record and no output.
TEST_F(BoxpickRun, ConstantSeriesEndsWithAMessage) {
  WriteSeries(std::vector<double>(60, 2.5));
  std::vector<std::string> script = Chain({"mouse-dblclick List1 0"}, "");
  script.insert(script.end(), {"answer 1"});
  const auto run = Run("BOXPICK", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_FALSE(Exists(dataFolder + "/OUTPUT.TXT"));
  EXPECT_EQ(ReadLines(dataFolder + "/INFCRIT.TMP")->size(), 0u);
  // The message came from the search: the chain had reached its last form.
  EXPECT_NE(Data("MODEL.TMP").find("Maximal model for u(t):"), std::string::npos);
}

// The search's text goes to the output text as the box says, by Done and
// by the frame's close alike.
struct BoxpickLeft {
  const char* kase;
  bool cleared;      // the box "Write output" cleared
  const char* exit;  // the line that leaves
};
void PrintTo(const BoxpickLeft& c, std::ostream* os) { *os << c.kase; }
class BoxpickLeftRun : public BoxpickRun, public ::testing::WithParamInterface<BoxpickLeft> {};

TEST_P(BoxpickLeftRun, TheResultsGoWhereTheBoxSays) {
  const BoxpickLeft& c = GetParam();
  std::vector<std::string> script = Chain({"mouse-dblclick List3 0"}, "");
  script.insert(script.end(), {"timeout 60", "equals Label0  ARMA specification results"});
  if (c.cleared) script.push_back("mouse-click Check1");
  script.push_back(c.exit);
  const auto run = Run("BOXPICK", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_EQ(ReadLines(dataFolder + "/INFCRIT.TMP")->size(), 8u);
  if (c.cleared) {
    EXPECT_FALSE(Exists(dataFolder + "/OUTPUT.TXT"));
  } else {
    const std::vector<std::string> lines = SplitResultLines(Data("OUTPUT.TXT"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Maximal model for u(t):"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Exits, BoxpickLeftRun,
                         ::testing::Values(BoxpickLeft{"DoneWithTheBoxCleared", true, "mouse-click Command1"},
                                           BoxpickLeft{"Closed", false, "close"},
                                           BoxpickLeft{"ClosedWithTheBoxCleared", true, "close"}),
                         [](const auto& info) { return std::string(info.param.kase); });

// An output text that cannot be written: with a FIFO in its place the
// search's text goes to the kept text, and the user is told where it is; on
// a full disk, the data home on it too, the text is shown under the message
// for the user to copy.
TEST_F(BoxpickRun, ASearchTextTheOutputTextCannotTakeIsKeptOrShown) {
  const std::string output = dataFolder + "/OUTPUT.TXT", home = root + "/home";
  std::vector<std::string> script = Chain({"mouse-dblclick List3 0"}, "");
  script.insert(script.end(), {"timeout 60", "equals Label0  ARMA specification results", "mouse-click Command1"});
  ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0);
  auto run = Run("BOXPICK", Join(script, AnswerKeptOutputText()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(Data("OUTPUTKEPT.TXT").find("Maximal model for u(t):"), std::string::npos);

  std::filesystem::remove(output);
  std::filesystem::remove(dataFolder + "/OUTPUTKEPT.TXT");
  run = Run("BOXPICK", Join(script, CloseTextOfAFullDisk(home, "Maximal model for u(t):")), {work},
            OutputTextOnAFullDisk(home));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(dataFolder + "/OUTPUTKEPT.TXT"));
  EXPECT_FALSE(Exists(home + "/tavolin/OUTPUTKEPT.TXT"));
}

// 160 quarterly observations: 40 non-seasonal and 20 seasonal orders on
// offer, the lists' items named by the parameter they add.
TEST_F(BoxpickRun, LagListsOfferAQuarterOfTheSample) {
  Eigen::MatrixXd x(160, 1);
  for (Eigen::Index t = 0; t < x.rows(); ++t) x(t, 0) = std::cos(0.3 * static_cast<double>(t)) + 0.02 * t;
  DataSetHeader h;
  h.dataType = 2;
  h.firstYear = 1980;
  h.firstPeriod = 1;
  h.periodsPerYear = 4;
  h.n = 160;
  h.k = 1;
  h.missingCode = kDefaultMissingValueCode;
  ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
  const std::vector<std::string> script = {"form SelVar1",
                                           "mouse-click Command1",
                                           "form SELOBS",
                                           "mouse-click SubsetNo",
                                           "mouse-click Continue",
                                           "form ARIMA1",
                                           "mouse-click Command1",
                                           "form ARIMA2",
                                           "mouse-click Command4",
                                           "form ARIMA4",
                                           "equals Caption1 Non-seasonal AR parameters",
                                           "equals Caption4 Seasonal MA parameters",
                                           "equals List1 a(1,40)",
                                           "equals List2 c(1,20)",
                                           "equals List3 a(2,40)",
                                           "equals List4 c(2,20)",
                                           "mouse-dblclick List2 2",
                                           "expect Text2 [1 - c(1,1)L^4 - c(1,2)L^8 - c(1,3)L^12]u(t)",
                                           "mouse-click Command4"};
  const auto run = Run("BOXPICK", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace tav::test
