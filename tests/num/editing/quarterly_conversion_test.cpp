// The monthly to quarterly rules against gretl's own compaction of a real
// monthly data set (tests/reference/editing/quarterly_conversion.inp), and
// the edges of the data (a first month inside a quarter, a missing month, a
// gap, no quarter at all) as a table worked by hand.
#include "num/editing/quarterly_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav::test {
namespace {

constexpr double kR = -99999.99;

// Rows of a reference table: the date label ("1973M01", "1973Q1") and the values.
struct DatedTable {
  std::vector<std::string> dates;
  Eigen::MatrixXd values;
};
DatedTable ReadDated(const std::string& name) {
  const auto cells = ReferenceCells("editing", name);
  DatedTable t;
  t.values.resize(static_cast<Eigen::Index>(cells.size()) - 1, static_cast<Eigen::Index>(cells[0].size()) - 1);
  for (std::size_t r = 1; r < cells.size(); ++r) {
    t.dates.push_back(cells[r][0]);
    for (std::size_t c = 1; c < cells[r].size(); ++c)
      t.values(static_cast<Eigen::Index>(r - 1), static_cast<Eigen::Index>(c - 1)) = ReferenceCellNumber(cells[r][c]);
  }
  return t;
}

MonthlySeries Hamilton() {
  const DatedTable in = ReadDated("quarterly_conversion_input.csv");
  EXPECT_EQ(in.dates.front(), "1973M01");
  return {1973, 1, kR, in.values};
}

TEST(QuarterlyConversion, AgreesWithGretlsCompaction) {
  const MonthlySeries monthly = Hamilton();
  struct Case {
    QuarterRule rule;
    const char* file;
  };
  // gretl has no rule for the middle month of a quarter.
  for (const Case c :
       {Case{QuarterRule::Mean, "quarterly_conversion_avg.csv"}, Case{QuarterRule::Sum, "quarterly_conversion_sum.csv"},
        Case{QuarterRule::FirstMonth, "quarterly_conversion_first.csv"},
        Case{QuarterRule::ThirdMonth, "quarterly_conversion_last.csv"}}) {
    SCOPED_TRACE(c.file);
    const DatedTable expected = ReadDated(c.file);
    const QuarterlySeries q = ConvertToQuarters(monthly, c.rule);
    ASSERT_EQ(q.status, NumericStatus::Success);
    // The October of 1989 alone makes a quarter only under the first month.
    ASSERT_EQ(q.values.rows(), expected.values.rows());
    ASSERT_EQ(q.values.cols(), expected.values.cols());
    for (Eigen::Index s = 0; s < q.values.rows(); ++s) {
      const std::string& date = expected.dates[static_cast<std::size_t>(s)];
      const double label = std::stoi(date.substr(0, 4)) + std::stoi(date.substr(5)) / 10.0;
      EXPECT_EQ(q.labels(s), label) << date;
      // Both add the three months from the first, in doubles; the copies of
      // one month are the stored values themselves.
      for (Eigen::Index i = 0; i < q.values.cols(); ++i)
        EXPECT_CLOSE(q.values(s, i), expected.values(s, i), Rel(1e-15)) << date << " column " << i;
    }
  }
}

TEST(QuarterlyConversion, TheMiddleMonthOfEachQuarter) {
  const MonthlySeries monthly = Hamilton();
  const QuarterlySeries q = ConvertToQuarters(monthly, QuarterRule::SecondMonth);
  ASSERT_EQ(q.values.rows(), 67);  // 1973.1 to 1989.3: November 1989 lies beyond the data
  for (Eigen::Index s = 0; s < q.values.rows(); ++s)
    for (Eigen::Index i = 0; i < q.values.cols(); ++i) EXPECT_EQ(q.values(s, i), monthly.values(3 * s + 1, i));
}

// One series (or two) given by hand; every expected row is the label and
// the values, worked out from the months.
struct EdgeCase {
  const char* what;
  int firstYear, firstMonth;
  std::vector<std::vector<double>> columns;
  QuarterRule rule;
  std::vector<std::vector<double>> rows;  // label, values
};

Eigen::MatrixXd Columns(const std::vector<std::vector<double>>& columns) {
  Eigen::MatrixXd x(columns.empty() ? 0 : static_cast<Eigen::Index>(columns[0].size()),
                    static_cast<Eigen::Index>(columns.size()));
  for (std::size_t i = 0; i < columns.size(); ++i)
    for (std::size_t t = 0; t < columns[i].size(); ++t)
      x(static_cast<Eigen::Index>(t), static_cast<Eigen::Index>(i)) = columns[i][t];
  return x;
}

TEST(QuarterlyConversion, EdgesOfTheData) {
  const std::vector<double> febToDec = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::vector<EdgeCase> cases = {
      {"February start, mean: the first quarter lacks January",
       2001,
       2,
       {febToDec},
       QuarterRule::Mean,
       {{2001.2, 5}, {2001.3, 8}, {2001.4, 11}}},
      {"February start, second month keeps the first quarter",
       2001,
       2,
       {febToDec},
       QuarterRule::SecondMonth,
       {{2001.1, 2}, {2001.2, 5}, {2001.3, 8}, {2001.4, 11}}},
      {"ends in May: the second quarter goes under the sum",
       2001,
       1,
       {{1, 2, 3, 4, 5}},
       QuarterRule::Sum,
       {{2001.1, 6}}},
      {"ends in November: the third month keeps the third quarter",
       2001,
       1,
       {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
       QuarterRule::ThirdMonth,
       {{2001.1, 3}, {2001.2, 6}, {2001.3, 9}}},
      {"a missing month spoils its quarter under the mean",
       2001,
       1,
       {{1, 2, 3, 4, kR, 6}},
       QuarterRule::Mean,
       {{2001.1, 2}}},
      {"but not the first month's quarter when it is not the first",
       2001,
       1,
       {{1, 2, 3, 4, kR, 6}},
       QuarterRule::FirstMonth,
       {{2001.1, 1}, {2001.2, 4}}},
      {"a quarter missing in every series stays between",
       2001,
       1,
       {{1, 2, 3, kR, kR, kR, 7, 8, 9}, {1, 1, 1, kR, 1, 1, 1, 1, 1}},
       QuarterRule::Sum,
       {{2001.1, 6, 3}, {2001.2, kR, kR}, {2001.3, 24, 3}}},
      {"two spans: each series keeps the marker outside its own",
       2001,
       1,
       {{kR, kR, kR, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, kR, kR, kR}},
       QuarterRule::FirstMonth,
       {{2001.1, kR, 1}, {2001.2, 4, 4}, {2001.3, 7, kR}}},
      {"December and January: no whole quarter", 2001, 12, {{1, 2}}, QuarterRule::Mean, {}},
      {"December and January: the first month of the next year",
       2001,
       12,
       {{1, 2}},
       QuarterRule::FirstMonth,
       {{2002.1, 2}}},
      {"the third quarter of 2001 is labelled 2001.3", 2001, 7, {{1, 2, 3}}, QuarterRule::Mean, {{2001.3, 2}}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const QuarterlySeries q = ConvertToQuarters({c.firstYear, c.firstMonth, kR, Columns(c.columns)}, c.rule);
    ASSERT_EQ(q.status, NumericStatus::Success);
    ASSERT_EQ(q.values.rows(), static_cast<Eigen::Index>(c.rows.size()));
    ASSERT_EQ(q.values.cols(), static_cast<Eigen::Index>(c.columns.size()));
    for (std::size_t s = 0; s < c.rows.size(); ++s) {
      const auto row = static_cast<Eigen::Index>(s);
      EXPECT_EQ(q.labels(row), c.rows[s][0]);
      for (Eigen::Index i = 0; i < q.values.cols(); ++i)
        EXPECT_EQ(q.values(row, i), c.rows[s][static_cast<std::size_t>(i) + 1]) << "row " << s;
    }
  }
}

TEST(QuarterlyConversion, AFirstMonthOutsideTheYearIsRefused) {
  for (const int month : {0, 13}) {
    const QuarterlySeries q = ConvertToQuarters({2001, month, kR, Eigen::MatrixXd::Ones(3, 1)}, QuarterRule::Mean);
    EXPECT_EQ(q.status, NumericStatus::InvalidInput) << month;
    EXPECT_EQ(q.values.rows(), 0);
  }
}

}  // namespace
}  // namespace tav::test
