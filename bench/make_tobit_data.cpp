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
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_data_set.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER CSV_FILE\n", argv[0]);
    return 2;
  }
  const Eigen::MatrixXd data = tav::bench::TobitBenchData();

  // Data type 0: a cross-section.
  return tav::bench::WriteBenchDataSet(argv[1], argv[2], 0, tav::bench::BenchVariableNames("y"), data,
                                       "Tobit benchmark data");
}
