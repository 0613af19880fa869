// The CSV reader on small files: what it reads, and the exact text of each
// fault it reports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/csv_reader.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

constexpr double kMissing = -99;

struct Case {
  const char* what;
  std::string bytes;
  char separator;
  std::string error;  // "" when the file passes; "@" stands for the path
  std::vector<std::string> names = {};
  std::vector<std::vector<double>> rows = {};  // n x k, kMissing where missing
};

std::string Replace(std::string s, const std::string& path) {
  for (size_t p; (p = s.find('@')) != std::string::npos;) s.replace(p, 1, path);
  return s;
}

TEST(CsvReader, ReadsOrRefusesEachFile) {
  const std::vector<Case> cases = {
      {"plain, CR LF", "a,b,c\r\n1,2.5,-3E2\r\n", ',', "", {"a", "b", "c"}, {{1, 2.5, -300}}},
      {"LF only", "a,b\n1,2\n3,4\n", ',', "", {"a", "b"}, {{1, 2}, {3, 4}}},
      {"CR only, no end on the last line", "a,b\r1,2\r3,4", ',', "", {"a", "b"}, {{1, 2}, {3, 4}}},
      {"decimal comma under ;", "x;y\r\n1,5;2\r\n", ';', "", {"x", "y"}, {{1.5, 2}}},
      {"quoted name with the separator, quoted number",
       "\"Income, net\",b\n\"1.5\",+1E+2\n",
       ',',
       "",
       {"Income, net", "b"},
       {{1.5, 100}}},
      {"missing fields, trailing separators, blank line",
       "a,b,c\n1,,3\n1,2,,\n   \n",
       ',',
       "",
       {"a", "b", "c"},
       {{1, kMissing, 3}, {1, 2, kMissing}, {kMissing, kMissing, kMissing}}},
      {"more values than names", "x,y\n1,2,3\n", ',', "", {"x", "y", "?"}, {{1, 2, 3}}},
      {"a name missing", "a,,c\n1,2,3\n", ',', "", {"a", "?", "c"}, {{1, 2, 3}}},
      {"names only", "a,b\n", ',', "", {"a", "b"}, {}},
      {"UTF-8 byte-order mark",
       "\xEF\xBB\xBF"
       "a,b\n1,2\n",
       ',',
       "",
       {"a", "b"},
       {{1, 2}}},
      {"Windows-1252 name", "caf\xE9,b\n1,2\n", ',', "", {"caf\xC3\xA9", "b"}, {{1, 2}}},
      {"empty file", "", ',', "File @ is empty!"},
      {"names all numbers", "1990,1991\n1,2\n", ',', "First record of file @ does not contain variable names!"},
      {"names record of separators", ",,,\n1,2\n", ',', "First record of file @ is empty!"},
      {"unclosed quote in names", "\"a,b\n1\n", ',', "Error in first record of file @. Invalid variable name(s)!"},
      {"quote inside an unquoted field", "a,b\n1,2\"3\n", ',', "Error in record 2 of file @"},
      {"text in record 3", "a,b\n1,2\n1,x\n", ',', "Record 3 of file @ contains text! Field 2 (x) is not a number."},
      {"a lone minus is no number", "a,b\n1,-\n", ',',
       "Record 2 of file @ contains text! Field 2 (-) is not a number."},
      {"E is no number", "a\nE\n", ',', "Record 2 of file @ contains text! Field 1 (E) is not a number."},
      {"1-2 is no number", "a,b\n5,1-2\n", ',', "Record 2 of file @ contains text! Field 2 (1-2) is not a number."},
      {"two decimal marks", "a;b\n1.000,5;2\n", ';',
       "Record 2 of file @ contains text! Field 1 (1.000,5) is not a number."},
      {"a blank inside a number", "a,b\n12 3,4\n", ',',
       "Record 2 of file @ contains text! Field 1 (12 3) is not a number."},
      {"too large for a double", "a\n1E400\n", ',',
       "Record 2 of file @ contains text! Field 1 (1E400) is not a number."},
      {"the other separator", "a,b\n1;2\n", ',', "Record 2 of file @ contains text! Field 1 (1;2) is not a number."},
  };
  const std::string folder = test::MakeTempFolder("csv");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder + "/data.csv";
    test::WriteWholeFile(path, c.bytes);
    const CsvCheck check = CheckCsvFile(path, c.separator);
    EXPECT_EQ(check.error, Replace(c.error, path));
    if (!c.error.empty()) continue;
    CsvData data;
    std::string error;
    ASSERT_TRUE(ReadCsvFile(path, c.separator, check, kMissing, data, error)) << error;
    EXPECT_EQ(data.names, c.names);
    ASSERT_EQ(data.values.rows(), static_cast<Eigen::Index>(c.rows.size()));
    ASSERT_EQ(data.values.cols(), static_cast<Eigen::Index>(c.names.size()));
    for (size_t t = 0; t < c.rows.size(); ++t)
      for (size_t j = 0; j < c.names.size(); ++j)
        EXPECT_EQ(data.values(t, j), c.rows[t][j]) << "observation " << t + 1 << " variable " << j + 1;
  }
}

