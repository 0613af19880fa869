/*
 * Builds the exact distribution of the mean and reads cumulative sums and bar heights from it.
 * ExactMeanDistribution fills its vectors in step, index k standing for k draws of +1, and the
 * later functions rely on that shared order.
 */
#include "num/demos/mean_convergence.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace tav {

std::vector<double> SymmetricBinomialProbabilities(int n) {
  if (n < 1) return {};
  const auto size = static_cast<size_t>(n);
  std::vector<double> p(size + 1);
  const double p0 = std::pow(0.5, n);
  p[0] = p0;
  p[size] = p0;
  double logCoefficient = 0;
  for (size_t k = 1; k < size; ++k) {
    // Adds ln((n - k + 1)/k), the step from C(n, k - 1) to C(n, k): for n = 4 and k = 2, ln 4 +
    // ln(3/2) = ln 6, so p[2] = 6/16.
    logCoefficient += std::log(static_cast<double>(size - k + 1)) - std::log(static_cast<double>(k));
    p[k] = p0 * std::exp(logCoefficient);
  }
  return p;
}

MeanDistribution ExactMeanDistribution(int n) {
  MeanDistribution d;
  if (n < 1) return d;
  d.n = n;
  d.probability = SymmetricBinomialProbabilities(n);
  const double root = std::sqrt(static_cast<double>(n));
  for (int k = 0; k <= n; ++k) {
    const float m = static_cast<float>(2 * k) / static_cast<float>(n) - 1.0f;
    d.mean.push_back(m);
    d.scaled.push_back(static_cast<double>(m) * root);
  }
  return d;
}

namespace {

double CdfOver(const std::vector<double>& support, const std::vector<double>& p, double x) {
  double f = 0;
  // Stops at the first point above x, so the support must ascend.
  for (size_t k = 0; k < support.size() && support[k] <= x; ++k) f += p[k];
  return f;
}

}  // namespace

double MeanCdf(const MeanDistribution& d, double x) { return CdfOver(d.mean, d.probability, x); }
double ScaledMeanCdf(const MeanDistribution& d, double x) { return CdfOver(d.scaled, d.probability, x); }

DensityBars ScaledMeanDensityBars(const MeanDistribution& d) {
  DensityBars bars;
  if (d.n < 1) return bars;
  const double spacing = 2.0 / std::sqrt(static_cast<double>(d.n));
  // For n = 1 both bars are 0.5/2 = 0.25, so top stays at about 0.399.
  bars.top = 1.0 / std::sqrt(2.0 * std::numbers::pi);
  for (const double p : d.probability) {
    bars.height.push_back(p / spacing);
    if (bars.height.back() > bars.top) bars.top = bars.height.back();
  }
  return bars;
}

}  // namespace tav
