// The description of a data set and the comparison of the staged and the
// installed one.
#include "data/dataset_description.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/data/data_fixture.h"
#include "tests/support/run_program.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;
constexpr double M = -99999.99;

// The text for damaged files, with the reader's cause when it gave one.
std::string Corrupt(const std::string& cause = "") {
  return "Files TAVOLIN.DAT/INPUT1.RAN and/or TAVOLIN.DAT/INPUT2.RAN are missing or corrupt" +
         (cause.empty() ? std::string(". ") : " (" + cause + "). ") +
         "\r\nQuit TAVOLIN, remove all files in folder TAVOLIN.DAT, \r\nand start TAVOLIN again.\r\n";
}

class Description : public DataFolders {
 protected:
  DataSetDescription Describe() { return DescribeDataSetText(data / "INPUT1.RAN", data / "INPUT2.RAN"); }
};

TEST_F(Description, CrossSectionWithoutMissingValues) {
  DataSetHeader h{
      .dataType = 0, .firstYear = 1, .firstPeriod = 0, .periodsPerYear = 1, .n = 3, .k = 2, .missingCode = 0};
  WriteDataSet(data, h, Eigen::MatrixXd{{1, 0}, {2, 0}, {3, 0}}, "Households", {"  Income", "Size"});
  const auto d = Describe();
  EXPECT_TRUE(d.ok());
  EXPECT_EQ(d.text,
            "Data type: Cross-Section {usable observations} \r\n"
            "Income    {t = 1 -> 3}\r\nSize    {t = 1 -> 3}\r\n"
            "\r\n\r\nComments on the input file: \r\n\r\nHouseholds");
}

TEST_F(Description, AnnualRangesLabelsAndTheTrueCountOfGaps) {
  // GDP: values 1992-2001 with one gap; Dead: no value at all.
  Eigen::MatrixXd x = Eigen::MatrixXd::Constant(14, 2, M);
  for (int t = 2; t <= 11; ++t) x(t, 0) = t;
  x(5, 0) = M;
  WriteDataSet(data, Annual(1990, 14, 2), x, "", {"GDP", "Dead"});
  const auto d = Describe();
  EXPECT_TRUE(d.ok());
  EXPECT_EQ(d.text,
            "Data type: Annual time series {usable observations} \r\nMissing value code:-99999.99\r\n"
            "GDP    {t = 3(=1992) -> 12(=2001) minus 1 missing values in between}\r\n"
            "Dead    {t = 0 -> 0}\r\n"
            "\r\nWARNING: For time series data missing values are only allowed at the begin and end of the data "
            "file. \r\n\r\nComments on the input file: \r\n\r\n");
}

TEST_F(Description, QuarterlyGapsAndCrossSectionGapsWarnOnlyForTimeSeries) {
  Eigen::MatrixXd x{{1}, {M}, {M}, {4}};
  DataSetHeader q{
      .dataType = 2, .firstYear = 1990, .firstPeriod = 1, .periodsPerYear = 4, .n = 4, .k = 1, .missingCode = M};
  WriteDataSet(data, q, x);
  auto d = Describe();
  EXPECT_NE(d.text.find("{t = 1(=1990.1) -> 4(=1990.4) minus 2 missing values in between}\r\n\r\nWARNING"),
            std::string::npos)
      << d.text;
  DataSetHeader c = q;
  c.dataType = 0;
  c.firstYear = 1;
  c.periodsPerYear = 1;
  WriteDataSet(data, c, x);
  d = Describe();
  EXPECT_NE(d.text.find("{t = 1 -> 4 minus 2 missing values in between}"), std::string::npos) << d.text;
  EXPECT_EQ(d.text.find("WARNING"), std::string::npos);
}

TEST_F(Description, DamagedFilesEndInTheMissingOrCorruptText) {
  // Missing files; a values file cut short; a quarterly header without periods per year.
  EXPECT_EQ(Describe().text, Corrupt("INPUT1.RAN: No such file or directory"));
  WriteDataSet(data, Annual(1990, 5, 2));
  const std::string bytes = ReadWholeFile((data / "INPUT1.RAN").string());
  WriteWholeFile((data / "INPUT1.RAN").string(), bytes.substr(0, bytes.size() - 12));
  auto d = Describe();
  EXPECT_FALSE(d.ok());
  // A file shorter than its header says is damaged for the header's reader
  // too: nothing of it is described.
  EXPECT_EQ(d.text.rfind(
                "Files TAVOLIN.DAT/INPUT1.RAN and/or TAVOLIN.DAT/INPUT2.RAN are missing or corrupt (INPUT1.RAN: ", 0),
            0u)
      << d.text;
  WriteDataSet(
      data,
      DataSetHeader{
          .dataType = 2, .firstYear = 1990, .firstPeriod = 1, .periodsPerYear = 0, .n = 2, .k = 1, .missingCode = 0});
  EXPECT_FALSE(Describe().ok());
}

