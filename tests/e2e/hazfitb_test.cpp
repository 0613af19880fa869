// HAZFITB run whole under a script: the bracket dummies and covariates, the
// data check, the brackets taken from the dummies' names, the hazard option,
// both simplex stages and the hand-over to the post-estimation menu; the
// estimates handed over are compared with survival's survreg (Weibull) and
// with the complementary log-log GLM on person-period data (piecewise
// constant), and the hand-over files with their layouts.
#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "files/curve_data_file.h"
#include "files/estimation_handover.h"
#include "files/variable_file.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/num/duration/hazard_reference.h"
#include "tests/support/tolerance.h"

namespace tav::test {
namespace {

class HazfitbRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallEstimationProgram("HAZFITB");
    WriteWholeFile(work + "/HAZFITB.NOT", "1\r\n");
    const auto rows = HazardNumberRows("hazards_interval_input.csv");
    Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), 6);
    for (size_t t = 0; t < rows.size(); ++t)
      for (size_t j = 0; j < 6; ++j) x(static_cast<Eigen::Index>(t), static_cast<Eigen::Index>(j)) = rows[t][j];
    ASSERT_TRUE(
        WriteCrossSection(x, {"DUR(0,1]", "DUR(1,2]", "DUR(2,4]", "DUR(4,8]", "x1", "x2"}, "HAZFITB test data"));
  }

  // Up to the hazard options: all six variables, the four dummies, the
  // brackets as their names give them.
  static std::vector<std::string> ToTheOptions() {
    return {"form SelVar1",
            "equals Label0 Select ALL variables in your survival model",
            "mouse-dblclick List2 0",
            "mouse-dblclick List2 1",
            "mouse-dblclick List2 2",
            "mouse-dblclick List2 3",
            "mouse-dblclick List2 4",
            "mouse-dblclick List2 5",
            "mouse-click Command1",
            "form SELOBS",
            "mouse-click SubsetNo",
            "mouse-click Continue",
            "form SelVarY2",
            "mouse-dblclick List2 0",
            "mouse-dblclick List2 1",
            "mouse-dblclick List2 2",
            "mouse-dblclick List2 3",
            "equals List2 * DUR(4,8]",
            "shot /tmp/tavolin-hazfitb-selvary2.png",
            "mouse-click Command1",
            "form SelvarYInfo",
            "mouse-click Command1",
            "form SurvivalModelVar",
            "equals List2 X(2) = x2",
            "mouse-click Command2",
            "visible Command3 1",
            "mouse-click Command3",
            "equals Frame3 Brackets of Y( 1)",
            "equals LB 0",
            "equals UB 1",
            "shot /tmp/tavolin-hazfitb-brackets.png",
            "mouse-click LUBOK",
            "mouse-click LUBOK",
            "mouse-click LUBOK",
            "mouse-click LUBOK",
            "visible Command4 1",
            "equals Text2 Effective (sub-)sample size: 400",
            "shot /tmp/tavolin-hazfitb-summary.png",
            "mouse-click Command4",
            "form HazardOptions",
            "equals BigM 4"};
  }

  // Both stages, each started by hand, and the output.
  static std::vector<std::string> BothStages() {
    return {"form SurvivalOptions",
            "equals Frame2 Hazard function option: Weibull baseline hazard",
            "equals qlabel 1",
            "mouse-click Command3",
            "visible Command4 1",
            "mouse-click Command4",
            "form SurvivalParameters",
            "equals List1 beta(2) = 0.00000E+00",
            "shot /tmp/tavolin-hazfitb-parameters.png",
            "mouse-click Command2",
            "form MLSimplex",
            "mouse-click Command1",
            "visible Command2 1",
            "mouse-click Command2",
            "form SurvivalParameters",
            "equals Command2 Restart SIMPLEX iteration",
            "equals List2 1.00000E-10 < alpha(2) < 1.00000E+02",
            "mouse-click Command2",
            "form MLSimplex",
            "mouse-click Command1",
            "visible Command2 1",
            "equals Label0 SIMPLEX procedure successfully completed",
            "shot /tmp/tavolin-hazfitb-simplex.png",
            "mouse-click Command2",
            "visible Command3 1",
            "mouse-click Command3"};
  }

  void CheckEstimates(const std::string& model, int k) {
    const auto ref = HazardReferenceValues(model);
    WaldInputs w;
    ASSERT_TRUE(ReadHandedOverWald(k, 400, w));
    for (int i = 0; i < k; ++i) {
      EXPECT_CLOSE(w.estimates(i), ref[static_cast<size_t>(i)].estimate, Rel(1e-5))
          << ref[static_cast<size_t>(i)].parameter;
      EXPECT_CLOSE(std::sqrt(w.V(i, i) / 400), ref[static_cast<size_t>(i)].se, Rel(1e-3));
      EXPECT_EQ(w.labels[static_cast<size_t>(i)].substr(0, ref[static_cast<size_t>(i)].parameter.size()),
                ref[static_cast<size_t>(i)].parameter);
    }
    EXPECT_EQ(Data("ROUTE.TMP"), "\"HAZFITB\"\r\n");
    const auto dg = ReadVariableFile(dataFolder + "/DG.TMP", 400);
    ASSERT_TRUE(dg);
    EXPECT_EQ(dg->names.back(), "dg(z,b)/db(" + std::to_string(k) + ")");
    EXPECT_NEAR(dg->values.col(0).sum(), 0.0, 1e-2);  // the scores sum to 0 at the optimum
    const std::string model_ = Data("MODEL.TMP");
    EXPECT_EQ(model_.substr(0, 10), "Parameters");
    EXPECT_NE(model_.find(" x2\r\n"), std::string::npos);
    EXPECT_NE(Data("OUTPUT.TMP").find("Estimation results:"), std::string::npos);
  }
};

