#pragma once
// Artificial regression and discrete-choice data: m explanatory variables
// X(i) = F(i)(w(i)) with w = a + B z and z independent standard normal
// drawings, the index b0 + sum b(i) X(i), and Y drawn from it: a linear
// regression Y = index + c u with normal, logistic or Student t(k) u, or a
// Logit, Probit, Poisson, binomial or negative binomial Logit or Probit
// count. Per observation the m normal drawings of z come first, then the
// drawings of Y; the Logit and Probit frequency of Y = 1 is the mean model
// probability over a simulated sample of its own, drawn before the data.
#include <optional>
#include <string>
#include <vector>

#include "num/generator/generator_variates.h"

namespace tav {

// The eight X functions by code: 1 z, 2 |z|, 3 z^2, 4 exp(z), 5 max(z,0),
// 6 min(z,0), 7 sign(z), 8 (sign(z) + 1)/2 truncated (1 for z > 0, else 0);
// any other code gives 0.
double XFunctionValue(double z, int code);

struct RegressionDesign {
  int n = 100;
  int m = 1;
  std::vector<double> B;       // m x m, row by row
  std::vector<double> a;       // m
  std::vector<int> codes;      // m X function codes
  std::vector<double> slopes;  // m
  double intercept = 0;
};

enum class ErrorLaw { Normal, Logistic, StudentT };
enum class CountModel {
  Logit,
  Probit,
  Poisson,
  BinomialLogit,
  BinomialProbit,
  NegativeBinomialLogit,
  NegativeBinomialProbit
};

struct GeneratedValues {
  bool ok = false;
  // n x (m + 1), column by column: Y, then X(1)..X(m).
  std::vector<double> values;
  // Logit and Probit: the mean model probability of Y = 1.
  std::optional<double> frequency;
  // When not ok: the message and its title.
  VariateFailure failure;
};

// Y = index + c u, u by the law (k its degrees of freedom for Student t).
GeneratedValues GenerateRegressionValues(const RegressionDesign& design, ErrorLaw law, int k, double c,
                                         VariateSource& source);
// Y from the index by the model; k is the binomial's trials or the negative
// binomial's successes.
GeneratedValues GenerateCountValues(const RegressionDesign& design, CountModel model, int k, VariateSource& source);

}  // namespace tav
