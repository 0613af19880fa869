// The size and power of the ICM tests' wild bootstrap on simulated data,
// for each choice of multipliers (normal, +-1, Mammen's two points), with
// the residuals scaled by sqrt(n/(n - m)) and, on the same draws, as they
// are (N* divided by n/(n - m), which is exactly the bootstrap of the
// unscaled residuals).
// series: the WICM test of SHAPESER. Each data set is y(t) = .5 y(t-1) +
// d |y(t-1)| + e(t), e standard normal after a burn-in of 50, fitted by
// least squares on a constant and y(t-1) and tested over Ln = round(n^.5)
// lags of Z = (y(t), y(t-1)) with c = 5 and gamma = .9, as SHAPESER does;
// d = 0 is the correct model, d > 0 a threshold alternative (slopes .5 - d
// and .5 + d).
// cross: the ICM test of SHAPEIND. Each data set is y = 1 + x1 + x2 +
// d x1^2 + e, x1, x2 and e independent standard normal, fitted by least
// squares on a constant, x1 and x2 and tested on Z = (x1, x2), standardised
// over the whole sample, with c = 5; d = 0 is the correct model.
//   icm_bootstrap_size [data sets=3400] [n=200] [B=500] [d=0] [threads=every core] [series|cross]
// Prints the rejection rates at 5 and 10 percent with their standard
// errors, and the share of p-values in each tenth of (0, 1).
#include <Eigen/Dense>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "num/core/block_pool.h"
#include "num/icm/icm_wild_bootstrap.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"

