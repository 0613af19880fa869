// Writes the data set of the whole-program GARCH benchmark: 5000 annual
// observations (or OBSERVATIONS, at most 32767) of a return series y(t) = 0.05 + e(t) sqrt(V(t)),
//   V(t) = 0.1 + 0.85 V(t-1) + 0.1 (y(t-1) - 0.05)^2,  e(t) ~ N(0, 1),
// as the suite's INPUT1.RAN/INPUT2.RAN in the given data folder and as a CSV
// file for another program. The draws come from a fixed seed through the
// generator's own bits, so every build writes the same data.
//   make_garch_data DATA_FOLDER CSV_FILE [OBSERVATIONS]
// The first observations of a longer series are those of a shorter one.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>

#include "bench/bench_data_set.h"

int main(int argc, char** argv) {
  const int observations = argc == 4 ? std::atoi(argv[3]) : 5000;
  if ((argc != 3 && argc != 4) || observations < 2 || observations > 32767) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER CSV_FILE [OBSERVATIONS]\n", argv[0]);
    return 2;
  }
  constexpr int kBurnIn = 500;
  std::mt19937_64 bits(20261218);
  const auto uniform = [&] { return (static_cast<double>(bits() >> 11) + 0.5) * 0x1.0p-53; };
  Eigen::MatrixXd data(observations, 1);
  double V = 0.1 / 0.05, u = 0.0;
  for (int t = -kBurnIn; t < observations; ++t) {
    V = 0.1 + 0.85 * V + 0.1 * u * u;
    const double e = std::sqrt(-2.0 * std::log(uniform())) * std::cos(2.0 * std::numbers::pi * uniform());
    u = e * std::sqrt(V);
    if (t >= 0) data(t, 0) = 0.05 + u;
  }
  return tav::bench::WriteBenchDataSet(argv[1], argv[2], 1, {"y"}, data, "GARCH(1,1) benchmark returns");
}
