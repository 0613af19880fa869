// Times CATFIT's estimations where the separation test may run: the probit
// and the logit on the probit benchmark's data set (bench/make_probit_data:
// 32767 observations, nine regressors and a constant; a finite maximum,
// some indices far enough out for probabilities within 1e-6 of 1), the same
// with one strong regressor (X1's slope made 10, y drawn again from the
// logit), and the ordered logit with a dummy that separates (1 for ten
// observations in the top category) on 32767 observations. Each runs
// ROUNDS times with the program's default stopping rules; the output gives
// per case the iterations, whether separation was found, and the median
// time of the estimation in milliseconds. A CSV file given after ROUNDS (a
// header, then y and the regressors in each row, such as the peers' probit
// data set, binary.csv of /work/shared/peers/gen_data.R) adds the probit and
// the logit on its regressors and a constant.
// The file uses only the estimation's interface, so it can be compiled
// against another checkout's headers and numerics library to compare two
// versions on one machine.
//   separation_timing [ROUNDS [DATA.csv]]
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_data_set.h"
#include "bench/bench_discrete_data.h"
#include "num/discrete/discrete_models.h"

namespace {

// The benchmark's regressors with X1 twenty times as strong, y from the
// logit of the new index (logistic errors from uniforms of a seeded draw).
tav::DiscreteData StrongRegressorData(const tav::DiscreteData& binary) {
  tav::DiscreteData d = binary;
  tav::bench::NormalDraws normal(20261230);
  for (Eigen::Index t = 0; t < d.X.rows(); ++t) {
    const double index = 0.25 + 10 * d.X(t, 0) + d.X.row(t).segment(1, 8).dot(Eigen::VectorXd::LinSpaced(8, -0.4, 0.3));
    // A logistic draw from a normal one through its distribution function.
    const double u = std::clamp(0.5 * std::erfc(-normal.Next() / std::sqrt(2.0)), 1e-300, 1 - 1e-16);
    d.y(t) = index + std::log(u / (1 - u)) > 0 ? 1 : 0;
  }
  return d;
}

// y and X = (the other columns, 1) of a CSV file with a header line.
tav::DiscreteData CsvData(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  std::vector<std::vector<double>> rows;
  while (std::getline(in, line)) {
    std::vector<double> row;
    std::stringstream fields(line);
    for (std::string f; std::getline(fields, f, ',');) {
      double v = 0;
      std::from_chars(f.data(), f.data() + f.size(), v);
      row.push_back(v);
    }
    if (!row.empty()) rows.push_back(row);
  }
  tav::DiscreteData d;
  const Eigen::Index n = static_cast<Eigen::Index>(rows.size()),
                     k = n > 0 ? static_cast<Eigen::Index>(rows[0].size()) : 1;
  d.y.resize(n);
  d.X.resize(n, k);
  for (Eigen::Index t = 0; t < n; ++t) {
    d.y(t) = rows[static_cast<size_t>(t)][0];
    for (Eigen::Index j = 1; j < k; ++j) d.X(t, j - 1) = rows[static_cast<size_t>(t)][static_cast<size_t>(j)];
    d.X(t, k - 1) = 1;
  }
  return d;
}

// Four ordered categories of the benchmark's first two regressors, with a
// dummy D that is 1 for the first ten observations in the top one.
tav::DiscreteData OrderedSeparatedData(const tav::DiscreteData& binary) {
  const Eigen::Index n = binary.X.rows();
  tav::DiscreteData d;
  d.M = 3;
  d.y.resize(n);
  d.X.resize(n, 4);
  tav::bench::NormalDraws normal(20261231);
  int top = 0;
  for (Eigen::Index t = 0; t < n; ++t) {
    const double latent = 0.8 * binary.X(t, 0) - 0.5 * binary.X(t, 1) + normal.Next();
    d.y(t) = latent < -0.5 ? 0 : latent < 0.3 ? 1 : latent < 1.2 ? 2 : 3;
    d.X.row(t) << binary.X(t, 0), binary.X(t, 1), (d.y(t) == 3 && top++ < 10) ? 1.0 : 0.0, 1.0;
  }
  return d;
}

// 1 where the estimate says separation was found; a build without the
// separation test says 0.
template <class Estimate>
int SeparationFound(const Estimate& e) {
  if constexpr (requires { e.separation.found; })
    return e.separation.found ? 1 : 0;
  else
    return 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Time(const char* name, int rounds, tav::DiscreteModel model, const tav::DiscreteData& data) {
  std::vector<double> ms;
  tav::DiscreteEstimate e;
  for (int r = 0; r < rounds; ++r) {
    tav::DiscreteEstimationInputs in;
    in.model = model;
    in.data = data;
    const auto start = std::chrono::steady_clock::now();
    e = tav::EstimateDiscreteModel(in);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("%-22s iterations %3d  converged %d  separation %d  estimation %8.1f ms\n", name, e.iterations,
              e.converged ? 1 : 0, SeparationFound(e), Median(ms));
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  const tav::DiscreteData binary = tav::bench::ProbitBenchDiscreteData();
  const tav::DiscreteData strong = StrongRegressorData(binary);
  const tav::DiscreteData ordered = OrderedSeparatedData(binary);
  Time("probit", rounds, tav::DiscreteModel::Probit, binary);
  Time("logit", rounds, tav::DiscreteModel::Logit, binary);
  Time("probit strong x", rounds, tav::DiscreteModel::Probit, strong);
  Time("logit strong x", rounds, tav::DiscreteModel::Logit, strong);
  Time("ordered separated", rounds, tav::DiscreteModel::OrderedLogit, ordered);
  if (argc > 2) {
    const tav::DiscreteData peers = CsvData(argv[2]);
    Time("probit peers' data", rounds, tav::DiscreteModel::Probit, peers);
    Time("logit peers' data", rounds, tav::DiscreteModel::Logit, peers);
  }
  return 0;
}
