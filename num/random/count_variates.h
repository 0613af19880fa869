#pragma once
// Random counts for simulating discrete models: Bernoulli, geometric,
// binomial, negative binomial and Poisson draws over a stream of uniform
// numbers on [0, 1) (num/random/uniform_random.h).
//
// The cost of a draw is bounded whatever its mean: a geometric draw is one
// uniform number turned by the inverse distribution function, a negative
// binomial draw m of them, a binomial draw n trials, and a Poisson draw with
// a large mean a transformed rejection whose expected number of trials stays
// near one. A mean that underflows to 0 gives 0 at once. Every loop has a
// bound, so no argument, and no run of unlucky uniform numbers, keeps a draw
// going for ever.
//
// An argument outside a draw's domain (a probability outside (0, 1), a
// count below 1, a mean that is negative or not finite, or too large for a
// count to hold) gives no number: the caller says so and stops.
#include <cstdint>
#include <optional>

#include "num/random/uniform_random.h"

namespace tav {

// 1 when a uniform draw is <= p, else 0.
int BernoulliDraw(ShuffledStream& u, double p);
// Failures before the first success of Bernoulli(p) trials, 0 < p < 1.
std::optional<int64_t> GeometricDraw(ShuffledStream& u, double p);
// Failures before the m-th success, m >= 1, 0 < p < 1: a sum of m
// geometric draws.
std::optional<int64_t> NegativeBinomialDraw(ShuffledStream& u, int m, double p);
// Successes in n >= 1 Bernoulli(p) trials, 0 < p < 1.
std::optional<int64_t> BinomialDraw(ShuffledStream& u, int n, double p);
// A Poisson count of mean lambda >= 0 (finite, below 1e15).
std::optional<int64_t> PoissonDraw(ShuffledStream& u, double lambda);

}  // namespace tav
