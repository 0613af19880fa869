// BOXFIT's forecast chains run whole under a script: from the what-next menu
// the one-step chain (table, scatter, time plot) and the recursive chain
// (table, scatter, time plot), for a differenced series on through the
// scatters and time plots of the level forecasts, and the plot of the fit.
// The one-step forecasts and their standard errors are compared with the
// same forecasts written out in R (tests/reference/arima/forecast_one_step.R);
// every picture is saved under a number no existing file has.
#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/session.h"
#include "files/forecast_file.h"
#include "files/handover_lines.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/num/timeseries/arima_reference.h"
#include "tests/support/tolerance.h"

namespace tav::test {
namespace {

constexpr int kFuture = 3;

class BoxfitForecastRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("BOXFIT"), "BOXFIT");
    WriteResearchGlobals();
  }

  void WriteSeries(const std::string& input, int16_t dataType, int16_t periods) {
    const std::vector<double> y = ArimaReferenceColumns(input)[0];
    Eigen::MatrixXd x(static_cast<Eigen::Index>(y.size()) + kFuture, 1);
    for (Eigen::Index t = 0; t < x.rows(); ++t)
      x(t, 0) = t < static_cast<Eigen::Index>(y.size()) ? y[static_cast<size_t>(t)] : kDefaultMissingValueCode;
    DataSetHeader h;
    h.dataType = dataType;
    h.firstYear = 1900;
    h.firstPeriod = 1;
    h.periodsPerYear = periods;
    h.n = static_cast<int16_t>(x.rows());
    h.k = 1;
    h.missingCode = kDefaultMissingValueCode;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"y"}, "BOXFIT forecast test data"));
  }

  // The one-step forecasts of FORCAST.TMP against R's (the estimates are the
  // simplex's, a little off R's optimum, so the forecasts too).
  void ExpectOneStepForecasts(const std::string& model) {
    std::vector<std::vector<std::string>> reference;
    for (const auto& row : ArimaReferenceCells("forecast_one_step.csv"))
      if (row[0] == model) reference.push_back(row);
    const auto records = ReadForecastFile(dataFolder + "/FORCAST.TMP");
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), reference.size() + kFuture);
    for (size_t i = 0; i < reference.size(); ++i) {
      EXPECT_EQ((*records)[i].observed, 1);
      EXPECT_CLOSE((*records)[i].realization, std::stod(reference[i][2]), Rel(1e-12));
      EXPECT_CLOSE((*records)[i].forecast, std::stod(reference[i][3]), Abs(1e-4));
      EXPECT_CLOSE((*records)[i].standardError, std::stod(reference[i][4]), Rel(1e-4));
    }
    EXPECT_EQ(records->back().observed, 0);
  }

  void ExpectPictures(const std::string& prefix, int from, int to) {
    for (int k = from; k <= to; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "/%s%05d.BMP", prefix.c_str(), k);
      EXPECT_TRUE(Exists(dataFolder + name)) << name;
      EXPECT_NE(Data(name).rfind("BM", 0), std::string::npos) << name;
    }
  }
};

// Selection of the series with the estimation sample cut `cut` observations
// short of the data, the order of integration, the lags and the estimation.
std::vector<std::string> Estimation(const std::vector<std::string>& cut, bool differenced,
                                    const std::vector<std::string>& lags) {
  std::vector<std::string> s = {"form SelVar1", "mouse-click Command1", "form SELOBS", "mouse-click SubsetYes",
                                "form SELSS1"};
  s.insert(s.end(), cut.begin(), cut.end());
  s.insert(s.end(), {"mouse-click BoundsOK", "mouse-click Continue", "form SELOBS", "mouse-click SubsetNo",
                     "mouse-click Continue", "form ARIMA1"});
  if (differenced) s.push_back("mouse-click Up");
  s.insert(s.end(), {"mouse-click Command1", "form ARIMA2", "mouse-click Command4", "form ARIMA4"});
  s.insert(s.end(), lags.begin(), lags.end());
  s.insert(s.end(), {"mouse-click Command1", "mouse-click Command3", "form ARIMA5", "mouse-click Command1",
                     "mouse-click Command3", "equals Command4 Continue", "mouse-click Command4", "form ARIMAPOSTFIT"});
  return s;
}

