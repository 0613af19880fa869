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
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_data_set.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER CSV_FILE\n", argv[0]);
    return 2;
  }
  constexpr int kObservations = 32767;
  tav::bench::NormalDraws normal(20261218);
  Eigen::MatrixXd data(kObservations, 10);
  std::vector<double> latent(kObservations);
  for (int t = 0; t < kObservations; ++t)
    latent[t] = tav::bench::DrawBenchRegressors(normal, data, t) + 1.5 * normal.Next();
  std::vector<double> sorted = latent;
  std::nth_element(sorted.begin(), sorted.begin() + kObservations / 3, sorted.end());
  const double intercept = -sorted[kObservations / 3];
  for (int t = 0; t < kObservations; ++t) data(t, 0) = std::max(0.0, latent[t] + intercept);

  // Data type 0: a cross-section.
  return tav::bench::WriteBenchDataSet(argv[1], argv[2], 0, tav::bench::BenchVariableNames("y"), data,
                                       "Tobit benchmark data");
}
