// Variables of the database put side by side on their labels: the rows, the
// missing values, the dating of the new data set, and the walk ending where
// the chosen spans leave a gap or only touch.
#include <gtest/gtest.h>

#include "data/database_retrieval.h"
#include "text/core/observation_label.h"

namespace tav::test {
namespace {

constexpr double kM = kRetrievedMissingCode;

// A variable of n observations from (year, period), values 1, 2, ... times scale.
StoredVariable Series(int type, int ppy, int year, int period, int n, double scale = 1, double missingCode = 0) {
  StoredVariable v;
  v.record.dataType = static_cast<int16_t>(type);
  v.record.name = " \"V" + std::to_string(year) + "\" ";
  v.record.firstYear = static_cast<int16_t>(year);
  v.record.firstPeriod = static_cast<int16_t>(period);
  v.record.periodsPerYear = static_cast<int16_t>(ppy);
  v.record.missingCode = missingCode;
  for (int t = 1; t <= n; ++t) v.observations.push_back({Observation(t, type, year, period, ppy).label, scale * t});
  return v;
}

std::vector<double> Column(const RetrievedDataSet& s, int j) {
  std::vector<double> c;
  for (Eigen::Index t = 0; t < s.values.rows(); ++t) c.push_back(s.values(t, j));
  return c;
}

TEST(DatabaseRetrieval, OverlappingAnnualSpansGiveOneRowALabel) {
  const auto s = AlignVariables({Series(1, 1, 1990, 0, 11), Series(1, 1, 1995, 0, 11, 10)});
  ASSERT_EQ(s.status, RetrievedDataSet::Status::Built);
  ASSERT_EQ(s.values.rows(), 16);
  EXPECT_EQ(s.rowLabels.front(), "1990");
  EXPECT_EQ(s.rowLabels.back(), "2005");
  EXPECT_EQ(s.values(0, 0), 1990);
  EXPECT_EQ(s.values(15, 0), 2005);
  for (int t = 11; t < 16; ++t) EXPECT_EQ(s.values(t, 1), kM) << t;
  for (int t = 0; t < 5; ++t) EXPECT_EQ(s.values(t, 2), kM) << t;
  EXPECT_EQ(s.values(5, 2), 10);
  EXPECT_EQ(s.names, (std::vector<std::string>{"Year", "V1990", "V1995"}));
  EXPECT_EQ(s.header.firstYear, 1990);
  EXPECT_EQ(s.header.n, 16);
  EXPECT_EQ(s.header.k, 3);
  EXPECT_EQ(s.header.missingCode, kM);
}

// Spans that meet end to end or leave years between them: the walk goes on
// by the dating, to the latest label, with missing values in a gap's rows.
TEST(DatabaseRetrieval, GappedAndTouchingSpansEndWithEveryRowDated) {
  struct Case {
    const char* what;
    std::vector<StoredVariable> vars;
    std::vector<std::string> firstAndLast;
    int rows;
    std::vector<double> second;  // column of the second variable, when checked
  };
  const Case cases[] = {
      {"annual, touching",
       {Series(1, 1, 1990, 0, 3), Series(1, 1, 1993, 0, 2)},
       {"1990", "1994"},
       5,
       {kM, kM, kM, 1, 2}},
      {"annual, a gap",
       {Series(1, 1, 1990, 0, 2), Series(1, 1, 1995, 0, 2)},
       {"1990", "1996"},
       7,
       {kM, kM, kM, kM, kM, 1, 2}},
      {"later one first in the list",
       {Series(1, 1, 1995, 0, 2), Series(1, 1, 1990, 0, 2)},
       {"1990", "1996"},
       7,
       {1, 2, kM, kM, kM, kM, kM}},
      {"quarterly, touching over the year",
       {Series(2, 4, 1990, 2, 3), Series(2, 4, 1991, 1, 2)},
       {"1990.2", "1991.2"},
       5,
       {kM, kM, kM, 1, 2}},
      {"monthly, a gap",
       {Series(3, 12, 1990, 11, 2), Series(3, 12, 1991, 3, 1)},
       {"1990.11", "1991.03"},
       5,
       {kM, kM, kM, kM, 1}},
      {"cross-section 1-100 and 1-50", {Series(0, 1, 1, 0, 100), Series(0, 1, 1, 0, 50)}, {"1", "100"}, 100, {}},
      {"cross-section, a gap", {Series(0, 1, 1, 0, 2), Series(0, 1, 5, 0, 1)}, {"1", "5"}, 5, {kM, kM, kM, kM, 1}},
  };
  for (const auto& c : cases) {
    const auto s = AlignVariables(c.vars);
    ASSERT_EQ(s.status, RetrievedDataSet::Status::Built) << c.what;
    ASSERT_EQ(s.values.rows(), c.rows) << c.what;
    EXPECT_EQ(s.rowLabels.front(), c.firstAndLast[0]) << c.what;
    EXPECT_EQ(s.rowLabels.back(), c.firstAndLast[1]) << c.what;
    if (!c.second.empty()) {
      EXPECT_EQ(Column(s, 2), c.second) << c.what;
    }
    // The labels run on by the dating, one period a row.
    for (std::size_t t = 1; t < s.rowLabels.size(); ++t)
      EXPECT_EQ(s.rowLabels[t],
                NextObservationLabel(s.rowLabels[t - 1], c.vars[0].record.dataType, c.vars[0].record.periodsPerYear))
          << c.what << " row " << t;
  }
  const auto crossSection = AlignVariables({Series(0, 1, 1, 0, 100), Series(0, 1, 1, 0, 50)});
  EXPECT_EQ(crossSection.values(50, 2), kM);
  EXPECT_EQ(crossSection.values(49, 2), 50);
}

TEST(DatabaseRetrieval, DatingAndMissingValues) {
  // Equal first labels: the first of them in the list dates the data set.
  auto a = Series(2, 4, 1990, 3, 4);
  auto b = Series(2, 4, 1990, 3, 2);
  b.record.firstYear = 1;  // told apart by their header fields
  const auto s = AlignVariables({a, b});
  EXPECT_EQ(s.header.firstYear, 1990);
  EXPECT_EQ(s.header.firstPeriod, 3);
  EXPECT_EQ(s.header.periodsPerYear, 4);
  EXPECT_EQ(s.header.dataType, 2);
  EXPECT_EQ(s.names[0], "Quarter");
  EXPECT_DOUBLE_EQ(s.values(1, 0), 1990.4);

  // A stored value equal to a non-zero code is missing; with code 0 a 0 is a value.
  auto coded = Series(1, 1, 2000, 0, 3, 1, 2);
  auto zero = Series(1, 1, 2000, 0, 3);
  zero.observations[1].value = 0;
  const auto m = AlignVariables({coded, zero});
  EXPECT_EQ(Column(m, 1), (std::vector<double>{1, kM, 3}));
  EXPECT_EQ(Column(m, 2), (std::vector<double>{1, 0, 3}));
}

TEST(DatabaseRetrieval, RefusesWhatCannotBeCombined) {
  EXPECT_EQ(AlignVariables({Series(4, 52, 1990, 1, 3), Series(4, 12, 1990, 1, 3)}).status,
            RetrievedDataSet::Status::DifferentFrequencies);
  EXPECT_EQ(AlignVariables({}).status, RetrievedDataSet::Status::Nothing);
  // A span longer than a data set can hold is cut at 32767 rows.
  const auto wide = AlignVariables({Series(0, 1, -32000, 0, 2), Series(0, 1, 32000, 0, 2)});
  EXPECT_EQ(wide.status, RetrievedDataSet::Status::TooManyRows);
  EXPECT_EQ(wide.values.rows(), kMaxStoredObservations);
}

TEST(DatabaseRetrieval, NextLabelFollowsTheDating) {
  EXPECT_EQ(NextObservationLabel("1990.4", 2, 4), "1991.1");
  EXPECT_EQ(NextObservationLabel("1990.09", 3, 12), "1990.10");
  EXPECT_EQ(NextObservationLabel("1990.52", 4, 52), "1991.01");
  EXPECT_EQ(NextObservationLabel(" 1959 ", 1, 1), "1960");
  EXPECT_EQ(NextObservationLabel("x", 1, 1), "");
  EXPECT_EQ(NextObservationLabel("1990.5", 2, 4), "");
}

}  // namespace
}  // namespace tav::test