// Shows a picture form, looks at it, saves it, and goes on.
void Picture(std::vector<std::string>& s, const std::string& form, const std::string& shot, const std::string& title,
             const std::string& saved) {
  s.insert(s.end(), {"form " + form, "equals Label0 " + title, "shot /tmp/tavolin-boxchain-" + shot + ".png",
                     "mouse-click Command1", "expect Label0 " + saved, "enabled Command1 0", "mouse-click Command2"});
}

TEST_F(BoxfitForecastRun, ChainsOfTheLevelsReachEveryTableAndPlot) {
  WriteSeries("forecast_one_step_arma11_input.csv", 1, 1);
  WriteWholeFile(dataFolder + "/FOR00001.BMP", "a picture of an earlier session");
  std::vector<std::string> s = Estimation({"mouse-click StapX10", "mouse-click UDown"}, false,
                                          {"mouse-dblclick List1 0", "mouse-dblclick List3 0"});
  s.insert(s.end(), {"mouse-click Command4", "equals MenuLabel1(5) One-step ahead forecasts",
                     "mouse-click MenuLabel1(5)", "form STEP1FORC1", "equals Label1  10",
                     "equals Text1 One-step ahead out-of-sample forecasts of time series:",
                     "expect Text1 Mean-square standard error:", "shot /tmp/tavolin-boxchain-step1.png",
                     "mouse-click Command2", "enabled Command2 0", "mouse-click Command1"});
  Picture(s, "STEP1FORC2", "step2", " Scatter diagram of one-step ahead forecasts and realizations ", "FOR00002.BMP");
  Picture(s, "STEP1FORC3", "step3", " Plot of one-step ahead forecasts, realizations, and forecast errors ",
          "FOR00003.BMP");
  s.insert(s.end(),
           {"form ARIMAPOSTFIT", "expect Text1 Insert picture file TAVOLIN.DAT\\FOR00003.BMP", "mouse-click Command4",
            "equals MenuLabel1(6) Recursive forecasts", "mouse-click MenuLabel1(6)", "form RECURSIVEFORC1",
            "equals Label1  10", "equals Text1 Recursive out-of-sample forecasts of time series:",
            "shot /tmp/tavolin-boxchain-rec1.png", "mouse-click Command1"});
  Picture(s, "RECURSIVEFORC2", "rec2", " Scatter diagram of recursive forecasts and realizations ", "FOR00004.BMP");
  // A mark under the plot, then the picture restored without it.
  s.insert(s.end(), {"form RECURSIVEFORC3", "mouse-dblclick Picture1", "expect Label0  Mousepointer = observation 219",
                     "shot /tmp/tavolin-boxchain-rec3mark.png", "enabled Command3 1", "mouse-click Command3",
                     "form RECURSIVEFORC3", "enabled Command3 0"});
  Picture(s, "RECURSIVEFORC3", "rec3", " Plot of recursive forecasts, realizations, and forecast errors",
          "FOR00005.BMP");
  s.insert(s.end(),
           {"form ARIMAPOSTFIT", "mouse-click Command4", "equals MenuLabel1(4) Plot the fit",
            "mouse-click MenuLabel1(4)", "form FPLOTFIT", "equals Label0  Plot of the model fit and the residuals",
            "shot /tmp/tavolin-boxchain-fit.png", "mouse-click Command1", "expect Label0 FIT00001.BMP",
            "mouse-click Command2", "form ARIMAPOSTFIT", "mouse-click Command3", "mouse-click Command1"});
  const auto run = Run("BOXFIT", s);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectOneStepForecasts("arma11");
  EXPECT_FALSE(Exists(dataFolder + "/FORCAST2.TMP"));
  EXPECT_EQ(Data("FOR00001.BMP"), "a picture of an earlier session");
  ExpectPictures("FOR", 2, 5);
  ExpectPictures("FIT", 1, 1);
  const std::string output = Data("OUTPUT.TXT");
  EXPECT_NE(output.find("One-step ahead out-of-sample forecasts of time series:"), std::string::npos);
  EXPECT_NE(output.find("Insert picture file TAVOLIN.DAT\\FIT00001.BMP"), std::string::npos);
}

