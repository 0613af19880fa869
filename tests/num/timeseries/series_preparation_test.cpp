// Series preparation against hand-derived values: differences of polynomial
// and seasonal series (small integers, so exact), the deterministic terms by
// the calendar, and the flags of the usable range and the estimation sample.
#include "num/timeseries/series_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace tav {
namespace {

// An ordinary number and not a NaN, because whole vectors are compared with == below and a NaN
// would differ even from itself.
constexpr double M = -99999.99;  // the missing-value code of every case

// Copies the Eigen vector so that it can be compared with a std::vector by ==, element by element.
// The braces pick the iterator-pair constructor, since pointers do not convert to double; a vector
// of size 0 gives an empty result.
std::vector<double> Values(const Eigen::VectorXd& v) { return {v.data(), v.data() + v.size()}; }

// Returns 1, 4, 9, ... up to n squared. These are integers held exactly in a double, so their
// differences are exact too and need no tolerance.
std::vector<double> Squares(int n) {
  std::vector<double> x;
  for (int t = 1; t <= n; ++t) x.push_back(static_cast<double>(t) * t);
  return x;
}

TEST(Differencing, FirstAndSeasonalDifferencesWithMissingValues) {
  struct Case {
    const char* what;
    std::vector<double> x;
    DifferencingOptions options;
    std::vector<double> expected;  // the last stage
    // Observation numbers counted from 1, with 0 for both when the last stage has no known value.
    // A missing value between them does not move them: in the case with missing values at the ends
    // and inside, observations 4 and 5 are lost and the range is still 3 to 6.
    int firstKnown, lastKnown;
    NumericStatus status;
  };
  // (1 - L) t^2 = 2t - 1, (1 - L)^2 t^2 = 2; (1 - L^12)(2t - 1) = 24.
  const Case cases[] = {
      {"none", {3, M, 5}, {0, 0, 1}, {3, M, 5}, 1, 3, NumericStatus::Success},
      {"d = 1", Squares(5), {1, 0, 1}, {M, 3, 5, 7, 9}, 2, 5, NumericStatus::Success},
      {"d = 2", Squares(5), {2, 0, 1}, {M, M, 2, 2, 2}, 3, 5, NumericStatus::Success},
      {"missing at the ends and inside",
       {M, 2, 5, M, 11, 12, M},
       {1, 0, 1},
       {M, M, 3, M, M, 1, M},
       3,
       6,
       NumericStatus::Success},
      {"quarterly, D = 1",
       {10, 20, 30, 40, 11, 22, 33, 44, 12},
       {0, 1, 4},
       {M, M, M, M, 1, 2, 3, 4, 1},
       5,
       9,
       NumericStatus::Success},
      {"quarterly, a missing quarter spreads a year on",
       {10, 20, M, 40, 11, 22, 33, 44, 12},
       {0, 1, 4},
       {M, M, M, M, 1, 2, M, 4, 1},
       5,
       9,
       NumericStatus::Success},
      {"monthly, d = 1 and D = 1",
       Squares(15),
       {1, 1, 12},
       {M, M, M, M, M, M, M, M, M, M, M, M, M, 24, 24},
       14,
       15,
       NumericStatus::Success},
      {"too short for its differences", {1, 2, 3, 4, 5}, {2, 1, 4}, {M, M, M, M, M}, 0, 0, NumericStatus::InvalidInput},
      {"empty", {}, {1, 0, 1}, {}, 0, 0, NumericStatus::InvalidInput},
  };
  // For d = 1 and D = 1 over twelve months the first known value needs observations 14, 13, 2 and
  // 1: 196 - 169 - 4 + 1 = 24. Thirteen observations are lost, hence firstKnown = 14.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DifferencedSeries r = DifferenceSeries(c.x, M, c.options);
    EXPECT_EQ(r.status, c.status);
    // Holds for the refused series as well: the one too short still has 1 + 2 + 1 = 4 stages and
    // the empty one has 2. It is an assertion because front() below needs at least one stage.
    ASSERT_EQ(r.stages.size(), static_cast<size_t>(1 + c.options.order + c.options.seasonalOrder));
    // The first stage is the input itself, with its missing codes in place.
    EXPECT_EQ(Values(r.stages.front()), c.x);
    EXPECT_EQ(Values(r.values()), c.expected);
    EXPECT_EQ(r.firstKnown, c.firstKnown);
    EXPECT_EQ(r.lastKnown, c.lastKnown);
  }
}

