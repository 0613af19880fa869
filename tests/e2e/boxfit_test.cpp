// BOXFIT run whole under a script: the selection of one time series, the
// order of integration, the regressors, the ARMA lags, the estimation by
// conditional least squares, the completion and the what-next menu with the
// forecasts and the residuals written to the data set. The estimates handed
// over are compared with the same objective minimised in R
// (tests/reference/arima/arima_cls.R).
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/handover_lines.h"
#include "files/variable_file.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/left_menu_case.h"
#include "tests/num/timeseries/arima_reference.h"
#include "tests/support/tolerance.h"
#include "text/core/text_lines.h"

namespace tav::test {
namespace {

class BoxfitRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("BOXFIT"), "BOXFIT");
    WriteResearchGlobals();
  }

  // One series with `future` missing observations after it.
  void WriteSeries(const std::string& input, int16_t dataType, int16_t periods, int future) {
    const std::vector<double> y = ArimaReferenceColumns(input)[0];
    Eigen::MatrixXd x(static_cast<Eigen::Index>(y.size()) + future, 1);
    for (Eigen::Index t = 0; t < x.rows(); ++t)
      x(t, 0) = t < static_cast<Eigen::Index>(y.size()) ? y[static_cast<size_t>(t)] : kDefaultMissingValueCode;
    DataSetHeader h;
    h.dataType = dataType;
    h.firstYear = 1990;
    h.firstPeriod = 1;
    h.periodsPerYear = periods;
    h.n = static_cast<int16_t>(x.rows());
    h.k = 1;
    h.missingCode = kDefaultMissingValueCode;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"y"}, "BOXFIT test data"));
  }

  void ExpectEstimates(const std::string& model, const std::vector<double>& hand) {
    const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
    ASSERT_TRUE(wald.ok()) << model;
    ASSERT_EQ(wald.value().k(), 3);
    for (int j = 0; j < 3; ++j) EXPECT_CLOSE(wald.value().estimates(j), hand[static_cast<size_t>(j)], Abs(1e-5));
  }

  std::vector<double> Hand(const std::string& model) {
    for (const auto& row : ArimaReferenceCells("arima_cls.csv"))
      if (row[0] == model && row[1] == "hand") return {std::stod(row[2]), std::stod(row[3]), std::stod(row[4])};
    return {};
  }

  void ExpectResidualVariable(const std::string& name) {
    const auto h = ReadDataSetHeader(dataFolder + "/INPUT1.RAN");
    ASSERT_TRUE(h.ok());
    ASSERT_EQ(h->k, 2);
    const auto names = ReadVariableNames(dataFolder + "/INPUT2.RAN", 2);
    ASSERT_TRUE(names.ok());
    EXPECT_EQ((*names)[1], name);
  }
};

std::vector<std::string> Chain(const std::string& differences, const std::vector<std::string>& lags,
                               const std::string& shotStem) {
  std::vector<std::string> s = {"form SelVar1",
                                "mouse-click Command1",
                                "form SELOBS",
                                "mouse-click SubsetNo",
                                "mouse-click Continue",
                                "form ARIMA1",
                                "shot /tmp/tavolin-boxfit-" + shotStem + "1.png"};
  if (!differences.empty()) s.push_back(differences);
  s.insert(s.end(), {"mouse-click Command1", "form ARIMA2", "equals List1 1",
                     "shot /tmp/tavolin-boxfit-" + shotStem + "2.png", "mouse-click Command4", "form ARIMA4"});
  s.insert(s.end(), lags.begin(), lags.end());
  s.insert(
      s.end(),
      {"shot /tmp/tavolin-boxfit-" + shotStem + "4.png", "mouse-click Command1", "mouse-click Command3", "form ARIMA5",
       "expect Text1 The start values of the ARMA parameters will be calculated sequentially in order ",
       "shot /tmp/tavolin-boxfit-" + shotStem + "5load.png", "mouse-click Command1",
       "equals Label0  SIMPLEX ITERATION RESULTS",
       "expect Text1 until the improvement of the objective function (RSS) is less than 0.0000000001",
       "shot /tmp/tavolin-boxfit-" + shotStem + "5.png", "mouse-click Command3", "equals Command4 Continue",
       "mouse-click Command4", "form ARIMAPOSTFIT", "equals Text1 Estimation results:", "mouse-click Command4",
       "equals MenuLabel1(6) Recursive forecasts", "shot /tmp/tavolin-boxfit-" + shotStem + "menu.png",
       "mouse-move Text1", "mouse-click Command4", "equals MenuLabel1(2) Write residuals to the input file",
       "mouse-click MenuLabel1(2)",
       // Written once: the item is no longer offered.
       "mouse-click Command4", "equals MenuLabel1(2) Test parameter restrictions", "mouse-move Text1",
       "mouse-click Command3", "mouse-click Command1"});
  return s;
}

