// One objective evaluation of a probit-type log-likelihood built in the
// nonlinear model language (eleven steps) over 32767 observations, and the
// same with a "Sample mean" step, whose sums take one more pass; both run
// through a workspace sized once, without allocating per observation.
#include <benchmark/benchmark.h>

#include <Eigen/Core>
#include <vector>

#include "bench/bench_data_set.h"
#include "num/nonlinear/model_evaluation.h"
#include "num/nonlinear/nonlinear_objective.h"
#include "num/optim/nelder_mead.h"

namespace {

constexpr int kModelObservations = 32767;

tav::ModelStepSource S(std::vector<int> args, const char* text) { return {std::move(args), text, "", 0.0}; }

std::vector<tav::ModelStepSource> Probit(bool centred) {
  // X(1) = y, X(2) = x, X(3) = 1.
  std::vector<tav::ModelStepSource> steps = {S({2, 3}, "Linear combination"),
                                             S({4}, "Probit: c.d.f. of N(0,1)"),
                                             S({5}, "LOG(z)"),
                                             S({5}, "Negative: -z"),
                                             S({7, 3}, "Add up"),
                                             S({8}, "LOG(z)"),
                                             S({1, 6}, "Multiply"),
                                             S({3, 1}, "Subtract"),
                                             S({11, 9}, "Multiply"),
                                             S({10, 12}, "Add up"),
                                             S({13}, "Model")};
  if (centred) {
    // x less its sample mean in place of x; the later variables move up by two.
    steps = {S({2}, "Sample mean"),
             S({2, 4}, "Subtract"),
             S({5, 3}, "Linear combination"),
             S({6}, "Probit: c.d.f. of N(0,1)"),
             S({7}, "LOG(z)"),
             S({7}, "Negative: -z"),
             S({9, 3}, "Add up"),
             S({10}, "LOG(z)"),
             S({1, 8}, "Multiply"),
             S({3, 1}, "Subtract"),
             S({13, 11}, "Multiply"),
             S({12, 14}, "Add up"),
             S({15}, "Model")};
  }
  return steps;
}

Eigen::MatrixXd Data() {
  Eigen::MatrixXd data(kModelObservations, 4);
  const Eigen::VectorXd x = Eigen::VectorXd::Random(kModelObservations) * 2;
  data.col(0).setZero();
  data.col(1) = (x.array() + Eigen::ArrayXd::Random(kModelObservations) > 0).cast<double>();
  data.col(2) = x;
  data.col(3).setOnes();
  return data;
}

void Objective(benchmark::State& state, bool centred) {
  const tav::PreparedModelProgram prepared = tav::PrepareModelProgram(Probit(centred), 3);
  const Eigen::MatrixXd data = Data();
  tav::ModelWorkspace ws(prepared.program);
  std::vector<double> b = {0.7, -0.2};
  for (auto _ : state) {
    b[0] += 1e-9;  // a new trial point each time, as in the simplex
    const tav::ModelValueResult r =
        tav::EvaluateObjective(prepared.program, data, b, tav::ObjectiveKind::SumOfValues, {}, ws);
    benchmark::DoNotOptimize(r.value);
  }
  state.SetItemsProcessed(state.iterations() * kModelObservations);
}

void BM_NonlinearProbitObjective(benchmark::State& state) { Objective(state, false); }
void BM_NonlinearCentredProbitObjective(benchmark::State& state) { Objective(state, true); }

BENCHMARK(BM_NonlinearProbitObjective)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NonlinearCentredProbitObjective)->Unit(benchmark::kMillisecond);