TEST_F(Description, TheFailureNamesTheFileThatCouldNotBeRead) {
  const DataSetHeader sound = Annual(1990, 5, 2);
  struct Row {
    const char* what;
    std::function<void()> files;
    const char* failedFile;  // empty: described
    const char* cause;
  };
  const Row rows[] = {
      {"missing", [] {}, "INPUT1.RAN", "No such file or directory"},
      {"names missing", [&] { fs::remove(data / "INPUT2.RAN"); }, "INPUT2.RAN", "No such file or directory"},
      {"values cut short",
       [&] {
         const std::string bytes = ReadWholeFile((data / "INPUT1.RAN").string());
         WriteWholeFile((data / "INPUT1.RAN").string(), bytes.substr(0, bytes.size() - 12));
       },
       "INPUT1.RAN", ""},
      {"a value out of its place",
       [&] {
         std::string bytes = ReadWholeFile((data / "INPUT1.RAN").string());
         bytes[bytes.size() - 12] = 9;  // the last record claims observation 9
         WriteWholeFile((data / "INPUT1.RAN").string(), bytes);
       },
       "INPUT1.RAN", "a record is not where it belongs"},
      {"valid", [] {}, "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fs::remove(data / "INPUT1.RAN");
    fs::remove(data / "INPUT2.RAN");
    if (std::string(r.what) != "missing") WriteDataSet(data, sound, "notes");
    r.files();
    const DataSetDescription d = Describe();
    if (*r.failedFile == 0) {
      EXPECT_TRUE(d.ok());
      EXPECT_EQ(d.header, sound);
      EXPECT_FALSE(d.commentFailure.has_value());
      continue;
    }
    ASSERT_TRUE(d.failure.has_value());
    EXPECT_EQ(d.failure->path, data / r.failedFile);
    if (*r.cause) {
      EXPECT_EQ(d.failure->cause, r.cause);
    }
    EXPECT_TRUE(d.text.ends_with(Corrupt(DescriptionFailureText(*d.failure)))) << d.text;
  }
}

class Comparison : public DataFolders {
 protected:
  DataSetComparison Compare() {
    return CompareDataSets(work / "INPUT1.RAN", work / "INPUT2.RAN", data / "INPUT1.RAN", data / "INPUT2.RAN");
  }
};

TEST_F(Comparison, ColumnsOfBothDataSets) {
  WriteDataSet(
      work,
      DataSetHeader{
          .dataType = 3, .firstYear = 1990, .firstPeriod = 11, .periodsPerYear = 12, .n = 4, .k = 2, .missingCode = 0});
  WriteDataSet(
      data,
      DataSetHeader{
          .dataType = 3, .firstYear = 1991, .firstPeriod = 1, .periodsPerYear = 12, .n = 6, .k = 1, .missingCode = M});
  const auto c = Compare();
  EXPECT_TRUE(c.mergeAllowed);
  EXPECT_EQ(c.message, "");
  EXPECT_EQ(c.newer.caption, "Variables in new data file:");
  EXPECT_EQ(c.newer.variables, "Number of variables = 2\r\nx1\r\nx2\r\n");
  EXPECT_EQ(c.newer.typeLine, "Data type: Monthly time series");
  EXPECT_EQ(c.newer.countLine, "Number of observations: 4");
  EXPECT_EQ(c.newer.firstLine, "First observation: 1990.11");
  EXPECT_EQ(c.newer.lastLine, "Last Observation:  1991.02");
  EXPECT_EQ(c.newer.codeText, "0");
  EXPECT_EQ(c.older.caption, "Variables in existing data file:");
  EXPECT_EQ(c.older.typeLine, "Data type: Monthly time series");
  EXPECT_EQ(c.older.codeText, "-99999.99");
}

TEST_F(Comparison, Refusals) {
  struct Case {
    const char* what;
    DataSetHeader newer, older;
    std::string message;
    bool ask;
  };
  const DataSetHeader cross50{.dataType = 0, .firstYear = 1, .firstPeriod = 0, .periodsPerYear = 1, .n = 50, .k = 1};
  DataSetHeader cross40 = cross50;
  cross40.n = 40;
  const DataSetHeader monthly{.dataType = 3, .firstYear = 1990, .firstPeriod = 1, .periodsPerYear = 12, .n = 6, .k = 1};
  const DataSetHeader quarterly{
      .dataType = 2, .firstYear = 1990, .firstPeriod = 1, .periodsPerYear = 4, .n = 6, .k = 1};
  DataSetHeader other7 = monthly, other5 = monthly;
  other7.dataType = other5.dataType = 4;
  other7.periodsPerYear = 7;
  other5.periodsPerYear = 5;
  const Case cases[] = {
      {"annual over cross-section", Annual(1990, 5, 1), cross50,
       "Since the data files are of different types(new data file is an annual time series, the old data file is a "
       "cross-section),  you cannot merge these files!",
       false},
      {"monthly over quarterly", monthly, quarterly,
       "Since the data files are of different types(new data file is a monthly time series, the old data file is a "
       "quarterly time series),  you cannot merge these files!",
       false},
      {"equal cross-sections", cross50, cross50,
       "Merging cross-section data usually makes no sense! Do you nevertheless want the option of merging these "
       "files?",
       true},
      {"unequal cross-sections", cross50, cross40,
       "Both files contain cross-section data, but the new data file has 50 observations, whereas the old data file "
       "has 40 observations. Therefore, you cannot merge these files!",
       false},
      {"7 and 5 periods", other7, other5,
       "Since the data files are of different frequencies(new data file is a time series with 7 observations per "
       "year, the old data file is a time series with 5 observations per year),  you cannot merge these files!",
       false},
      {"new after old", Annual(2001, 5, 1), Annual(1990, 11, 1),
       "Since the data files are non-overlapping (First observation of the new file has index 2001, the last "
       "observation of the old file has index 2000),  you cannot merge these files!",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDataSet(work, c.newer);
    WriteDataSet(data, c.older);
    const auto r = Compare();
    EXPECT_FALSE(r.mergeAllowed);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.ask, c.ask);
    EXPECT_EQ(r.title, "Merging data files");
  }
}

}  // namespace
}  // namespace tav::test