// The case table looks only at the first and last stage; here the ones between are checked too,
// which fixes the order: the ordinary differences come first and the seasonal one is taken of
// their result.
TEST(Differencing, EachStageIsOneMoreDifference) {
  const DifferencedSeries r = DifferenceSeries(Squares(6), M, {2, 1, 2});
  ASSERT_EQ(r.stages.size(), 4u);
  EXPECT_EQ(Values(r.stages[1]), (std::vector<double>{M, 3, 5, 7, 9, 11}));
  EXPECT_EQ(Values(r.stages[2]), (std::vector<double>{M, M, 2, 2, 2, 2}));
  // The seasonal difference reaches back two observations in stage 2, whose first known value is
  // at observation 3, so the first one here is at 5: 2 - 2 = 0. A computed zero is a known value
  // and must not be mixed up with a missing one.
  EXPECT_EQ(Values(r.stages[3]), (std::vector<double>{M, M, M, M, 0, 0}));
}

TEST(Differencing, RefusesOptionsOutsideItsDomain) {
  const std::vector<double> x = Squares(20);
  // The elements of the list must share one type; std::tuple deduces const char* for each label,
  // so labels of different lengths are no obstacle. The last case has valid orders and is refused
  // for its missing-value code alone.
  for (const auto& [what, code, options] : {std::tuple{"negative order", M, DifferencingOptions{-1, 0, 1}},
                                            std::tuple{"negative seasonal order", M, DifferencingOptions{0, -1, 4}},
                                            std::tuple{"seasonal without a period", M, DifferencingOptions{0, 1, 0}},
                                            std::tuple{"code 0", 0.0, DifferencingOptions{1, 0, 1}}}) {
    SCOPED_TRACE(what);
    const DifferencedSeries r = DifferenceSeries(x, code, options);
    EXPECT_EQ(r.status, NumericStatus::InvalidInput);
    // Bad options leave no stages at all, whereas a series that is merely too short keeps its full
    // set, filled with the missing code.
    EXPECT_TRUE(r.stages.empty());
  }
}

