// The model as a numbered list of regressors: which terms, in which order,
// with which values, and which observations the model can use.
#include "num/regression/model_terms.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <vector>

#include "num/regression/observation_flags.h"

namespace tav {
namespace {

constexpr double kNA = kSuiteMissingValueCode;

// Quarterly data from 1990.1: column p - 1 holds variable p with values
// 100 p + t, so a value tells which variable and observation it came from.
Eigen::MatrixXd Data(int n, int k) {
  Eigen::MatrixXd x(n, k);
  for (int t = 1; t <= n; ++t)
    for (int p = 1; p <= k; ++p) x(t - 1, p - 1) = 100.0 * p + t;
  return x;
}

ModelSpec Quarterly(int n) {
  ModelSpec m;
  m.dataType = 2;
  m.firstYear = 1990;
  m.firstPeriod = 1;
  m.periodsPerYear = 4;
  m.observations = n;
  m.sampleFirst = 1;
  m.sampleLast = n;
  return m;
}

TEST(ModelTerms, OrderOfTheTerms) {
  struct Case {
    const char* what;
    ModelSpec model;
    std::vector<std::pair<int, int>> terms;  // (position, lag) in model order
  };
  ModelSpec cross = Quarterly(10);
  cross.dataType = 0;
  cross.y = {{4, "Y", {1}}};
  cross.x = {{3, "C", {2}}, {1, "A", {}}, {2, "B", {0, 5}}};
  ModelSpec series = Quarterly(10);
  series.y = {{1, "Y", {1, 2}}};
  series.x = {{2, "Z", {0, 4}}, {3, "W", {}}};
  ModelSpec noLags = series;
  noLags.y[0].lags.clear();
  noLags.x[0].lags.clear();
  const std::vector<Case> cases = {
      // Cross-section: the X variables in the order chosen, lags and Y ignored.
      {"cross-section", cross, {{3, 0}, {1, 0}, {2, 0}}},
      // Time series: Y's lags, then each X's; W without lags gives nothing.
      {"time series", series, {{1, 1}, {1, 2}, {2, 0}, {2, 4}}},
      {"time series without lags", noLags, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto terms = VariableTerms(c.model);
    ASSERT_EQ(terms.size(), c.terms.size());
    for (size_t i = 0; i < terms.size(); ++i) {
      EXPECT_EQ(terms[i].position, c.terms[i].first) << i;
      EXPECT_EQ(terms[i].lag, c.terms[i].second) << i;
    }
    EXPECT_EQ(VariableTermCount(c.model), static_cast<int>(c.terms.size()));
  }
  series.constantChoice = {true, false, 0};
  series.constants = ConstantsFormTerms(series.constantChoice);
  EXPECT_EQ(RegressorCount(series), 5);
  EXPECT_EQ(LargestLag(series), 4);
  EXPECT_EQ(LargestLag(cross), 0);
  EXPECT_EQ(EstimationFirst(series), 5);
}

TEST(ModelTerms, ValuesOfLaggedTermsBeforeTheFirstObservation) {
  ModelSpec m = Quarterly(6);
  m.y = {{1, "Y", {4}}};
  m.x = {{2, "X", {4}}};
  const Eigen::MatrixXd data = Data(6, 2);
  struct Case {
    double code;
    int i;
    double value;  // at observation 3, four observations after the start
  };
  const std::vector<Case> cases = {
      {0, 1, 0},        // a Y term gives the code, 0 when there is none
      {0, 2, kNA},      // an X term gives the suite's code then
      {-999, 1, -999},  // with a code of its own, both give it
      {-999, 2, -999},
  };
  for (const Case& c : cases) EXPECT_EQ(RegressorValue(m, data, 3, c.i, c.code), c.value) << c.code << " " << c.i;
  EXPECT_EQ(RegressorValue(m, data, 5, 1, 0), 101);  // Y at observation 1
  EXPECT_EQ(RegressorValue(m, data, 6, 2, 0), 202);
  EXPECT_EQ(RegressorValue(m, data, 6, 3, 0), 0);  // no third regressor

  // A lagged X before the start makes the suite's code the one to judge by.
  EXPECT_EQ(EffectiveMissingCode(m, 0), kNA);
  EXPECT_EQ(EffectiveMissingCode(m, -5), -5);
  m.x[0].lags = {0};
  EXPECT_EQ(EffectiveMissingCode(m, 0), 0);  // Y lags alone give no such value
}

TEST(ModelTerms, MatrixHoldsEveryRegressorAtEveryObservation) {
  ModelSpec m = Quarterly(12);
  m.sampleFirst = 2;
  m.sampleLast = 11;
  m.y = {{1, "Y", {1}}};
  m.x = {{3, "B", {0, 2}}, {2, "A", {1}}};
  m.constantChoice = {true, true, 3};
  m.polynomials = {true, 3, true};
  m.constants = TimePolynomialTerms(m.constantChoice, m.polynomials, m.periodsPerYear);
  const Eigen::MatrixXd data = Data(12, 3);
  const Eigen::MatrixXd x = RegressorMatrix(m, data, -1);
  ASSERT_EQ(x.rows(), 12);
  ASSERT_EQ(x.cols(), RegressorCount(m));
  for (int t = 1; t <= 12; ++t)
    for (int i = 1; i <= RegressorCount(m); ++i)
      EXPECT_EQ(x(t - 1, i - 1), RegressorValue(m, data, t, i, -1)) << t << " " << i;
  EXPECT_EQ(x(4, 1), 305);  // B at t = 5
  EXPECT_EQ(x(4, 2), 303);  // LAG2[B] at t = 5
  EXPECT_EQ(x(0, 2), -1);
}

TEST(ConstantTerms, OrderAndNumberOfTheTerms) {
  using K = ConstantKind;
  struct Case {
    const char* what;
    std::vector<ConstantTerm> terms;
    std::vector<std::pair<K, int>> expected;
  };
  const std::vector<Case> cases = {
      {"form: trend, dummies, intercept",
       ConstantsFormTerms({true, true, 3}),
       {{K::Trend, 0}, {K::SeasonalDummy, 1}, {K::SeasonalDummy, 2}, {K::SeasonalDummy, 3}, {K::Intercept, 0}}},
      {"form: a full set of dummies without intercept",
       ConstantsFormTerms({false, false, 4}),
       {{K::SeasonalDummy, 1}, {K::SeasonalDummy, 2}, {K::SeasonalDummy, 3}, {K::SeasonalDummy, 4}}},
      {"form: nothing", ConstantsFormTerms({}), {}},
      // With polynomials the intercept is always there, so one dummy fewer.
      {"polynomials without trend add the intercept",
       TimePolynomialTerms({false, false, 4}, {true, 2, false}, 4),
       {{K::Intercept, 0},
        {K::SeasonalDummy, 1},
        {K::SeasonalDummy, 2},
        {K::SeasonalDummy, 3},
        {K::TimePolynomial, 1},
        {K::TimePolynomial, 2}}},
      {"beside a trend they start at order 2",
       TimePolynomialTerms({true, true, 0}, {true, 3, true}, 4),
       {{K::Intercept, 0}, {K::Trend, 0}, {K::TimePolynomial, 2}, {K::TimePolynomial, 3}}},
      {"none included: only the reordering",
       TimePolynomialTerms({false, true, 4}, {false, 1, true}, 4),
       {{K::Trend, 0}, {K::SeasonalDummy, 1}, {K::SeasonalDummy, 2}, {K::SeasonalDummy, 3}, {K::SeasonalDummy, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.terms.size(), c.expected.size());
    for (size_t i = 0; i < c.terms.size(); ++i) {
      EXPECT_EQ(c.terms[i].kind, c.expected[i].first) << i;
      EXPECT_EQ(c.terms[i].number, c.expected[i].second) << i;
    }
  }
}

TEST(ConstantTerms, ValuesOfDummiesTrendAndPolynomials) {
  ModelSpec m = Quarterly(9);
  m.firstPeriod = 3;  // the first observation is a third quarter
  m.constants = {{ConstantKind::SeasonalDummy, 1, {}},
                 {ConstantKind::SeasonalDummy, 3, {}},
                 {ConstantKind::Trend, 0, {}},
                 {ConstantKind::Intercept, 0, {}}};
  Eigen::MatrixXd v = ConstantTermValues(m, kNA);
  const std::vector<double> dummy1 = {0, 0, 1, 0, 0, 0, 1, 0, 0}, dummy3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int t = 1; t <= 9; ++t) {
    EXPECT_EQ(v(t - 1, 0), dummy1[t - 1]) << t;
    EXPECT_EQ(v(t - 1, 1), dummy3[t - 1]) << t;
    EXPECT_EQ(v(t - 1, 2), t);
    EXPECT_EQ(v(t - 1, 3), 1);
  }

  // Polynomials cover the estimation range only: sample 2..8, lags up to 2,
  // so observations 4..8 with time 1..5 and length 5.
  m.sampleFirst = 2;
  m.sampleLast = 8;
  m.y = {{1, "Y", {2}}};
  m.polynomials = {true, 2, false};
  m.constants = {
      {ConstantKind::TimePolynomial, 1, {}}, {ConstantKind::TimePolynomial, 2, {}}, {ConstantKind::Trend, 0, {}}};
  v = ConstantTermValues(m, kNA);
  for (int t = 1; t <= 9; ++t) {
    SCOPED_TRACE(t);
    const bool covered = t >= 4 && t <= 8;
    EXPECT_EQ(v(t - 1, 0), covered ? ChebPolValue(t - 3, 1, 5) : kNA);
    EXPECT_EQ(v(t - 1, 1), covered ? ChebPolValue(t - 3, 2, 5) : kNA);
    EXPECT_EQ(v(t - 1, 2), t);  // the trend has values everywhere
  }
  m.polynomials.detrended = true;
  v = ConstantTermValues(m, kNA);
  EXPECT_EQ(v(4, 1), DetrChebPolValue(2, 2, 5, 2));
}

TEST(ConstantTerms, SeasonOfAnObservation) {
  ModelSpec m = Quarterly(10);
  const std::vector<std::pair<int, std::vector<int>>> cases = {
      {1, {1, 2, 3, 4, 1, 2, 3, 4, 1}},
      {3, {3, 4, 1, 2, 3, 4, 1, 2, 3}},
      {4, {4, 1, 2, 3, 4, 1, 2, 3, 4}},
      {6, {6, 1, 2, 3, 4, 1, 2, 3, 4}},  // a damaged header: the counter starts over
  };
  for (const auto& [first, seasons] : cases) {
    m.firstPeriod = first;
    for (int t = 1; t <= 9; ++t) EXPECT_EQ(SeasonOf(m, t), seasons[t - 1]) << first << " " << t;
  }
}

// --- Observation flags and degrees of freedom ------------------------------

TEST(ObservationFlags, UsableObservationsAndTheEstimationSample) {
  // Cross-section, 100 observations, 3 regressors, no missing values.
  ModelSpec cross;
  cross.observations = 100;
  cross.sampleFirst = 1;
  cross.sampleLast = 100;
  cross.y = {{1, "Y", {}}};
  cross.x = {{2, "A", {}}, {3, "B", {}}};
  cross.constants = ConstantsFormTerms({true, false, 0});
  Eigen::MatrixXd data = Data(100, 3);
  ObservationFlagsResult r = ComputeObservationFlags(cross, RegressorMatrix(cross, data, kNA), data.col(0), kNA);
  EXPECT_EQ(r.status, NumericStatus::Success);
  EXPECT_EQ(r.usable, 100);
  EXPECT_EQ(DegreesOfFreedom(r, 3), 97);

  // A missing Y at 7 only drops observation 7; a missing X at 9 makes a 0 too.
  data(6, 0) = kNA;
  data(8, 1) = kNA;
  r = ComputeObservationFlags(cross, RegressorMatrix(cross, data, kNA), data.col(0), kNA);
  EXPECT_EQ(r.status, NumericStatus::Success);
  EXPECT_EQ(r.flags[6], (ObservationFlag{1, 0, 0}));
  EXPECT_EQ(r.flags[8], (ObservationFlag{0, 0, 0}));
  EXPECT_EQ(r.usable, 98);
  EXPECT_EQ(DegreesOfFreedom(r, 3), 95);

  // Without a missing-value code every observation has its values.
  r = ComputeObservationFlags(cross, RegressorMatrix(cross, data, 0), data.col(0), 0);
  EXPECT_EQ(r.usable, 100);

  // Quarterly, 40 observations, Y lagged up to 4: the range starts at 5.
  ModelSpec series = Quarterly(40);
  series.y = {{1, "Y", {1, 4}}};
  series.x = {{2, "X", {0}}};
  series.constants = ConstantsFormTerms({true, true, 3});
  data = Data(40, 2);
  const Eigen::MatrixXd x = RegressorMatrix(series, data, kNA);
  r = ComputeObservationFlags(series, x, data.col(0), kNA);
  EXPECT_EQ(r.status, NumericStatus::Success);
  for (int t = 1; t <= 4; ++t) EXPECT_EQ(r.flags[t - 1], (ObservationFlag{0, 0, 0})) << t;
  EXPECT_EQ(r.flags[4], (ObservationFlag{1, 1, 1}));
  EXPECT_EQ(r.usable, 36);
  EXPECT_EQ(DegreesOfFreedom(r, 10), 26);

  // A gap inside a time series' range is refused.
  data(19, 1) = kNA;
  r = ComputeObservationFlags(series, RegressorMatrix(series, data, kNA), data.col(0), kNA);
  EXPECT_EQ(r.status, NumericStatus::InvalidInput);
  EXPECT_EQ(r.gapInRange, 20);
  // Outside the sample a gap does not matter.
  series.sampleLast = 19;
  r = ComputeObservationFlags(series, RegressorMatrix(series, data, kNA), data.col(0), kNA);
  EXPECT_EQ(r.status, NumericStatus::Success);
  EXPECT_EQ(r.usable, 15);

  // Lengths that do not fit the model are refused.
  r = ComputeObservationFlags(series, x.topRows(39), data.col(0), kNA);
  EXPECT_EQ(r.status, NumericStatus::InvalidInput);
  EXPECT_TRUE(r.flags.empty());
}

TEST(ObservationFlags, DegreesOfFreedomCountUsableObservationsNotTheRange) {
  // Cross-section of 31 with one regressor and a gap in Y: the range holds
  // 31 observations but only 30 can be used, which leaves 29 degrees of
  // freedom, not 30.
  ModelSpec m;
  m.observations = 31;
  m.sampleFirst = 1;
  m.sampleLast = 31;
  m.y = {{1, "Y", {}}};
  m.constants = ConstantsFormTerms({true, false, 0});
  Eigen::MatrixXd data = Data(31, 1);
  data(6, 0) = kNA;
  const ObservationFlagsResult r = ComputeObservationFlags(m, RegressorMatrix(m, data, kNA), data.col(0), kNA);
  EXPECT_EQ(DegreesOfFreedom(r, RegressorCount(m)), 29);
}

}  // namespace
}  // namespace tav
