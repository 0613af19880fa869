// The conversion of a checked CSV file into the staged pair of data-set files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/csv_conversion.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {
namespace fs = std::filesystem;

class CsvConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work = test::MakeTempFolder("csvconv");
    import.csvPath = work + "/in.csv";
    import.header.dataType = 1;
    import.header.firstYear = 1990;
    import.header.periodsPerYear = 1;
    import.missingCode = -9;
    import.comment = "c";
  }
  std::string work;
  CsvImport import;
};

TEST_F(CsvConversionTest, ListsAndWritesTheStagedPair) {
  std::string bytes = "a,b,c\n";
  for (int t = 1; t <= 25; ++t) bytes += std::to_string(t) + ",,0.5\n";
  test::WriteWholeFile(import.csvPath, bytes);
  const CsvConversion c = ConvertCsvFile(import, work);
  ASSERT_EQ(c.outcome, CsvConversion::Outcome::Written) << c.text;
  EXPECT_NE(c.text.find("Number of variables =  3\r\nNumber of observations =  25\r\nVariable names:\r\na\r\nb\r\nc"
                        "\r\n\r\nFirst 10 observations:\r\nObservation 1 = 1990\r\n1 -9 .5 \r\n"),
            std::string::npos)
      << c.text;
  EXPECT_EQ(c.text.find("Observation 11"), std::string::npos);
  const DataSetHeader h = ReadHeaderRecords(work + "/INPUT1.RAN");
  EXPECT_EQ(h.n, 25);
  EXPECT_EQ(h.k, 3);
  EXPECT_EQ(h.missingCode, -9);
  EXPECT_EQ(h.firstYear, 1990);
}

TEST_F(CsvConversionTest, AFailedWriteStopsAndLeavesNoHalfPair) {
  test::WriteWholeFile(import.csvPath, "a\n1\n");
  fs::create_directory(work + "/INPUT2.RAN");  // the names file cannot be written
  const CsvConversion c = ConvertCsvFile(import, work);
  EXPECT_EQ(c.outcome, CsvConversion::Outcome::WriteFailed);
  EXPECT_NE(c.text.find("could not be written"), std::string::npos);
  EXPECT_FALSE(fs::exists(work + "/INPUT1.RAN"));
}

TEST_F(CsvConversionTest, TooManyObservationsWritesNothing) {
  std::string bytes = "a\n";
  for (int t = 0; t < 40000; ++t) bytes += "1\n";
  test::WriteWholeFile(import.csvPath, bytes);
  const CsvConversion c = ConvertCsvFile(import, work);
  EXPECT_EQ(c.outcome, CsvConversion::Outcome::TooMany);
  EXPECT_FALSE(c.textField);
  EXPECT_NE(c.text.find("(40000) than the maximum 32767 Tavolin can handle! \r\nHowever, you can take a subsample"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(work + "/INPUT1.RAN"));
}

TEST(MissingCodeLine, IsAppendedOnceForEachCode) {
  std::string comment;
  AppendMissingCodeLine(comment, -99999.99);
  AppendMissingCodeLine(comment, 5);
  EXPECT_EQ(comment, "The missing value code =-99999.99\r\nThe missing value code = 5");
}

TEST(DataSetComment, IsTrimmedAndCutAtFiveHundredCharacters) {
  const std::string e = "\xC3\xA9";  // one letter, two bytes
  std::string accented;
  for (int i = 0; i < 600; ++i) accented += e;
  std::string first500;
  for (int i = 0; i < 500; ++i) first500 += e;
  for (const auto& [typed, kept] : std::vector<std::pair<std::string, std::string>>{
           {"  short note  ", "short note"},
           {std::string(600, 'x'), std::string(500, 'x')},
           {std::string(500, 'x'), std::string(500, 'x')},
           {accented, first500},
       })
    EXPECT_EQ(DataSetCommentFromText(typed), kept) << typed.size();
}

}  // namespace
}  // namespace tav
