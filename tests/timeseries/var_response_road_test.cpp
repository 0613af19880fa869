// The road from an estimated VAR's files to its responses: after least
// squares alone (no elements of L in WALDT.TMP) the factor comes from
// VARL.TMP and the standard errors must equal the numpy delta method with
// the lag coefficients' variance alone (tests/reference/var/
// var_delta_method.py, case "nolvar"); after the maximum likelihood step
// the elements of L and their variance come from WALDT.TMP; files that do
// not fit the model are refused with the reason, never read past.
#include "timeseries/var/var_response_road.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/estimation_handover.h"
#include "files/var_files.h"
#include "files/var_response_files.h"
#include "num/var/var_estimation.h"
#include "tests/support/reference_tables.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class VarResponseRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    data = test::MakeTempFolder("tavolin_varresponseroad");
    const auto rows = test::ReferenceNumberRows("var", "var_input.csv");
    VarSpecification spec;
    spec.series.resize(195, 3);  // 1950:2 to 1998:4
    for (Eigen::Index t = 0; t < 195; ++t)
      spec.series.row(t) << rows[static_cast<size_t>(t)][0], rows[static_cast<size_t>(t)][1],
          rows[static_cast<size_t>(t)][2];
    spec.deterministic = Eigen::MatrixXd::Ones(193, 1);
    spec.order = 2;
    const VarSystemResult built = BuildVarSystem(spec);
    ASSERT_EQ(built.status, NumericStatus::Success);
    system = built.system;
    estimate = EstimateVarOls(system);
    ASSERT_EQ(estimate.status, NumericStatus::Success);
    wald.n = 193;
    for (int j = 0; j < 21; ++j) wald.labels.push_back("x(" + std::to_string(j + 1) + ")");
    wald.estimates = estimate.b;
    wald.V = estimate.V;
    ASSERT_TRUE(WriteWaldInputs(data / kWaldFileName, wald));
    ASSERT_TRUE(WriteVarPatternFile(data / kVarZeroFile, Eigen::MatrixXi::Ones(3, 3)));
    ASSERT_TRUE(WriteVarPatternFile(data / kVarFactorPatternFile, LowerTrianglePattern(3)));
    ASSERT_TRUE(WriteVarFactorFile(data / kVarFactorFile, estimate.L));
  }
  void TearDown() override { fs::remove_all(data); }
  VarResponseRoadInputs Inputs(int horizon = 20) const { return {data, {"g", "c", "i"}, 2, 1, horizon}; }
  fs::path data;
  VarSystem system;
  VarEstimate estimate;
  WaldInputs wald;
};

TEST_F(VarResponseRoad, AfterLeastSquaresTheFactorComesFromSigmaWithoutItsVariance) {
  const VarResponseRoadResult r = RunVarResponses(Inputs());
  ASSERT_EQ(r.refusal, "");
  EXPECT_FALSE(r.responses.impactVarianceUsed);
  EXPECT_TRUE(r.unwritten.empty());
  const auto se = test::ReferenceCells("var", "var_delta_se.csv");
  int checked = 0;
  for (size_t row = 1; row < se.size(); ++row) {
    const auto& c = se[row];
    if (c[0] != "nolvar") continue;
    const auto k = static_cast<size_t>(test::ReferenceCellNumber(c[3]));
    const auto j = static_cast<Eigen::Index>(test::ReferenceCellNumber(c[1]) - 1);
    const auto i = static_cast<Eigen::Index>(test::ReferenceCellNumber(c[2]) - 1);
    EXPECT_CLOSE(r.responses.response[k](j, i), test::ReferenceCellNumber(c[4]), test::RelAbs(1e-10, 1e-14));
    EXPECT_CLOSE(r.responses.standardError[k](j, i), test::ReferenceCellNumber(c[5]), test::RelAbs(1e-9, 1e-14));
    ++checked;
  }
  EXPECT_EQ(checked, 9 * 21);
  EXPECT_NE(r.text.find("the standard errors hold the uncertainty of the lag"), std::string::npos);
  const auto plots = ReadResponsePlotFile(data / kResponsePlotFile);
  ASSERT_TRUE(plots);
  EXPECT_EQ(plots->horizon, 20);
  EXPECT_EQ(plots->blocks[1].title, "Response of g to a unit shock in c");
  const auto table = ReadDecompositionFile(data / kDecompositionFile);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->size(), 3U * (3 + 6 + 2 + 20 + 1));
}

