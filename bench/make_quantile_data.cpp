// Writes the data set of the whole-program quantile regression benchmark:
// 32767 cross-section observations (the 16-bit limit) of Y and 9 X
// variables with heavy-tailed errors, as the suite's INPUT1.RAN/INPUT2.RAN in
// the given data folder and as a CSV file (every value in the digits that
// read back exactly) from which the other programs make their own binary
// data files.
//   make_quantile_data DATA_FOLDER CSV_FILE
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_data_set.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER CSV_FILE\n", argv[0]);
    return 2;
  }
  constexpr int kObservations = 32767, kX = 9;
  std::mt19937_64 random(20261218);
  std::normal_distribution<double> normal;
  std::student_t_distribution<double> student(3);
  Eigen::MatrixXd data(kObservations, kX + 1);
  for (int t = 0; t < kObservations; ++t) {
    double y = 1.5;
    for (int j = 1; j <= kX; ++j) {
      // Values of single precision, as the estimation keeps them.
      data(t, j) = static_cast<float>(normal(random) + 0.1 * j);
      y += (j % 2 == 0 ? 0.5 : -0.25) * data(t, j);
    }
    data(t, 0) = static_cast<float>(y + student(random));
  }
  std::vector<std::string> names{"Y"};
  for (int j = 1; j <= kX; ++j) names.push_back("X" + std::to_string(j));
  return tav::bench::WriteBenchDataSet(argv[1], argv[2], 0, names, data, "Quantile regression benchmark data");
}
