#pragma once
// Binomial numbers and the point and tail probabilities of the binomial,
// negative binomial, hypergeometric and Poisson distributions, all formed
// from logarithms: no factorial or binomial number is ever held as a large
// number, so counts in the thousands give finite results. Probabilities
// too small for a double come out as 0; their logarithms stay exact.
#include <cstdint>

namespace tav {

// ln C(n, k) for 0 <= k <= n, summed over the shorter of k and n - k.
double LogBinomial(double n, double k);
// C(n, k), or 0 when it exceeds the largest 32-bit signed integer.
int32_t BinomialNumber(double n, double k);

enum class DiscreteDistribution { Binomial, NegativeBinomial, Hypergeometric, Poisson };

// The parameters as the forms keep them: n trials (binomial, hypergeometric
// sample), m successes (negative binomial), success probability p in
// (0, 1), r marked items among N (hypergeometric), mean c > 0 (Poisson).
struct DiscreteParameters {
  DiscreteDistribution kind = DiscreteDistribution::Binomial;
  double n = 1;
  double m = 1;
  double p = 0.5;
  double r = 1;
  double N = 2;
  double c = 1;
};

// ln P(X = k); minus infinity where k lies outside the hypergeometric
// distribution's support.
double LogBinomialProbability(double n, double k, double p);
double LogNegativeBinomialProbability(double m, double k, double p);
double LogHypergeometricProbability(double n, double k, double r, double N);
double LogPoissonProbability(double k, double c);
double LogPointProbability(const DiscreteParameters& d, double k);

// P(X = k), the exponential of the logarithm above.
double BinomialProbability(double n, double k, double p);
double NegativeBinomialProbability(double m, double k, double p);
double HypergeometricProbability(double n, double k, double r, double N);
double PoissonProbability(double k, double c);
double PointProbability(const DiscreteParameters& d, double k);

// P(X = k), P(X < k) as the sum of the point probabilities below k, and
// P(X > k) as the complement of the other two (never below 0).
struct ProbabilityTable {
  double k = 0;
  double equal = 0;
  double below = 0;
  double above = 0;
};
ProbabilityTable ProbabilitiesAt(const DiscreteParameters& d, double k);

}  // namespace tav
