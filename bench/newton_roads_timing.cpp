// Times the Newton roads of CATFIT (probit and logit) and CENSFIT (Tobit) on
// the data sets of their whole-program benchmarks (bench/make_probit_data,
// bench/make_tobit_data: 32767 observations, nine regressors and a
// constant), drawn here in memory from the same seeds. Each runs ROUNDS
// times with the programs' default stopping rules; the output gives per
// road the iterations, the median time of the estimation, of one of its
// steps (its time over its iterations) and of the program's whole step
// after the click on the model (RunCatfit, RunCensfit: the estimation, the
// results and the tests after it, without the files), in milliseconds.
// The file uses only those interfaces, so it can be compiled against
// another checkout's headers and libraries to compare two versions on one
// machine.
//   newton_roads_timing [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/bench_data_set.h"
#include "bench/bench_discrete_data.h"
#include "num/censored/tobit.h"
#include "num/discrete/discrete_models.h"
#include "regression/censored/censfit_road.h"
#include "regression/discrete/catfit_road.h"

namespace {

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

// The samples as the programs' roads take them: every observation in the sample.
tav::CatfitSample BinarySample(const tav::DiscreteData& d) {
  tav::CatfitSample s;
  const Eigen::Index n = d.X.rows();
  s.y = {{"y"}, d.y};
  s.x.values = d.X;
  for (int j = 1; j <= 9; ++j) s.x.names.push_back("X" + std::to_string(j));
  s.x.names.push_back("1");
  s.yName = "y";
  s.regressorNames = s.x.names;
  s.ySample = d.y;
  s.XSample = d.X;
  for (Eigen::Index t = 0; t < n; ++t) {
    s.sampleRows.push_back(static_cast<int>(t));
    s.obs.labels.push_back(std::to_string(t + 1));
    s.obs.flags.push_back({1, 1, 1});
  }
  s.ymin = 0;
  s.ymax = 1;
  return s;
}

tav::CensfitSample CensoredSample(const tav::TobitData& d) {
  tav::CensfitSample s;
  s.yName = "y";
  s.regressorNames.push_back("1");
  for (int j = 1; j <= 9; ++j) s.regressorNames.push_back("X" + std::to_string(j));
  s.data = d;
  s.yAll = d.y;
  s.XAll = d.X;
  s.valid.assign(static_cast<size_t>(d.y.size()), 1);
  s.inSample.assign(static_cast<size_t>(d.y.size()), 1);
  return s;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs one road's estimation and its whole program step ROUNDS times each,
// in turn; the estimation returns its iteration count.
void Time(const char* name, int rounds, const std::function<int()>& estimation, const std::function<void()>& road) {
  std::vector<double> total, step, whole;
  int iterations = 0;
  for (int r = 0; r < rounds; ++r) {
    const double ms = Milliseconds([&] { iterations = estimation(); });
    total.push_back(ms);
    step.push_back(ms / std::max(1, iterations));
    whole.push_back(Milliseconds(road));
  }
  std::printf("%-7s iterations %3d  estimation %8.1f ms  step %6.1f ms  after the click %8.1f ms\n", name, iterations,
              Median(total), Median(step), Median(whole));
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  const tav::DiscreteData binary = tav::bench::ProbitBenchDiscreteData();
  const tav::TobitData censored = CensoredData();
  const tav::CatfitSample binarySample = BinarySample(binary);
  const tav::CensfitSample censoredSample = CensoredSample(censored);
  for (const auto& [model, name] :
       {std::pair{tav::DiscreteModel::Probit, "probit"}, std::pair{tav::DiscreteModel::Logit, "logit"}}) {
    Time(
        name, rounds,
        [&, model = model] {
          tav::DiscreteEstimationInputs in;
          in.model = model;
          in.data = binary;
          const tav::DiscreteEstimate e = tav::EstimateDiscreteModel(in);
          if (!e.converged) std::printf("%s did not converge\n", name);
          return e.iterations;
        },
        [&, model = model] {
          tav::CatfitRunOptions o;
          o.model = model;
          const tav::CatfitOutcome r = tav::RunCatfit(binarySample, o);
          if (r.stage != tav::CatfitStage::Estimated) std::printf("%s: no estimates\n", name);
        });
  }
  Time(
      "tobit", rounds,
      [&] {
        tav::TobitInputs in;
        in.data = censored;
        const tav::TobitEstimate e = tav::EstimateTobit(in);
        if (!e.converged) std::printf("tobit did not converge\n");
        return e.iterations;
      },
      [&] {
        const tav::CensfitOutcome r = tav::RunCensfit(censoredSample, {});
        if (!r.estimate.converged) std::printf("tobit: no estimates\n");
      });
  return 0;
}