TEST_F(VarResponseRoad, AfterMaximumLikelihoodTheFactorAndItsVarianceComeFromTheWaldFile) {
  const VarFimlVariance fiml = FimlVarianceOfFactor(estimate.residuals, estimate.L);
  ASSERT_EQ(fiml.status, NumericStatus::Success);
  const WaldInputs withL =
      WithFactorElements(wald, {"L(1,1)", "L(2,1)", "L(2,2)", "L(3,1)", "L(3,2)", "L(3,3)"}, fiml.theta, fiml.W);
  ASSERT_TRUE(WriteWaldInputs(data / kWaldFileName, withL));
  fs::remove(data / kVarFactorFile);  // not needed on this road
  const VarResponseRoadResult r = RunVarResponses(Inputs(10));
  ASSERT_EQ(r.refusal, "");
  EXPECT_TRUE(r.responses.impactVarianceUsed);
  // At horizon 0 the responses are the elements of L, whose standard errors
  // are those of the file's own variance.
  const int at[3][3] = {{0, -1, -1}, {1, 2, -1}, {3, 4, 5}};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const double se = at[j][i] < 0 ? 0.0 : std::sqrt(fiml.W(at[j][i], at[j][i]) / 193.0);
      EXPECT_CLOSE(r.responses.standardError[0](j, i), se, test::Rel(1e-12)) << j << "," << i;
      EXPECT_EQ(r.responses.response[0](j, i), at[j][i] < 0 ? 0.0 : fiml.theta(at[j][i]));
    }
  EXPECT_EQ(r.text.find("the standard errors hold the uncertainty of the lag"), std::string::npos);
}

TEST_F(VarResponseRoad, FilesThatDoNotFitAreRefusedWithTheReason) {
  // Another zero pattern: WALDT.TMP holds more coefficients than the model.
  Eigen::MatrixXi z = Eigen::MatrixXi::Ones(3, 3);
  z(0, 2) = 0;
  ASSERT_TRUE(WriteVarPatternFile(data / kVarZeroFile, z));
  EXPECT_NE(RunVarResponses(Inputs()).refusal.find("do not belong to this VAR"), std::string::npos);
  ASSERT_TRUE(WriteVarPatternFile(data / kVarZeroFile, Eigen::MatrixXi::Ones(3, 3)));
  // Least squares alone and no factor file: nothing to take L from.
  fs::remove(data / kVarFactorFile);
  EXPECT_NE(RunVarResponses(Inputs()).refusal.find("factor L"), std::string::npos);
  fs::remove(data / kWaldFileName);
  EXPECT_NE(RunVarResponses(Inputs()).refusal.find("estimates"), std::string::npos);
  EXPECT_FALSE(fs::exists(data / kResponsePlotFile));
}

TEST_F(VarResponseRoad, ResettingThePlotStateRemovesBothFiles) {
  ASSERT_TRUE(WriteResponsePlotNumber(data / kResponsePlotNumberFile, 2));
  ASSERT_TRUE(WriteResponsePlotList(data / kResponsePlotListFile, {{"a", true}}));
  EXPECT_TRUE(ResetResponsePlotState(data));
  EXPECT_FALSE(fs::exists(data / kResponsePlotNumberFile));
  EXPECT_FALSE(fs::exists(data / kResponsePlotListFile));
  EXPECT_TRUE(ResetResponsePlotState(data));  // nothing there is no failure
}

}  // namespace
}  // namespace tav
