// FLEXMEAN's road: the least-squares line at unit widths, and where the run
// cannot go on: the samples it refuses, each with its sentence; a plot grid
// whose estimate underflows, named at its first failing point instead of a
// 0/0 in a hand-over file; a surface beyond the viewer's 16-bit count; and a
// search cancelled between its points.
#include "analysis/nonparametric/FLEXMEAN/flexmean_road.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/reference_tables.h"
#include "tests/support/smooth_ends.h"

namespace tav::test {
namespace {

FlexmeanRun SmallRun(const Eigen::MatrixXd& x) {
  FlexmeanRun run;
  run.yName = "y";
  run.x = x;
  for (Eigen::Index j = 0; j < x.cols(); ++j) run.xNames.push_back("x" + std::to_string(j + 1));
  run.y = Eigen::VectorXd::LinSpaced(x.rows(), 1, 2) + x.col(0).array().sin().matrix();
  return run;
}

TEST(FlexmeanRoad, RefusedSamplesAreSaid) {
  Eigen::MatrixXd collinear(4, 2);
  collinear << 1, 3, 2, 5, 3, 7, 4, 9;  // x2 = 2 x1 + 1
  const struct {
    Eigen::MatrixXd x;
    std::string why;
  } cases[] = {
      {Eigen::MatrixXd::Constant(1, 1, 3.0), "At least 2 complete observations are needed."},
      {Eigen::MatrixXd::Constant(5, 1, 3.0), "X variable x1 is (almost) constant!"},
      {collinear, "X variables x1 and x2 are multicollinear, or one of them is almost constant!"},
      {Eigen::MatrixXd(Eigen::VectorXd::LinSpaced(5, 0, 1e300)),
       "The values of X variable x1 are too large for the computation: the sum of their squares passes the largest "
       "number the computer holds (1.7E+308). Divide the variable by a power of ten."},
      // Values near 1E-170 differ by squares below the smallest double of
      // full precision: too small, not constant.
      {Eigen::MatrixXd(Eigen::VectorXd::LinSpaced(5, 0, 1e-170)),
       "The values of X variable x1 are too small for the computation: the squares of their differences fall below "
       "the smallest number the computer holds in full precision (2.2E-308), so that they would seem all equal. "
       "Multiply the variable by a power of ten."},
      {Eigen::MatrixXd(Eigen::VectorXd::LinSpaced(5, 0, 1)), ""},
  };
  for (const auto& c : cases) {
    const FlexmeanRun run = SmallRun(c.x);
    EXPECT_EQ(FlexmeanSampleFailure(run), c.why) << c.x;
    if (!c.why.empty() && run.n() >= 2) {
      FlexmeanRun fixed = run;
      fixed.gamma0 = 0.5;
      EXPECT_EQ(FindFlexmeanWidths(fixed, {}, nullptr).failure, c.why);
    }
  }
}

TEST(FlexmeanRoad, GridNamesThePointWhereTheFunctionUnderflows) {
  FlexmeanRun run = SmallRun(Eigen::MatrixXd(Eigen::VectorXd::LinSpaced(6, 0, 5)));
  run.gamma0 = 0.01;
  EXPECT_EQ(FindFlexmeanWidths(run, {}, nullptr).failure,
            "The SMINK estimation at gamma = 0.01 fails: Every kernel value underflowed to 0 at a point: the window "
            "width is too small for the data.");
  run.gamma0 = 0.1;
  const FlexmeanWidths w = FindFlexmeanWidths(run, {}, nullptr);
  ASSERT_TRUE(w.failure.empty()) << w.failure;
  run.model = w.model;
  run.regressionGamma = w.regressionGamma;
  // At 0.1 the kernels around 0..5 reach 10, not 20.
  const double lower[2] = {0, 0}, upper[2] = {100, 0};
  const int points[2] = {11, 1};
  std::atomic<long> done{0};
  const FlexmeanGrid g = ComputeFlexmeanGrid(run, lower, upper, points, &done, nullptr);
  EXPECT_EQ(g.failure,
            "The SMINK regression function cannot be computed at X = 20: Every kernel value underflowed to 0 at a "
            "point: the window width is too small for the data.");
  EXPECT_EQ(done.load(), 11);
  const int one[2] = {1, 1};
  EXPECT_EQ(ComputeFlexmeanGrid(run, lower, upper, one, nullptr, nullptr).failure, "The grid needs at least 2 points.");
}

TEST(FlexmeanRoad, SurfaceBeyondSixteenBitsAndCancelledWorkStop) {
  Eigen::MatrixXd x(6, 2);
  x << 0, 1, 1, 0, 2, 2, 3, 1, 4, 5, 5, 3;
  FlexmeanRun run = SmallRun(x);
  run.gamma0 = 0.6;
  const FlexmeanWidths w = FindFlexmeanWidths(run, {}, nullptr);
  ASSERT_TRUE(w.failure.empty()) << w.failure;
  run.model = w.model;
  run.regressionGamma = w.regressionGamma;
  const double lower[2] = {0, 0}, upper[2] = {5, 5};
  const int wide[2] = {200, 200};
  EXPECT_EQ(ComputeFlexmeanGrid(run, lower, upper, wide, nullptr, nullptr).failure,
            "The surface may have at most 32767 grid points: 200 x 200 are too many.");
  const int fine[2] = {181, 181};
  EXPECT_TRUE(ComputeFlexmeanGrid(run, lower, upper, fine, nullptr, nullptr).failure.empty());

  const std::atomic<bool> cancel{true};
  EXPECT_TRUE(ComputeFlexmeanGrid(run, lower, upper, fine, nullptr, &cancel).cancelled);
  run.optimize = true;
  run.gridPoints = 4;
  int calls = 0;
  const FlexmeanWidths stopped = FindFlexmeanWidths(
      run, [&](bool, double, int, int) { ++calls; }, &cancel);
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_TRUE(stopped.failure.empty());
  EXPECT_EQ(calls, 1);  // the first point's note, then the search stops after it
}

// At the common width 1 the plot curve is the least-squares line itself, to
// the last bit, and the line is the one numpy fits to the houses.
TEST(FlexmeanRoad, UnitWidthsGiveTheLeastSquaresLineOnTheGrid) {
  const auto rows = ReferenceNumberRows("editing", "observation_sort_input.csv");  // price, sqft, ...
  FlexmeanRun run;
  run.yName = "price";
  run.xNames = {"sqft"};
  run.y.resize(static_cast<Eigen::Index>(rows.size()));
  run.x.resize(run.y.size(), 1);
  for (size_t t = 0; t < rows.size(); ++t) {
    run.y(static_cast<Eigen::Index>(t)) = rows[t][0];
    run.x(static_cast<Eigen::Index>(t), 0) = rows[t][1];
  }
  run.gamma0 = 1;
  const FlexmeanWidths w = FindFlexmeanWidths(run, {}, nullptr);
  ASSERT_TRUE(w.failure.empty()) << w.failure;
  EXPECT_EQ(w.densityGamma, 1.0);
  EXPECT_EQ(w.regressionGamma, 1.0);
  const auto ref = ReferenceValueTable("nonparametric", "flexmean_run.csv");
  EXPECT_NEAR(w.model->beta(1), ref.at("ols_sqft_constant"), 1e-10 * std::abs(ref.at("ols_sqft_constant")));
  EXPECT_NEAR(w.model->beta(0), ref.at("ols_sqft_slope"), 1e-10 * std::abs(ref.at("ols_sqft_slope")));
  run.model = w.model;
  const double lower[2] = {1065, 0}, upper[2] = {3000, 0};
  const int points[2] = {200, 1};
  const FlexmeanGrid g = ComputeFlexmeanGrid(run, lower, upper, points, nullptr, nullptr);
  ASSERT_TRUE(g.failure.empty()) << g.failure;
  ASSERT_EQ(g.curve.size(), 200U);
  for (size_t l = 0; l < g.curve.size(); ++l) {
    const double x = 1065 + static_cast<double>(l) * (3000 - 1065) / 199;
    EXPECT_EQ(g.curve[l], SminkLeastSquaresLine(*w.model, &x)) << l;
  }
}

// price on sqft, or on sqft and bedrms, each X times xScale.
FlexmeanRun HouseRun(int p, double xScale) {
  const auto rows = ReferenceNumberRows("editing", "observation_sort_input.csv");  // price, sqft, bedrms, ...
  FlexmeanRun run;
  run.yName = "price";
  run.xNames = {"sqft", "bedrms"};
  run.xNames.resize(static_cast<size_t>(p));
  const auto n = static_cast<Eigen::Index>(rows.size());
  run.y.resize(n);
  run.x.resize(n, p);
  for (Eigen::Index t = 0; t < n; ++t) {
    run.y(t) = rows[static_cast<size_t>(t)][0];
    for (int j = 0; j < p; ++j) run.x(t, j) = rows[static_cast<size_t>(t)][static_cast<size_t>(j + 1)] * xScale;
  }
  return run;
}

FlexmeanGrid GridOverTheSample(FlexmeanRun& run, int points0, int points1) {
  const FlexmeanWidths w = FindFlexmeanWidths(run, {}, nullptr);
  EXPECT_TRUE(w.failure.empty()) << w.failure;
  run.densityGamma = w.densityGamma;
  run.regressionGamma = w.regressionGamma;
  run.model = w.model;
  double lower[2] = {0, 0}, upper[2] = {0, 0};
  for (int j = 0; j < run.p(); ++j) {
    lower[j] = run.x.col(j).minCoeff();
    upper[j] = run.x.col(j).maxCoeff();
  }
  const int points[2] = {points0, points1};
  return ComputeFlexmeanGrid(run, lower, upper, points, nullptr, nullptr);
}

TEST(FlexmeanRoad, PlotGridTakesEveryObservationUpToItsEnds) {
  const auto ref = ReferenceValueTable("nonparametric", "flexmean_run.csv");
  FlexmeanRun one = HouseRun(1, 1);
  one.gamma0 = 0.5;
  const FlexmeanGrid curve = GridOverTheSample(one, 200, 1);
  ASSERT_TRUE(curve.failure.empty()) << curve.failure;
  ASSERT_EQ(curve.curve.size(), 200U);
  for (size_t l = 0; l < 200; ++l) {
    const double want = ref.at("curve_sqft_0.5_" + std::to_string(l));
    EXPECT_NEAR(curve.curve[l], want, 1e-10 * std::abs(want)) << l;
  }
  ExpectSmoothEnds(curve.curve, 0, 1, 200, "curve");

  FlexmeanRun two = HouseRun(2, 1);
  two.gamma0 = 0.719008;  // the proposal (sqrt 14)^(-1/4), kept to six decimals as in the script
  const FlexmeanGrid surface = GridOverTheSample(two, 29, 29);
  ASSERT_TRUE(surface.failure.empty()) << surface.failure;
  const std::vector<double>& v = surface.surface.values;
  ASSERT_EQ(v.size(), 29U * 29U);
  for (size_t k = 0; k < v.size(); ++k) {
    const double want = ref.at("surface_sqft_bedrms_" + std::to_string(k));
    EXPECT_NEAR(v[k], want, 1e-10 * std::abs(want)) << k;
  }
  // Along sqft (the outer index) at each end of bedrms, and along bedrms at
  // each end of sqft.
  for (const size_t j : {size_t{0}, size_t{28}}) ExpectSmoothEnds(v, j, 29, 29, "sqft at bedrms " + std::to_string(j));
  for (const size_t i : {size_t{0}, size_t{28}})
    ExpectSmoothEnds(v, 29 * i, 1, 29, "bedrms at sqft " + std::to_string(i));
}

// X near 1E-150 or 1E+150: not said to be collinear, both widths found
// where they are at scale 1, and the surface on the scaled grid the one at
// scale 1.
TEST(FlexmeanRoad, TinyAndHugeXFitAsAtScaleOne) {
  const auto widths = [](FlexmeanRun run) {
    run.gamma0 = 0.2;
    run.optimize = true;
    run.gridPoints = 9;
    return FindFlexmeanWidths(run, {}, nullptr);
  };
  FlexmeanRun unit = HouseRun(2, 1);
  const FlexmeanWidths atOne = widths(unit);
  ASSERT_TRUE(atOne.failure.empty()) << atOne.failure;
  unit.gamma0 = 0.6;
  const FlexmeanGrid want = GridOverTheSample(unit, 9, 7);
  ASSERT_TRUE(want.failure.empty()) << want.failure;
  for (const double scale : {1e-150, 1e80, 1e150}) {
    SCOPED_TRACE(scale);
    FlexmeanRun run = HouseRun(2, scale);
    EXPECT_EQ(FlexmeanSampleFailure(run), "");
    const FlexmeanWidths w = widths(run);
    ASSERT_TRUE(w.failure.empty()) << w.failure;
    EXPECT_EQ(w.densityGamma, atOne.densityGamma);
    EXPECT_EQ(w.regressionGamma, atOne.regressionGamma);
    run.gamma0 = 0.6;
    const FlexmeanGrid got = GridOverTheSample(run, 9, 7);
    ASSERT_TRUE(got.failure.empty()) << got.failure;
    ASSERT_EQ(got.surface.values.size(), want.surface.values.size());
    for (size_t k = 0; k < got.surface.values.size(); ++k)
      EXPECT_NEAR(got.surface.values[k], want.surface.values[k], 1e-9 * std::abs(want.surface.values[k])) << k;
  }
}

}  // namespace
}  // namespace tav::test
