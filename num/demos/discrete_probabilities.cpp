#include "num/demos/discrete_probabilities.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "num/core/double_double.h"

namespace tav {

// The sums of logarithms are carried in double-double: at n = 1,000 they
// reach several hundreds (ln k! several thousands) while the probability's
// logarithm that they leave after cancelling is a few units, and a plain
// double would lose its last three or four digits there.
static DoubleDouble LogBinomialSum(double n, double k) {
  const double m = std::min(k, n - k);
  if (m <= 0) return 0.0;
  if (m == 1) return std::log(n);
  // One logarithm a step, of the ratio: as exact as the difference of the
  // two logarithms, at half the cost, which matters where P(X < k) sums a
  // thousand terms of a thousand steps each.
  DoubleDouble s = 0.0;
  for (double i = 1; i <= m; ++i) s += std::log((n - i + 1) / i);
  return s;
}

double LogBinomial(double n, double k) { return LogBinomialSum(n, k).value(); }

int32_t BinomialNumber(double n, double k) {
  const double m = std::min(k, n - k);
  if (m <= 0) return 1;
  if (m == 1) return n <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(n) : 0;
  const double v = std::nearbyint(std::exp(LogBinomial(n, k)));
  // The largest fitting number, C(34, 15) = 1,855,967,520, lies far enough
  // below 2^31 that the rounding error of the logarithms cannot push it over.
  if (!(v <= std::numeric_limits<int32_t>::max())) return 0;
  return static_cast<int32_t>(v);
}

// ln(1 - p) through log1p: a p near 0 (0.001) would lose digits in 1 - p,
// and k in the thousands multiplies the loss.
double LogBinomialProbability(double n, double k, double p) {
  return LogBinomial(n, k) + k * std::log(p) + (n - k) * std::log1p(-p);
}

double LogNegativeBinomialProbability(double m, double k, double p) {
  return k * std::log1p(-p) + (LogBinomial(m + k - 1, m - 1) + m * std::log(p));
}

// ln C(N, n), the same for every k, is passed in by the lower tail's sum.
static double LogHypergeometricTerm(double n, double k, double r, double N, double logTotal) {
  if (n - k > N - r || k > std::min(n, r) || k < 0) return -std::numeric_limits<double>::infinity();
  return LogBinomial(r, k) + LogBinomial(N - r, n - k) - logTotal;
}

double LogHypergeometricProbability(double n, double k, double r, double N) {
  return LogHypergeometricTerm(n, k, r, N, LogBinomial(N, n));
}

double LogPoissonProbability(double k, double c) {
  DoubleDouble logFactorial = 0.0;
  for (double i = 1; i <= k; ++i) logFactorial += std::log(i);
  return ((dd::TwoProduct(k, std::log(c)) - logFactorial) - c).value();
}

double LogPointProbability(const DiscreteParameters& d, double k) {
  switch (d.kind) {
    case DiscreteDistribution::Binomial:
      return LogBinomialProbability(d.n, k, d.p);
    case DiscreteDistribution::NegativeBinomial:
      return LogNegativeBinomialProbability(d.m, k, d.p);
    case DiscreteDistribution::Hypergeometric:
      return LogHypergeometricProbability(d.n, k, d.r, d.N);
    case DiscreteDistribution::Poisson:
      return LogPoissonProbability(k, d.c);
  }
  return -std::numeric_limits<double>::infinity();
}

double BinomialProbability(double n, double k, double p) { return std::exp(LogBinomialProbability(n, k, p)); }
double NegativeBinomialProbability(double m, double k, double p) {
  return std::exp(LogNegativeBinomialProbability(m, k, p));
}
double HypergeometricProbability(double n, double k, double r, double N) {
  return std::exp(LogHypergeometricProbability(n, k, r, N));
}
double PoissonProbability(double k, double c) { return std::exp(LogPoissonProbability(k, c)); }
double PointProbability(const DiscreteParameters& d, double k) { return std::exp(LogPointProbability(d, k)); }

ProbabilityTable ProbabilitiesAt(const DiscreteParameters& d, double k) {
  ProbabilityTable t;
  t.k = k;
  t.equal = PointProbability(d, k);
  if (d.kind == DiscreteDistribution::Hypergeometric) {
    const double logTotal = LogBinomial(d.N, d.n);
    for (double i = 0; i < k; ++i) t.below += std::exp(LogHypergeometricTerm(d.n, i, d.r, d.N, logTotal));
  } else {
    for (double i = 0; i < k; ++i) t.below += PointProbability(d, i);
  }
  // The complement, not a sum of the upper terms (which for the negative
  // binomial and the Poisson distribution never ends); where the two lower
  // parts fill 1 up to rounding it would come out a hair below 0.
  t.above = std::max(0.0, (1 - t.below) - t.equal);
  return t;
}

}  // namespace tav
