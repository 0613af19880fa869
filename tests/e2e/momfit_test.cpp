// MOMFIT run whole under a script: the selection of two dependent variables,
// the system with an exclusion and a common parameter, the instruments, the
// two-step estimation and the hand-over to the post-estimation menu; the
// work files are checked byte for byte and the estimates in WALDT.TMP
// against the estimator run directly on the same data.
#include <Eigen/Dense>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "files/estimation_handover.h"
#include "num/regression/linear_gmm.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/market_table.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

// Twelve markets: consumption, investment, income and a price.
Eigen::MatrixXd Markets() { return MarketTable().topRows(12); }

class MomfitRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallEstimationProgram("MOMFIT");
    ASSERT_TRUE(WriteCrossSection(Markets(), {"Cons", "Inv", "Income", "Price"}, "MOMFIT test"));
  }
};

// All four variables, the first dependentCount of them dependent, income,
// price and the intercept as regressors, up to MOMFIT4.
std::vector<std::string> ToTheEquations(int dependentCount) {
  std::vector<std::string> s = SelectWholeSample(4, {"form SelVarY2", "enabled Command1 0"});
  for (int i = 0; i < dependentCount; ++i) s.push_back("dblclick List1 " + std::to_string(i));
  for (const char* line : {"mouse-click Command1", "form SelvarYInfo", "mouse-click Command1", "form SelVarX"})
    s.push_back(line);
  // SelVarX marks every variable that is not dependent.
  if (dependentCount == 1) s.push_back("mouse-dblclick List2 1");
  for (const char* line :
       {"mouse-click Command1", "form SelectConstants", "mouse-click Command1", "mouse-click Command4",
        "form SelModVar", "equals Text1 x(3) = 1", "expect Label0 Model variables", "shot /tmp/tavolin-selmodvar.png",
        "mouse-click Command1", "form MOMFIT4"})
    s.push_back(line);
  return s;
}

