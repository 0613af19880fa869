// The ICM and WICM statistics and their wild bootstrap against a plain
// re-implementation of the formulas on real data (an OLS and a nonlinear
// model of a time series, an OLS model of a cross-section), the same
// results on any number of threads, and the sample's selection and bounds.
#include "num/icm/icm_statistic.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "num/core/block_pool.h"
#include "num/icm/icm_wild_bootstrap.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"
#include "tests/support/reference_tables.h"

namespace tav {
namespace {

struct IcmCase {
  IcmSample sample;
  IcmSettings settings;
  std::map<std::string, double> expected;
};

// A case of the reference script: its input columns u, g..., z... and its
// results; every observation is in the sample.
IcmCase ReferenceCase(const std::string& name, int derivatives) {
  const auto rows = test::ReferenceNumberRows("icm", "icm_" + name + "_input.csv");
  const auto n = static_cast<Eigen::Index>(rows.size());
  const auto kz = static_cast<Eigen::Index>(rows.front().size()) - 1 - derivatives;
  Eigen::MatrixXd u(n, 1), g(n, derivatives), z(n, kz);
  for (Eigen::Index t = 0; t < n; ++t) {
    const auto& r = rows[static_cast<std::size_t>(t)];
    u(t, 0) = r[0];
    for (int i = 0; i < derivatives; ++i) g(t, i) = r[static_cast<std::size_t>(1 + i)];
    for (Eigen::Index j = 0; j < kz; ++j) z(t, j) = r[static_cast<std::size_t>(1 + derivatives + j)];
  }
  IcmCase c;
  for (const auto& cells : test::ReferenceCells("icm", "icm_statistic.csv"))
    if (cells.size() == 3 && cells[0] == name) c.expected[cells[1]] = test::ReferenceCellNumber(cells[2]);
  c.settings.lags = static_cast<int>(c.expected.at("lags"));
  EXPECT_EQ(c.settings.lags == 0 ? 0 : IcmLagCount(static_cast<int>(n), .5), c.settings.lags);
  const std::vector<ObservationFlag> flags(static_cast<std::size_t>(n), ObservationFlag{1, 1, 1});
  IcmSampleResult selected =
      SelectIcmSample(flags, u, z, g, IcmSampleRule::AllFlags,
                      c.settings.lags > 0 ? IcmStandardisation::Recursive : IcmStandardisation::WholeSample);
  EXPECT_EQ(selected.fault, IcmSampleFault::None);
  c.sample = std::move(selected.sample);
  return c;
}

void ExpectRelative(double got, double want, double tolerance, const std::string& what) {
  EXPECT_NEAR(got, want, tolerance * std::abs(want)) << what;
}

TEST(IcmStatistic, MatchesThePlainFormulasOnRealData) {
  for (const auto& [name, m] : std::vector<std::pair<std::string, int>>{{"ols_ts", 2}, {"nls_ts", 3}, {"ols_cs", 4}}) {
    const IcmCase c = ReferenceCase(name, m);
    const IcmTest test = ComputeIcmTest(c.sample, c.settings);
    ASSERT_EQ(test.statistic.status, NumericStatus::Success) << name;
    ExpectRelative(test.statistic.numerator, c.expected.at("N"), 1e-11, name + " N");
    ExpectRelative(test.statistic.denominator, c.expected.at("D"), 1e-10, name + " D");
    ExpectRelative(test.statistic.ratio(), c.expected.at("T"), 1e-10, name + " T");
    // The earlier program's S, mirrored from its upper triangle, changes D
    // beyond recognition on these data (to a negative D for the OLS case).
    ExpectRelative(test.statistic.denominatorMirroredS, c.expected.at("Dmirrored"), 1e-9, name + " mirrored");
    EXPECT_EQ(test.statistic.v, c.sample.n() - c.settings.lags);
  }
}

TEST(IcmStatistic, KernelValuesFollowTheirDefinition) {
  EXPECT_EQ(IcmKernelFactor(0.0), 1.0);
  EXPECT_EQ(IcmKernelFactor(0.99e-5), 1.0);
  EXPECT_DOUBLE_EQ(IcmKernelFactor(2.0), std::sin(2.0) / 2.0);
  EXPECT_EQ(IcmLagCount(250, .5), 16);  // 15.81 rounds up
  EXPECT_EQ(IcmLagCount(200, .5), 14);
  // The WICM kernel's diagonal is gamma + ... + gamma^Ln at every t.
  const Eigen::MatrixXd z = Eigen::MatrixXd::Random(30, 2);
  const IcmKernel wicm(z, {2, 4, .5});
  ASSERT_TRUE(wicm.Finished());
  EXPECT_EQ(wicm.Size(), 26);
  for (int t = 0; t < wicm.Size(); ++t) EXPECT_DOUBLE_EQ(wicm.Matrix()(t, t), .5 * (1 - std::pow(.5, 4)) / .5);
  // Pair (t, s) of the sample, each lag's factors multiplied into the last.
  const int t = 9, s = 20;
  double product = 1, sum = 0;
  for (int l = 1; l <= 4; ++l) {
    for (int j = 0; j < 2; ++j) product *= IcmKernelFactor(2 * (z(t - l, j) - z(s - l, j)));
    product *= .5;
    sum += product;
  }
  EXPECT_NEAR(wicm.Matrix()(t - 4, s - 4), sum, 1e-15);
  EXPECT_EQ(wicm.Matrix()(t - 4, s - 4), wicm.Matrix()(s - 4, t - 4));
  // Settings the test cannot take make no kernel.
  EXPECT_FALSE(IcmKernel(z, {0, 0, .9}).Finished());
  EXPECT_FALSE(IcmKernel(z, {5, 2, 1}).Finished());
  EXPECT_FALSE(IcmKernel(z, {5, 29, .9}).Finished());
}

TEST(IcmStatistic, ASingularDerivativeMatrixGivesNoStatistic) {
  IcmSample sample;
  sample.residual = Eigen::VectorXd::Random(40);
  sample.zhat = Eigen::MatrixXd::Random(40, 1);
  sample.derivative = Eigen::MatrixXd::Ones(40, 2);
  const IcmTest test = ComputeIcmTest(sample, {});
  EXPECT_EQ(test.statistic.status, NumericStatus::NumericalIssue);
}

TEST(IcmWildBootstrap, SameValuesOnAnyNumberOfThreadsAndWithinMonteCarloErrorOfTheScript) {
  const IcmCase c = ReferenceCase("ols_cs", 4);
  BlockPool pool(4);
  const IcmTest test = ComputeIcmTest(c.sample, c.settings, &pool);
  const IcmTest alone = ComputeIcmTest(c.sample, c.settings);
  EXPECT_EQ(test.statistic.numerator, alone.statistic.numerator);
  EXPECT_EQ(test.statistic.denominator, alone.statistic.denominator);
  const IcmBootstrapRun run = RunIcmBootstrap(c.sample, *test.kernel, test.statistic, 77, 500, &pool);
  const IcmBootstrapRun one = RunIcmBootstrap(c.sample, *alone.kernel, alone.statistic, 77, 500);
  EXPECT_EQ(run.values, one.values);
  EXPECT_FALSE(run.stopped);
  ASSERT_EQ(run.finished, 500);
  // Replicate 37 is the fifth of its block, wherever the block runs; alone
  // it agrees to rounding.
  EXPECT_EQ(IcmBootstrapValues(c.sample, *test.kernel, test.statistic, 77, 33, 16)(4), run.values[36]);
  EXPECT_NEAR(IcmBootstrapValues(c.sample, *test.kernel, test.statistic, 77, 37, 1)(0), run.values[36],
              1e-12 * std::abs(run.values[36]));
  const double p = c.expected.at("p");
  EXPECT_NEAR(run.pValue(), p, 4 * std::sqrt(2 * p * (1 - p) / 500));
  std::vector<double> statistics;
  for (double w : run.values) statistics.push_back(std::round(100 * w / test.statistic.denominator) / 100);
  EXPECT_NEAR(IcmBootstrapCriticalValue(statistics, .95), c.expected.at("crit5"), .25);
  EXPECT_NEAR(IcmBootstrapCriticalValue(statistics, .90), c.expected.at("crit10"), .15);
  // Another seed, other replicates.
  EXPECT_NE(RunIcmBootstrap(c.sample, *test.kernel, test.statistic, 78, 16).values[0], run.values[0]);
}

// Each replicate is the numerator of the re-fitted bootstrap residuals,
// (MU*)'K(MU*) / v with M the residual maker of the derivatives, where U*
// multiplies the residuals grown by sqrt(n/(n - m)) to the errors' mean
// square: formed here from the definition, by a least-squares fit of U* on
// the derivatives, for the default signs and the other multipliers, scaled
// or not.
TEST(IcmWildBootstrap, ReplicatesAreTheRefittedNumeratorsOfTheScaledResiduals) {
  for (auto [name, m] : {std::pair{"ols_ts", 2}, std::pair{"ols_cs", 4}}) {
    const IcmCase c = ReferenceCase(name, m);
    const IcmTest test = ComputeIcmTest(c.sample, c.settings);
    ASSERT_EQ(test.statistic.status, NumericStatus::Success) << name;
    const int n = c.sample.n(), v = test.kernel->Size();
    const double scale = std::sqrt(static_cast<double>(n) / (n - m));
    EXPECT_EQ(IcmBootstrapResidualScale(c.sample), scale) << name;
    const Eigen::MatrixXd g = c.sample.derivative.bottomRows(v);
    const struct {
      IcmBootstrapChoice choice;
      Eigen::VectorXd (*draw)(uint32_t, int, int);
    } choices[] = {{{}, IcmBootstrapSigns},
                   {{IcmMultipliers::Normal, true}, IcmBootstrapNormals},
                   {{IcmMultipliers::Mammen, false}, [](uint32_t seed, int b, int size) {
                      return IcmBootstrapMultipliers(IcmMultipliers::Mammen, seed, b, size);
                    }}};
    for (const auto& k : choices) {
      const Eigen::VectorXd values = IcmBootstrapValues(c.sample, *test.kernel, test.statistic, 91, 1, 3, k.choice);
      for (int b = 1; b <= 3; ++b) {
        const Eigen::VectorXd e = k.draw(91, b, v);
        const Eigen::VectorXd ustar =
            (k.choice.scaleResiduals ? scale : 1.0) * e.cwiseProduct(c.sample.residual.tail(v));
        const Eigen::VectorXd refit = ustar - g * g.colPivHouseholderQr().solve(ustar);
        const double want = refit.dot(test.kernel->Matrix() * refit) / v;
        ExpectRelative(values(b - 1), want, 1e-9,
                       std::string(name) + " multipliers " + std::to_string(static_cast<int>(k.choice.multipliers)) +
                           " replicate " + std::to_string(b));
      }
    }
  }
  // Mammen's two points have mean 0, variance 1 and third moment 1.
  const Eigen::VectorXd e = IcmBootstrapMultipliers(IcmMultipliers::Mammen, 3, 1, 40000);
  EXPECT_NEAR(e.mean(), 0, .02);
  EXPECT_NEAR(e.squaredNorm() / 40000, 1, .03);
  EXPECT_NEAR(e.array().cube().mean(), 1, .06);
}

TEST(IcmWildBootstrap, RejectedModelsRarelyExceedAndZeroResidualsGiveZero) {
  const IcmCase c = ReferenceCase("nls_ts", 3);
  const IcmTest test = ComputeIcmTest(c.sample, c.settings);
  const IcmBootstrapRun run = RunIcmBootstrap(c.sample, *test.kernel, test.statistic, 5, 200);
  EXPECT_LE(run.pValue(), .02);  // the script's p is 0
  IcmSample zero = c.sample;
  zero.residual.setZero();
  for (double w : RunIcmBootstrap(zero, *test.kernel, test.statistic, 5, 20).values) EXPECT_EQ(w, 0.0);
}

TEST(IcmWildBootstrap, AStopKeepsTheBlocksFinishedInOrder) {
  const IcmCase c = ReferenceCase("ols_cs", 4);
  const IcmTest test = ComputeIcmTest(c.sample, c.settings);
  std::atomic<bool> stop{true};
  const IcmBootstrapRun none = RunIcmBootstrap(c.sample, *test.kernel, test.statistic, 1, 100, nullptr, &stop);
  EXPECT_TRUE(none.stopped);
  EXPECT_EQ(none.finished, 0);
  EXPECT_EQ(none.pValue(), 0);
  // A stop raised while the second block runs ends the run after it.
  stop = false;
  std::atomic<int> done{0};
  BlockPool pool(1);
  IcmBootstrapRun part;
  std::thread watcher([&] {
    while (done.load() < kIcmBootstrapBlock) std::this_thread::yield();
    stop = true;
  });
  part = RunIcmBootstrap(c.sample, *test.kernel, test.statistic, 1, 100, &pool, &stop, &done);
  watcher.join();
  EXPECT_TRUE(part.stopped);
  EXPECT_GE(part.finished, kIcmBootstrapBlock);
  EXPECT_LT(part.finished, 100);
  EXPECT_EQ(part.finished % kIcmBootstrapBlock, 0);
}

// The bootstrap p-values of the ICM test of `sets` correct regressions
// y = 1 + x1 + ... + xk + e of n independent observations, x and e standard
// normal, drawn from one stream, each bootstrap of B replicates seeded
// firstSeed + its number.
std::vector<double> CorrectCrossSectionPValues(uint32_t stream, int sets, int n, int k, uint32_t firstSeed, int B) {
  ShuffledStream uniform(stream);
  PolarNormal normal;
  std::vector<double> p;
  for (int r = 0; r < sets; ++r) {
    Eigen::MatrixXd z(n, k), g(n, k + 1);
    Eigen::VectorXd y(n);
    for (int t = 0; t < n; ++t) {
      for (int j = 0; j < k; ++j) z(t, j) = normal(uniform);
      y(t) = 1 + z.row(t).sum() + normal(uniform);
      g(t, 0) = 1;
      g.row(t).tail(k) = z.row(t);
    }
    const Eigen::VectorXd b = g.colPivHouseholderQr().solve(y);
    IcmSample sample;
    sample.residual = y - g * b;
    sample.zhat = BoundedConditioning(z, IcmStandardisation::WholeSample);
    sample.derivative = g;
    const IcmTest test = ComputeIcmTest(sample, {});
    EXPECT_EQ(test.statistic.status, NumericStatus::Success);
    p.push_back(
        RunIcmBootstrap(sample, *test.kernel, test.statistic, firstSeed + static_cast<uint32_t>(r), B).pValue());
  }
  return p;
}

// Correct linear models of independent data simulated afresh: the
// bootstrap p-values of the ICM test spread over (0, 1) rather than piling
// up at either end.
TEST(IcmWildBootstrap, PValuesOfCorrectModelsAreNearUniform) {
  const std::vector<double> p = CorrectCrossSectionPValues(4242, 40, 120, 1, 100, 99);
  double mean = 0;
  int below10 = 0;
  for (double v : p) {
    mean += v / static_cast<double>(p.size());
    if (v <= .1) ++below10;
  }
  EXPECT_NEAR(mean, .5, .15);
  EXPECT_LE(below10, 10);  // 4 expected
  EXPECT_GE(*std::max_element(p.begin(), p.end()), .7);
  EXPECT_LE(*std::min_element(p.begin(), p.end()), .3);
}

// Correct regressions y = 1 + x1 + x2 + e of 50 independent observations:
// the bootstrap rejects them at about the nominal rates (400 data sets: 20
// and 40 expected, two binomial errors 9 and 12), where normal multipliers
// rejected about 1 % at 5 % and 5 % at 10 %.
TEST(IcmWildBootstrap, CorrectSmallCrossSectionModelsAreRejectedAtTheNominalRates) {
  int at5 = 0, at10 = 0;
  for (double p : CorrectCrossSectionPValues(5050, 400, 50, 2, 700, 199)) {
    at5 += p <= .05 ? 1 : 0;
    at10 += p <= .10 ? 1 : 0;
  }
  EXPECT_GE(at5, 11);
  EXPECT_LE(at5, 29);
  EXPECT_GE(at10, 28);
  EXPECT_LE(at10, 52);
}

// Correct autoregressions simulated afresh, tested by the WICM over lags of
// the regressor: the bootstrap p-values follow the uniform distribution (the
// largest gap between their distribution function and the uniform one is
// below the Kolmogorov bound at 1 %, 1.63 / sqrt(60) = .21), where normal
// multipliers kept them between about .1 and .7.
TEST(IcmWildBootstrap, PValuesOfTheWeightedTestOfCorrectTimeSeriesModelsAreNearUniform) {
  ShuffledStream uniform(2812);
  PolarNormal normal;
  std::vector<double> p;
  const int n = 120, burn = 50;
  for (int r = 0; r < 60; ++r) {
    std::vector<double> y(n + burn + 1, 0.0);
    for (std::size_t t = 1; t < y.size(); ++t) y[t] = .5 * y[t - 1] + normal(uniform);
    Eigen::MatrixXd z(n, 1), g(n, 2);
    Eigen::VectorXd dependent(n);
    for (int t = 0; t < n; ++t) {
      const auto at = static_cast<std::size_t>(t + burn + 1);
      dependent(t) = y[at];
      z(t, 0) = y[at - 1];
      g.row(t) << 1, y[at - 1];
    }
    const Eigen::VectorXd b = (g.transpose() * g).ldlt().solve(g.transpose() * dependent);
    IcmSample sample;
    sample.residual = dependent - g * b;
    sample.zhat = BoundedConditioning(z, IcmStandardisation::Recursive);
    sample.derivative = g;
    const IcmTest test = ComputeIcmTest(sample, {5, IcmLagCount(n, .5), .9});
    ASSERT_EQ(test.statistic.status, NumericStatus::Success);
    ASSERT_TRUE(test.kernel->Weighted());
    p.push_back(RunIcmBootstrap(sample, *test.kernel, test.statistic, 300 + r, 99).pValue());
  }
  std::sort(p.begin(), p.end());
  double gap = 0;
  const auto count = static_cast<double>(p.size());
  for (std::size_t i = 0; i < p.size(); ++i)
    gap = std::max({gap, std::abs((static_cast<double>(i) + 1) / count - p[i]), std::abs(p[i] - i / count)});
  EXPECT_LT(gap, 1.63 / std::sqrt(count)) << "p from " << p.front() << " to " << p.back();
}

TEST(IcmWildBootstrap, CriticalValuesAreTheRoundedOrderStatistics) {
  std::vector<double> s;
  for (int i = 500; i >= 1; --i) s.push_back(i / 100.0);
  EXPECT_EQ(IcmBootstrapCriticalValue(s, .99), 4.95);
  EXPECT_EQ(IcmBootstrapCriticalValue(s, .95), 4.75);
  EXPECT_EQ(IcmBootstrapCriticalValue(s, .90), 4.50);
  EXPECT_EQ(IcmBootstrapCriticalValue({9.87, 12.34}, .99), 12.34);
  EXPECT_EQ(IcmBootstrapCriticalValue({3.5}, .90), 3.5);
  // 0.9 x 25 = 22.5 takes the even neighbour, 22.
  std::vector<double> q;
  for (int i = 1; i <= 25; ++i) q.push_back(i);
  EXPECT_EQ(IcmBootstrapCriticalValue(q, .90), 22);
}

TEST(IcmSample, KeepsObservationsWithEveryFlagAndBoundsEachVariable) {
  const std::vector<ObservationFlag> flags{{1, 1, 1}, {1, 0, 1}, {1, 1, 1}, {1, 1, 1}, {0, 1, 1}, {1, 1, 1}};
  Eigen::MatrixXd u(6, 1), z(6, 2), g(6, 1);
  u << 1, 2, 3, 4, 5, 6;
  z << 1, 7, 2, 7, 4, 7, 3, 7, 9, 7, 8, 7;
  g << 1, 1, 1, 1, 1, 1;
  const IcmSampleResult all = SelectIcmSample(flags, u, z, g, IcmSampleRule::AllFlags, IcmStandardisation::Recursive);
  ASSERT_EQ(all.fault, IcmSampleFault::None);
  EXPECT_EQ(all.sample.residual, (Eigen::VectorXd(4) << 1, 3, 4, 6).finished());
  // The first observation and a constant map to 0; observation 2 (z = 4)
  // is centred on the mean 2.5 of 1 and 4, scaled by the root of the mean
  // of the running deviations 0 and 1.5.
  EXPECT_EQ(all.sample.zhat(0, 0), 0);
  EXPECT_DOUBLE_EQ(all.sample.zhat(1, 0), std::atan(1.5 / std::sqrt(1.5 * 1.5 / 2)));
  EXPECT_TRUE(all.sample.zhat.col(1).isZero(0));
  const IcmSampleResult third =
      SelectIcmSample(flags, u, z, g, IcmSampleRule::EstimationFlag, IcmStandardisation::WholeSample);
  EXPECT_EQ(third.sample.n(), 6);
  // The whole sample's mean 4.5 and root mean square deviation.
  EXPECT_DOUBLE_EQ(third.sample.zhat(0, 0), std::atan(-3.5 / std::sqrt(53.5 / 6)));
  EXPECT_EQ(SelectIcmSample(flags, u.topRows(5), z, g, IcmSampleRule::AllFlags, IcmStandardisation::Recursive).fault,
            IcmSampleFault::CountMismatch);
  Eigen::MatrixXd bad = u;
  bad(2, 0) = std::nan("");
  EXPECT_EQ(SelectIcmSample(flags, bad, z, g, IcmSampleRule::AllFlags, IcmStandardisation::Recursive).fault,
            IcmSampleFault::NotFinite);
  bad(2, 0) = 1;
  bad(1, 0) = std::nan("");  // outside the sample: no matter
  EXPECT_EQ(SelectIcmSample(flags, bad, z, g, IcmSampleRule::AllFlags, IcmStandardisation::Recursive).fault,
            IcmSampleFault::None);
}

}  // namespace
}  // namespace tav
