// The search over ARMA sub-models: the model order, the estimate of one
// sub-model against the ARIMA program's own estimate of the same model and
// against R (tests/reference/arima/boxpick_criteria.R: the same objective
// minimised by hand, and arima(method = "CSS") for the pure MA model), the
// search's independence of the number of threads, and its edges.
#include "num/timeseries/arma_order_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "num/timeseries/arima_inference.h"
#include "tests/num/timeseries/arima_reference.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;

ArimaData Sample(const std::vector<double>& y, bool intercept, int season) {
  ArimaData d;
  d.y = Eigen::Map<const Eigen::VectorXd>(y.data(), static_cast<long>(y.size()));
  d.x = Eigen::MatrixXd::Ones(d.y.size(), intercept ? 1 : 0);
  d.sampleSize = static_cast<int>(y.size());
  d.season = season;
  return d;
}

ArimaData Monthly() { return Sample(test::ArimaReferenceColumns("boxpick_criteria_input.csv")[0], true, 12); }

TEST(ArmaOrderSearch, ModelsRunInSearchOrderWithinTheCounterRange) {
  const std::vector<ArmaOrders> four = SubModelsOf({1, 0, 1, 0});
  ASSERT_EQ(four.size(), 4u);
  EXPECT_EQ(four[0], (ArmaOrders{0, 0, 0, 0}));
  EXPECT_EQ(four[1], (ArmaOrders{1, 0, 0, 0}));
  EXPECT_EQ(four[2], (ArmaOrders{0, 0, 1, 0}));
  EXPECT_EQ(four[3], (ArmaOrders{1, 0, 1, 0}));
  const std::vector<ArmaOrders> many = SubModelsOf({3, 1, 3, 1});
  ASSERT_EQ(many.size(), 64u);
  // Model number p + (p_max+1)(P + (P_max+1)(q + (q_max+1)Q)).
  EXPECT_EQ(many[2 + 4 * (1 + 2 * (3 + 4 * 1))], (ArmaOrders{2, 1, 3, 1}));
  EXPECT_EQ(many.back(), (ArmaOrders{3, 1, 3, 1}));
  // Beyond 32768 models (or with orders whose product would overflow) the
  // search refuses instead of wrapping its counter.
  EXPECT_EQ(SubModelCount({127, 0, 255, 0}), 32768);
  EXPECT_EQ(SubModelsOf({127, 0, 255, 0}).size(), 32768u);
  EXPECT_TRUE(SubModelsOf({128, 0, 255, 0}).empty());
  EXPECT_TRUE(SubModelsOf({1 << 30, 1 << 30, 1 << 30, 1 << 30}).empty());
  EXPECT_TRUE(SubModelsOf({-1, 0, 0, 0}).empty());
}

// The table must not depend on how the sub-model was estimated: the
// search's staged estimate and the ARIMA program's estimate of the same
// model reach the same RSS, hence the same criteria.
TEST(ArmaOrderSearch, SubModelsMatchTheArimaProgramsEstimates) {
  const ArimaData base = Monthly();
  const int n = base.sampleSize;
  for (const ArmaOrders& o : {ArmaOrders{1, 0, 0, 0}, ArmaOrders{1, 0, 0, 1}, ArmaOrders{0, 0, 2, 1},
                              ArmaOrders{0, 1, 1, 0}, ArmaOrders{1, 1, 1, 1}}) {
    const SubModelFit pick = EstimateSubModel(base, o, {});
    ASSERT_TRUE(pick.converged());
    ArimaData single = base;
    single.lags = ConsecutiveLags(o);
    const ArimaEstimate fit = EstimateArimaCls(single, ArimaStartValues(single), {});
    ASSERT_EQ(fit.ending, IterationEnding::Converged);
    EXPECT_EQ(pick.k, single.parameterCount());
    EXPECT_CLOSE(pick.rss, fit.rss, Rel(1e-9)) << o.p << o.P << o.q << o.Q;
    for (int c = 1; c <= 3; ++c)
      EXPECT_CLOSE(*SubModelCriterion(c, n, pick.k, pick.rss), ArimaInformationCriterion(c, n, pick.k, fit.rss).value,
                   Rel(1e-9));
  }
}

TEST(ArmaOrderSearch, CriteriaAgreeWithR) {
  const ArimaData base = Monthly();
  const auto rows = test::ArimaReferenceCells("boxpick_criteria.csv");
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) {
    ArmaOrders o;
    ASSERT_EQ(std::sscanf(row[0].c_str(), "%d %d %d %d", &o.p, &o.P, &o.q, &o.Q), 4);
    const SubModelFit fit = EstimateSubModel(base, o, {});
    ASSERT_TRUE(fit.converged()) << row[0];
    EXPECT_EQ(fit.k, std::stoi(row[1]));
    // R's optimisers stop a little above the minimum; ours may go below.
    EXPECT_CLOSE(fit.rss, std::stod(row[2]), Rel(1e-7)) << row[0];
    for (int c = 1; c <= 3; ++c)
      EXPECT_CLOSE(*SubModelCriterion(c, base.sampleSize, fit.k, fit.rss), std::stod(row[2 + static_cast<size_t>(c)]),
                   test::Abs(1e-8))
          << row[0] << " criterion " << c;
  }
}

