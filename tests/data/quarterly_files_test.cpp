// The quarterly files written from a conversion: their bytes in both number
// settings, and what the suite's own readers (the CSV import's and the text
// import's) make of them.
#include "data/quarterly_files.h"

#include <gtest/gtest.h>

#include "data/csv_reader.h"
#include "data/space_delimited_file.h"
#include "tests/data/data_fixture.h"

namespace tav::test {
namespace {

constexpr double kR = -99999.99;

// Two series over three quarters: a missing value in the last column, two
// side by side, a whole number, a half, and a name with a blank.
QuarterlySeries Sample() {
  QuarterlySeries q;
  q.labels.resize(3);
  q.labels << 1990.1, 1990.2, 1990.3;
  q.values.resize(3, 2);
  q.values << 12, kR, 0.5, 2.25, kR, kR;
  return q;
}
const std::vector<std::string> kNames = {"Prices", "Exchange rate"};

// Numbers as the data set's CSV copy writes them: the suite's number text,
// no leading zero before the mark (.5), a whole number without one.
TEST(QuarterlyFiles, TheCsvFileInBothNumberSettings) {
  EXPECT_EQ(QuarterlyCsvBytes(Sample(), kNames, kR, false),
            std::string("\"Quarter\",\"Prices\",\"Exchange rate\"\r\n1990.1,12,\r\n1990.2,.5,2.25\r\n1990.3,,\r\n"));
  EXPECT_EQ(QuarterlyCsvBytes(Sample(), kNames, kR, true),
            std::string("\"Quarter\";\"Prices\";\"Exchange rate\"\r\n1990,1;12;\r\n1990,2;,5;2,25\r\n1990,3;;\r\n"));
  // No quarter: the names line alone.
  QuarterlySeries none;
  none.labels.resize(0);
  none.values.resize(0, 2);
  EXPECT_EQ(QuarterlyCsvBytes(none, kNames, kR, true), std::string("\"Quarter\";\"Prices\";\"Exchange rate\"\r\n"));
}

class QuarterlyFilesWritten : public DataFolders {};

TEST_F(QuarterlyFilesWritten, TheImportsReadBackTheQuarters) {
  for (const bool comma : {false, true}) {
    SCOPED_TRACE(comma ? "decimal comma" : "decimal point");
    const auto csv = data / kQuarterlyCsvFileName;
    ASSERT_TRUE(WriteQuarterlyCsvFile(csv, Sample(), kNames, kR, comma));
    CsvData read;
    const CsvCheck check = ReadCsvFile(csv.string(), comma ? ';' : ',', kR, read);
    ASSERT_EQ(check.fault, CsvFault::None) << check.error;
    EXPECT_EQ(read.names, (std::vector<std::string>{"Quarter", "Prices", "Exchange rate"}));
    Eigen::MatrixXd expected(3, 3);
    expected << 1990.1, 12, kR, 1990.2, 0.5, 2.25, 1990.3, kR, kR;
    EXPECT_EQ(Eigen::MatrixXd(read.values()), expected);
  }
  const auto text = data / kQuarterlyTextFileName;
  ASSERT_TRUE(WriteQuarterlyTextFile(text, Sample(), kNames, kR));
  SpaceDelimitedData read;
  ASSERT_TRUE(ReadSpaceDelimitedFile(text, read));
  ASSERT_EQ(read.status, SpaceDelimitedData::Status::Read);
  EXPECT_EQ(read.missingCode, kR);
  EXPECT_EQ(read.names, (std::vector<std::string>{"Quarter", "Prices", "Exchange rate"}));
  Eigen::MatrixXd expected(3, 3);
  expected << 1990.1, 12, kR, 1990.2, 0.5, 2.25, 1990.3, kR, kR;
  EXPECT_EQ(read.values, expected);
}

}  // namespace
}  // namespace tav::test
