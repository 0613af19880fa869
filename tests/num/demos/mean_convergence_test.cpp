// The exact distribution of the mean of n draws of +1 and -1 against
// scipy's binomial distribution function (tests/reference/demos/).
#include "num/demos/mean_convergence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/support/reference_tables.h"

namespace tav {
namespace {

TEST(MeanConvergence, DistributionFunctionsMatchTheBinomial) {
  const auto rows = test::ReferenceNumberRows("demos", "mean_cdf.csv");
  ASSERT_EQ(rows.size(), 42u);
  for (const auto& r : rows) {
    const int n = static_cast<int>(r[0]);
    SCOPED_TRACE(testing::Message() << "n = " << n << ", x = " << r[1]);
    const MeanDistribution d = ExactMeanDistribution(n);
    EXPECT_NEAR(MeanCdf(d, r[1]), r[2], 1e-12);
    EXPECT_NEAR(ScaledMeanCdf(d, r[3]), r[4], 1e-12);
  }
}

TEST(MeanConvergence, ProbabilitiesOfSmallAndLargeSamples) {
  const struct {
    int n;
    std::vector<double> p;
  } cases[] = {{1, {0.5, 0.5}}, {2, {0.25, 0.5, 0.25}}, {3, {0.125, 0.375, 0.375, 0.125}}};
  for (const auto& c : cases) {
    const std::vector<double> p = SymmetricBinomialProbabilities(c.n);
    ASSERT_EQ(p.size(), c.p.size());
    for (size_t k = 0; k < p.size(); ++k) EXPECT_NEAR(p[k], c.p[k], 1e-15) << c.n << " " << k;
  }
  // At n = 1000 the tails are near the smallest normal double and the
  // middle coefficient near the largest: nothing overflows or vanishes.
  const std::vector<double> p = SymmetricBinomialProbabilities(1000);
  EXPECT_NEAR(p[0], std::pow(2.0, -1000), 1e-315);
  EXPECT_GT(p[1], 0.0);
  EXPECT_NEAR(p[1] / p[0], 1000.0, 1e-9);
  EXPECT_NEAR(p[500], 0.025225018178360, 1e-12);
  double sum = 0;
  for (const double v : p) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-12);
}

TEST(MeanConvergence, DensityBarsShareTheNormalScaleAtEveryN) {
  const double peak = 1 / std::sqrt(2 * std::numbers::pi);
  // n = 1: bars of 0.25 under the density's peak, not a scale of their own.
  const DensityBars one = ScaledMeanDensityBars(ExactMeanDistribution(1));
  EXPECT_NEAR(one.top, peak, 1e-15);
  EXPECT_NEAR(one.height[0], 0.25, 1e-15);
  const DensityBars two = ScaledMeanDensityBars(ExactMeanDistribution(2));
  EXPECT_NEAR(two.height[1], 0.5 / std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(two.top, peak, 1e-15);
  const MeanDistribution d = ExactMeanDistribution(11);
  EXPECT_NEAR(d.scaled[0], -std::sqrt(11.0), 1e-6);
  EXPECT_EQ(d.mean[11], 1.0);
}

}  // namespace
}  // namespace tav