TEST(ArmaOrderSearch, TheTableIsTheSameOnAnyNumberOfThreads) {
  const ArimaData base = Monthly();
  SearchOptions one, four;
  four.workers = 4;
  const SubModelSearch a = SearchSubModels(base, {1, 1, 1, 1}, one);
  const SubModelSearch b = SearchSubModels(base, {1, 1, 1, 1}, four);
  ASSERT_EQ(a.outcome, SearchOutcome::Done);
  ASSERT_EQ(b.outcome, SearchOutcome::Done);
  ASSERT_EQ(a.records.size(), 16u);
  for (size_t m = 0; m < a.records.size(); ++m) {
    EXPECT_EQ(a.records[m].orders, b.records[m].orders);
    EXPECT_EQ(a.records[m].rss, b.records[m].rss) << m;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(a.records[m].criteria[c], b.records[m].criteria[c]);
  }
  for (int c = 0; c < 3; ++c) EXPECT_EQ(a.best[c], b.best[c]);
  // The search carries each model's stages on from its parent's; a model
  // estimated alone from the start comes to the very same numbers.
  for (size_t m : {size_t{5}, size_t{15}}) {
    const SubModelFit alone = EstimateSubModel(base, a.records[m].orders, {});
    EXPECT_EQ(alone.rss, a.records[m].rss) << m;
  }
  // The true model (1, 0, 0, 1) is number 1 + 2 * 2 * 2 = 9; Schwarz finds it.
  EXPECT_EQ(a.best[2], 9);
}

TEST(ArmaOrderSearch, WithoutRegressorsTheEmptyModelIsTheSumOfSquares) {
  const std::vector<double> y = {1.5, -0.5, 2.0, 0.25, -1.0, 0.75};
  const SubModelFit fit = EstimateSubModel(Sample(y, false, 1), {}, {});
  EXPECT_EQ(fit.k, 0);
  EXPECT_EQ(fit.rss, 1.5 * 1.5 + 0.25 + 4 + 0.0625 + 1 + 0.5625);
  EXPECT_EQ(fit.passes, 1);
  EXPECT_TRUE(fit.converged());
}

TEST(ArmaOrderSearch, EndingsThatAreNoEstimateAreSaidSo) {
  const ArimaData base = Monthly();
  // An iteration limit the runs cannot meet.
  SubModelOptions tight;
  tight.rules.m = 3;
  const SubModelFit limited = EstimateSubModel(base, {2, 0, 1, 0}, tight);
  EXPECT_EQ(limited.ending, IterationEnding::IterationLimit);
  SearchOptions o;
  o.model = tight;
  const SubModelSearch marked = SearchSubModels(base, {1, 0, 0, 0}, o);
  ASSERT_EQ(marked.outcome, SearchOutcome::Done);
  EXPECT_FALSE(marked.records[1].converged());

  // A cancel raised before the search: no record is taken as finished.
  std::atomic<bool> cancel{true};
  o.model = {};
  o.model.cancel = &cancel;
  const SubModelSearch cancelled = SearchSubModels(base, {1, 0, 1, 0}, o);
  EXPECT_EQ(cancelled.outcome, SearchOutcome::Cancelled);
  for (char f : cancelled.finished) EXPECT_EQ(f, 0);
}

TEST(ArmaOrderSearch, SamplesWithoutCriteriaAreRefused) {
  SearchOptions o;
  EXPECT_EQ(SearchSubModels(Sample({}, true, 1), {1, 0, 0, 0}, o).outcome, SearchOutcome::NoObservations);
  EXPECT_EQ(SearchSubModels(Sample({3, 3, 3, 3, 3}, true, 1), {1, 0, 0, 0}, o).outcome, SearchOutcome::ConstantSeries);
  EXPECT_EQ(SearchSubModels(Sample({0, 0, 0, 0}, false, 1), {1, 0, 0, 0}, o).outcome, SearchOutcome::ConstantSeries);
  EXPECT_EQ(SearchSubModels(Sample({1, 2, 3}, true, 1), {-1, 0, 0, 0}, o).outcome, SearchOutcome::InvalidOrders);
  EXPECT_FALSE(SubModelCriterion(1, 0, 1, 2.0));
  EXPECT_FALSE(SubModelCriterion(3, 10, 1, 0.0));
  EXPECT_FALSE(SubModelCriterion(2, 10, 1, kArimaRejected * INFINITY));
  EXPECT_CLOSE(*SubModelCriterion(3, 100, 2, 50.0), std::log(0.5) + 2 * std::log(100.0) / 100, Rel(1e-15));
}

}  // namespace
}  // namespace tav
