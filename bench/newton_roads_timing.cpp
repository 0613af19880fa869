// Times the Newton roads of CATFIT (probit and logit) and CENSFIT (Tobit) on
// the data sets of their whole-program benchmarks (bench/make_probit_data,
// bench/make_tobit_data: 32767 observations, nine regressors and a
// constant), drawn here in memory from the same seeds. Each estimation runs
// ROUNDS times with the programs' default stopping rules; the output gives
// per road the iterations, the median time of the whole estimation and of
// one step (the estimation's time over its iterations), in milliseconds.
// The file uses only the estimation's interface, so it can be compiled
// against another checkout's headers and numerics library to compare two
// versions on one machine.
//   newton_roads_timing [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/bench_data_set.h"
#include "num/censored/tobit.h"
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

// y and X = (1, X1..X9), as CENSFIT takes the Tobit benchmark's data.
tav::TobitData CensoredData() {
  const Eigen::MatrixXd data = tav::bench::TobitBenchData();
  tav::TobitData d;
  d.y = data.col(0);
  d.X.resize(data.rows(), 10);
  d.X.col(0).setOnes();
  d.X.rightCols(9) = data.rightCols(9);
  return d;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs one road ROUNDS times; the road returns its iteration count.
void Time(const char* name, int rounds, const std::function<int()>& road) {
  std::vector<double> total, step;
  int iterations = 0;
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    iterations = road();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    total.push_back(ms);
    step.push_back(ms / std::max(1, iterations));
  }
  std::printf("%-7s iterations %3d  estimation %8.1f ms  step %6.1f ms\n", name, iterations, Median(total),
              Median(step));
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  const tav::DiscreteData binary = BinaryData();
  const tav::TobitData censored = CensoredData();
  for (const auto& [model, name] :
       {std::pair{tav::DiscreteModel::Probit, "probit"}, std::pair{tav::DiscreteModel::Logit, "logit"}}) {
    Time(name, rounds, [&, model = model] {
      tav::DiscreteEstimationInputs in;
      in.model = model;
      in.data = binary;
      const tav::DiscreteEstimate e = tav::EstimateDiscreteModel(in);
      if (!e.converged) std::printf("%s did not converge\n", name);
      return e.iterations;
    });
  }
  Time("tobit", rounds, [&] {
    tav::TobitInputs in;
    in.data = censored;
    const tav::TobitEstimate e = tav::EstimateTobit(in);
    if (!e.converged) std::printf("tobit did not converge\n");
    return e.iterations;
  });
  return 0;
}
