// The two-stage road without windows: the session lines of the choice, and
// the series read against the observation flags.
#include "regression/linear/two_stage_road.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/fit_series_files.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

TEST(TwoStageRoad, ChoiceLinesNameEndogenousAndExogenousRegressors) {
  using Lines = std::vector<std::string>;
  const struct {
    Lines endogenous, regressors, expected;
  } cases[] = {
      {{"x1", "x2"},
       {"x1", "x2", "x3", "1"},
       {"Endogenous X variables:", "Y*(1)=x1", "Y*(2)=x2", "", "Exogenous X variables:", "X*(1)=x3", "X*(2)=1", ""}},
      {{"p"}, {"p", "1"}, {"Endogenous X variable:", "Y*=p", "", "Exogenous X variable:", "X*=1", ""}},
      {{"p"}, {"p"}, {"Endogenous X variable:", "Y*=p", "", "Exogenous X variables:", "NONE!", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(EndogenousChoiceLines(c.endogenous, c.regressors), c.expected);
}

TEST(TwoStageRoad, SampleAndSeriesFollowTheObservationFlags) {
  constexpr double m = -99999.99;
  TwoStageFiles f;
  // Y.TMP with two columns: the dependent variable is the last.
  f.y.names = {"other", "q"};
  f.y.values.resize(5, 2);
  f.y.values << 0, 1.0, 0, 2.5, 0, 2.0, 0, 4.5, 0, m;
  f.x.names = {"p", "1"};
  f.x.values.resize(5, 2);
  f.x.values << m, 1, 1.0, 1, 2.0, 1, 3.0, 1, 4.0, 1;
  f.z.names = {"c", "1"};
  f.z.values.resize(5, 2);
  f.z.values << 0.5, 1, 1.5, 1, 1.0, 1, 3.5, 1, 2.0, 1;
  // 1: no regressors; 2..4 in the sample; 5: forecast (regressors, no Y).
  f.observations.labels = {"1", "2", "3", "4", "5"};
  f.observations.flags = {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 0, 0}};

  const TwoStageLeastSquaresSpecification spec = TwoStageInputs(f, false);
  ASSERT_EQ(spec.y.size(), 3);
  EXPECT_EQ(spec.y, Eigen::Vector3d(2.5, 2.0, 4.5));
  EXPECT_EQ(spec.X(0, 0), 1.0);
  EXPECT_EQ(spec.Z(2, 0), 3.5);
  EXPECT_EQ(spec.yName, "q");

  const Eigen::Vector2d b(2.0, 0.5);
  const NamedSeries g = TwoStageResponse(f, b, m);
  const NamedSeries u = TwoStageResidual(f, b, m);
  EXPECT_EQ(g.name, "2SLS Response of q");
  EXPECT_EQ(u.name, "2SLS Residual of q");
  Eigen::VectorXd expectedG(5), expectedU(5);
  expectedG << m, 2.5, 4.5, 6.5, 8.5;
  expectedU << m, 0.0, -2.5, -2.0, m;
  EXPECT_EQ(g.values, expectedG);
  EXPECT_EQ(u.values, expectedU);
}

TEST(TwoStageRoad, SetsHeldStandForTheFilesTheyWereWrittenTo) {
  // The choice window hands the sets it wrote to XX.TMP and ZZ.TMP on: the
  // estimation then reads what it would have read from the files, and a
  // set that does not fit the observations is refused as its file would be.
  const std::string folder = test::MakeTempFolder("tavolin_two_stage");
  const auto file = [&](const char* name) { return std::filesystem::path(folder) / name; };
  constexpr double m = -99999.99;
  ObservationFlagsFile obs{{"1", "2", "3"}, {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}}};
  ASSERT_TRUE(WriteObservationFlagsFile(file(kObservationFlagsFile), obs));
  Eigen::MatrixXd y(3, 1), x(3, 2), z(3, 2);
  y << m, 2.5, 1.0 / 3;
  x << m, 1, -0.0, 1, 1e-300, 1;
  z << 0.1, 1, 0.7, 1, 2.0 / 3, 1;
  ASSERT_TRUE(WriteVariableFile(file(kYFile), {{"q"}, y}));
  ASSERT_TRUE(WriteVariableFile(file("X.TMP"), {{" p", "1"}, x}));
  ASSERT_TRUE(WriteVariableFile(file("Z.TMP"), {{"c", "1"}, z}));
  // As the choice window has them: read from the files the chain wrote.
  const auto heldX = ReadVariableFile(file("X.TMP"));
  const auto heldZ = ReadVariableFile(file("Z.TMP"));
  ASSERT_TRUE(heldX && heldZ);
  ASSERT_TRUE(WriteVariableFile(file(kIvRegressorFile), *heldX));
  ASSERT_TRUE(WriteVariableFile(file(kIvInstrumentFile), *heldZ));
  const auto fromFiles = ReadTwoStageFiles(folder);
  const auto fromSets = ReadTwoStageFiles(folder, &*heldX, &*heldZ);
  ASSERT_TRUE(fromFiles && fromSets);
  EXPECT_EQ(fromSets->x, fromFiles->x);
  EXPECT_EQ(fromSets->z, fromFiles->z);
  EXPECT_EQ(fromSets->x.names, (std::vector<std::string>{" p", "1"}));
  EXPECT_EQ(fromSets->y, fromFiles->y);
  const SeriesSet shorter{heldX->names, heldX->values.topRows(2)};
  EXPECT_FALSE(ReadTwoStageFiles(folder, &shorter, &*heldZ));
  EXPECT_FALSE(ReadTwoStageFiles(folder, &*heldX, &shorter));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tav