TEST_F(BoxfitForecastRun, ChainsOfADifferencedSeriesGoOnToTheLevelForecasts) {
  WriteSeries("forecast_one_step_airline_input.csv", 3, 12);
  std::vector<std::string> s = Estimation(
      {"mouse-click StapX10", "mouse-click UDown", "mouse-click StapOver10", "mouse-click UDown", "mouse-click UDown"},
      true, {"mouse-dblclick List3 0", "mouse-dblclick List4 0"});
  s.insert(s.end(), {"mouse-click Command4", "equals MenuLabel1(5) One-step ahead forecasts",
                     "mouse-click MenuLabel1(5)", "form STEP1FORC1", "equals Label1  12",
                     "equals Text1 One-step ahead out-of-sample forecasts of differenced time series:",
                     "equals Text1 y = y", "shot /tmp/tavolin-boxchain-dstep1.png", "mouse-click Command1"});
  Picture(s, "STEP1FORC2", "dstep2",
          " Scatter diagram of one-step ahead forecasts and realizations (differenced time series)", "FOR00001.BMP");
  Picture(s, "STEP1FORC3", "dstep3",
          " Plot of one-step ahead forecasts, realizations, and forecast errors (differenced time series)",
          "FOR00002.BMP");
  Picture(s, "RECURSIVEFORC2", "dlevel2", " Scatter diagram of one-step ahead level forecasts and realizations",
          "FOR00003.BMP");
  Picture(s, "RECURSIVEFORC3", "dlevel3", " Plot of one-step ahead level forecasts, realizations, and forecast errors",
          "FOR00004.BMP");
  s.insert(s.end(), {"form ARIMAPOSTFIT", "mouse-click Command4", "equals MenuLabel1(6) Recursive forecasts",
                     "mouse-click MenuLabel1(6)", "form RECURSIVEFORC1",
                     "equals Text1 Recursive out-of-sample forecasts of time series: ",
                     "shot /tmp/tavolin-boxchain-drec1.png", "mouse-click Command1"});
  Picture(s, "RECURSIVEFORC2", "drec2",
          " Scatter diagram of recursive forecasts and realizations (differenced time series)", "FOR00005.BMP");
  Picture(s, "RECURSIVEFORC3", "drec3",
          " Plot of recursive forecasts, realizations, and forecast errors (differenced time series)", "FOR00006.BMP");
  Picture(s, "RECURSIVEFORC2", "drlevel2", " Scatter diagram of recursive level forecasts and realizations",
          "FOR00007.BMP");
  Picture(s, "RECURSIVEFORC3", "drlevel3", " Plot of recursive level forecasts, realizations, and forecast errors",
          "FOR00008.BMP");
  s.insert(s.end(), {"form ARIMAPOSTFIT", "mouse-click Command3", "mouse-click Command1"});
  const auto run = Run("BOXFIT", s);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectOneStepForecasts("airline");
  ExpectPictures("FOR", 1, 8);
  // The recursive chain ran last: FORCAST2.TMP holds its twelve level
  // forecasts, each realization the level of the series.
  const auto levels = ReadLines(dataFolder + "/FORCAST2.TMP");
  ASSERT_TRUE(levels);
  ASSERT_EQ(levels->size(), 1u + 2u * 12u);
  EXPECT_EQ(TextOfLine((*levels)[0]), "y");
  const std::vector<double> y = ArimaReferenceColumns("forecast_one_step_airline_input.csv")[0];
  for (size_t i = 0; i < 12; ++i) {
    const std::string& pair = (*levels)[2 + 2 * i];
    EXPECT_CLOSE(NumberOfLine(pair.substr(pair.find(',') + 1)).value(), y[228 + i], Rel(1e-12));
  }
}

}  // namespace
}  // namespace tav::test
