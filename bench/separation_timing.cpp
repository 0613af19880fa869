// Times CATFIT's estimations where the separation test may run: the probit
// and the logit on the probit benchmark's data set (bench/make_probit_data:
// 32767 observations, nine regressors and a constant; a finite maximum,
// some indices far enough out for probabilities within 1e-6 of 1), the same
// with one strong regressor (X1's slope made 4, y drawn again from the
// logit), and the ordered logit with a dummy that separates (1 for ten
// observations in the top category) on 32767 observations. Each runs
// ROUNDS times with the program's default stopping rules; the output gives
// per case the iterations, whether separation was found, and the median
// time of the estimation in milliseconds.
// The file uses only the estimation's interface, so it can be compiled
// against another checkout's headers and numerics library to compare two
// versions on one machine.
//   separation_timing [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_data_set.h"
#include "num/discrete/discrete_models.h"

namespace {

// y and X = (X1..X9, 1), as CATFIT takes the probit benchmark's data.
tav::DiscreteData BinaryData() {
  const Eigen::MatrixXd data = tav::bench::ProbitBenchData();
  tav::DiscreteData d;
  d.y = data.col(0);
  d.X.resize(data.rows(), 10);
  d.X.leftCols(9) = data.rightCols(9);
  d.X.col(9).setOnes();
  return d;
}

// The benchmark's regressors with X1 four times as strong, y from the
// logit of the new index (logistic errors from uniforms of a seeded draw).
tav::DiscreteData StrongRegressorData(const tav::DiscreteData& binary) {
  tav::DiscreteData d = binary;
  tav::bench::NormalDraws normal(20261230);
  for (Eigen::Index t = 0; t < d.X.rows(); ++t) {
    const double index = 0.25 + 4 * d.X(t, 0) + d.X.row(t).segment(1, 8).dot(Eigen::VectorXd::LinSpaced(8, -0.4, 0.3));
    // A logistic draw from a normal one through its distribution function.
    const double u = std::clamp(0.5 * std::erfc(-normal.Next() / std::sqrt(2.0)), 1e-300, 1 - 1e-16);
    d.y(t) = index + std::log(u / (1 - u)) > 0 ? 1 : 0;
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
  const tav::DiscreteData binary = BinaryData();
  const tav::DiscreteData strong = StrongRegressorData(binary);
  const tav::DiscreteData ordered = OrderedSeparatedData(binary);
  Time("probit", rounds, tav::DiscreteModel::Probit, binary);
  Time("logit", rounds, tav::DiscreteModel::Logit, binary);
  Time("probit strong x", rounds, tav::DiscreteModel::Probit, strong);
  Time("logit strong x", rounds, tav::DiscreteModel::Logit, strong);
  Time("ordered separated", rounds, tav::DiscreteModel::OrderedLogit, ordered);
  return 0;
}
