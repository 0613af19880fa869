// The random variates: the drawings of a recorded uniform stream against
// their reference (tests/reference/recode/random_variates.py), one stream
// continued across variables, and the distribution of a large draw from a
// program's random state.
#include "num/recode/random_variates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include "num/random/uniform_random.h"
#include "tests/support/reference_tables.h"

namespace tav {
namespace {

// The subtractive stream of the reference's seed.
std::function<float()> ReferenceStream() {
  return [counter = int16_t{0}, table = SubtractiveTable{}]() mutable {
    return SubtractiveRandom(counter, static_cast<double>(500.25f), table);
  };
}

TEST(RandomVariates, FollowTheReferenceDrawings) {
  const auto rows = test::ReferenceNumberRows("recode", "random_variates.csv");
  ASSERT_EQ(rows.size(), 200U);
  for (const RandomKind kind : {RandomKind::Uniform, RandomKind::Normal}) {
    PolarNormal normal;
    const std::vector<double> v = RandomVariates(kind, 200, ReferenceStream(), normal);
    for (std::size_t t = 0; t < rows.size(); ++t)
      ASSERT_EQ(v[t], rows[t][kind == RandomKind::Uniform ? 1 : 2]) << "drawing " << t + 1;
  }
}

// Variables added one after another continue the stream: the second
// number of a normal pair is not lost when a variable ends on an odd count.
TEST(RandomVariates, OneStreamAcrossVariables) {
  const auto rows = test::ReferenceNumberRows("recode", "random_variates.csv");
  const auto stream = std::make_shared<std::function<float()>>(ReferenceStream());
  const std::function<float()> uniform = [stream] { return (*stream)(); };
  PolarNormal normal;
  std::vector<double> all = RandomVariates(RandomKind::Normal, 3, uniform, normal);
  const std::vector<double> more = RandomVariates(RandomKind::Normal, 4, uniform, normal);
  all.insert(all.end(), more.begin(), more.end());
  for (std::size_t t = 0; t < all.size(); ++t) EXPECT_EQ(all[t], rows[t][2]) << t + 1;
}

// Kolmogorov's distance of the sorted sample from the distribution cdf.
double KolmogorovDistance(std::vector<double> x, double (*cdf)(double)) {
  std::sort(x.begin(), x.end());
  const double n = static_cast<double>(x.size());
  double d = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double f = cdf(x[i]);
    d = std::max({d, f - static_cast<double>(i) / n, static_cast<double>(i + 1) / n - f});
  }
  return d;
}

TEST(RandomVariates, ALargeDrawHasItsDistribution) {
  constexpr int n = 32767;
  RandomState state;
  state.runSeed = std::bit_cast<uint32_t>(43210.5f);
  const std::function<float()> uniform = [&state] { return UniformRandom(state, 1); };
  PolarNormal normal;
  // The 1% critical value of Kolmogorov's statistic for a large sample.
  const double critical = 1.628 / std::sqrt(static_cast<double>(n));
  struct Case {
    RandomKind kind;
    double mean, variance;
    double spread;  // mu4 - sigma^4: n times the variance of the sample variance
    double (*cdf)(double);
  };
  const Case cases[] = {
      {RandomKind::Uniform, 0.5, 1.0 / 12, 1.0 / 80 - 1.0 / 144, [](double x) { return std::clamp(x, 0.0, 1.0); }},
      {RandomKind::Normal, 0, 1, 2, [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }},
  };
  for (const Case& c : cases) {
    const std::vector<double> v = RandomVariates(c.kind, n, uniform, normal);
    ASSERT_EQ(v.size(), static_cast<std::size_t>(n));
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / n;
    double ss = 0;
    for (const double x : v) {
      ASSERT_TRUE(std::isfinite(x));
      if (c.kind == RandomKind::Uniform) {
        ASSERT_TRUE(x >= 0 && x < 1) << x;
      }
      ss += (x - mean) * (x - mean);
    }
    const double variance = ss / (n - 1);
    // Four standard errors of the mean and of the variance.
    EXPECT_NEAR(mean, c.mean, 4 * std::sqrt(c.variance / n));
    EXPECT_NEAR(variance, c.variance, 4 * std::sqrt(c.spread / n));
    EXPECT_LT(KolmogorovDistance(v, c.cdf), critical);
  }
}

}  // namespace
}  // namespace tav