TEST_F(MomfitRun, SystemWithCommonIncomeParameterHandsOverToThePostEstimationMenu) {
  const auto run = Run(
      "MOMFIT",
      Join(ToTheEquations(2),
           {"equals List1 y(1) = Cons", "equals List1 y(2) = Inv",
            "equals Label2 X variables for each dependent variable Y(i):",
            // Price leaves the consumption equation; income has one parameter in both.
            "dblclick List2 1", "equals List2 0 * [X(1,2) = Price]", "click Command3", "visible Command3 0",
            "enabled Command5 0", "dblclick List2 0", "dblclick List2 3", "enabled Command5 1",
            "equals List2 b(1) * [X(2,1) = Income]", "shot /tmp/tavolin-momfit4.png", "click Command4",
            "equals List2 b(2) * [X(1,3) = 1]", "equals List2 b(3) * [X(2,2) = Price]",
            "equals List2 b(4) * [X(2,3) = 1]", "equals Command4 Continue",
            // Done has fixed the equations: a double click changes nothing.
            "dblclick List2 2", "equals List2 b(2) * [X(1,3) = 1]", "click Command4",
            // Price, excluded from the consumption equation, instruments it all the same.
            "form MOMFIT5", "equals List1 * Z(1,2) = Price", "dblclick List1 1", "equals List1 Z(1,2) = Price",
            "shot /tmp/tavolin-momfit5.png", "click Command3", "equals Text1 Z(1,2) = Price", "equals Text1 Y(2) = Inv",
            "click Command4", "visible Label4 1", "visible Option1(0) 0", "click Command6",
            "equals Text1 GMM estimation results (t-values in parentheses)", "expect Text1 Degrees of freedom = 2",
            "visible Command6 0", "shot /tmp/tavolin-momfit5-results.png", "click Command7"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  EXPECT_EQ(Data("ROUTE.TMP"), "MOMFIT\r\n");
  EXPECT_EQ(Data("COMMONB.TMP"), "1\r\n");
  EXPECT_EQ(Data("MOMFITXASZ.TMP"), "2,3\r\n3\r\n1\r\n2\r\n3\r\n3\r\n1\r\n2\r\n3\r\n");
  // p = 4 and the map, equation by equation, regressor by regressor.
  EXPECT_EQ(Data("PMMOMFIT.TMP"),
            "4\r\n"
            "1\r\n0\r\n0\r\n0\r\n"
            "0\r\n0\r\n0\r\n0\r\n"
            "0\r\n1\r\n0\r\n0\r\n"
            "1\r\n0\r\n0\r\n0\r\n"
            "0\r\n0\r\n1\r\n0\r\n"
            "0\r\n0\r\n0\r\n1\r\n");
  EXPECT_EQ(Data("XTEXT.TMP"),
            "\"b(1) * [X(1,1) = Income]\"\r\n\"0 * [X(1,2) = Price]\"\r\n\"b(2) * [X(1,3) = 1]\"\r\n"
            "\"b(1) * [X(2,1) = Income]\"\r\n\"b(3) * [X(2,2) = Price]\"\r\n\"b(4) * [X(2,3) = 1]\"\r\n");
  EXPECT_EQ(Data("OUTPUT2.TMP"),
            "\"y(1) = Cons\"\r\n\"= b(1) * [X(1,1) = Income]\"\r\n\"+ 0 * [X(1,2) = Price]\"\r\n"
            "\"+ b(2) * [X(1,3) = 1]\"\r\n\"y(2) = Inv\"\r\n\"= b(1) * [X(2,1) = Income]\"\r\n"
            "\"+ b(3) * [X(2,2) = Price]\"\r\n\"+ b(4) * [X(2,3) = 1]\"\r\n");
  EXPECT_EQ(Data("MODEL.TMP"), Data("OUTPUT2.TMP"));
  const std::string output = Data("OUTPUT.TMP");
  // The model-variables summary is the session text's opening.
  EXPECT_EQ(output.rfind("Dependent (Y) variables:\r\n     y(1) = Cons\r\n", 0), 0u) << output;
  EXPECT_NE(output.find("Asymptotic variance matrix of sqrt(n)[b -true value]\r\n"), std::string::npos);

  // The estimates handed over are the estimator's on the same twelve rows.
  const Eigen::MatrixXd x = Markets();
  LinearGmmSystem s;
  s.Y = x.leftCols(2);
  s.X.resize(12, 3);
  s.X << x.col(2), x.col(3), Eigen::VectorXd::Ones(12);
  s.parameterMap = {Eigen::MatrixXi{{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}},
                    Eigen::MatrixXi{{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  s.instruments = {{1, 2, 3}, {1, 2, 3}};
  const LinearGmmEstimate first = EstimateFirstStep(s);
  ASSERT_EQ(first.status, NumericStatus::Success);
  const LinearGmmResult r = EstimateLinearGmm(s, first.b, PanelOption::Unrestricted);
  ASSERT_EQ(r.status, NumericStatus::Success);
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wald.ok());
  EXPECT_EQ(wald.value().n, 12);
  ASSERT_EQ(wald.value().k(), 4);
  EXPECT_FALSE(wald.value().W.has_value());
  // The start values pass through their texts, so the digits may differ
  // at the last places.
  EXPECT_TRUE(wald.value().estimates.isApprox(r.b, 1e-9))
      << wald.value().estimates.transpose() << " / " << r.b.transpose();
  EXPECT_TRUE(wald.value().V.isApprox(r.V, 1e-9));
  EXPECT_EQ(wald.value().labels[0].rfind("b(1) =    ", 0), 0u);
}

// MOMFIT5 opens over the system MOMFIT4 hands it, not over the files MOMFIT4
// writes: with those files unwritable (folders with a file inside, which
// the session's start leaves), the marked instrument, the instruction with
// its common parameter, the model lines and MODEL.TMP are as they were.
TEST_F(MomfitRun, InstrumentFormTakesTheSystemFromTheEquationFormNotItsFiles) {
  for (const char* name : {"XTEXT.TMP", "COMMONB.TMP", "OUTPUT2.TMP"}) {
    fs::create_directory(dataFolder + "/" + name);
    WriteWholeFile(dataFolder + "/" + name + "/keep", "x");
  }
  const auto run = Run(
      "MOMFIT",
      Join(ToTheEquations(2),
           {"dblclick List2 1", "click Command3", "dblclick List2 0", "dblclick List2 3", "click Command4",
            "click Command4", "answer 1", "answer 1", "answer 1", "form MOMFIT5", "equals List1 * Z(1,2) = Price",
            "expect Label2 This is the default SUR choice of instruments.", "expect Text1 = b(1) * [X(1,1) = Income]",
            "expect Text1 + b(4) * [X(2,3) = 1]", "click Command3", "click Command4", "click Command6",
            "equals Text1 GMM estimation results (t-values in parentheses)", "click Command7"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  EXPECT_EQ(Data("OUTPUT.TMP").find("looks like a SUR model"), std::string::npos);
  EXPECT_EQ(Data("MODEL.TMP"),
            "\"y(1) = Cons\"\r\n\"= b(1) * [X(1,1) = Income]\"\r\n\"+ 0 * [X(1,2) = Price]\"\r\n"
            "\"+ b(2) * [X(1,3) = 1]\"\r\n\"y(2) = Inv\"\r\n\"= b(1) * [X(2,1) = Income]\"\r\n"
            "\"+ b(3) * [X(2,2) = Price]\"\r\n\"+ b(4) * [X(2,3) = 1]\"\r\n");
}

TEST_F(MomfitRun, OneEquationAsPooledPanelAndAMissingPostEstimationMenu) {
  fs::remove(mainFolder + "/POSTFIT");
  const auto run = Run(
      "MOMFIT", Join(ToTheEquations(1),
                     {"equals List1 y = Cons", "equals Label2 X-variables:", "equals List2 X(3) = 1", "click Command4",
                      "click Command4", "form MOMFIT5", "equals List1 Z(2) = Price", "click Command3", "click Command4",
                      // Every parameter once in the one equation: the panel question is asked.
                      "visible Label3 1", "click Option1(2)", "shot /tmp/tavolin-momfit5-panel.png", "click Command5",
                      "equals Text1 This is a pooled panel data model.", "click Command6",
                      "equals Text1 GMM estimation results (t-values in parentheses)", "click Command7", "answer 1",
                      "form MOMFIT5", "visible Command7 1", "click Command1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // POSTFIT was missing: the program stayed until Cancel, which returned to the main program.
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_EQ(Data("ROUTE.TMP"), "MOMFIT\r\n");
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wald.ok());
  EXPECT_EQ(wald.value().k(), 3);
}

// One equation with a coefficient set to zero: the instruction names the
// SUR default, which marks that regressor's instrument; double clicks take
// it in again. The layout check sees the form with its longest instruction.
TEST_F(MomfitRun, OneEquationWithAZeroCoefficientTogglesItsInstrument) {
  const auto run =
      Run("MOMFIT",
          Join(ToTheEquations(1),
               {"mouse-dblclick List2 1", "equals List2 0 * [X(2) = Price]", "mouse-click Command4",
                "mouse-click Command4", "form MOMFIT5", "expect Label2 This is the default SUR choice of instruments.",
                "expect Label2 your model looks like a SUR model!", "equals List1 * Z(2) = Price",
                "mouse-dblclick List1 1", "equals List1 Z(2) = Price", "mouse-dblclick List1 0",
                "equals List1 * Z(1) = Income", "mouse-dblclick List1 0", "shot /tmp/tavolin-momfit5-sur.png",
                "mouse-click Command3", "equals Text1 Z(2) = Price", "equals Text1 Z(3) = 1", "mouse-click Command1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Data("MOMFITXASZ.TMP"), "1,3\r\n3\r\n1\r\n2\r\n3\r\n");
}

TEST_F(MomfitRun, AnEquationWithoutInstrumentsStopsTheWay) {
  const auto run =
      Run("MOMFIT", Join(ToTheEquations(1), {"click Command4", "click Command4", "form MOMFIT5", "dblclick List1 0",
                                             "dblclick List1 1", "dblclick List1 2", "click Command3",
                                             "equals Text1 No instruments specified for one of the equations!",
                                             "enabled Command3 0", "visible Command4 0", "click Command1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(dataFolder + "/MOMFITXASZ.TMP"));
  EXPECT_FALSE(Exists(dataFolder + "/WALDT.TMP"));
}

}  // namespace
}  // namespace tav::test
