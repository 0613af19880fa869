/*
 * Turns one stream of uniform numbers into variates of several laws, and an index into a
 * probability. The draws of a VariateSource share uniform_, directly or through normal_, so
 * adding, dropping or reordering a draw changes the numbers that follow. A draw that cannot be
 * made goes through Fail, which stores the reason and returns an empty optional. A later success
 * does not clear that reason, so failure() has meaning only right after an empty result.
 */
#include "num/generator/generator_variates.h"

#include <cmath>

#include "num/discrete/discrete_models.h"
#include "num/random/count_variates.h"

namespace tav {

namespace {
// Keeps a clipped probability strictly between 0 and 1, as the binomial and negative binomial
// draws require.
constexpr double kProbabilityMargin = 1e-10;
}  // namespace

std::nullopt_t VariateSource::Fail(const char* text, const char* title) {
  failure_ = {text, title};
  return std::nullopt;
}

std::optional<double> VariateSource::Logistic() {
  const double u = Uniform();
  if (u <= 0)
    return Fail("A uniform random number is 0, so the logistic variate ln(u/(1-u)) does not exist",
                "Function LogisticRnd");
  return std::log(u / (1 - u));
}

std::optional<double> VariateSource::StudentT(int n) {
  if (n < 1) return Fail("Invalid degrees of freedom n", "Function tRnd(n)");
  const double z = Normal();
  // The test of n above has already excluded the one case in which ChiSquare returns nothing, so
  // the optional holds a value here.
  const double c = *ChiSquare(n);
  return z / std::sqrt(c / n);
}

std::optional<double> VariateSource::ChiSquare(int n) {
  if (n < 1) return Fail("Invalid degrees of freedom n", "Function ChiSquareRnd(n)");
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const double z = Normal();
    sum += z * z;
  }
  return sum;
}

int VariateSource::Bernoulli(double p) { return BernoulliDraw(uniform_, p); }

std::optional<double> VariateSource::Binomial(int n, double p) {
  // With n below 1 the draw is not attempted, so the stream does not advance.
  const std::optional<int64_t> y = n >= 1 ? BinomialDraw(uniform_, n, p) : std::nullopt;
  if (!y) return Fail("Invalid argument(s)", "Function BinomialRnd(n,p)");
  return static_cast<double>(*y);
}

std::optional<double> VariateSource::NegativeBinomial(int m, double p) {
  const std::optional<int64_t> y = m >= 1 ? NegativeBinomialDraw(uniform_, m, p) : std::nullopt;
  if (!y) return Fail("Invalid argument(s)", "Function NegBinRnd(m,p)");
  return static_cast<double>(*y);
}

std::optional<double> VariateSource::Poisson(double lambda) {
  // A mean that underflowed to 0 or overflowed has no count to give.
  const std::optional<int64_t> y = lambda > 0 ? PoissonDraw(uniform_, lambda) : std::nullopt;
  if (!y) return Fail("Invalid argument lambda", "Function PoissonRnd(lambda)");
  return static_cast<double>(*y);
}

// log1p keeps the digits of a small u that forming 1 - u first would round away. A u of 0 gives 0,
// and 0.5 gives about 0.693.
double VariateSource::Exponential() { return -std::log1p(-Uniform()); }

double NormalCDFClipped(double x) {
  if (x == 0) return 0.5;
  double F = NormalCdfAccurate(x);
  // Only results that reach 0 or 1 are moved; a tail value such as 1e-12 passes unchanged, unlike
  // in LogisticCDF.
  if (F >= 1) F = 1 - kProbabilityMargin;
  if (F <= 0) F = kProbabilityMargin;
  return F;
}

double LogisticCDF(double x) {
  // Shortcuts that agree with the limits below, which already take hold once x is beyond about
  // 23.03 in size, the logarithm of 1e10.
  if (x >= 50) return 1 - kProbabilityMargin;
  if (x <= -50) return kProbabilityMargin;
  double F = 1 / (1 + std::exp(-x));
  if (F < kProbabilityMargin) F = kProbabilityMargin;
  if (F > 1 - kProbabilityMargin) F = 1 - kProbabilityMargin;
  return F;
}

}  // namespace tav
