// The SICM test of a discrete model: the conditioning variables and the
// statistic against an independent re-implementation, the re-estimation
// against gretl, the bootstrap's p-values against an independent bootstrap,
// the same replications on any number of threads, and the ways a bootstrap
// ends early.
#include "num/icm/sicm_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "num/core/block_pool.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;

struct SicmData {
  Eigen::VectorXd y;
  Eigen::MatrixXd X;  // the columns after y, the constant added last when asked
};

SicmData SicmDataFile(const std::string& family, const std::string& name, bool constant) {
  const auto rows = test::ReferenceNumberRows(family, name);
  SicmData d;
  const auto n = static_cast<Eigen::Index>(rows.size());
  const auto k = static_cast<Eigen::Index>(rows[0].size()) - 1 + (constant ? 1 : 0);
  d.y.resize(n);
  d.X.resize(n, k);
  for (Eigen::Index t = 0; t < n; ++t) {
    const auto& r = rows[static_cast<std::size_t>(t)];
    d.y(t) = r[0];
    for (std::size_t j = 1; j < r.size(); ++j) d.X(t, static_cast<Eigen::Index>(j - 1)) = r[j];
    if (constant) d.X(t, k - 1) = 1;
  }
  return d;
}

const std::map<std::string, double>& Statistics() {
  static const auto table = test::ReferenceValueTable("icm", "sicm_statistic.csv");
  return table;
}
const std::map<std::string, double>& Reestimates() {
  static const auto table = test::ReferenceValueTable("icm", "sicm_reestimates.csv");
  return table;
}

Eigen::VectorXd ReferenceVector(const std::string& prefix, int k) {
  Eigen::VectorXd b(k);
  for (int i = 0; i < k; ++i) b(i) = Reestimates().at(prefix + std::to_string(i + 1));
  return b;
}

// The participation data's y and simulated y with x1 and x2.
struct StatisticCase {
  Eigen::VectorXd a, b;
  Eigen::MatrixXd x;
};
StatisticCase ParticipationCase() {
  const SicmData d = SicmDataFile("icm", "sicm_statistic_input.csv", false);
  return {d.y, d.X.col(0), d.X.rightCols(2)};
}

TEST(SicmStatistic, ConditioningVariablesAndStatisticsMatchTheIndependentFormulas) {
  StatisticCase s = ParticipationCase();
  const SicmConditioning z = SicmConditioningVariables(s.x);
  ASSERT_EQ(z.constantColumn, -1);
  const auto n = static_cast<int>(s.a.size());
  for (int t : {0, 1, n - 1}) {
    EXPECT_CLOSE(z.Z(t, 0), Statistics().at("z1_obs" + std::to_string(t + 1)), Rel(1e-13));
    EXPECT_CLOSE(z.Z(t, 1), Statistics().at("z2_obs" + std::to_string(t + 1)), Rel(1e-13));
  }
  ASSERT_TRUE(ArctanStandardize(s.a, s.b));
  EXPECT_CLOSE(s.a(0), Statistics().at("a_obs1"), Rel(1e-14));
  EXPECT_CLOSE(s.b(0), Statistics().at("b_obs1"), Rel(1e-14));

  const std::vector<double> grid{0.5, 1.0, 2.5, 5.0};
  // Weights kept for the grid, and formed afresh for every statistic.
  for (std::size_t keep : {std::size_t{512} << 20, std::size_t{0}}) {
    const SicmStatistics stats(z.Z, grid, keep);
    const Eigen::VectorXd S = stats.Compute(s.a, s.b);
    const char* names[] = {"S_kz2_c0.5", "S_kz2_c1", "S_kz2_c2.5", "S_kz2_c5"};
    for (int i = 0; i < 4; ++i) EXPECT_CLOSE(S(i), Statistics().at(names[i]), Rel(1e-10)) << names[i];
    EXPECT_EQ(S(4), S.head(4).maxCoeff());
  }
  EXPECT_CLOSE(SicmStatistics(z.Z.leftCols(1), {2.5}).Compute(s.a, s.b)(0), Statistics().at("S_kz1_c2.5"), Rel(1e-10));

  // Counts with many distinct values take the kernel pair by pair.
  const SicmData c = SicmDataFile("icm", "sicm_statistic_counts.csv", false);
  Eigen::VectorXd a = c.y, b = c.X.col(0);
  ASSERT_TRUE(ArctanStandardize(a, b));
  const Eigen::MatrixXd zc = SicmConditioningVariables(c.X.rightCols(1)).Z;
  EXPECT_CLOSE(SicmStatistics(zc, {3.0}).Compute(a, b)(0), Statistics().at("S_counts_c3"), Rel(1e-10));
  EXPECT_CLOSE(SicmStatistics::Single(a, b, zc, 3.0), Statistics().at("S_counts_c3"), Rel(1e-10));
}