// The probit log-likelihood of the whole-program benchmark (a constant and
// nine regressors, bench/probit_vs_gretl.sh) as the estimation evaluates it,
// with as many threads as `workers` says (0: the objective's own choice).
tav::NonlinearObjectiveInputs NinePlusConstantProbit(int workers, double bound) {
  constexpr int kX = 9;
  // X(1) = y, X(2..10) the regressors, X(11) = 1.
  std::vector<int> all;
  for (int v = 2; v <= kX + 2; ++v) all.push_back(v);
  const std::vector<tav::ModelStepSource> steps = {S(all, "Linear combination"),
                                                   S({12}, "Probit: c.d.f. of N(0,1)"),
                                                   S({13}, "LOG(z)"),
                                                   S({13}, "Negative: -z"),
                                                   S({15, 11}, "Add up"),
                                                   S({16}, "LOG(z)"),
                                                   S({1, 14}, "Multiply"),
                                                   S({11, 1}, "Subtract"),
                                                   S({19, 17}, "Multiply"),
                                                   S({18, 20}, "Add up"),
                                                   S({21}, "Model")};
  tav::NonlinearObjectiveInputs in;
  const tav::PreparedModelProgram prepared = tav::PrepareModelProgram(steps, kX + 2);
  in.program = prepared.program;
  // The whole-program benchmark's data (bench/make_probit_data.cpp): its
  // indices spread as far into the tails as the estimation meets them.
  Eigen::MatrixXd drawn(kModelObservations, kX + 1);
  tav::bench::NormalDraws normal(20261217);
  in.data.resize(kModelObservations, kX + 3);
  for (int t = 0; t < kModelObservations; ++t) {
    const double index = tav::bench::DrawBenchRegressors(normal, drawn, t, 0.25);
    in.data(t, 0) = 0.0;
    in.data(t, 1) = index + normal.Next() > 0.0 ? 1.0 : 0.0;
    for (int j = 1; j <= kX; ++j) in.data(t, j + 1) = drawn(t, j);
    in.data(t, kX + 2) = 1.0;
  }
  in.lower.assign(kX + 1, -bound);
  in.upper.assign(kX + 1, bound);
  in.mode = tav::ObjectiveMode::NegativeLogLikelihood;
  in.workers = workers;
  return in;
}

void BM_NinePlusConstantProbitObjective(benchmark::State& state) {
  tav::NonlinearObjective objective(NinePlusConstantProbit(static_cast<int>(state.range(0)), 10));
  // Near the maximum, where most of the simplex's evaluations fall.
  std::vector<double> b = {0.5, -0.4, 0.3, -0.2, 0.1, 0.6, -0.5, 0.25, -0.15, 0.25};
  for (auto _ : state) {
    b[0] += 1e-9;
    benchmark::DoNotOptimize(objective(b));
  }
  state.SetItemsProcessed(state.iterations() * kModelObservations);
}

// The whole estimation of the probit benchmark as OPTLIK runs it by
// default, without its windows: the simplex sequence from a fixed start
// point within the bounds [-2, 2], with a fixed seed, restarting until a
// restart confirms the maximum; the objective chooses its threads
// (argument 0) or takes as many as the argument says. The counters give
// the objective's evaluations and the runs.
void BM_NinePlusConstantProbitSimplex(benchmark::State& state) {
  const tav::NonlinearObjectiveInputs in = NinePlusConstantProbit(static_cast<int>(state.range(0)), 2);
  tav::SimplexInputs simplex;
  simplex.start = {0.9, -1.1, 0.4, 0.7, -0.3, 1.2, 0.2, -0.8, 0.5, -0.6};
  simplex.lower = in.lower;
  simplex.upper = in.upper;
  simplex.rejectedValue = tav::kFailedObjective;
  tav::SimplexSequenceOptions options;
  options.seed = 20261218;
  options.reuseStartValues = true;
  long evaluations = 0, runs = 0;
  for (auto _ : state) {
    tav::NonlinearObjective objective(in);
    const tav::SimplexSequenceResult r =
        tav::MinimizeSimplexSequence([&](std::span<const double> b) { return objective(b); }, simplex, options);
    if (!r.converged()) state.SkipWithError("the simplex did not converge");
    evaluations = r.evaluations;
    runs = r.runs;
  }
  state.counters["evaluations"] = static_cast<double>(evaluations);
  state.counters["runs"] = static_cast<double>(runs);
}

BENCHMARK(BM_NinePlusConstantProbitSimplex)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_NinePlusConstantProbitObjective)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(11)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
