// HAZFITA run whole under a script: the duration and its censoring dummy,
// the data check, the Weibull hazard, both simplex stages and the hand-over
// to the post-estimation menu; the estimates handed over are compared with
// survival's survreg, and the hand-over files with their layouts.
#include <Eigen/Dense>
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

class HazfitaRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallEstimationProgram("HAZFITA");
    WriteWholeFile(work + "/HAZFITA.NOT", "1\r\n");
  }

  void WriteData(double censorShift) {
    const auto rows = HazardNumberRows("hazards_right_input.csv");
    Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), 4);
    for (size_t t = 0; t < rows.size(); ++t)
      for (size_t j = 0; j < 4; ++j) x(static_cast<Eigen::Index>(t), static_cast<Eigen::Index>(j)) = rows[t][j];
    x.col(1).array() += censorShift;
    ASSERT_TRUE(WriteCrossSection(x, {"T", "C", "z1", "z2"}, "HAZFITA test data"));
  }

  static std::vector<std::string> ToTheCheck() {
    return SelectWholeSample(4, {"form SelVarSurvivalTime", "mouse-dblclick List1 0", "mouse-click Command1",
                                 "equals Label0 Select the right-censoring dummy variable", "mouse-dblclick List1 1",
                                 "mouse-click Command1"});
  }
};

TEST_F(HazfitaRun, WeibullThroughToThePostEstimationMenu) {
  WriteData(0.0);
  std::vector<std::string> script = ToTheCheck();
  for (const char* line : {"visible Command3 1",
                           "equals Label0 Chosen model variables",
                           "equals Text1 C = C (1=>censored, 0=>not)",
                           "shot /tmp/tavolin-hazfita-variables.png",
                           "mouse-click Command3",
                           "form HazardOptions",
                           "equals Frame1 Option 1: Weibull baseline hazard",
                           "shot /tmp/tavolin-hazfita-options.png",
                           "mouse-click ChosenOption1",
                           "form SurvivalParameters",
                           "mouse-click Command2",
                           "form MLSimplex",
                           "mouse-click Command1",
                           "visible Command2 1",
                           "mouse-click Command2",
                           "form SurvivalParameters",
                           "equals List1 alpha(2) = 1.00000E+00",
                           "mouse-click Command2",
                           "form MLSimplex",
                           "mouse-click Command1",
                           "visible Command2 1",
                           "equals Label0 SIMPLEX procedure successfully completed",
                           "mouse-click Command2",
                           "visible Command3 1",
                           "mouse-click Command3"})
    script.push_back(line);
  const auto run = Run("HAZFITA", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  const auto ref = HazardReferenceValues("right_weibull");
  WaldInputs w;
  ASSERT_TRUE(ReadHandedOverWald(4, 300, w));
  for (int i = 0; i < 4; ++i) {
    const auto& r = ref[static_cast<size_t>(i)];
    EXPECT_CLOSE(w.estimates(i), r.estimate, Rel(1e-5)) << r.parameter;
    EXPECT_CLOSE(std::sqrt(w.V(i, i) / 300), r.se, Rel(1e-3)) << r.parameter;
  }
  EXPECT_EQ(Data("ROUTE.TMP"), "\"HAZFITA\"\r\n");
  const auto h1 = ReadCurveDataFile(dataFolder + "/HAZARD1.TMP");
  ASSERT_TRUE(h1);
  EXPECT_EQ(h1->caption, "Plot of the baseline hazard (Option = 1)");
  EXPECT_EQ(h1->x.size(), 101u);
  EXPECT_FALSE(Exists(dataFolder + "/HAZARD2.TMP"));
  const auto dg = ReadVariableFile(dataFolder + "/DG.TMP", 300);
  ASSERT_TRUE(dg);
  EXPECT_EQ(dg->names.size(), 4u);
}

// A censoring dummy coded 1 and 2 is refused, not shifted to 0 and 1.
TEST_F(HazfitaRun, ACensoringDummyNotCodedZeroOneIsRefused) {
  WriteData(1.0);
  std::vector<std::string> script = ToTheCheck();
  script.push_back("equals Label0 Variable C is not a dummy variable coded 1 (censored) and 0 (not censored)");
  script.push_back("visible Command3 0");
  script.push_back("mouse-click Command2");
  script.push_back("form SelVar1");
  const auto run = Run("HAZFITA", script);
  // The script ends on the restarted selection, where the program waits.
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
  EXPECT_EQ(Starts(), NoStarts());
  EXPECT_FALSE(Exists(dataFolder + "/CENSOR.TMP"));
}

}  // namespace
}  // namespace tav::test
