/*
 * Generates regression and count data from normal X drawings, a linear index and a draw of Y that
 * depends on the model. The two public generators each hand Generate a function from index to Y,
 * and Generate walks the observations, stores the columns and stops at the first failure.
 * Everything is drawn from the caller's VariateSource, so X before Y within an observation, and
 * any pass made beforehand, are part of what a seed reproduces.
 */
#include "num/generator/regression_generation.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tav {

namespace {

// One observation of X, from m fresh normal drawings.
void DrawXValues(const RegressionDesign& d, VariateSource& source, std::vector<double>& z, std::vector<double>& x) {
  // All of z is drawn before any x is formed, because each component mixes the whole of z through
  // its own row of B. B is stored row by row: with m = 2, x[1] uses B[2] and B[3].
  for (int i = 0; i < d.m; ++i) z[i] = source.Normal();
  for (int i = 0; i < d.m; ++i) {
    double w = d.a[i];
    for (int j = 0; j < d.m; ++j) w += d.B[i * d.m + j] * z[j];
    x[i] = XFunctionValue(w, d.codes[i]);
  }
}

double IndexOf(const RegressionDesign& d, const std::vector<double>& x) {
  double idx = d.intercept;
  for (int i = 0; i < d.m; ++i) idx += d.slopes[i] * x[i];
  return idx;
}

// t counts from 0 and the message from 1. The fresh result carries none of the values already
// generated.
GeneratedValues Overflow(int t) {
  GeneratedValues out;
  out.failure = {"The generated data overflow at observation " + std::to_string(t + 1) +
                     ": a value is too large for the computer to hold. No data set has been made. Choose smaller "
                     "coefficients, or another X function than exp(Z).",
                 "Overflow"};
  return out;
}

// A short text of a number for a message: six significant digits.
std::string Short(double v) {
  // Six digits with sign and exponent take far fewer than 32 characters. to_chars writes no
  // terminating zero, hence the string built from two pointers.
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
  return std::string(buffer, written.ptr);
}

// The Poisson mean exp(index) beyond a double's range at observation t: the
// message names the observation, the index and its largest term, so that
// the user knows which coefficient to change.
GeneratedValues CountMeanOutOfRange(const RegressionDesign& d, const std::vector<double>& x, int t, double idx) {
  std::string term = "the intercept " + Short(d.intercept);
  double largest = std::fabs(d.intercept);
  for (int i = 0; i < d.m; ++i) {
    const double part = d.slopes[i] * x[i];
    // Sizes are compared without sign, and a tie keeps the earlier term. With intercept 1, slope 2
    // equal to -400 and X(2) = 2, the text becomes "slope 2 times X(2), -400 x 2 = -800".
    if (std::fabs(part) > largest) {
      largest = std::fabs(part);
      const std::string j = std::to_string(i + 1);
      term = "slope ";
      term += j;
      term += " times X(" + j + "), ";
      term += Short(d.slopes[i]);
      term += " x " + Short(x[i]);
      term += " = " + Short(part);
    }
  }
  GeneratedValues out;
  out.failure = {"The Poisson mean exp(index) " + std::string(idx > 0 ? "overflows" : "underflows to zero") +
                     " at observation " + std::to_string(t + 1) + ": the index there is " + Short(idx) +
                     ", and its largest term is " + term +
                     ". No data set has been made. Choose coefficients that keep the index between -700 and 700.",
                 idx > 0 ? "Overflow" : "Underflow"};
  return out;
}

bool UsesLogistic(CountModel model) {
  return model == CountModel::Logit || model == CountModel::BinomialLogit || model == CountModel::NegativeBinomialLogit;
}

// The walk over the observations that both kinds of data share: X, the
// index, Y from drawY; stopped by a draw that gives no number, by a value
// that is not finite, or by an index beyond the bound (a Poisson mean's
// exponent).
template <class DrawY>
GeneratedValues Generate(const RegressionDesign& d, VariateSource& source, DrawY drawY,
                         double indexBound = std::numeric_limits<double>::infinity()) {
  GeneratedValues out;
  const auto n = static_cast<std::size_t>(d.n);
  // Values lie column by column, Y first and then X(1) to X(m), n entries each. With n = 100,
  // observation t = 5 has Y at 5, X(1) at 105 and X(2) at 205.
  out.values.assign(n * static_cast<std::size_t>(d.m + 1), 0.0);
  std::vector<double> z(d.m), x(d.m);
  for (int t = 0; t < d.n; ++t) {
    DrawXValues(d, source, z, x);
    const double idx = IndexOf(d, x);
    // This test comes before the bound so that an infinite or NaN index is reported as an
    // overflow; a NaN would pass the comparison below. With the default infinite bound, that
    // comparison is never true.
    if (!std::isfinite(idx)) return Overflow(t);
    if (std::fabs(idx) > indexBound) return CountMeanOutOfRange(d, x, t, idx);
    const std::optional<double> y = drawY(idx);
    // The reason is copied from the source, and the observations already stored are dropped so
    // that no partial data set is returned.
    if (!y) {
      out.failure = source.failure();
      out.values.clear();
      return out;
    }
    if (!std::isfinite(*y)) return Overflow(t);
    out.values[static_cast<std::size_t>(t)] = *y;
    for (int i = 0; i < d.m; ++i) out.values[static_cast<std::size_t>(i + 1) * n + static_cast<std::size_t>(t)] = x[i];
  }
  out.ok = true;
  return out;
}

}  // namespace

