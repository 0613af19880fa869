// The heavy step after a VAR estimation is the standard errors of the
// responses: for 5 variables, order 8 and horizon 40 there are 200 free lag
// coefficients, and each of the 1025 responses needs a quadratic form in
// their 200 x 200 variance. The response form must show them well within a
// fifth of a second.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <random>

#include "num/var/var_responses.h"

namespace {

tav::VarResponseSpecification LargeVar() {
  constexpr int m = 5, p = 8;
  std::mt19937 rng(50);
  std::uniform_real_distribution<double> u(-1, 1);
  tav::VarResponseSpecification spec;
  for (int l = 1; l <= p; ++l) {
    Eigen::MatrixXd a(m, m);
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j) a(i, j) = 0.4 * u(rng) / l;
    spec.lags.push_back(a);
  }
  spec.lagPattern = Eigen::MatrixXi::Ones(m, m);
  spec.impactPattern = Eigen::MatrixXi::Zero(m, m);
  Eigen::MatrixXd L = Eigen::MatrixXd::Zero(m, m);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j <= i; ++j) {
      L(i, j) = i == j ? 1.0 + u(rng) * 0.5 : 0.3 * u(rng);
      spec.impactPattern(i, j) = 1;
    }
  spec.impact = L;
  const int d = m * m * p, e = m * (m + 1) / 2;
  Eigen::MatrixXd G(d, d), F(e, e);
  for (int i = 0; i < d; ++i)
    for (int j = 0; j < d; ++j) G(i, j) = u(rng);
  for (int i = 0; i < e; ++i)
    for (int j = 0; j < e; ++j) F(i, j) = u(rng);
  spec.lagVariance = G * G.transpose() / d;
  spec.impactVariance = F * F.transpose() / e;
  spec.sampleSize = 200;
  spec.horizon = 40;
  return spec;
}

void BM_VarResponsesWithStandardErrors(benchmark::State& state) {
  const tav::VarResponseSpecification spec = LargeVar();
  for (auto _ : state) {
    tav::VarResponses r = tav::VarInnovationResponses(spec);
    benchmark::DoNotOptimize(r.standardError.back().data());
  }
}
BENCHMARK(BM_VarResponsesWithStandardErrors)->Unit(benchmark::kMillisecond);

}  // namespace