TEST(DeterministicTerms, TrendDummiesAndInterceptByTheCalendar) {
  struct Case {
    const char* what;
    // Periods per year, then the season of observation 1. With {4, 3} observation 2 is in season 4
    // and observation 3 wraps round to season 1.
    SeasonalCalendar calendar;
    int n;
    std::vector<int> seasons;
  };
  const Case cases[] = {
      {"quarterly from the third quarter", {4, 3}, 7, {3, 4, 1, 2, 3, 4, 1}},
      {"monthly from November", {12, 11}, 15, {11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}},
      {"annual", {1, 1}, 3, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int p = c.calendar.periodsPerYear;
    // Columns come out in the order of the terms: the trend in column 0, the dummy of season j in
    // column j, the intercept in column p + 1. The full set of p dummies beside an intercept is
    // linearly dependent, yet it is accepted here.
    std::vector<ConstantTerm> terms = {{ConstantKind::Trend, 0, {}}};
    for (int j = 1; j <= p; ++j) terms.push_back({ConstantKind::SeasonalDummy, j, {}});
    terms.push_back({ConstantKind::Intercept, 0, {}});
    const DeterministicTermValues r = DeterministicTerms(terms, c.calendar, c.n);
    ASSERT_EQ(r.status, NumericStatus::Success);
    ASSERT_EQ(r.values.rows(), c.n);
    ASSERT_EQ(r.values.cols(), p + 2);
    for (int t = 1; t <= c.n; ++t) {
      SCOPED_TRACE(t);
      EXPECT_EQ(SeasonOf(c.calendar, t), c.seasons[static_cast<size_t>(t - 1)]);
      EXPECT_EQ(r.values(t - 1, 0), t);
      // In the annual case p = 1 and the single dummy is 1 at each observation, the same column as
      // the intercept.
      for (int j = 1; j <= p; ++j) EXPECT_EQ(r.values(t - 1, j), c.seasons[static_cast<size_t>(t - 1)] == j ? 1 : 0);
      EXPECT_EQ(r.values(t - 1, p + 1), 1);
    }
  }
}

TEST(DeterministicTerms, RefusesPolynomialsAndANegativeLength) {
  const std::vector<ConstantTerm> polynomial = {{ConstantKind::Intercept, 0, {}},
                                                {ConstantKind::TimePolynomial, 2, {}}};
  // One polynomial term refuses the whole list, although the intercept before it would be accepted
  // alone.
  EXPECT_EQ(DeterministicTerms(polynomial, {4, 1}, 8).status, NumericStatus::InvalidInput);
  const std::vector<ConstantTerm> intercept = {{ConstantKind::Intercept, 0, {}}};
  EXPECT_EQ(DeterministicTerms(intercept, {4, 1}, -1).status, NumericStatus::InvalidInput);
  // An empty list of terms is no error: the matrix keeps one row per observation and has no
  // columns.
  const DeterministicTermValues none = DeterministicTerms({}, {4, 1}, 5);
  EXPECT_EQ(none.status, NumericStatus::Success);
  EXPECT_EQ(none.values.rows(), 5);
  EXPECT_EQ(none.values.cols(), 0);
}

// The flags as strings of 0 and 1, observation 1 first.
std::string Flags(const std::vector<ObservationFlag>& flags, int8_t ObservationFlag::*which) {
  // The member pointer chooses which of the flags is read. The sum of a character and an int8_t is
  // an int, so it is cast back to append a character and not a number.
  std::string s;
  for (const ObservationFlag& f : flags) s += static_cast<char>('0' + f.*which);
  return s;
}

TEST(SeriesSample, UsableRangeAndEstimationSample) {
  struct Case {
    const char* what;
    std::vector<double> series;
    double code;
    // The first and last chosen observation, then the number of observations lost to lags at the
    // start of the known range.
    SeriesSampleOptions options;
    const char* b;
    const char* c;
    // Observation numbers from 1, with 0 for none. The lags count in knownFirst: the values start
    // at observation 3, and two lags move it to 5. A missing value inside the range is reported in
    // gap.
    int knownFirst, knownLast, sampleFirst, sampleLast, gap;
    NumericStatus status;
  };
  const std::vector<double> once = {M, M, 3, 5, 7, 9, M};  // differenced once, the last value missing
  const Case cases[] = {
      {"the whole known range chosen", once, M, {1, 7, 0}, "0011110", "0011110", 3, 6, 3, 6, 0, NumericStatus::Success},
      {"a chosen sample inside it", once, M, {4, 5, 0}, "0011110", "0001100", 3, 6, 4, 5, 0, NumericStatus::Success},
      {"a chosen sample beyond its ends",
       once,
       M,
       {2, 7, 0},
       "0011110",
       "0011110",
       3,
       6,
       3,
       6,
       0,
       NumericStatus::Success},
      {"a chosen sample before it",
       once,
       M,
       {1, 2, 0},
       "0011110",
       "0000000",
       3,
       6,
       0,
       0,
       0,
       NumericStatus::InvalidInput},
      {"two observations lost to lags",
       once,
       M,
       {1, 7, 2},
       "0000110",
       "0000110",
       5,
       6,
       5,
       6,
       0,
       NumericStatus::Success},
      {"a gap inside",
       {M, 1, 2, M, 4, 5},
       M,
       {1, 6, 0},
       "011011",
       "011011",
       2,
       6,
       2,
       6,
       4,
       NumericStatus::InvalidInput},
      {"no value", {M, M, M}, M, {1, 3, 0}, "000", "000", 0, 0, 0, 0, 0, NumericStatus::InvalidInput},
      {"code 0: every value known", {M, 0, 2}, 0.0, {1, 3, 0}, "111", "111", 1, 3, 1, 3, 0, NumericStatus::Success},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A refusal for the sample still fills the flags. A chosen sample before the known range
    // leaves b as it was and c all 0, and a gap keeps the flags on both sides of it.
    const SeriesSample r = SeriesObservationFlags(c.series, c.code, c.options);
    EXPECT_EQ(r.status, c.status);
    // Flag a is 1 at each observation here, even where the series itself is missing.
    EXPECT_EQ(Flags(r.flags, &ObservationFlag::a), std::string(c.series.size(), '1'));
    EXPECT_EQ(Flags(r.flags, &ObservationFlag::b), c.b);
    EXPECT_EQ(Flags(r.flags, &ObservationFlag::c), c.c);
    EXPECT_EQ(r.knownFirst, c.knownFirst);
    EXPECT_EQ(r.knownLast, c.knownLast);
    EXPECT_EQ(r.sampleFirst, c.sampleFirst);
    EXPECT_EQ(r.sampleLast, c.sampleLast);
    // The expected count is taken from the flag string, so the two cannot disagree in the table.
    // The string is built because a const char* is not a range.
    EXPECT_EQ(r.usable, static_cast<int>(std::ranges::count(std::string(c.c), '1')));
    EXPECT_EQ(r.gap, c.gap);
  }
  // A negative number of lags is refused before there are any flags, unlike the refused samples
  // above.
  EXPECT_EQ(SeriesObservationFlags(once, M, {1, 7, -1}).status, NumericStatus::InvalidInput);
  EXPECT_TRUE(SeriesObservationFlags(once, M, {1, 7, -1}).flags.empty());
}

TEST(SeriesSample, ReadersModesAndTheFlagsFromTheSampleOn) {
  // Each triple is a, b, c. The rows differ in how many flags are set, so the three modes select
  // three different lists.
  const std::vector<ObservationFlag> flags = {{1, 1, 0}, {1, 0, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 0, 0}};
  // The result holds indices from 0, not observation numbers: Sample reads c, AllValid reads b and
  // RegressorsValid reads a.
  EXPECT_EQ(FlaggedObservations(flags, ObservationMode::Sample), (std::vector<int>{2, 3}));
  EXPECT_EQ(FlaggedObservations(flags, ObservationMode::AllValid), (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(FlaggedObservations(flags, ObservationMode::RegressorsValid), (std::vector<int>{0, 1, 2, 3, 4}));
  const std::vector<ObservationFlag> cleared = FlagsFromSampleOn(flags);
  // Rows before the first one with c = 1 lose all their flags; from that row on nothing changes,
  // so the fifth row keeps b = 1 although it lies after the sample.
  EXPECT_EQ(cleared, (std::vector<ObservationFlag>{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 0, 0}}));
  const std::vector<ObservationFlag> noSample = {{1, 1, 0}, {1, 1, 0}};
  // Without any c = 1 there is no row to start from, and the flags come back unchanged.
  EXPECT_EQ(FlagsFromSampleOn(noSample), noSample);
}

// BOXFIT's specification: a quarterly series known at observations 3..11
// of 12, differenced once, with a trend, the three dummies beside an
// intercept, and the chosen sample 2..10. The differences are known from
// observation 4 (the first available + d), the sample runs 4..10.
TEST(PrepareSeries, TheArimaSpecificationOfADifferencedSeries) {
  SeriesPreparationInputs in;
  in.series = Eigen::VectorXd(12);
  // The steps between the known values are 1, 2, ..., 8, all different, so a result shifted by one
  // observation would show.
  in.series << M, M, 1, 2, 4, 7, 11, 16, 22, 29, 37, M;
  in.missingCode = M;
  in.differencing.order = 1;
  in.deterministic = {{ConstantKind::Trend, 0, {}},
                      {ConstantKind::SeasonalDummy, 1, {}},
                      {ConstantKind::SeasonalDummy, 2, {}},
                      {ConstantKind::SeasonalDummy, 3, {}},
                      {ConstantKind::Intercept, 0, {}}};
  in.calendar = {4, 2};
  in.sample = {2, 10, 0};
  const PreparedSeries r = PrepareSeries(in);
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_EQ(Values(r.differenced.values()), (std::vector<double>{M, M, M, 1, 2, 3, 4, 5, 6, 7, 8, M}));
  EXPECT_EQ(Flags(r.sample.flags, &ObservationFlag::b), "000111111110");
  // The chosen start 2 is moved up to 4, the first known difference, while the chosen end 10
  // stays, one before the last known difference at 11. That leaves 10 - 4 + 1 = 7 observations.
  EXPECT_EQ(Flags(r.sample.flags, &ObservationFlag::c), "000111111100");
  EXPECT_EQ(r.sample.usable, 7);
  // The terms cover all 12 observations, also those where the series or its difference is missing.
  ASSERT_EQ(r.deterministic.values.rows(), 12);
  ASSERT_EQ(r.deterministic.values.cols(), 5);
  const int seasons[] = {2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1};
  for (int t = 1; t <= 12; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(r.deterministic.values(t - 1, 0), t);
    // Season 4 has no dummy, so its rows, such as observation 3, hold zeros in all three columns.
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(r.deterministic.values(t - 1, j), seasons[t - 1] == j ? 1 : 0);
    EXPECT_EQ(r.deterministic.values(t - 1, 4), 1);
  }

  // Too short for its differences: every part is still there, all missing.
  in.differencing.order = 12;
  // Twelve differences of twelve observations leave nothing. The 13 stages are the series and one
  // for each difference, and the other inputs are as before.
  const PreparedSeries tooShort = PrepareSeries(in);
  EXPECT_EQ(tooShort.status, NumericStatus::InvalidInput);
  EXPECT_EQ(tooShort.differenced.stages.size(), 13u);
  EXPECT_EQ(Flags(tooShort.sample.flags, &ObservationFlag::c), "000000000000");
  EXPECT_EQ(tooShort.deterministic.values.rows(), 12);
}

}  // namespace
}  // namespace tav