TEST(SicmStatistic, EdgeCases) {
  Eigen::VectorXd a(4), b(4);
  a << 0, 1, 0, 1;
  b << 1, 1, 0, 0;
  Eigen::VectorXd a2 = a;
  ASSERT_TRUE(ArctanStandardize(a2, b));
  EXPECT_NEAR(a2(1), std::atan(0.5 / std::sqrt(1.0 / 3)), 1e-15);  // m 0.5, s 0.57735...
  // The same sample twice: no difference at all.
  EXPECT_EQ(SicmStatistics(Eigen::MatrixXd(4, 0), {1.0, 3.0}).Compute(a2, a2), Eigen::VectorXd::Zero(3));
  // One observation: only the diagonal term.
  Eigen::VectorXd one(1), other(1);
  one << 0.2;
  other << -0.3;
  EXPECT_NEAR(SicmStatistics::Single(one, other, Eigen::MatrixXd(1, 0), 2), 1 - std::sin(-1.0) / -1.0, 1e-15);
  // A conditioning variable equal for all observations weighs every pair 1.
  const Eigen::MatrixXd same = Eigen::MatrixXd::Constant(4, 1, 0.3);
  EXPECT_EQ(SicmStatistics::Single(a2, b, same, 2), SicmStatistics::Single(a2, b, Eigen::MatrixXd(4, 0), 2));
  // A constant first vector or column cannot be standardized.
  Eigen::VectorXd flat = Eigen::VectorXd::Constant(4, 2), copy = b;
  EXPECT_FALSE(ArctanStandardize(flat, copy));
  EXPECT_EQ(copy, b);
  Eigen::MatrixXd x(4, 2);
  x << 1, 5, 2, 5, 3, 5, 4, 5;
  EXPECT_EQ(SicmConditioningVariables(x).constantColumn, 1);
}