namespace {

constexpr std::array<tav::IcmMultipliers, 3> kMultipliers = {tav::IcmMultipliers::Normal, tav::IcmMultipliers::Signs,
                                                             tav::IcmMultipliers::Mammen};
constexpr std::array<const char*, 3> kMultiplierNames = {"normal", "+-1", "Mammen"};

struct Outcome {
  std::array<double, 3> scaled{}, unscaled{};  // p-values, by multipliers
  bool ok = false;
};

// The sample of the least-squares fit of the dependent variable on g.
tav::IcmSample FittedSample(const Eigen::VectorXd& dependent, const Eigen::MatrixXd& z, const Eigen::MatrixXd& g,
                            tav::IcmStandardisation standardisation) {
  tav::IcmSample sample;
  sample.residual = dependent - g * g.colPivHouseholderQr().solve(dependent);
  sample.zhat = tav::BoundedConditioning(z, standardisation);
  sample.derivative = g;
  return sample;
}

tav::IcmSample SeriesSample(tav::ShuffledStream& uniform, tav::PolarNormal& normal, int n, double d) {
  constexpr int kBurn = 50;
  std::vector<double> y(static_cast<std::size_t>(n + kBurn + 1), 0.0);
  for (std::size_t t = 1; t < y.size(); ++t) y[t] = .5 * y[t - 1] + d * std::abs(y[t - 1]) + normal(uniform);
  Eigen::MatrixXd z(n, 2), g(n, 2);
  Eigen::VectorXd dependent(n);
  for (int t = 0; t < n; ++t) {
    const auto at = static_cast<std::size_t>(t + kBurn + 1);
    dependent(t) = y[at];
    z.row(t) << y[at], y[at - 1];
    g.row(t) << 1, y[at - 1];
  }
  return FittedSample(dependent, z, g, tav::IcmStandardisation::Recursive);
}

tav::IcmSample CrossSample(tav::ShuffledStream& uniform, tav::PolarNormal& normal, int n, double d) {
  Eigen::MatrixXd z(n, 2), g(n, 3);
  Eigen::VectorXd dependent(n);
  for (int t = 0; t < n; ++t) {
    const double x1 = normal(uniform), x2 = normal(uniform);
    dependent(t) = 1 + x1 + x2 + d * x1 * x1 + normal(uniform);
    z.row(t) << x1, x2;
    g.row(t) << 1, x1, x2;
  }
  return FittedSample(dependent, z, g, tav::IcmStandardisation::WholeSample);
}

Outcome OneDataSet(int r, int n, int replicates, double d, bool series) {
  tav::ShuffledStream uniform(tav::PieceSeed(20261228, static_cast<uint32_t>(r)));
  tav::PolarNormal normal;
  const tav::IcmSample sample = series ? SeriesSample(uniform, normal, n, d) : CrossSample(uniform, normal, n, d);
  const tav::IcmTest test = tav::ComputeIcmTest(sample, {5, series ? tav::IcmLagCount(n, .5) : 0, .9});
  Outcome out;
  if (test.statistic.status != tav::NumericStatus::Success) return out;
  const double s = tav::IcmBootstrapResidualScale(sample);
  out.ok = true;
  for (std::size_t k = 0; k < kMultipliers.size(); ++k) {
    const tav::IcmBootstrapRun run =
        tav::RunIcmBootstrap(sample, *test.kernel, test.statistic, 1000 + static_cast<uint32_t>(r), replicates, nullptr,
                             nullptr, nullptr, tav::IcmBootstrapChoice{kMultipliers[k]});
    int unscaled = 0;
    for (double w : run.values)
      if (w / (s * s) > test.statistic.numerator) ++unscaled;
    out.scaled[k] = run.pValue();
    out.unscaled[k] = static_cast<double>(unscaled) / run.finished;
    out.ok = out.ok && run.finished == replicates;
  }
  return out;
}

void Report(const std::string& name, const std::vector<double>& p) {
  const auto count = static_cast<double>(p.size());
  double at5 = 0, at10 = 0;
  std::array<int, 10> tenths{};
  for (double v : p) {
    at5 += v <= .05 ? 1 : 0;
    at10 += v <= .10 ? 1 : 0;
    ++tenths[static_cast<std::size_t>(std::min(9, static_cast<int>(v * 10)))];
  }
  at5 /= count;
  at10 /= count;
  std::printf("%-16s rejects %.4f (s.e. %.4f) at 5 %%, %.4f (s.e. %.4f) at 10 %%; p by tenths:", name.c_str(), at5,
              std::sqrt(at5 * (1 - at5) / count), at10, std::sqrt(at10 * (1 - at10) / count));
  for (int c : tenths) std::printf(" %.3f", c / count);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int sets = argc > 1 ? std::atoi(argv[1]) : 3400;
  const int n = argc > 2 ? std::atoi(argv[2]) : 200;
  const int replicates = argc > 3 ? std::atoi(argv[3]) : 500;
  const double d = argc > 4 ? std::atof(argv[4]) : 0.0;
  const int threads = argc > 5 ? std::atoi(argv[5]) : tav::BlockPool::DefaultWorkers(256);
  const bool series = argc <= 6 || std::strcmp(argv[6], "cross") != 0;
  std::vector<Outcome> outcomes(static_cast<std::size_t>(sets));
  tav::BlockPool pool(threads);
  pool.Run(sets, [&](int r, int) { outcomes[static_cast<std::size_t>(r)] = OneDataSet(r, n, replicates, d, series); });
  std::array<std::vector<double>, 3> scaled, unscaled;
  for (const Outcome& o : outcomes) {
    if (!o.ok) continue;
    for (std::size_t k = 0; k < kMultipliers.size(); ++k) {
      scaled[k].push_back(o.scaled[k]);
      unscaled[k].push_back(o.unscaled[k]);
    }
  }
  std::printf("%s: %zu of %d data sets, n = %d, B = %d, d = %g\n", series ? "series" : "cross", scaled[0].size(), sets,
              n, replicates, d);
  for (std::size_t k = 0; k < kMultipliers.size(); ++k) {
    Report(std::string(kMultiplierNames[k]) + " scaled", scaled[k]);
    Report(std::string(kMultiplierNames[k]) + " unscaled", unscaled[k]);
  }
  return 0;
}
