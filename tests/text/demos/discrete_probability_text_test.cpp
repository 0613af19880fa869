// The calculators' result lines for the textbook cases, the lines of k = 0,
// tails too small to show, and the binomial number's overflow text.
#include "text/demos/discrete_probability_text.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

DiscreteParameters Distribution(DiscreteDistribution kind, double a, double b = 0, double c = 0) {
  DiscreteParameters d;
  d.kind = kind;
  d.n = a;
  d.m = a;
  d.c = a;
  d.p = b;
  d.r = b;
  d.N = c;
  return d;
}

TEST(DiscreteProbabilityText, ThreeLinesWithNineDecimals) {
  using D = DiscreteDistribution;
  const struct {
    DiscreteParameters d;
    double k;
    const char* text;
  } cases[] = {
      {Distribution(D::Binomial, 3, 0.5), 2, "P(X=2) = 0.375000000\r\nP(X<2) = 0.500000000\r\nP(X>2) = 0.125000000"},
      {Distribution(D::Poisson, 1), 0, "P(X=0) = 0.367879441\r\nP(X>0) = 0.632120559"},
      {Distribution(D::Poisson, 1), 2, "P(X=2) = 0.183939721\r\nP(X<2) = 0.735758882\r\nP(X>2) = 0.080301397"},
      {Distribution(D::Hypergeometric, 5, 4, 10), 2,
       "P(X=2) = 0.476190476\r\nP(X<2) = 0.261904762\r\nP(X>2) = 0.261904762"},
      {Distribution(D::NegativeBinomial, 2, 0.5), 1,
       "P(X=1) = 0.250000000\r\nP(X<1) = 0.250000000\r\nP(X>1) = 0.500000000"},
      // A point probability below the smallest double, and an upper tail
      // that the complement leaves a rounding error away from 0: both are
      // zero, without a sign.
      {Distribution(D::Binomial, 1000, 0.5), 0, "P(X=0) = 0.000000000\r\nP(X>0) = 1.000000000"},
      {Distribution(D::Poisson, 1), 30, "P(X=30) = 0.000000000\r\nP(X<30) = 1.000000000\r\nP(X>30) = 0.000000000"},
      {Distribution(D::Binomial, 1000, 0.1), 1000,
       "P(X=1000) = 0.000000000\r\nP(X<1000) = 1.000000000\r\nP(X>1000) = 0.000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProbabilityTableText(ProbabilitiesAt(c.d, c.k)), c.text) << c.text;
}

TEST(DiscreteProbabilityText, UpperTailNeverNegative) {
  // Wherever the lower parts fill 1 the complement is rounded away from a
  // negative hair: every k of these distributions far in their upper tails.
  for (double k = 20; k <= 60; ++k) {
    const std::string text = ProbabilityTableText(ProbabilitiesAt(Distribution(DiscreteDistribution::Poisson, 2), k));
    EXPECT_EQ(text.find('-'), std::string::npos) << text;
  }
  for (double k = 900; k <= 1000; k += 10) {
    const std::string text =
        ProbabilityTableText(ProbabilitiesAt(Distribution(DiscreteDistribution::Binomial, 1000, 0.3), k));
    EXPECT_EQ(text.find('-'), std::string::npos) << text;
  }
}

TEST(DiscreteProbabilityText, BinomialNumberOrTooBig) {
  EXPECT_EQ(BinomialNumberText(1, 0), "1");
  EXPECT_EQ(BinomialNumberText(34, 15), "1855967520");
  EXPECT_EQ(BinomialNumberText(34, 16), "Too big a number");
}

}  // namespace
}  // namespace tav
