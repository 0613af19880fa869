// Writes the data set of the whole-program least-squares benchmark: an
// annual series of 32767 observations (the 16-bit limit) of Y and 29 X
// variables, as the suite's INPUT1.RAN/INPUT2.RAN in the given data folder
// and as a CSV file (every value in the digits that read back exactly) for
// another program to estimate the same model.
//   make_regression_data DATA_FOLDER CSV_FILE
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_data_set.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER CSV_FILE\n", argv[0]);
    return 2;
  }
  constexpr int kObservations = 32767, kX = 29;
  std::mt19937_64 random(20261217);
  std::normal_distribution<double> normal;
  Eigen::MatrixXd data(kObservations, kX + 1);
  for (int t = 0; t < kObservations; ++t) {
    double y = 1.5;
    for (int j = 1; j <= kX; ++j) {
      data(t, j) = normal(random) + 0.1 * j;
      y += (j % 2 == 0 ? 0.5 : -0.25) * data(t, j);
    }
    // Errors whose spread grows with the first regressor: the
    // heteroskedasticity-consistent standard errors differ from the classical ones.
    data(t, 0) = y + (1 + 0.5 * std::abs(data(t, 1))) * normal(random);
  }
  std::vector<std::string> names{"Y"};
  for (int j = 1; j <= kX; ++j) names.push_back("X" + std::to_string(j));

  // Data type 1: annual, so the Durbin-Watson test is part of the results.
  return tav::bench::WriteBenchDataSet(argv[1], argv[2], 1, names, data, "Least-squares benchmark data");
}
