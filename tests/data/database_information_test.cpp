// The texts kept with a stored variable and the description of the data set
// the variables come from.
#include <gtest/gtest.h>

#include "data/database_information.h"

namespace tav::test {
namespace {

DataSetHeader Header(int16_t type, int16_t ppy, int16_t year, int16_t period, int16_t n, double code) {
  DataSetHeader h;
  h.dataType = type;
  h.periodsPerYear = ppy;
  h.firstYear = year;
  h.firstPeriod = period;
  h.n = n;
  h.k = 1;
  h.missingCode = code;
  return h;
}

TEST(DatabaseInformation, AvailableRangeCountsOnlyTheGapsInside) {
  const double m = -9;
  // Two missing at the start, three inside, one at the end.
  const AvailableRange r = FindAvailableRange({m, m, 1, m, 2, m, m, 3, m}, m);
  EXPECT_EQ(r.first, 3);
  EXPECT_EQ(r.last, 8);
  EXPECT_EQ(r.gaps, 3);
  const AvailableRange none = FindAvailableRange({m, m}, m);
  EXPECT_EQ(none.first, 0);
  EXPECT_EQ(none.gaps, 0);
}

TEST(DatabaseInformation, Texts) {
  struct Case {
    DataSetHeader header;
    std::vector<double> values;
    std::string description;
    std::string information;
  };
  const Case cases[] = {
      {Header(0, 1, 1, 0, 3, 0),
       {1, 2, 3},
       "Cross-section data \r\nNumber of observations: 3\r\nMissing values: none",
       "Cross-section data \r\nNumber of observations: 3\r\nMissing values: none"},
      {Header(2, 4, 1990, 2, 4, 0),
       {1, 2, 3, 4},
       "Data type: Quarterly time series. \r\nNumber of observations:  4\r\nFirst year: 1990\r\nFirst quarter: 2\r\n"
       "Missing values: none",
       "Data type: Quarterly time series. \r\nNumber of observations:  4\r\nFirst observation:1990.2\r\n"
       "Last observation: 1991.1\r\nMissing values: none"},
      {Header(3, 12, 1990, 11, 5, -99),
       {-99, 5, -99, 6, -99},
       "Data type: Monthly time series. \r\nNumber of observations:  5\r\nFirst year: 1990\r\nFirst month: 11\r\n"
       "Missing value code:-99",
       "Data type: Monthly time series. \r\nNumber of observations:  5\r\nFirst entry:1990.11\r\n"
       "Last entry: 1991.03\r\nMissing value code:-99\r\nFirst available observation: 1990.12\r\n"
       "Last available observation: 1991.02\r\nminus 1 missing observations in between\r\n"},
      {Header(4, 52, 2001, 1, 2, 0),
       {1, 2},
       "Data type: 52-annual time series. \r\nNumber of observations:  2\r\nFirst year: 2001\r\nFirst period: 1\r\n"
       "Missing values: none",
       "Data type: 52-annual time series. \r\nNumber of observations:  2\r\nFirst observation:2001.01\r\n"
       "Last observation: 2001.02\r\nMissing values: none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DataSetHeaderText(c.header), c.description);
    EXPECT_EQ(VariableInformation(c.header, c.values, StoredObservationLabels(c.header)), c.information);
  }
}

TEST(DatabaseInformation, StoredTextIsTrimmedLinesThenTheComment) {
  EXPECT_EQ(StoredInformation("Cross-section data \r\nMissing values: none", "  shared note "),
            "Cross-section data\r\nMissing values: none\r\nshared note");
  const StoredVariable v = MakeStoredVariable(Header(2, 4, 1990, 4, 2, 0), "  GDP ", "info", {7, 8});
  EXPECT_EQ(v.record.name, "GDP");
  EXPECT_EQ(v.observations, (std::vector<DatabaseObservationRecord>{{"1990.4", 7}, {"1991.1", 8}}));
}

}  // namespace
}  // namespace tav::test
