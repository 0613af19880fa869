#pragma once
// The random variates of the artificial data generator, drawn from one
// seeded stream: the suite's uniform shuffle (num/random/uniform_random.h)
// and its polar normal generator, with the logistic, Student t, chi-square,
// Bernoulli, binomial, negative binomial, Poisson and exponential variates on
// top, and the two distribution functions that turn an index into a
// probability. The same seed gives the same numbers to the bit.
//
// A draw whose argument is outside its domain (or that cannot be taken, a
// logistic draw on a uniform 0) gives no number and records what went wrong
// in the source; the generation stops there and the window says it.
#include <cstdint>
#include <optional>
#include <string>

#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"

namespace tav {

// Why a draw gave no number: the message and the title of its box.
struct VariateFailure {
  std::string text;
  std::string title;
};

class VariateSource {
 public:
  explicit VariateSource(uint32_t seed) : uniform_(seed) {}

  double Uniform() { return static_cast<double>(uniform_()); }
  double Normal() { return normal_(uniform_); }
  // ln(u / (1 - u)): none for u = 0.
  std::optional<double> Logistic();
  // z / sqrt(c / n), z normal drawn before the chi-square c; n >= 1.
  std::optional<double> StudentT(int n);
  // The sum of n squared normal draws, n >= 1.
  std::optional<double> ChiSquare(int n);
  // 1 when a uniform draw is <= p, else 0.
  int Bernoulli(double p);
  // Successes in n >= 1 trials, 0 < p < 1.
  std::optional<double> Binomial(int n, double p);
  // Failures before the m-th success, m >= 1, 0 < p < 1.
  std::optional<double> NegativeBinomial(int m, double p);
  // A Poisson count of mean lambda > 0.
  std::optional<double> Poisson(double lambda);
  // ln(1 / (1 - u)), mean 1.
  double Exponential();

  // The failure of the last draw that gave no number.
  const VariateFailure& failure() const { return failure_; }

 private:
  std::nullopt_t Fail(const char* text, const char* title);

  ShuffledStream uniform_;
  PolarNormal normal_;
  VariateFailure failure_;
};

// The standard normal distribution function, kept inside (0, 1): a value
// that rounds to 0 or 1 becomes 1e-10 or 1 - 1e-10.
double NormalCDFClipped(double x);
// 1 / (1 + exp(-x)), kept within [1e-10, 1 - 1e-10].
double LogisticCDF(double x);

}  // namespace tav