TEST_F(BoxfitRun, AirlineTypeSeasonalMovingAverageOfTheFirstDifference) {
  WriteSeries("arima_airline_input.csv", 3, 12, 12);
  const auto run = Run("BOXFIT", Chain("mouse-click Up", {"mouse-dblclick List3 0", "mouse-dblclick List4 0"}, "air"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectEstimates("airline", Hand("airline"));
  EXPECT_EQ(ReadModelRoute(dataFolder + "/ROUTE.TMP").value(), "BOXFIT");
  const auto forecasts = ReadLines(dataFolder + "/FORCASTR.TMP");
  ASSERT_TRUE(forecasts);
  EXPECT_EQ(forecasts->size(), 1u + 2u * 12u);
  EXPECT_EQ(TextOfLine((*forecasts)[0]), "(1-L)y");
  const auto u = ReadVariableFile(dataFolder + "/U.TMP", 252);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->values(0, 0), kDefaultMissingValueCode);  // lost to the difference
  ExpectResidualVariable("ARMA residuals of (1-L)y");
}

TEST_F(BoxfitRun, Arma11WithInterceptOfTheLevels) {
  WriteSeries("arima_arma11_input.csv", 1, 1, 5);
  const auto run = Run("BOXFIT", Chain("", {"mouse-dblclick List1 0", "mouse-dblclick List3 0"}, "arma"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectEstimates("arma11", Hand("arma11"));
  const auto coefficients = ReadLines(dataFolder + "/ARIMAFCC.TMP");
  ASSERT_TRUE(coefficients);
  EXPECT_EQ(coefficients->size(), 306u);
  // The parameter file holds the estimates as the form's box shows them.
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  const auto parameters = ReadLines(dataFolder + "/SIMPLPAR.TMP");
  ASSERT_TRUE(wald.ok());
  ASSERT_TRUE(parameters);
  ASSERT_EQ(parameters->size(), 3u);
  for (int j = 0; j < 3; ++j)
    EXPECT_CLOSE(NumberOfLine((*parameters)[static_cast<size_t>(j)]).value_or(99), wald.value().estimates(j),
                 Abs(5e-7));
  ExpectResidualVariable("ARMA residuals of y");
}

// An output text that cannot be written (a FIFO): the session text goes to
// the kept text, and the user is told where it is.
TEST_F(BoxfitRun, ASessionTextTheOutputTextCannotTakeIsKept) {
  WriteSeries("arima_arma11_input.csv", 1, 1, 5);
  const std::string output = dataFolder + "/OUTPUT.TXT";
  ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0);
  const auto run = Run(
      "BOXFIT", Join(Chain("", {"mouse-dblclick List1 0", "mouse-dblclick List3 0"}, "fifo"), AnswerKeptOutputText()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(Data("OUTPUTKEPT.TXT").find("Estimation results"), std::string::npos);
}

// A kill at any rename of the run: the menu and every later program find the
// model's series, parameters and forecasts whole with the route BOXFIT, or
// none of them.
TEST_F(BoxfitRun, AKillAtAnyRenameLeavesTheModelWholeOrNone) {
  WriteSeries("arima_arma11_input.csv", 1, 1, 5);
  const int kills = RunKilledAtEachRename(
      "BOXFIT", Chain("", {"mouse-dblclick List1 0", "mouse-dblclick List3 0"}, "kill-"),
      [&](const FolderFiles& before, const FolderFiles& after) {
        ExpectOneSetWhole(DataFiles(), before, after,
                          {"ROUTE.TMP", "WALDT.TMP", "U.TMP", "G.TMP", "DG.TMP", "ARIMAFCC.TMP", "FORCASTR.TMP"},
                          {"MODEL.TMP"});
      });
  EXPECT_GT(kills, 10);
  EXPECT_EQ(ReadModelRoute(dataFolder + "/ROUTE.TMP").value(), "BOXFIT");
}

// 160 quarterly observations: the lag lists offer a quarter of them, 40
// non-seasonal lags, and 20 seasonal ones (160 / 4 / 2), each named by its
// parameter; a double click takes the lag of the item.
TEST_F(BoxfitRun, LagListsOfferAQuarterOfTheSample) {
  Eigen::MatrixXd x(160, 1);
  for (Eigen::Index t = 0; t < x.rows(); ++t) x(t, 0) = std::sin(0.7 * static_cast<double>(t)) + 0.01 * t;
  DataSetHeader h;
  h.dataType = 2;
  h.firstYear = 1980;
  h.firstPeriod = 1;
  h.periodsPerYear = 4;
  h.n = 160;
  h.k = 1;
  h.missingCode = kDefaultMissingValueCode;
  ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
  ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"y"}, "BOXFIT test data"));
  const auto run = Run("BOXFIT", {"form SelVar1",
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
                                  "equals Caption2 Seasonal AR parameters",
                                  "equals Caption3 Non-seasonal MA parameters",
                                  "equals Caption4 Seasonal MA parameters",
                                  "equals List1 a(1,1)",
                                  "equals List1 a(1,40)",
                                  "equals List2 c(1,20)",
                                  "equals List3 a(2,40)",
                                  "equals List4 c(2,20)",
                                  "mouse-dblclick List1 39",
                                  "mouse-dblclick List4 19",
                                  "equals Chosen1 40",
                                  "equals Chosen4 20",
                                  "expect Text2 [1 - a(1,40)L^40]u(t) = [1 - c(2,20)L^80]e(t)",
                                  "shot /tmp/tavolin-boxfit-lags160.png",
                                  "mouse-click Command4"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// The session text reaches the output text when the frame is closed on the
// menu after the estimate, as "Yes, I am done" writes it, once, also after
// an option that stays on the menu (the residuals written) and on an
// option's form, which carries the text on; an option's form carries the
// menu's box on too, so that a box cleared before it still writes nothing.
using LeftAfterEstimate = LeftMenuCase;
class BoxfitLeft : public BoxfitRun, public ::testing::WithParamInterface<LeftAfterEstimate> {};

TEST_P(BoxfitLeft, TheSessionTextIsKeptOnce) {
  const LeftAfterEstimate& c = GetParam();
  const bool residuals = std::string(c.kase) == "AfterTheResiduals";
  WriteSeries("arima_arma11_input.csv", 1, 1, 5);
  std::vector<std::string> script = Chain("", {"mouse-dblclick List1 0", "mouse-dblclick List3 0"}, "left");
  script.erase(std::find(script.begin(), script.end(), "equals Text1 Estimation results:") + 1, script.end());
  script.insert(script.end(), c.steps.begin(), c.steps.end());
  script.push_back("close");
  const auto run = Run("BOXFIT", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = SplitResultLines(ReadWholeFile(dataFolder + "/OUTPUT.TXT"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Estimation results:"), c.kept);
  if (residuals) ExpectResidualVariable("ARMA residuals of y");
}

INSTANTIATE_TEST_SUITE_P(
    Exits, BoxfitLeft,
    ::testing::Values(
        LeftAfterEstimate{"AtTheMenu", {}},
        LeftAfterEstimate{"AfterTheResiduals",
                          {"mouse-click Command4", "equals MenuLabel1(2) Write residuals to the input file",
                           "mouse-click MenuLabel1(2)", "mouse-move Text1"}},
        LeftAfterEstimate{"OnThePlotOfTheFit",
                          {"mouse-click Command4", "equals MenuLabel1(4) Plot the fit", "mouse-click MenuLabel1(4)",
                           "form FPLOTFIT"}},
        LeftAfterEstimate{"BackFromThePlotWithTheBoxCleared",
                          {"check Check1 0", "mouse-click Command4", "mouse-click MenuLabel1(4)", "form FPLOTFIT",
                           "mouse-click Command2", "form ARIMAPOSTFIT"},
                          0},
        LeftAfterEstimate{"OnTheForecastTable",
                          {"mouse-click Command4", "equals MenuLabel1(5) One-step ahead forecasts",
                           "mouse-click MenuLabel1(5)", "form STEP1FORC1"}},
        LeftAfterEstimate{"OnTheWaldTest",
                          {"mouse-click Command4", "equals MenuLabel1(3) Test parameter restrictions",
                           "mouse-click MenuLabel1(3)", "form SWaldT3"}},
        LeftAfterEstimate{"OnTheForecastCoefficients",
                          {"mouse-click Command4", "equals MenuLabel1(7) Plot one-step ahead forecast coefficients",
                           "mouse-click MenuLabel1(7)", "form ForCoefficients"}},
        LeftAfterEstimate{"OnTheErrorDensity",
                          {"mouse-click Command4", "equals MenuLabel1(8) Kernel estimate of the error density",
                           "mouse-click MenuLabel1(8)", "form Density"}}),
    [](const auto& info) { return std::string(info.param.kase); });

}  // namespace
}  // namespace tav::test