// The interval-censored program's help: its own text with the closing
// paragraph, and its document handed to the desktop's opener.
TEST_F(HazfitbRun, TheHelpGivesItsTextAndOpensItsDocument) {
  std::filesystem::remove(work + "/HAZFITB.NOT");
  std::filesystem::copy_file(std::string(TAVOLIN_MAIN_FOLDER) + "/HAZFITB.PDF", mainFolder + "/HAZFITB.PDF");
  const auto run =
      Run("HAZFITB", {"form SurvivalHelp", "equals Label0 About Tavolin module HAZFITB",
                      "equals Text1 This Tavolin module estimates a proportional hazard model without unobserved "
                      "heterogeneity for a duration T, conditional on a vector of covariates. The duration T is not "
                      "observed directly, but only in the form of intervals.",
                      "equals Text1 A brief explanation of the model and the data is available as file HAZFITB.PDF "
                      "in the Tavolin folder. If you open it, Tavolin will be minimized.",
                      "equals Text1 If you check 'Don't bother me again', you will no longer be bothered by this "
                      "window. However, if you take the guided tour for first time Tavolin users you will see this "
                      "window again. The same applies if you click a 'Help' button.",
                      "equals Command1 Open HAZFITB.PDF", "mouse-click Command1", "form SelVar1",
                      // The frame has stepped aside for the document: no pointer reaches it.
                      "equals Label0 Select ALL variables in your survival model", "click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), (std::vector<ProgramStart>{{"xdg-open", {mainFolder + "/HAZFITB.PDF"}}, {"TAVOLIN", {work}}}));
}

TEST_F(HazfitbRun, WeibullThroughToThePostEstimationMenu) {
  std::vector<std::string> script = ToTheOptions();
  for (const char* line : {"mouse-click ShowOption1", "equals Frame1 Option 1: Weibull baseline hazard",
                           "shot /tmp/tavolin-hazfitb-options.png", "mouse-click ChosenOption1"})
    script.push_back(line);
  for (const std::string& line : BothStages()) script.push_back(line);
  const auto run = Run("HAZFITB", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  CheckEstimates("interval_weibull", 4);
  const auto h1 = ReadCurveDataFile(dataFolder + "/HAZARD1.TMP");
  const auto h2 = ReadCurveDataFile(dataFolder + "/HAZARD2.TMP");
  ASSERT_TRUE(h1 && h2);
  EXPECT_EQ(h1->caption, "Integrated Weibull baseline hazard");
  EXPECT_EQ(h2->caption, "Weibull baseline hazard");
  ASSERT_EQ(h1->x.size(), 101u);
  EXPECT_EQ(h1->x.back(), 8.0);
  EXPECT_EQ(h2->x.front(), 0.5);  // half the first bracket point: the hazard may be infinite at 0
}

// In batch mode one Start runs both stages; the final stage hands back to
// the user, who asks for the variance matrix as well.
TEST_F(HazfitbRun, PiecewiseConstantHazardInBatchModeWithItsTable) {
  std::vector<std::string> script = ToTheOptions();
  for (const char* line : {"mouse-click ChosenOption0", "form SurvivalOptions", "mouse-click Command3",
                           "mouse-click Command4", "form SurvivalParameters", "mouse-click Command2", "form MLSimplex",
                           "mouse-click Check1", "mouse-click Command1", "form SurvivalParameters", "form MLSimplex",
                           "visible Command2 1", "equals Label0 SIMPLEX procedure successfully completed",
                           "mouse-click Command2", "visible Command3 1", "check Check3 1", "mouse-click Command3"})
    script.push_back(line);
  const auto run = Run("HAZFITB", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  CheckEstimates("interval_piecewise", 6);
  const auto h1 = ReadCurveDataFile(dataFolder + "/HAZARD1.TMP");
  const auto h2 = ReadCurveDataFile(dataFolder + "/HAZARD2.TMP");
  ASSERT_TRUE(h1 && h2);
  EXPECT_EQ(h1->caption, "Piecewise linear integrated baseline hazard");
  EXPECT_EQ(h1->x, (std::vector<double>{0, 1, 2, 4, 8}));
  EXPECT_EQ(h2->x.size(), 8u);
  const std::string output = Data("OUTPUT.TMP");
  EXPECT_LT(output.find("normally distributed with zero mean vector and"),
            output.find("Bracket point Integrated hazard"));
  EXPECT_NE(output.find("Bracket point Integrated hazard"), std::string::npos);
}

// Brackets that overlap are refused with a message, and every bracket is
// entered again.
TEST_F(HazfitbRun, OverlappingBracketsAreEnteredAgain) {
  std::vector<std::string> script = ToTheOptions();
  script.resize(static_cast<size_t>(std::find(script.begin(), script.end(), "mouse-click LUBOK") - script.begin()));
  for (const char* line : {"mouse-click LUBOK",
                           "type LB 0.5",
                           "mouse-click LUBOK",
                           "mouse-click LUBOK",
                           "mouse-click LUBOK",
                           "form MyMessageBoxFrm",
                           "expect Label2 must not overlap",
                           "answer 1",
                           "form SurvivalModelVar",
                           "equals Frame3 Brackets of Y( 1)",
                           "equals List1 Y(2) = DUR(1,2]",
                           "mouse-click LUBOK",
                           "mouse-click LUBOK",
                           "mouse-click LUBOK",
                           "mouse-click LUBOK",
                           "visible Command4 1",
                           "mouse-click Command4",
                           "form HazardOptions",
                           "shot /tmp/tavolin-hazfitb-option0.png",
                           "mouse-click ShowOption1",
                           "mouse-click Showoption2",
                           "shot /tmp/tavolin-hazfitb-option2.png",
                           "mouse-click ShowOption3",
                           "shot /tmp/tavolin-hazfitb-option3.png",
                           "mouse-click ShowOption4",
                           "shot /tmp/tavolin-hazfitb-option4.png",
                           "mouse-click ShowOption0",
                           "visible Frame0 1",
                           "mouse-click Command1",
                           "form SelVar1"})
    script.push_back(line);
  script.push_back("leave");
  const auto run = Run("HAZFITB", script);
  EXPECT_EQ(Starts(), NoStarts());
  EXPECT_FALSE(Exists(dataFolder + "/Y.TMP"));  // the restart removed the hand-over files
  // The script ends on the restarted selection, where the program waits.
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tav::test
