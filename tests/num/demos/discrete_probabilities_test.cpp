// The discrete distributions' probabilities against SciPy's
// (tests/reference/demos/discrete_probabilities.py), up to n = 1,000 and
// down to probabilities below the smallest double, and the binomial
// numbers up to where they overflow 32 bits.
#include "num/demos/discrete_probabilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Abs;
using test::Rel;
using test::RelAbs;

DiscreteParameters ReferenceDistribution(const std::vector<std::string>& cells) {
  DiscreteParameters d;
  const double a = test::ReferenceCellNumber(cells[1]), b = test::ReferenceCellNumber(cells[2]);
  const double c = test::ReferenceCellNumber(cells[3]);
  if (cells[0] == "binomial") {
    d.kind = DiscreteDistribution::Binomial;
    d.n = a;
    d.p = b;
  } else if (cells[0] == "negative binomial") {
    d.kind = DiscreteDistribution::NegativeBinomial;
    d.m = a;
    d.p = b;
  } else if (cells[0] == "hypergeometric") {
    d.kind = DiscreteDistribution::Hypergeometric;
    d.n = a;
    d.r = b;
    d.N = c;
  } else {
    d.kind = DiscreteDistribution::Poisson;
    d.c = a;
  }
  return d;
}

// The logarithms are sums of up to a thousand logarithms, carried without
// loss, of terms each rounded once; what is left is the rounding of ln p
// (or ln c) times k, up to half a unit of 1e-15 times 1,200 here, and of a
// result near 700: they agree with the closed form's value in 50 digits to
// 5e-13 absolutely, so the probabilities to 5e-13 relatively. SciPy's own point probabilities at n in the thousands
// stray from that value by up to 5e-12 relatively, which bounds the agreement with them. P(X > k) is the complement of
// the two lower parts, as the calculators show it, so it is exact only to the rounding of 1 and of the lower sum:
// twelve decimals, absolutely.
TEST(DiscreteProbabilities, AgreeWithScipyToTwelveDigits) {
  const auto rows = test::ReferenceCells("demos", "discrete_probabilities.csv");
  ASSERT_GT(rows.size(), 50u);
  for (size_t i = 1; i < rows.size(); ++i) {
    const auto& cells = rows[i];
    const DiscreteParameters d = ReferenceDistribution(cells);
    const double k = test::ReferenceCellNumber(cells[4]);
    SCOPED_TRACE(cells[0] + " " + cells[1] + " " + cells[2] + " " + cells[3] + " k = " + cells[4]);
    const double exactLog = test::ReferenceCellNumber(cells[9]);
    EXPECT_CLOSE(LogPointProbability(d, k), exactLog, Abs(5e-13));
    EXPECT_CLOSE(LogPointProbability(d, k), test::ReferenceCellNumber(cells[8]), Abs(5e-12));
    const ProbabilityTable t = ProbabilitiesAt(d, k);
    EXPECT_CLOSE(t.equal, std::exp(exactLog), Rel(5e-13));
    EXPECT_CLOSE(t.equal, test::ReferenceCellNumber(cells[5]), Rel(5e-12));
    EXPECT_CLOSE(t.below, test::ReferenceCellNumber(cells[6]), RelAbs(1e-12, 1e-300));
    EXPECT_CLOSE(t.above, test::ReferenceCellNumber(cells[7]), Abs(1e-12));
    EXPECT_GE(t.above, 0.0);
  }
}

TEST(DiscreteProbabilities, ProbabilitiesBelowTheSmallestDoubleAreZeroWithAFiniteLogarithm) {
  const DiscreteParameters binomial{DiscreteDistribution::Binomial, 1000, 1, 0.1};
  EXPECT_EQ(PointProbability(binomial, 1000), 0.0);
  EXPECT_TRUE(std::isfinite(LogPointProbability(binomial, 1000)));
  DiscreteParameters poisson;
  poisson.kind = DiscreteDistribution::Poisson;
  poisson.c = 1000;
  EXPECT_EQ(PointProbability(poisson, 0), 0.0);
  EXPECT_DOUBLE_EQ(LogPointProbability(poisson, 0), -1000.0);
}

TEST(DiscreteProbabilities, HypergeometricIsZeroOutsideItsSupport) {
  // n = 5 from N = 10 with r = 4 marked: k above min(n, r), and k so small
  // that more unmarked items than there are would be drawn.
  for (double k : {5.0, 6.0}) EXPECT_EQ(HypergeometricProbability(5, k, 4, 10), 0.0) << k;
  EXPECT_EQ(HypergeometricProbability(8, 1, 4, 10), 0.0);
  EXPECT_GT(HypergeometricProbability(8, 2, 4, 10), 0.0);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(LogHypergeometricProbability(5, 5, 4, 10), -inf);
}

TEST(DiscreteProbabilities, NegativeBinomialWithOneSuccessIsGeometric) {
  for (double k : {0.0, 1.0, 7.0, 40.0})
    EXPECT_CLOSE(NegativeBinomialProbability(1, k, 0.3), 0.3 * std::pow(0.7, k), Rel(1e-14)) << k;
}

TEST(BinomialNumbers, ExactUpToTheFirstThatOverflowThirtyTwoBits) {
  const struct {
    double n, k;
    int32_t expected;
  } cases[] = {
      {1, 0, 1},
      {1, 1, 1},
      {7, 0, 1},
      {7, 7, 1},
      {7, 1, 7},
      {7, 6, 7},
      {10, 3, 120},
      {33, 16, 1166803110},
      {33, 17, 1166803110},
      {34, 15, 1855967520},
      {34, 19, 1855967520},
      {34, 16, 0},
      {34, 17, 0},
      {34, 18, 0},
      {1000, 500, 0},
      {1000, 2, 499500},
  };
  for (const auto& c : cases) EXPECT_EQ(BinomialNumber(c.n, c.k), c.expected) << c.n << " " << c.k;
  // Every number of n = 33 fits, and is exact: each row is the sum of two
  // above it.
  for (double k = 1; k < 33; ++k)
    EXPECT_EQ(static_cast<int64_t>(BinomialNumber(33, k)),
              static_cast<int64_t>(BinomialNumber(32, k - 1)) + BinomialNumber(32, k))
        << k;
}

}  // namespace
}  // namespace tav
