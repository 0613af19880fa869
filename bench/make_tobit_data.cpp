// Writes the data set of the whole-program Tobit benchmark: 32767
// cross-section observations (the 16-bit limit) of a y censored at 0 and
// nine regressors X1..X9,
//   y = max(0, a + sum_j c_j X_j + 1.5 e),   e ~ N(0, 1),
// with the intercept a set so that a third of the latent values (the third
// smallest of them) fall at or below 0. The set is written as the suite's
// INPUT1.RAN/INPUT2.RAN in the given data folder and as a CSV file (every
// value in the digits that read back exactly) for another program to
// estimate the same model. The draws come from a fixed seed through the
// generator's own bits (no library distribution), so every build writes the
// same data.
//   make_tobit_data DATA_FOLDER CSV_FILE
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_data_set.h"

namespace {

// Standard normal draws by the Box-Muller transform of two uniforms in (0, 1).
class NormalDraws {
 public:
  explicit NormalDraws(uint64_t seed) : bits_(seed) {}
  double Next() {
    if (haveSpare_) {
      haveSpare_ = false;
      return spare_;
    }
    const double u1 = Uniform(), u2 = Uniform();
    const double radius = std::sqrt(-2.0 * std::log(u1));
    spare_ = radius * std::sin(2.0 * std::numbers::pi * u2);
    haveSpare_ = true;
    return radius * std::cos(2.0 * std::numbers::pi * u2);
  }

 private:
  double Uniform() { return (static_cast<double>(bits_() >> 11) + 0.5) * 0x1.0p-53; }
  std::mt19937_64 bits_;
  double spare_ = 0.0;
  bool haveSpare_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER CSV_FILE\n", argv[0]);
    return 2;
  }
  constexpr int kObservations = 32767, kX = 9;
  constexpr double kSlope[kX] = {0.5, -0.4, 0.3, -0.2, 0.1, 0.6, -0.5, 0.25, -0.15};
  NormalDraws normal(20261218);
  Eigen::MatrixXd data(kObservations, kX + 1);
  std::vector<double> latent(kObservations);
  for (int t = 0; t < kObservations; ++t) {
    double index = 0;
    for (int j = 1; j <= kX; ++j) {
      // Regressors of different spreads and means, the last three correlated with the first.
      double x = (0.5 + 0.1 * j) * normal.Next() + 0.05 * j;
      if (j > 6) x += 0.4 * data(t, 1);
      data(t, j) = x;
      index += kSlope[j - 1] * x;
    }
    latent[t] = index + 1.5 * normal.Next();
  }
  std::vector<double> sorted = latent;
  std::nth_element(sorted.begin(), sorted.begin() + kObservations / 3, sorted.end());
  const double intercept = -sorted[kObservations / 3];
  for (int t = 0; t < kObservations; ++t) data(t, 0) = std::max(0.0, latent[t] + intercept);
  std::vector<std::string> names{"y"};
  for (int j = 1; j <= kX; ++j) names.push_back("X" + std::to_string(j));

  // Data type 0: a cross-section.
  return tav::bench::WriteBenchDataSet(argv[1], argv[2], 0, names, data, "Tobit benchmark data");
}
