#include "num/random/count_variates.h"

#include <cmath>

namespace tav {
namespace {

bool IsOpenProbability(double p) { return p > 0 && p < 1; }

// A uniform number in (0, 1): the stream gives [0, 1), and a logarithm of 0
// must never be taken.
double OpenUniform(ShuffledStream& u) {
  for (int tries = 0; tries < 64; ++tries) {
    const double v = u();
    if (v > 0) return v;
  }
  return 0.5;  // a stream stuck at 0 is no stream; any fixed value ends the draw
}

// Small means: the inverse distribution function by sequential search. The
// search stops at a count far in the tail, where rounding of the running sum
// could otherwise keep it below a uniform number near 1.
int64_t PoissonBySearch(ShuffledStream& u, double lambda) {
  const double v = u();
  double p = std::exp(-lambda);
  double F = p;
  int64_t k = 0;
  const int64_t last = 40 + static_cast<int64_t>(10 * lambda);
  while (v > F && k < last) {
    ++k;
    p *= lambda / static_cast<double>(k);
    F += p;
  }
  return k;
}

// Large means: transformed rejection with squeeze (Hoermann's PTRS), whose
// acceptance rate is above 0.89 for every mean from 10 on.
int64_t PoissonByRejection(ShuffledStream& u, double lambda) {
  const double slam = std::sqrt(lambda);
  const double loglam = std::log(lambda);
  const double b = 0.931 + 2.53 * slam;
  const double a = -0.059 + 0.02483 * b;
  const double invalpha = 1.1239 + 1.1328 / (b - 3.4);
  const double vr = 0.9277 - 3.6224 / (b - 2);
  for (int tries = 0; tries < 100000; ++tries) {
    const double U = static_cast<double>(u()) - 0.5;
    const double V = OpenUniform(u);
    const double us = 0.5 - std::fabs(U);
    if (us <= 0) continue;
    const double k = std::floor((2 * a / us + b) * U + lambda + 0.43);
    if (us >= 0.07 && V <= vr) return static_cast<int64_t>(k);
    if (k < 0 || (us < 0.013 && V > us)) continue;
    if (std::log(V) + std::log(invalpha) - std::log(a / (us * us) + b) <= -lambda + k * loglam - std::lgamma(k + 1))
      return static_cast<int64_t>(k);
  }
  // Not reached with any working stream (the chance is below 0.11^100000).
  return static_cast<int64_t>(std::floor(lambda));
}

}  // namespace

int BernoulliDraw(ShuffledStream& u, double p) { return static_cast<double>(u()) <= p ? 1 : 0; }

std::optional<int64_t> GeometricDraw(ShuffledStream& u, double p) {
  if (!IsOpenProbability(p)) return std::nullopt;
  // P(G >= k) = (1 - p)^k: k = floor(ln V / ln(1 - p)) for V uniform on (0, 1).
  const double k = std::floor(std::log(OpenUniform(u)) / std::log1p(-p));
  return static_cast<int64_t>(std::fmin(k, 1e15));
}

std::optional<int64_t> NegativeBinomialDraw(ShuffledStream& u, int m, double p) {
  if (m < 1 || !IsOpenProbability(p)) return std::nullopt;
  int64_t sum = 0;
  for (int i = 0; i < m; ++i) sum += *GeometricDraw(u, p);
  return sum;
}

std::optional<int64_t> BinomialDraw(ShuffledStream& u, int n, double p) {
  if (n < 1 || !IsOpenProbability(p)) return std::nullopt;
  int64_t successes = 0;
  for (int i = 0; i < n; ++i) successes += BernoulliDraw(u, p);
  return successes;
}

std::optional<int64_t> PoissonDraw(ShuffledStream& u, double lambda) {
  if (!(lambda >= 0) || !(lambda < 1e15)) return std::nullopt;
  if (lambda == 0) return 0;
  return lambda < 10 ? PoissonBySearch(u, lambda) : PoissonByRejection(u, lambda);
}

}  // namespace tav
