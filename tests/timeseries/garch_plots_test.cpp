// The data of the GARCH menu's plots: the variances at their sample
// observations and the density curves on their grid.
#include "timeseries/garch/garch_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tav {
namespace {

TEST(GarchPlots, VariancesStandAtTheirSampleObservations) {
  GarchSample s;
  s.first = 2;
  s.last = 5;
  s.missingCode = -99999.99;
  s.obs.flags = {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 0}};
  NamedSeries v{"GARCH(1,1) variances of r", Eigen::Vector3d(1.5, 2.5, 3.5)};
  const SeriesPlotData d = GarchVariancePlotData(s, v);
  EXPECT_EQ(d.t1, 2);
  EXPECT_EQ(d.t2, 5);
  ASSERT_EQ(d.values.size(), 1u);
  EXPECT_EQ(d.values[0], (std::vector<double>{1.5, -99999.99, 2.5, 3.5}));
  EXPECT_EQ(d.names[0], "GARCH(1,1) variances of r");
}

TEST(GarchPlots, DensityCurvesOnTheirGrid) {
  // One value: the window is 1 and the estimate the normal density centred on it.
  GarchDensityCurves c = GarchDensityCurves::Of(Eigen::VectorXd::Constant(1, 0.5));
  ASSERT_EQ(c.kernel.size(), 101u);
  ASSERT_EQ(c.normal.size(), 101u);
  const auto phi = [](double z) { return std::exp(-0.5 * z * z) / std::sqrt(2 * std::numbers::pi); };
  EXPECT_NEAR(c.kernel[0], phi(-4.5), 1e-15);
  EXPECT_NEAR(c.kernel[100], phi(3.5), 1e-15);
  EXPECT_NEAR(c.normal[50], phi(0), 1e-15);
  EXPECT_GE(c.largest, phi(0));
  const double h = std::pow(4.0, -0.2);
  c = GarchDensityCurves::Of(Eigen::Vector4d(-1, 0, 0.5, 2));
  EXPECT_NEAR(c.kernel[50], (phi(1 / h) + phi(0) + phi(0.5 / h) + phi(2 / h)) / (4 * h), 1e-12);
}

}  // namespace
}  // namespace tav
