// MOCKGEN's ARIMA generator driven by pointer and keyboard: started from
// the main program's menu, a model typed in, its series staged, drawn again,
// installed in a new start-up folder and estimated by BOXFIT from the main
// menu (the parameters recovered); and on another visit the cycle
// calculator, a number box answered with Cancel, "Oops!", a root at
// infinity and the window's Cancel, which leaves nothing of the run staged.
#include <Eigen/Dense>

#include <cmath>
#include <filesystem>

#include "common/dataset_files.h"
#include "files/estimation_handover.h"
#include "num/generator/arima_simulation.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/read_into.h"
#include "text/core/text_cells.h"
#include "text/generator/arima_texts.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class MockgenArimaRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("MOCKGEN"), "MOCKGEN");
  }
  static std::string Shot(const std::string& name) {
    return "shot " + (fs::temp_directory_path() / ("tavolin-mockgen-" + name + ".png")).string();
  }
  // The menu's second generator.
  static std::vector<std::string> OpenArimaWindow() {
    return {"form ARTDATA0", "mouse-click Option2", "mouse-click Command1", "form artdata2"};
  }
};

TEST_F(MockgenArimaRun, FromTheMainMenuASeriesIsMadeAndInstalled) {
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  fs::remove_all(dataFolder);
  // File > Get data > Create artificial data.
  auto run = Run("TAVOLIN", {"form MyMessageBoxFrm", "expect Label1 No data", "answer 6", "form TavolinFront",
                             "mouse-click Label1(2)", "mouse-move Label2(3)", "expect Label3(4) Create artificial data",
                             "mouse-click Label3(4)"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Starts(), Started("MOCKGEN", {work}));

  const ArimaProcess model{ArimaErrors::Normal, 1, 1000, {0.5, 0.25}, {-0.4}};
  run = Run("MOCKGEN",
            Join(OpenArimaWindow(),
                 {Shot("options"), "visible Text11 0", "visible Command1 0", "pick List2 r = 1", "pick List3 p = 2",
                  "pick List4 q = 1", "pick List6 n = 1000", "mouse-click OptionsOK", "equals OptionsOK Oops!",
                  "visible Frame1 0", "expect Label6 A(L) = [1 -2a(1)L + a(2)(L^2)].(1-L)",
                  "expect Label7 B(L) = 1 - b(1)L", "equals Label10 " + ArimaEntryPrompt(2, 1), "visible Text3 0",
                  "visible Text7 0", "visible Label11 1", Shot("entry"),
                  // A comma is a decimal mark too; Enter goes on to the next empty box.
                  "keyboard Text1 0,5", "press Enter", "equals Text1 .5", "keyboard Text2 .25", "press Enter",
                  "equals Command1 Next", "keyboard Text6 -0.4", "press Enter", "equals Command1 Continue",
                  "mouse-click Command1", "visible Text11 1", "expect Text11 L2 = 2 (stable real root)",
                  "expect Text11 L1 = -2.5 (stable real root)", "visible Command1 0", "visible Command2 1",
                  "visible Command4 1", "visible Picture1 1", Shot("result"), "mouse-click Command2",
                  "visible Command4 1", "mouse-click Command4", "form StartupDir", "keyboard Text1 fresh",
                  "mouse-click Command4", "enabled Command1 1", "mouse-click Command1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));

  const std::string installed = start + "/fresh/TAVOLIN.DAT";
  DataSetHeader h;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(installed + "/INPUT1.RAN"), h));
  EXPECT_EQ(
      h,
      (DataSetHeader{
          .dataType = 1, .firstYear = 1, .firstPeriod = 0, .periodsPerYear = 1, .n = 1000, .k = 1, .missingCode = 0}));
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(installed + "/INPUT2.RAN", 1), names));
  EXPECT_EQ(names, std::vector<std::string>{"ARIMA(2,1,1) process with standard normal errors"});
  std::string comment;
  ASSERT_TRUE(ReadInto(ReadComment(installed + "/INPUT2.RAN"), comment));
  std::string described = ArimaModelDescription(model).text;
  described.erase(described.find_last_not_of("\r\n") + 1);
  comment.erase(comment.find_last_not_of("\r\n ") + 1);
  EXPECT_EQ(comment, described);
  // The series: an integrated process whose differences are the stationary
  // ARMA(2,1), their variance of the order of its own.
  Eigen::MatrixXd y;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(installed + "/INPUT1.RAN"), y));
  ASSERT_EQ(y.rows(), 1000);
  const Eigen::VectorXd dy = y.col(0).tail(999) - y.col(0).head(999);
  const double variance = (dy.array() - dy.mean()).square().mean();
  EXPECT_TRUE(variance > 1 && variance < 20) << variance;
  // The work folder keeps none of the generator's files.
  EXPECT_FALSE(Exists(work + "/ARTDTXT.TMP"));
  EXPECT_FALSE(Exists(work + "/INPUT1.RAN"));

  // Back in the main program, the ARIMA estimation of Menu > Single
  // equation models fits an ARMA(2,1) to the first difference.
  InstallProgram(MainFolderProgram("BOXFIT"), "BOXFIT");
  run = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(5)",
                        "expect Label3(13) ARIMA estimation and forecasting", "mouse-click Label3(13)"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Starts(), Started("BOXFIT", {work}));
  WriteResearchGlobals();
  run = Run("BOXFIT", {"form SelVar1",
                       "mouse-click Command1",
                       "form SELOBS",
                       "mouse-click SubsetNo",
                       "mouse-click Continue",
                       "form ARIMA1",
                       "mouse-click Up",
                       "mouse-click Command1",
                       "form ARIMA2",
                       "mouse-click Command4",
                       "form ARIMA4",
                       "mouse-dblclick List1 0",
                       "mouse-dblclick List1 1",
                       "mouse-dblclick List3 0",
                       "mouse-click Command1",
                       "mouse-click Command3",
                       "form ARIMA5",
                       "mouse-click Command1",
                       "equals Label0  SIMPLEX ITERATION RESULTS",
                       "mouse-click Command3",
                       "equals Command4 Continue",
                       "mouse-click Command4",
                       "form ARIMAPOSTFIT",
                       Shot("boxfit"),
                       "mouse-click Command3",
                       "mouse-click Command1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  WaldInputs wald;
  ASSERT_TRUE(ReadInto(ReadWaldInputs(installed + "/WALDT.TMP"), wald));
  // The intercept of the differences, then a(1,1), a(1,2) of the AR lags and
  // a(2,1) of the MA lag, in the estimation's signs: (2c, -d) of the AR
  // factor and b of the MA factor. The series is drawn from a fresh seed, so
  // the three are tested together against their variance matrix: the Wald
  // statistic exceeds 25 (3 degrees of freedom) once in some 60,000 draws.
  ASSERT_EQ(wald.k(), 4);
  const Eigen::Vector3d truth(1.0, -0.25, -0.4);
  const Eigen::Vector3d gap = wald.estimates.tail(3) - truth;
  const Eigen::Matrix3d estimatesVariance = wald.V.bottomRightCorner(3, 3) / wald.n;
  const double statistic = gap.dot(estimatesVariance.ldlt().solve(gap));
  EXPECT_LT(statistic, 25) << wald.estimates.transpose();
  EXPECT_LT(std::fabs(wald.estimates(0)), 4 * std::sqrt(wald.V(0, 0) / wald.n));
}

TEST_F(MockgenArimaRun, CalculatorCancelledNumberOopsAndCancelLeaveNothingStaged) {
  WriteWholeFile(work + "/CURVEVIEW.TMP", "kept\r\n");  // another program's session file
  const std::string enter = "press Enter";
  const double cycle = CycleCoefficient(12, 0.81);
  const auto run = Run(
      "MOCKGEN",
      Join(OpenArimaWindow(),
           {"pick List3 p = 2", "pick List4 q = 2", "mouse-click OptionsOK",
            "equals Label10 Enter the values of a(1),a(2), and b(1),b(2), and hit the enter key or click the 'Next' "
            "button for the next entry",
            "equals Label14 a =" + NumToText(CycleCoefficient(10, 1)), "visible Command5 0", "keyboard Text12 -0.81",
            "visible Label14 0", "keyboard Text13 12", "mouse-click Command3", "equals Text12 .81",
            "equals Label14 a =" + NumToText(cycle), "mouse-click Command5", "equals Text1 " + Whole(cycle), "layout",
            "equals Text2 .81", "visible Command5 0",
            // Text that is no number: Cancel of the question keeps the program and empties the box.
            "mouse-click Text6", "keyboard Text6 abc", enter, "form MyMessageBoxFrm",
            "expect Label2 is not a valid number!", "answer 2", "form artdata2", "equals Text6 ",
            "equals Command1 Next", "keyboard Text6 0.3", enter, "keyboard Text7 0.5", enter,
            "equals Command1 Continue", "mouse-click Command1", "expect Text11 Roots of B(L):", "visible Command4 1",
            "mouse-click OptionsOK", "form artdata2", "equals OptionsOK Options OK", "visible Frame1 1",
            // A root at infinity: one series, not drawn again.
            "pick List1 Standard Cauchy", "pick List3 p = 1", "mouse-click OptionsOK",
            "expect Label16 Cauchy distributed", "equals Label10 " + ArimaEntryPrompt(1, 0), "keyboard Text1 0", enter,
            "mouse-click Command1", "expect Text11 L1 = infinity", "visible Command2 0", "visible Command4 1",
            "mouse-click Cancel", "form ARTDATA0", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  for (const char* f : {"/INPUT1.RAN", "/INPUT2.RAN", "/ARTDTXT.TMP"}) EXPECT_FALSE(Exists(work + f)) << f;
  EXPECT_EQ(ReadWholeFile(work + "/CURVEVIEW.TMP"), "kept\r\n");
}

}  // namespace
}  // namespace tav::test
