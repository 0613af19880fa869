// The road from an estimated VAR's files, as the estimation road writes
// them, to its responses: after least squares alone (no elements of L in WALDT.TMP) the factor comes from
// VARL.TMP and the standard errors must equal the numpy delta method with
// the lag coefficients' variance alone (tests/reference/var/
// var_delta_method.py, case "nolvar"); after the maximum likelihood step
// the elements of L and their variance come from WALDT.TMP; files that do
// not fit the model are refused with the reason, never read past.
#include "timeseries/var/var_response_road.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "files/estimation_handover.h"
#include "files/var_files.h"
#include "files/var_response_files.h"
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
    model.seriesNames = {"g", "c", "i"};
    model.data.resize(static_cast<Eigen::Index>(rows.size()), 3);
    for (size_t t = 0; t < rows.size(); ++t)
      for (int j = 0; j < 3; ++j) model.data(static_cast<Eigen::Index>(t), j) = rows[t][static_cast<size_t>(j)];
    model.first = 1;
    model.last = 195;  // 1950:2 to 1998:4
    model.calendar = {4, 2};
    model.dataType = 2;
    model.firstLabel = "1950.2";
    model.order = 2;
    // The zero pattern form writes the pattern before the estimation.
    ASSERT_TRUE(WriteVarPatternFile(data / kVarZeroFile, Eigen::MatrixXi::Ones(3, 3)));
    estimation.emplace(model, data);
    ASSERT_TRUE(estimation->Ols().ok);
  }
  void TearDown() override { fs::remove_all(data); }
  VarResponseRoadInputs Inputs(int horizon = 20) const { return VarResponseInputsOf(model, data, horizon); }
  fs::path data;
  VarModel model;
  std::optional<VarEstimation> estimation;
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
  EXPECT_NE(r.text.find("uncertainty of the lag coefficients only."), std::string::npos);
  const auto plots = ReadResponsePlotFile(data / kResponsePlotFile);
  ASSERT_TRUE(plots);
  EXPECT_EQ(plots->horizon, 20);
  EXPECT_EQ(plots->blocks[1].title, "Response of g to a unit shock in c");
  const auto table = ReadDecompositionFile(data / kDecompositionFile);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->size(), 3U * (4 + 6 + 2 + 20 + 1));
}

TEST_F(VarResponseRoad, AfterMaximumLikelihoodTheFactorAndItsVarianceComeFromTheWaldFile) {
  ASSERT_TRUE(estimation->Fiml().ok);
  const auto wald = ReadWaldInputs(data / kWaldFileName);
  ASSERT_TRUE(wald);
  ASSERT_EQ(wald->k(), 21 + 6);
  const Eigen::VectorXd theta = wald->estimates.tail(6);
  const Eigen::MatrixXd W = wald->V.bottomRightCorner(6, 6);
  fs::remove(data / kVarFactorFile);  // not needed on this road
  const VarResponseRoadResult r = RunVarResponses(Inputs(10));
  ASSERT_EQ(r.refusal, "");
  EXPECT_TRUE(r.responses.impactVarianceUsed);
  // At horizon 0 the responses are the elements of L, whose standard errors
  // are those of the file's own variance.
  const int at[3][3] = {{0, -1, -1}, {1, 2, -1}, {3, 4, 5}};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const double se = at[j][i] < 0 ? 0.0 : std::sqrt(W(at[j][i], at[j][i]) / 193.0);
      EXPECT_CLOSE(r.responses.standardError[0](j, i), se, test::Rel(1e-12)) << j << "," << i;
      EXPECT_EQ(r.responses.response[0](j, i), at[j][i] < 0 ? 0.0 : theta(at[j][i]));
    }
  EXPECT_EQ(r.text.find("uncertainty of the lag coefficients only."), std::string::npos);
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
