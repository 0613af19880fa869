// The count draws: their distributions against scipy's distribution
// functions by the Kolmogorov-Smirnov distance of 10^5 draws, the refusal of
// arguments outside their domains, and bounded work for extreme means.
#include "num/random/count_variates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "tests/support/reference_tables.h"

namespace tav {
namespace {

const std::map<std::string, double>& CountReference() {
  static const auto table = test::ReferenceValueTable("icm", "sicm_statistic.csv");
  return table;
}

TEST(CountVariates, DistributionsPassTheKolmogorovSmirnovTest) {
  struct Case {
    const char* name;
    std::function<std::optional<int64_t>(ShuffledStream&)> draw;
  } cases[] = {
      {"poisson0.7", [](ShuffledStream& u) { return PoissonDraw(u, 0.7); }},
      {"poisson3.5", [](ShuffledStream& u) { return PoissonDraw(u, 3.5); }},
      {"poisson25", [](ShuffledStream& u) { return PoissonDraw(u, 25); }},
      {"poisson1000", [](ShuffledStream& u) { return PoissonDraw(u, 1000); }},
      {"negbin3_0.3", [](ShuffledStream& u) { return NegativeBinomialDraw(u, 3, 0.3); }},
      {"geometric0.2", [](ShuffledStream& u) { return GeometricDraw(u, 0.2); }},
      {"binomial4_0.35", [](ShuffledStream& u) { return BinomialDraw(u, 4, 0.35); }},
  };
  const int draws = 100000;
  const double critical = CountReference().at("ks_critical_1e5_0.001");
  uint32_t seed = 11;
  for (const Case& c : cases) {
    const std::string name = c.name;
    const auto from = static_cast<int64_t>(CountReference().at(name + "_from"));
    const auto to = static_cast<int64_t>(CountReference().at(name + "_to"));
    std::vector<int> count(static_cast<std::size_t>(to - from + 2), 0);
    ShuffledStream u(seed++);
    int outside = 0;
    for (int i = 0; i < draws; ++i) {
      const std::optional<int64_t> k = c.draw(u);
      ASSERT_TRUE(k.has_value());
      if (*k < from || *k > to)
        ++outside;
      else
        ++count[static_cast<std::size_t>(*k - from)];
    }
    EXPECT_LE(outside, 2) << name;  // each side of the range holds 1e-12
    double D = 0, cumulative = 0;
    for (int64_t k = from; k <= to; ++k) {
      cumulative += count[static_cast<std::size_t>(k - from)];
      const double F = CountReference().at(name + "_cdf_" + std::to_string(k));
      D = std::max(D, std::fabs(cumulative / draws - F));
    }
    EXPECT_LT(D, critical) << name;
  }
}

TEST(CountVariates, ArgumentsOutsideTheDomainGiveNoNumber) {
  ShuffledStream u(5);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double p : {0.0, 1.0, -0.1, 1.5, nan}) {
    EXPECT_FALSE(GeometricDraw(u, p)) << p;
    EXPECT_FALSE(NegativeBinomialDraw(u, 2, p)) << p;
    EXPECT_FALSE(BinomialDraw(u, 3, p)) << p;
  }
  EXPECT_FALSE(NegativeBinomialDraw(u, 0, 0.5));
  EXPECT_FALSE(BinomialDraw(u, 0, 0.5));
  for (double lambda : {-1.0, nan, inf, 1e16}) EXPECT_FALSE(PoissonDraw(u, lambda)) << lambda;
}

TEST(CountVariates, ExtremeMeansCostLittle) {
  ShuffledStream u(9);
  const auto start = std::chrono::steady_clock::now();
  // A mean that underflows, or all but does, is 0 at once.
  EXPECT_EQ(PoissonDraw(u, 0.0), 0);
  EXPECT_EQ(PoissonDraw(u, std::exp(-800.0)), 0);
  int nonzero = 0;
  for (int i = 0; i < 10000; ++i) nonzero += *PoissonDraw(u, 1e-300) != 0;
  EXPECT_EQ(nonzero, 0);
  // Huge means: the draw stays near the mean, without a step per unit.
  double sum = 0;
  for (int i = 0; i < 1000; ++i) sum += static_cast<double>(*PoissonDraw(u, 1e12));
  EXPECT_NEAR(sum / 1000, 1e12, 1e5);
  // A geometric draw with a tiny success probability is one uniform number.
  for (int i = 0; i < 1000; ++i) EXPECT_GE(*GeometricDraw(u, 1e-6), 0);
  // A bound against a hang only: a draw that stepped once a unit of its
  // mean would take hours; these take milliseconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace tav
