// The structural road on a small estimate of two series: after least
// squares or SUR there is no variance of L, so the identification tests no
// unused restriction, solves the model and hands B^-1 on without t-values
// and without Wald inputs; a final estimate whose B is singular hands
// nothing on.
#include "timeseries/var/svar_road.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/estimation_handover.h"
#include "files/var_files.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class SvarRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = test::MakeTempFolder("tavolin_svarroad");
    L << 0.8, 0.0, 0.3, 0.5;
    ASSERT_TRUE(WriteVarFactorFile(fs::path(folder) / kVarFactorBackupFile, L));
    ASSERT_TRUE(WriteVarFactorFile(fs::path(folder) / kVarFactorFile, L));
    WaldInputs ols;  // the coefficients alone, as least squares leaves them
    ols.n = 120;
    ols.labels = {"x(1,1)", "x(2,1)"};
    ols.estimates = Eigen::Vector2d(0.5, 0.25);
    ols.V = Eigen::Matrix2d::Identity();
    ASSERT_TRUE(WriteWaldInputs(fs::path(folder) / kVarWaldBackupFile, ols));
    in.dataFolder = folder;
    in.names = {"g", "c"};
    in.A.resize(2, 2);
    in.A << 1, 0, -1, 1;
    in.route = kStructuralSurRoute;
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string folder;
  Eigen::Matrix2d L;
  SvarRoadInputs in;
};

TEST_F(SvarRoad, AfterLeastSquaresTheSolutionGoesOnWithoutTheVarianceOfL) {
  const SvarIdentificationRun run = IdentifySvar(in);
  EXPECT_EQ(run.end, SvarIdentificationEnd::Continue);
  EXPECT_NE(run.text.find("which only the maximum likelihood estimate of the VAR gives."), std::string::npos)
      << run.text;
  EXPECT_EQ(run.text.find("Structural model:\r\n\r\n"), std::string::npos) << "no t-values without the variance of L";
  EXPECT_TRUE(run.unwritten.empty());
  // Recursive: B^-1 is L again.
  const auto Binv = ReadVarFactorFile(fs::path(folder) / kVarFactorFile);
  ASSERT_TRUE(Binv);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_CLOSE((*Binv)(i, j), L(i, j), test::RelAbs(1e-14, 1e-16)) << i << "," << j;
  EXPECT_FALSE(fs::exists(fs::path(folder) / kStructuralWaldFile));
  EXPECT_FALSE(SvarOffersWaldTests(in));
}

TEST_F(SvarRoad, AfterLeastSquaresTheUnusedRestrictionIsNotTestedFromTheCoefficients) {
  in.A << 1, 0, 0, 1;  // the diagonal alone: B'B(2,1) = 0 is the restriction no unknown reaches
  const SvarIdentificationRun run = IdentifySvar(in);
  EXPECT_NE(run.text.find("0 = "), std::string::npos) << run.text;
  EXPECT_NE(run.text.find("it cannot be conducted after OLS or SUR."), std::string::npos) << run.text;
  EXPECT_EQ(run.text.find("Chi-square("), std::string::npos) << run.text;
  EXPECT_EQ(run.end, SvarIdentificationEnd::Continue);
}

TEST_F(SvarRoad, ASingularBInTheFinalEstimateLeavesTheImpactFileAsItWas) {
  in.route = kStructuralMlRoute;
  const std::string before = test::ReadWholeFile((fs::path(folder) / kVarFactorFile).string());
  const SvarFinalRun run =
      FinishSvarEstimate(in, StructuralRun{-10.0, 0.5, 1, {1.0, 2.0, 0.0}}, IterationEnding::Converged);
  EXPECT_FALSE(run.complete);
  EXPECT_EQ(run.caption, " Structural VAR: ML Estimation results");
  EXPECT_NE(run.text.find("Matrix B is singular. Respecify your model!"), std::string::npos);
  EXPECT_EQ(test::ReadWholeFile((fs::path(folder) / kVarFactorFile).string()), before);
}

// A search stopped short of convergence: its B is shown, but no variance
// or t-value, and neither the impact file nor a Wald file changes.
TEST_F(SvarRoad, AnUnconvergedSearchIsShownButHandsNothingOn) {
  in.route = kStructuralMlRoute;
  const std::string impact = test::ReadWholeFile((fs::path(folder) / kVarFactorFile).string());
  const std::string wald = test::ReadWholeFile((fs::path(folder) / kVarWaldBackupFile).string());
  for (const IterationEnding ending : {IterationEnding::IterationLimit, IterationEnding::Flat}) {
    const SvarFinalRun run = FinishSvarEstimate(in, StructuralRun{-10.0, 0.5, 1, {1.0, 0.5, 2.0}}, ending);
    EXPECT_FALSE(run.complete);
    EXPECT_EQ(run.caption, " Structural VAR model: results of a search that did not converge");
    EXPECT_NE(run.text.find("Matrix B^-1:"), std::string::npos);
    EXPECT_NE(run.text.find("These values are no estimate"), std::string::npos);
    EXPECT_EQ(run.text.find("Asymptotic variance"), std::string::npos) << run.text;
    EXPECT_EQ(test::ReadWholeFile((fs::path(folder) / kVarFactorFile).string()), impact);
    EXPECT_EQ(test::ReadWholeFile((fs::path(folder) / kVarWaldBackupFile).string()), wald);
    EXPECT_FALSE(fs::exists(fs::path(folder) / kStructuralWaldFile));
    EXPECT_FALSE(fs::exists(fs::path(folder) / kWaldFileName));
  }
}

}  // namespace
}  // namespace tav