// Codes 3 and 4 can turn a finite z into infinity, exp(z) from about 709.8 on, so callers test
// what they compute from the result. A code outside 1 to 8 gives 0.
double XFunctionValue(double z, int code) {
  switch (code) {
    case 1:
      return z;
    case 2:
      return std::fabs(z);
    case 3:
      return z * z;
    case 4:
      return std::exp(z);
    case 5:
      return z > 0 ? z : 0;
    case 6:
      return z < 0 ? z : 0;
    case 7:
      return z > 0 ? 1 : (z < 0 ? -1 : 0);
    case 8:
      return z > 0 ? 1 : 0;
    default:
      return 0;
  }
}

GeneratedValues GenerateRegressionValues(const RegressionDesign& design, ErrorLaw law, int k, double c,
                                         VariateSource& source) {
  return Generate(design, source, [&](double idx) -> std::optional<double> {
    std::optional<double> u;
    switch (law) {
      case ErrorLaw::Normal:
        u = source.Normal();
        break;
      case ErrorLaw::Logistic:
        u = source.Logistic();
        break;
      case ErrorLaw::StudentT:
        u = source.StudentT(k);
        break;
    }
    // Passing the empty result on makes Generate stop and fetch the message that the source has
    // just recorded.
    if (!u) return std::nullopt;
    return idx + c * *u;
  });
}

GeneratedValues GenerateCountValues(const RegressionDesign& design, CountModel model, int k, VariateSource& source) {
  const bool logistic = UsesLogistic(model);
  auto probability = [logistic](double idx) { return logistic ? LogisticCDF(idx) : NormalCDFClipped(idx); };
  std::optional<double> frequency;
  // A separate pass over n fresh X drawings averages the probability that Y is 1; it is not the
  // share of ones in the data returned. It uses the same source before the data are drawn, so
  // leaving it out or moving it would change the data of a given seed.
  if (model == CountModel::Logit || model == CountModel::Probit) {
    std::vector<double> z(design.m), x(design.m);
    double sum = 0;
    for (int t = 0; t < design.n; ++t) {
      DrawXValues(design, source, z, x);
      sum += probability(IndexOf(design, x));
    }
    frequency = sum / design.n;
  }
  GeneratedValues out = Generate(
      design, source,
      [&](double idx) -> std::optional<double> {
        switch (model) {
          case CountModel::Logit:
          case CountModel::Probit:
            return source.Bernoulli(probability(idx));
          case CountModel::Poisson:
            // Generate has already held the index within the bound passed below, so the mean is
            // finite and above 0 when Poisson receives it.
            return source.Poisson(std::exp(idx));
          case CountModel::BinomialLogit:
          case CountModel::BinomialProbit:
            return source.Binomial(k, probability(idx));
          case CountModel::NegativeBinomialLogit:
          case CountModel::NegativeBinomialProbit:
            // The sign is turned so that counts rise with the index, since a smaller success
            // probability means more failures before the k-th success. In the logit case the mean
            // is k exp(idx): k = 2 and idx = ln 3 give p = 0.25 and a mean of 6.
            return source.NegativeBinomial(k, probability(-idx));
        }
        return std::nullopt;
      },
      // Beyond it exp(index) overflows, or underflows to a mean of 0.
      model == CountModel::Poisson ? std::log(std::numeric_limits<double>::max())
                                   : std::numeric_limits<double>::infinity());
  if (out.ok) out.frequency = frequency;
  return out;
}

}  // namespace tav