TEST(SicmDistributionFunctions, ClippedWhereTheyRound) {
  struct Case {
    double (*f)(double);
    double x, expected, tol;
  } cases[] = {
      {ClippedLogisticCdf, 60, 0.999999, 0},
      {ClippedLogisticCdf, -60, 0.000001, 0},
      {ClippedLogisticCdf, 0, 0.5, 0},
      {ClippedLogisticCdf, 20, 0.999999, 0},
      {ClippedNormalCdf, 0, 0.5, 0},
      {ClippedNormalCdf, 1.96, 0.9750021048517795, 1e-15},
      {ClippedNormalCdf, -5, 2.866515718791939e-7, 1e-21},
      {ClippedNormalCdf, 40, 0.999999, 0},
      {ClippedNormalCdf, -40, 0.000001, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.f(c.x), c.expected, c.tol) << c.x;
}

struct ReestimateCase {
  DiscreteModel model;
  const char* data;
  const char* reference;
  int m, trials;
};

SicmModel ModelOf(const ReestimateCase& c, SicmData& d) {
  const std::string family = std::string(c.data).rfind("probit", 0) == 0 ? "nonlinear" : "discrete";
  d = SicmDataFile(family, c.data, true);
  SicmModel model;
  model.model = c.model;
  model.X = d.X;
  model.m = c.m;
  model.trials = c.trials;
  return model;
}

TEST(SicmReestimation, AgreesWithGretlOnEveryModel) {
  const ReestimateCase cases[] = {
      {DiscreteModel::Logit, "probit_participation_input.csv", "logit_b", 1, 1},
      {DiscreteModel::Probit, "probit_participation_input.csv", "probit_b", 1, 1},
      {DiscreteModel::Poisson, "discrete_count_input.csv", "poisson_b", 1, 1},
      {DiscreteModel::NegativeBinomialLogit, "discrete_count_input.csv", "negbin_b", 2, 1},
      {DiscreteModel::BinomialLogit, "discrete_binomial_input.csv", "binomial_b", 1, 4},
  };
  for (const ReestimateCase& c : cases) {
    SicmData d;
    const SicmModel model = ModelOf(c, d);
    const Eigen::VectorXd ref = ReferenceVector(c.reference, static_cast<int>(model.X.cols()));
    const Eigen::VectorXd start = ref.array() + 0.2;
    const SicmReestimate r = ReestimateSicmModel(model, d.y, start, 1e-10, 100);
    ASSERT_EQ(r.status, NumericStatus::Success) << c.reference;
    for (Eigen::Index j = 0; j < ref.size(); ++j) EXPECT_CLOSE(r.b(j), ref(j), Rel(1e-9)) << c.reference << j;
    // From the maximum itself the first step is below the tolerance.
    const SicmReestimate again = ReestimateSicmModel(model, d.y, r.b, 1e-4, 1000);
    EXPECT_EQ(again.status, NumericStatus::Success);
    EXPECT_EQ(again.iterations, 1) << c.reference;
  }
}

TEST(SicmReestimation, SingularMatrixAndIterationLimitAreFailures) {
  SicmData d;
  SicmModel model = ModelOf({DiscreteModel::Logit, "probit_participation_input.csv", "logit_b", 1, 1}, d);
  const Eigen::VectorXd ref = ReferenceVector("logit_b", 7);
  const SicmReestimate limited = ReestimateSicmModel(model, d.y, ref.array() + 1, 1e-4, 2);
  EXPECT_EQ(limited.status, NumericStatus::NoConvergence);
  EXPECT_EQ(limited.stop, IterationEnding::IterationLimit);
  EXPECT_EQ(limited.iterations, 2);
  model.X.col(1) = model.X.col(0);
  const SicmReestimate singular = ReestimateSicmModel(model, d.y, ref, 1e-4, 1000);
  EXPECT_EQ(singular.stop, IterationEnding::SingularMatrix);
  EXPECT_EQ(singular.iterations, 0);
}

// The logit on the participation data with the reference's conditioning
// variables and grid.
struct BootstrapSetup {
  SicmModel model;
  Eigen::VectorXd y, b0;
  Eigen::MatrixXd Z;
  std::vector<double> grid{1.0, 2.5, 5.0};
};
BootstrapSetup ParticipationLogit() {
  BootstrapSetup s;
  SicmData d;
  s.model = ModelOf({DiscreteModel::Logit, "probit_participation_input.csv", "logit_b", 1, 1}, d);
  s.y = d.y;
  s.b0 = ReferenceVector("logit_b", 7);
  s.Z = SicmConditioningVariables(d.X.leftCols(2)).Z;
  return s;
}

TEST(SicmBootstrapRun, PValuesAgreeWithAnIndependentBootstrapWithinMonteCarloError) {
  const BootstrapSetup s = ParticipationLogit();
  const int B = 400;
  const SicmBootstrap boot(s.model, s.y, s.Z, s.b0, s.grid, 20261223u);
  std::vector<SicmReplication> out(B + 1);
  std::vector<std::atomic<int>> state(B + 1);
  BlockPool pool(3);
  boot.Run(B, &pool, nullptr, out, state);
  // The actual statistics of the reference's own simulated y, so that only
  // the bootstraps' draws differ.
  Eigen::VectorXd actual(4);
  for (int i = 0; i < 4; ++i) actual(i) = Statistics().at("boot_S" + std::to_string(i + 1));
  const SicmTally t = TallySicm(actual, out, state);
  ASSERT_EQ(t.finished, B);
  EXPECT_TRUE(t.complete);
  EXPECT_EQ(t.endedAt, 0);
  for (int i = 0; i < 4; ++i) {
    const double ref = Statistics().at("boot_p" + std::to_string(i + 1));
    // Two independent estimates of one probability: four standard errors
    // of their difference, with the variance at least that of p = 0.05.
    const double p = std::max(std::min(ref, 1 - ref), 0.05);
    EXPECT_NEAR(t.PValue(i), ref, 4 * std::sqrt(2 * p * (1 - p) / B)) << i;
  }
}

TEST(SicmBootstrapRun, SameReplicationsOnAnyNumberOfThreadsAndAStopKeepsOrder) {
  const BootstrapSetup s = ParticipationLogit();
  const int B = 12;
  const SicmBootstrap boot(s.model, s.y, s.Z, s.b0, s.grid, 7u);
  const SicmBootstrap::Actual actual = boot.ComputeActual();
  ASSERT_TRUE(actual.ok);
  EXPECT_EQ(actual.S.size(), 4);
  std::vector<std::vector<SicmReplication>> runs;
  for (int workers : {1, 4}) {
    std::vector<SicmReplication> out(B + 1);
    std::vector<std::atomic<int>> state(B + 1);
    BlockPool pool(workers);
    boot.Run(B, &pool, nullptr, out, state);
    runs.push_back(out);
  }
  for (int r = 1; r <= B; ++r) {
    ASSERT_EQ(runs[0][static_cast<std::size_t>(r)].state, SicmReplicationState::Done);
    EXPECT_EQ(runs[0][static_cast<std::size_t>(r)].S, runs[1][static_cast<std::size_t>(r)].S) << r;
  }
  // Stopped before it began: nothing finished, nothing counted.
  std::atomic<bool> stop{true};
  std::vector<SicmReplication> out(B + 1);
  std::vector<std::atomic<int>> state(B + 1);
  boot.Run(B, nullptr, &stop, out, state);
  const SicmTally t = TallySicm(actual.S, out, state);
  EXPECT_EQ(t.finished, 0);
  EXPECT_FALSE(t.complete);
}

TEST(SicmBootstrapRun, TallyCountsStrictExcessLeavesOutConstantYAndStopsAtAFailedReestimate) {
  Eigen::VectorXd actual(2);
  actual << 1.0, 1.0;
  std::vector<SicmReplication> out(6);
  std::vector<std::atomic<int>> state(6);
  auto set = [&](int r, SicmReplicationState s, double S) {
    out[static_cast<std::size_t>(r)].state = s;
    out[static_cast<std::size_t>(r)].S = Eigen::VectorXd::Constant(2, S);
    state[static_cast<std::size_t>(r)] = static_cast<int>(s);
  };
  set(1, SicmReplicationState::Done, 2.0);
  set(2, SicmReplicationState::Done, 1.0);  // equal: not larger
  set(3, SicmReplicationState::ConstantY, 0);
  set(4, SicmReplicationState::NotReestimated, 0);
  set(5, SicmReplicationState::Done, 5.0);  // after the end: not counted
  const SicmTally t = TallySicm(actual, out, state);
  EXPECT_EQ(t.finished, 3);
  EXPECT_EQ(t.used, 2);
  EXPECT_EQ(t.constant, 1);
  EXPECT_EQ(t.exceed, (std::vector<int>{1, 1}));
  EXPECT_EQ(t.PValue(0), 0.5);
  EXPECT_EQ(t.endedAt, 4);
  EXPECT_FALSE(t.complete);
}

TEST(SicmSimulation, DrawsStayInTheModelsRangeAndRefuseAMeanThatOverflows) {
  SicmModel model;
  model.X = Eigen::MatrixXd::Ones(200, 1);
  Eigen::VectorXd b(1);
  b << 0.4;
  ShuffledStream u(3);
  model.model = DiscreteModel::BinomialLogit;
  model.trials = 4;
  const SicmDraw bin = SimulateSicmY(model, b, u);
  ASSERT_TRUE(bin.ok);
  EXPECT_GE(bin.y.minCoeff(), 0);
  EXPECT_LE(bin.y.maxCoeff(), 4);
  model.model = DiscreteModel::Poisson;
  b << 800;  // exp(800) is no number
  const SicmDraw poisson = SimulateSicmY(model, b, u);
  EXPECT_FALSE(poisson.ok);
  EXPECT_EQ(poisson.routine, "PoissonRnd(lambda)");
  b << -800;  // a mean that underflows to 0: zeros at once
  const SicmDraw zeros = SimulateSicmY(model, b, u);
  ASSERT_TRUE(zeros.ok);
  EXPECT_EQ(zeros.y, Eigen::VectorXd::Zero(200));
  // The negative binomial's mean is m exp(x'b).
  model.model = DiscreteModel::NegativeBinomialLogit;
  model.m = 3;
  model.X = Eigen::MatrixXd::Ones(20000, 1);
  b << std::log(2.0);
  const SicmDraw nb = SimulateSicmY(model, b, u);
  ASSERT_TRUE(nb.ok);
  EXPECT_NEAR(nb.y.mean(), 6.0, 0.1);
}

}  // namespace
}  // namespace tav
