#pragma once
// Writes a benchmark's data set twice: as the suite's INPUT1.RAN/INPUT2.RAN
// in a data folder, and as a CSV file (a header of the names, then every
// value in the digits that read back exactly) for another program to
// estimate the same model. Column 0 of data is the first name's.
#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "common/dataset_files.h"

namespace tav::bench {

// Standard normal draws by the Box-Muller transform of two uniforms in (0, 1),
// from the generator's own bits (no library distribution), so that every
// build writes the same data from the same seed.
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

// The nine regressors X1..X9 of the cross-section benchmarks, drawn into
// columns 1..9 of row t (regressors of different spreads and means, the
// last three correlated with the first); returns start + sum_j c_j X_j with
// the benchmarks' slopes c, summed in that order.
inline double DrawBenchRegressors(NormalDraws& normal, Eigen::MatrixXd& data, Eigen::Index t, double start = 0.0) {
  constexpr int kX = 9;
  constexpr double kSlope[kX] = {0.5, -0.4, 0.3, -0.2, 0.1, 0.6, -0.5, 0.25, -0.15};
  double index = start;
  for (int j = 1; j <= kX; ++j) {
    double x = (0.5 + 0.1 * j) * normal.Next() + 0.05 * j;
    if (j > 6) x += 0.4 * data(t, 1);
    data(t, j) = x;
    index += kSlope[j - 1] * x;
  }
  return index;
}

// The probit benchmark's data: 32767 rows of a 0/1 outcome y (column 0) and
// X1..X9, y = 1 exactly when 0.25 + sum_j c_j X_j + e > 0, e ~ N(0, 1).
inline Eigen::MatrixXd ProbitBenchData() {
  constexpr int kObservations = 32767;
  NormalDraws normal(20261217);
  Eigen::MatrixXd data(kObservations, 10);
  for (int t = 0; t < kObservations; ++t) {
    const double index = DrawBenchRegressors(normal, data, t, 0.25);
    data(t, 0) = index + normal.Next() > 0.0 ? 1.0 : 0.0;
  }
  return data;
}

// The Tobit benchmark's data: 32767 rows of y = max(0, a + sum_j c_j X_j +
// 1.5 e) (column 0) and X1..X9, with a such that a third of the latent
// values (the third smallest of them) fall at or below 0.
inline Eigen::MatrixXd TobitBenchData() {
  constexpr int kObservations = 32767;
  NormalDraws normal(20261218);
  Eigen::MatrixXd data(kObservations, 10);
  std::vector<double> latent(kObservations);
  for (int t = 0; t < kObservations; ++t) latent[t] = DrawBenchRegressors(normal, data, t) + 1.5 * normal.Next();
  std::vector<double> sorted = latent;
  std::nth_element(sorted.begin(), sorted.begin() + kObservations / 3, sorted.end());
  const double intercept = -sorted[kObservations / 3];
  for (int t = 0; t < kObservations; ++t) data(t, 0) = std::max(0.0, latent[t] + intercept);
  return data;
}

// The names of those data sets: the outcome, then X1..X9.
inline std::vector<std::string> BenchVariableNames(const std::string& outcome) {
  std::vector<std::string> names{outcome};
  for (int j = 1; j <= 9; ++j) names.push_back("X" + std::to_string(j));
  return names;
}

// 0 when both were written; else 1 after saying what failed.
inline int WriteBenchDataSet(const char* folderArgument, const char* csvPath, int dataType,
                             const std::vector<std::string>& names, const Eigen::MatrixXd& data,
                             const std::string& comment) {
  DataSetHeader h;
  h.dataType = dataType;
  h.firstYear = 1;
  h.firstPeriod = 1;
  h.periodsPerYear = 1;
  h.n = static_cast<int>(data.rows());
  h.k = static_cast<int>(data.cols());
  h.missingCode = -99999.99;
  const std::filesystem::path folder(folderArgument);
  if (!WriteDataMatrix(folder / "INPUT1.RAN", h, data) || !WriteVariableNames(folder / "INPUT2.RAN", names, comment)) {
    std::fprintf(stderr, "cannot write the data set in %s\n", folderArgument);
    return 1;
  }
  std::FILE* csv = std::fopen(csvPath, "w");
  if (!csv) {
    std::fprintf(stderr, "cannot write %s\n", csvPath);
    return 1;
  }
  for (size_t j = 0; j < names.size(); ++j) std::fprintf(csv, "%s%s", j ? "," : "", names[j].c_str());
  std::fputc('\n', csv);
  for (Eigen::Index t = 0; t < data.rows(); ++t) {
    for (Eigen::Index j = 0; j < data.cols(); ++j) std::fprintf(csv, "%s%.17g", j ? "," : "", data(t, j));
    std::fputc('\n', csv);
  }
  return std::fclose(csv) == 0 ? 0 : 1;
}

}  // namespace tav::bench
