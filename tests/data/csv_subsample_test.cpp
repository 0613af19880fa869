// The subsample of a large CSV file: which records lack values (as the CSV
// reader splits them), their numbers in the chosen file, and the lines
// written for a random subsample and for the first records.
#include "data/csv_subsample.h"

#include <gtest/gtest.h>

#include "tests/data/data_fixture.h"
#include "tests/support/run_program.h"

namespace tav::test {
namespace {

TEST(CsvSubsample, ARecordLacksValuesAsTheCsvReaderSplitsIt) {
  const struct {
    const char* record;
    char separator;
    bool lacks;
  } cases[] = {
      {"1,2,3", ',', false},
      {" 1 , 2 , 3 ", ',', false},
      {",2,3", ',', true},  // a leading empty field
      {"1,,3", ',', true},
      {"1,2,", ',', true},
      {"1,2", ',', true},  // fewer fields than names
      {"", ',', true},
      {"\"a,,b\",2,3", ',', false},  // separators inside quotes
      {"\"a, b\",2,", ',', true},
      {"\"x\",\"\",3", ',', true},  // an empty quoted text
      {"1,\"2,3", ',', true},       // a quote left open
      {"1,2,3,4", ',', false},
      {"1;2,5;3", ';', false},
      {"1;;3", ';', true},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvRecordLacksValues(c.record, c.separator, 3), c.lacks) << c.record;
}

class CsvSubsampleFiles : public DataFolders {};

TEST_F(CsvSubsampleFiles, RecordsKeepTheirNumbersInTheChosenFile) {
  const std::string csv = (start / "data.csv").string();
  WriteWholeFile(csv,
                 " \"name\",\"x\",\"y\" \r\n"
                 "\"Smith, J.\",1,2\r\n"  // 1
                 ",3,4\r\n"               // 2: no name
                 "\"Doe,, A.\",5,6 \r\n"  // 3
                 "\"Roe\",7,\r\n"         // 4
                 "\"Poe\",9,10\n"         // 5
                 "\"Moe\",11,12");        // 6, no line end
  CsvRecordCount count;
  ASSERT_TRUE(CountCsvRecords(csv, ',', count));
  EXPECT_EQ(count.names, 3);
  EXPECT_EQ(count.records, 6);
  EXPECT_EQ(count.complete, (std::vector<int64_t>{1, 3, 5, 6}));

  // Drawn among the complete records: their numbers in the chosen file.
  const auto target = start / "SS1data.csv";
  ASSERT_TRUE(WriteCsvSubsample(csv, target, {',', {3, 6}, true, true}));
  EXPECT_EQ(ReadWholeFile(target.string()),
            "OriginalObsNr,\"name\",\"x\",\"y\"\r\n3,\"Doe,, A.\",5,6\r\n6,\"Moe\",11,12\r\n");
  // The first records, as they stand.
  ASSERT_TRUE(WriteCsvSubsample(csv, target, {',', {1, 2}, false, false}));
  EXPECT_EQ(ReadWholeFile(target.string()), " \"name\",\"x\",\"y\" \r\n\"Smith, J.\",1,2\r\n,3,4\r\n");
  // A file that has lost records since it was counted writes nothing.
  std::string cause;
  EXPECT_FALSE(WriteCsvSubsample(csv, start / "SS2data.csv", {',', {6, 7}, true, false}, &cause));
  EXPECT_FALSE(std::filesystem::exists(start / "SS2data.csv"));
  EXPECT_NE(cause.find("fewer records"), std::string::npos) << cause;
}

// A pass the user stops fails, and writes nothing.
TEST_F(CsvSubsampleFiles, AStoppedPassFails) {
  const std::string csv = (start / "big.csv").string();
  std::string text = "x,y\r\n";
  for (int r = 1; r <= 10000; ++r) text += std::to_string(r) + ",1\r\n";
  WriteWholeFile(csv, text);
  std::vector<int64_t> told;
  const auto stopAfterTwo = [&told](int64_t records) {
    told.push_back(records);
    return told.size() < 2;
  };
  CsvRecordCount count;
  EXPECT_FALSE(CountCsvRecords(csv, ',', count, stopAfterTwo));
  EXPECT_EQ(told, (std::vector<int64_t>{4096, 8192}));
  ASSERT_TRUE(CountCsvRecords(csv, ',', count));
  EXPECT_EQ(count.complete.size(), 10000u);
  told.clear();
  std::string cause;
  EXPECT_FALSE(WriteCsvSubsample(csv, start / "SS1big.csv", {',', {1, 9999}, true, false}, &cause, stopAfterTwo));
  EXPECT_EQ(cause, "cancelled");
  EXPECT_FALSE(std::filesystem::exists(start / "SS1big.csv"));
}

TEST_F(CsvSubsampleFiles, TheSubsampleNameIsOneNotYetTaken) {
  EXPECT_EQ(FreeSubsampleName(start, "data.csv"), "SS1data.csv");
  WriteWholeFile((start / "SS1DATA.CSV").string(), "");
  EXPECT_EQ(FreeSubsampleName(start, "data.csv"), "SS2data.csv");
}

}  // namespace
}  // namespace tav::test