TEST(CsvReader, CountsObservationsUpToTheLimit) {
  const std::string folder = test::MakeTempFolder("csvlimit");
  const std::string path = folder + "/big.csv";
  std::string bytes = "a\r\n";
  for (int t = 0; t < kMaxCsvObservations; ++t) bytes += "1\r\n";
  test::WriteWholeFile(path, bytes);
  CsvCheck check = CheckCsvFile(path, ',');
  EXPECT_EQ(check.error, "");
  EXPECT_EQ(check.n, kMaxCsvObservations);

  test::WriteWholeFile(path, bytes + "x\r\n");  // one record more, not even looked at
  check = CheckCsvFile(path, ',');
  EXPECT_TRUE(check.tooMany);
  EXPECT_EQ(check.error, "The CSV file\r\n" + path +
                             "\r\ncontains more observations (32768) than the maximum 32767 Tavolin can handle! ");
}

TEST(CsvReader, SplitsRecordsAndGuessesSeparators) {
  EXPECT_EQ(SplitCsvRecord(",,,", ',').count, 0);
  EXPECT_EQ(SplitCsvRecord("\"a\"b,c", ',').fields, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SplitCsvRecord("\"a", ',').count, -1);
  const CsvRecordSplit s = SplitCsvRecord("1,,x", ',');
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(s.allNumeric, 0);
  EXPECT_EQ(s.firstTextField, 3);
  for (const auto& [record, guess] : std::vector<std::pair<std::string, char>>{
           {"a;b;c", ';'}, {"a,b,c", ','}, {"a,b;c", ';'}, {";b;c", '?'}, {"  ,b", '?'}, {"abc", '?'}})
    EXPECT_EQ(GuessCsvSeparator(record), guess) << record;
  EXPECT_EQ(CsvSeparator(";"), ';');
}

TEST(CsvReader, ReadsNumbersStrictly) {
  double v = 0;
  for (const auto& [text, value] : std::vector<std::pair<std::string, double>>{{"1", 1},
                                                                               {" -2.5 ", -2.5},
                                                                               {"+1E+5", 1e5},
                                                                               {".5", 0.5},
                                                                               {"-,25", -0.25},
                                                                               {"1e-400", 0},
                                                                               {"3,5e1", 35},
                                                                               {"5.", 5},
                                                                               {"-2,", -2},
                                                                               {"3.E2", 300}}) {
    ASSERT_TRUE(CsvFieldValue(text, v)) << text;
    EXPECT_EQ(v, value) << text;
  }
  for (const char* text : {"", "-", "+", ".", "-,", ".E5", "E", "1-2", "1E", "E5", "1.2.3", "1,000.5", "12%", "1e5e",
                           "--1", "0x10", "inf", "nan", "1E400"})
    EXPECT_EQ(IsNumericText(text), 0) << text;
}

}  // namespace
}  // namespace tav
