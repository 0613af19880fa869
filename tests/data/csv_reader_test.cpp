// The CSV reader on small files: what it reads, and the exact text of each
// fault it reports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/csv_reader.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

// Feeds the CSV reader bytes written to temporary files, and its record splitter and number parser
// plain strings, and compares the results with three kinds of expectation: a hand-written table of
// small files, large files whose values follow from the record number, and random input judged by
// a second way of reading it (ModelSplit for records, std::from_chars for numbers). The table runs
// through both ReadCsvFile and CheckCsvFile, which must agree on the same bytes. The random tests
// draw from fixed seeds, so a failure comes back on the next run. A missing cell is expected as
// kMissing, the code handed to ReadCsvFile; no table case has -99 as a real value, as the two
// could not be told apart.
constexpr double kMissing = -99;

// One file of the table and what reading it must give. The cases fill the first members by
// position and notes by designated initializers, so the order of members matters: a new member put
// between two others shifts the values of the existing cases. A case that leaves out notes still
// makes demands, since the defaults below are compared too.
struct Case {
  const char* what;
  std::string bytes;
  char separator;
  std::string error;  // "" when the file passes; "@" stands for the path
  std::vector<std::string> names = {};
  std::vector<std::vector<double>> rows = {};  // n x k, kMissing where missing
  // What the reader tells beside the values.
  struct Notes {
    // Compared for passing and refused files alike, so a case that passes also proves that no
    // fault was set beside an empty error text.
    CsvFault fault = CsvFault::None;
    // True in the table for faults the other separator might explain, such as 1;2 read under a
    // comma. It stays false for a number beyond the range of a double, and for text in a file
    // whose own first line names the separator.
    bool separatorSuspect = false;
    // Counts the records without values after the last observation, which give no rows. In the
    // case that ends in ",,,", two blanks, a quoted empty field and an empty line the count is 4,
    // while the two empty records before "4,5,6" stay as rows of missing values.
    int32_t trailingEmpty = 0;
    // Missing cells inside the rows kept, fields that a short record lacks included. With four
    // columns, "1,2", "3" and "4,5,6,7" give 2 + 3 + 0 = 5. Trailing empty records add nothing
    // here.
    int64_t emptyCells = 0;
    // Numbers in quotes under the comma separator whose comma could mark thousands. Of the six in
    // the table's case 1,000 and 2,500 and -3,250 count; 1,5 has one digit after the comma,
    // 1234,567 four before it, and 0,125 starts with a zero, so those are plain decimals. Under
    // the semi-colon a "2,500" is not counted.
    int64_t ambiguousCommas = 0;
    // The text may hold a comma itself: "2,1,1,000,1" is record 2, field 1, text 1,000, read as 1.
    std::string firstAmbiguous = "";  // "record,field,text,value"
    // Record and field count from 1, the names record being record 1 and a row name being field 1.
    // Left empty, it demands nothing: a refused file may then report a place without failing the
    // case.
    std::string faultField = "";      // "record,field,text"
  } notes = {};
};

// Puts the file's path into an expected message, as the table is written before the temporary path
// is known. The search starts again from the front after each replacement, so the path itself must
// hold no @.
std::string Replace(std::string s, const std::string& path) {
  for (size_t p; (p = s.find('@')) != std::string::npos;) s.replace(p, 1, path);
  return s;
}

// Writes the first ambiguous number in the layout of Notes::firstAmbiguous. A count of 0 gives "",
// which equals that member's default, so cases without such numbers need not mention them. The
// stream prints the double 1.0 as 1, which is why the expected text ends in ",1".
std::string Describe(const CsvAmbiguousMarks& a) {
  if (a.count == 0) return "";
  std::ostringstream os;
  os << a.record << "," << a.field << "," << a.text << "," << a.value;
  return os.str();
}

TEST(CsvReader, ReadsOrRefusesEachFile) {
  using F = CsvFault;
  // Two cases depend on how C++ reads the literal. The byte-order mark stands in a literal of its
  // own, because in "\xBFa,b" the letter a would be taken as a further hexadecimal digit. The
  // UTF-16 bytes carry their length, 12 (2 for the mark, 2 for each of 5 characters), because a
  // string built from the bare pointer would end at the first zero byte.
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
      {"missing fields, trailing separators, blank line among the data",
       "a,b,c\n1,,3\n1,2,,\n   \n4,5,6\n",
       ',',
       "",
       {"a", "b", "c"},
       {{1, kMissing, 3}, {1, 2, kMissing}, {kMissing, kMissing, kMissing}, {4, 5, 6}},
       {.emptyCells = 5}},
      {"blank and separator-only records at the end are no observations",
       "a,b,c\n1,2,3\n\n,,,\n4,5,6\n,,,\n  \n\"\",\n\n",
       ',',
       "",
       {"a", "b", "c"},
       {{1, 2, 3}, {kMissing, kMissing, kMissing}, {kMissing, kMissing, kMissing}, {4, 5, 6}},
       {.trailingEmpty = 4, .emptyCells = 6}},
      {"quoted thousands are read with a decimal comma, and told",
       "a,b,c\n\"1,000\",\"2,500\",\"1,5\"\n\"-3,250\",\"1234,567\",\"0,125\"\n",
       ',',
       "",
       {"a", "b", "c"},
       {{1, 2.5, 1.5}, {-3.25, 1234.567, 0.125}},
       {.ambiguousCommas = 3, .firstAmbiguous = "2,1,1,000,1"}},
      {"under , a comma between digits separates them", "a,b\n1,5\n-2,25\n", ',', "", {"a", "b"}, {{1, 5}, {-2, 25}}},
      {"blanks around numbers, a quoted field among plain ones, empty fields beyond the names",
       "a,b,c\n 1 , -2.5 ,3 \n4,\"5\",6\n7,8,9,,,\n,,-0\n",
       ',',
       "",
       {"a", "b", "c"},
       {{1, -2.5, 3}, {4, 5, 6}, {7, 8, 9}, {kMissing, kMissing, -0.0}},
       {.emptyCells = 2}},
      {"a comma with three digits is plain under ;", "a;b\n1,000;\"2,500\"\n", ';', "", {"a", "b"}, {{1, 2.5}}},
      // Every record one field more than the names: the first is a row name.
      {"more values than names", "x,y\n1,2,3\n", ',', "", {"x", "y"}, {{2, 3}}},
      {"more values than names, later",
       "x,y\n1,2\n3\n4,5,6,7\n",
       ',',
       "",
       {"x", "y", "?", "?"},
       {{1, 2, kMissing, kMissing}, {3, kMissing, kMissing, kMissing}, {4, 5, 6, 7}},
       {.emptyCells = 5}},
      {"a name missing", "a,,c\n1,2,3\n", ',', "", {"a", "?", "c"}, {{1, 2, 3}}},
      // A first column without a name, as data frames are written with
      // their row names: left out where it holds row names, else kept.
      {"row numbers from 0 under an empty name",
       ",x,y\n0,1.5,2\n1,-2.25,3\n",
       ',',
       "",
       {"x", "y"},
       {{1.5, 2}, {-2.25, 3}}},
      {"row numbers, and empty records after them",
       ",x\n0,1\n1,2\n\n,,\n",
       ',',
       "",
       {"x"},
       {{1}, {2}},
       {.trailingEmpty = 2}},
      {"quoted row numbers from 1 under a quoted empty name",
       "\"\",\"x\",\"y\"\r\n\"1\",1.5,2\r\n\"2\",-2.25,\r\n",
       ',',
       "",
       {"x", "y"},
       {{1.5, 2}, {-2.25, kMissing}},
       {.emptyCells = 1}},
      {"one variable beside row numbers, semi-colons",
       "\"\";\"x\"\n\"1\";1,5\n\"2\";3\n",
       ';',
       "",
       {"x"},
       {{1.5}, {3}}},
      {"row names that are words, quoted or not, one with a doubled quote",
       "\"\",\"mpg\",\"cyl\"\n\"Mazda \"\"RX4\"\"\",21,6\nDatsun 710,22.8,4\n",
       ',',
       "",
       {"mpg", "cyl"},
       {{21, 6}, {22.8, 4}}},
      {"dates as row names", ",x\n2020-01-01,1.5\n2020-01-02,2\n", ',', "", {"x"}, {{1.5}, {2}}},
      {"quoted numbers beside bare values: the row names of a part of a table",
       "\"\",\"x\"\n\"3\",1.5\n\"7\",2\n",
       ',',
       "",
       {"x"},
       {{1.5}, {2}}},
      {"bare numbers other than the records' numbers: a variable",
       ",x\n7.5,1\n2,2\n",
       ',',
       "",
       {"?", "x"},
       {{7.5, 1}, {2, 2}}},
      {"every field quoted, numbers other than the records' numbers: a variable",
       "\"\",\"x\"\n\"3\",\"1.5\"\n\"7\",\"2\"\n",
       ',',
       "",
       {"?", "x"},
       {{3, 1.5}, {7, 2}}},
      {"record numbers with one missing: a variable",
       ",x\n0,1\n,2\n2,3\n",
       ',',
       "",
       {"?", "x"},
       {{0, 1}, {kMissing, 2}, {2, 3}},
       {.emptyCells = 1}},
      {"text after row names that are words: named by its field in the record",
       ",x\nA,1\nB,z\n",
       ',',
       "Record 3 of file @ contains text! Field 2 (z) is not a number.",
       {},
       {},
       {.fault = F::TextField, .separatorSuspect = true, .faultField = "3,2,z"}},
      {"names only", "a,b\n", ',', "", {"a", "b"}, {}},
      {"names and empty records only", "a,b\n\n,,\n", ',', "", {"a", "b"}, {}, {.trailingEmpty = 2}},
      {"UTF-8 byte-order mark",
       "\xEF\xBB\xBF"
       "a,b\n1,2\n",
       ',',
       "",
       {"a", "b"},
       {{1, 2}}},
      {"Windows-1252 name", "caf\xE9,b\n1,2\n", ',', "", {"caf\xC3\xA9", "b"}, {{1, 2}}},
      {"empty file", "", ',', "File @ is empty!", {}, {}, {.fault = F::Empty}},
      {"names all numbers",
       "1990,1991\n1,2\n",
       ',',
       "First record of file @ does not contain variable names!",
       {},
       {},
       {.fault = F::NoNames}},
      {"names record of separators",
       ",,,\n1,2\n",
       ',',
       "First record of file @ is empty!",
       {},
       {},
       {.fault = F::EmptyNames}},
      {"unclosed quote in names: a line break inside a quoted name",
       "\"a,b\n1\n",
       ',',
       "Error in first record of file @: it opens a double quote that it does not close, so a variable name in "
       "double quotes seems to hold a line break, which a name cannot hold (or a closing quote is missing). Remove "
       "the line break from the name (in the spreadsheet program, or in a text editor) and import the file again.",
       {},
       {},
       {.fault = F::BrokenNames}},
      {"quoted names with the other separator",
       "\"a\";\"b\"\n1;2\n",
       ',',
       "The file @ seems to separate its fields by a semi-colon (;): its first record holds no valid variable names "
       "when they are separated by a comma (,).",
       {},
       {},
       {.fault = F::BrokenNames, .separatorSuspect = true}},
      {"whole numbers with the other separator read as one name",
       "x,y\n1,2\n3,4\n",
       ';',
       "The file @ seems to separate its fields by a comma (,): its first record gives one variable name, x,y, with "
       "a comma (,) in it. If it holds one variable indeed, put its name between double quotes.",
       {},
       {},
       {.fault = F::OneNameOtherSeparator, .separatorSuspect = true, .faultField = "1,1,x,y"}},
      {"one quoted name with the other separator is a name", "\"x,y\"\n1,2\n", ';', "", {"x,y"}, {{1.2}}},
      {"tab-separated",
       "a\tb\n1\t2\n",
       ',',
       "The fields of file @ are separated by tabs: this import reads fields separated by commas or semi-colons. The "
       "text import (File -> Get data -> Choose a Tavolin data file in space delimited text format) reads data "
       "separated by tabs, in its own layout: the number of variables and the missing value code on the first "
       "line, one variable name a line, then the data. Or open the file in the spreadsheet program and save it as "
       "CSV.",
       {},
       {},
       {.fault = F::TabSeparated, .faultField = "1,1,a\tb"}},
      {"quote inside an unquoted field",
       "a,b\n1,2\"3\n",
       ',',
       "Error in record 2 of file @: a field that does not begin with a double quote holds one.",
       {},
       {},
       {.fault = F::BrokenRecord}},
      {"text in record 3",
       "a,b\n1,2\n1,x\n",
       ',',
       "Record 3 of file @ contains text! Field 2 (x) is not a number.",
       {},
       {},
       {.fault = F::TextField, .separatorSuspect = true, .faultField = "3,2,x"}},
      {"a date column",
       "date,gdp\n1950Q1,1.5\n",
       ',',
       "Record 2 of file @ contains text! Field 1 (1950Q1) is not a number.",
       {},
       {},
       {.fault = F::TextField, .separatorSuspect = true, .faultField = "2,1,1950Q1"}},
      {"a lone minus is no number",
       "a,b\n1,-\n",
       ',',
       "Record 2 of file @ contains text! Field 2 (-) is not a number.",
       {},
       {},
       {.fault = F::TextField, .separatorSuspect = true, .faultField = "2,2,-"}},
      {"E is no number",
       "a\nE\n",
       ',',
       "Record 2 of file @ contains text! Field 1 (E) is not a number.",
       {},
       {},
       {.fault = F::TextField, .separatorSuspect = true, .faultField = "2,1,E"}},
      {"1-2 is no number",
       "a,b\n5,1-2\n",
       ',',
       "Record 2 of file @ contains text! Field 2 (1-2) is not a number.",
       {},
       {},
       {.fault = F::TextField, .separatorSuspect = true, .faultField = "2,2,1-2"}},
      {"two decimal marks",
       "a;b\n1.000,5;2\n",
       ';',
       "Record 2 of file @ contains text! Field 1 (1.000,5) is not a number.",
       {},
       {},
       {.fault = F::TextField, .separatorSuspect = true, .faultField = "2,1,1.000,5"}},
      {"a blank inside a number",
       "a,b\n12 3,4\n",
       ',',
       "Record 2 of file @ contains text! Field 1 (12 3) is not a number.",
       {},
       {},
       {.fault = F::TextField, .separatorSuspect = true, .faultField = "2,1,12 3"}},
      {"too large for a double: said so, the other separator of no help",
       "a;b\n1.5;-1,79769313486232E+308\n",
       ';',
       "Record 2 of file @ holds a number beyond the largest number Tavolin holds, 1.7976931348623157E+308: field 2 "
       "(-1,79769313486232E+308). Programs that write 15 significant digits write the largest number so, rounded up: "
       "write the file with 17 significant digits (or with the value as missing) and import it again.",
       {},
       {},
       {.fault = F::BeyondRange, .faultField = "2,2,-1,79769313486232E+308"}},
      {"the other separator",
       "a,b\n1;2\n",
       ',',
       "Record 2 of file @ contains text! Field 1 (1;2) is not a number.",
       {},
       {},
       {.fault = F::TextField, .separatorSuspect = true, .faultField = "2,1,1;2"}},
      {"a quote written twice inside quotes is one quote",
       "\"Size \"\"big\"\"\",y,\"\"\"\",\"a\"\"\"\n1,2,3,4\n",
       ',',
       "",
       {"Size \"big\"", "y", "\"", "a\""},
       {{1, 2, 3, 4}}},
      {"a quote written twice in a data field is text",
       "a\n\"1\"\"\"\n",
       ',',
       "Record 2 of file @ contains text! Field 1 (1\") is not a number.",
       {},
       {},
       {.fault = F::TextField, .separatorSuspect = true, .faultField = "2,1,1\""}},
      {"a first line sep= gives the separator, and the line numbers count it",
       "sep=;\nx;y\n1,5;2\n",
       ',',
       "",
       {"x", "y"},
       {{1.5, 2}}},
      {"a first line sep= in quotes, and a text field after it",
       "\"sep=,\"\nx,y\n1,2\n3,a\n",
       ';',
       "Record 4 of file @ contains text! Field 2 (a) is not a number.",
       {},
       {},
       {.fault = F::TextField, .faultField = "4,2,a"}},
      {"a first line sep= with tabs",
       "sep=\t\nx\ty\n",
       ',',
       "The first line of file @ says that its fields are separated by tabs: this import reads fields separated by "
       "commas or semi-colons. The text import (File -> Get data -> Choose a Tavolin data file in space delimited "
       "text format) reads data separated by tabs, in its own layout: the number of variables and the missing value "
       "code on the first line, one variable name a line, then the data. Or open the file in the spreadsheet "
       "program and save it as CSV.",
       {},
       {},
       {.fault = F::TabSeparated, .faultField = "1,1,sep=\t"}},
      {"a first line sep= and nothing else",
       "sep=,\n",
       ',',
       "File @ holds no variable names after its first line, sep=,.",
       {},
       {},
       {.fault = F::EmptyNames}},
      {"UTF-16 with its mark",
       std::string("\xFF\xFEx\0,\0y\0\r\0\n\0", 12),
       ',',
       "File @ is written in UTF-16 (Unicode), which this import does not read: it reads CSV files in UTF-8 or in the "
       "Windows code page (ANSI). Save the file in the spreadsheet program as \"CSV UTF-8\" or \"CSV\" (or convert it "
       "to UTF-8 in a text editor) and import it again.",
       {},
       {},
       {.fault = F::Encoding}},
      {"one name, numbers cut at their decimal comma",
       "x\n1,5\n2\n",
       ',',
       "The first record of file @ gives one variable name, x, but record 2 has 2 fields (1,5): the file seems to "
       "hold one variable whose numbers have a decimal comma, which the comma as separator cuts in two. Read it with "
       "a semi-colon (;) as separator, so that the comma is the decimal mark; or, if the file holds more variables, "
       "give each of them a name in the first record.",
       {},
       {},
       {.fault = F::OneNameCutNumbers, .separatorSuspect = true, .faultField = "2,2,1,5"}},
      {"a data record opens a quote it does not close",
       "a,b\n1,\"2\n",
       ',',
       "Error in record 2 of file @: it opens a double quote that it does not close (a field in double quotes cannot "
       "hold a line break).",
       {},
       {},
       {.fault = F::BrokenRecord}},
      // Row names beside an empty last field, which is the last variable's
      // missing value: the record holds a field more than the names.
      {"row names, the first record's last value missing",
       "\"x\",\"y\",\"z\"\r\n\"1\",1.5,1,\r\n\"2\",-2.25,2,4\r\n",
       ',',
       "",
       {"x", "y", "z"},
       {{1.5, 1, kMissing}, {-2.25, 2, 4}},
       {.emptyCells = 1}},
      {"row names, the last variable missing throughout, unquoted, semi-colons",
       "x;y;z\n1;1,5;1;\n2;-2,25;2;\n",
       ';',
       "",
       {"x", "y", "z"},
       {{1.5, 1, kMissing}, {-2.25, 2, kMissing}},
       {.emptyCells = 2}},
      {"a separator after every record of two numbers under two names: row names, as statistics programs read it",
       "x,y\n1,2,\n3,4,\n",
       ',',
       "",
       {"x", "y"},
       {{2, kMissing}, {4, kMissing}},
       {.emptyCells = 2}},
      {"an empty last field beside as many fields as names is no row name",
       "x,y,z\n1,2,\n3,4,5\n",
       ',',
       "",
       {"x", "y", "z"},
       {{1, 2, kMissing}, {3, 4, 5}},
       {.emptyCells = 1}},
      // Commas outside quotes, on a desktop whose separator is the semi-colon.
      {"quoted decimal commas between commas, two columns",
       "x,y\r\n\"1,5\",2\r\n\"2,25\",3\r\n",
       ';',
       "",
       {"x", "y"},
       {{1.5, 2}, {2.25, 3}}},
      {"a comma-separated sheet with decimal commas in quotes and an empty last cell",
       "a,b,c,d\n\"1234,5\",2469,\"1,5\",\n\"-0,5\",12,\"2\",7\n",
       ';',
       "",
       {"a", "b", "c", "d"},
       {{1234.5, 2469, 1.5, kMissing}, {-0.5, 12, 2, 7}},
       {.emptyCells = 1}},
      {"an index without a name before quoted decimal commas: row names",
       ",x,y\n0,\"1,5\",2\n1,\"2,25\",3\n",
       ';',
       "",
       {"x", "y"},
       {{1.5, 2}, {2.25, 3}}},
      {"decimal dots between commas", "x,y\n1.5,2\n2.25,3\n", ';', "", {"x", "y"}, {{1.5, 2}, {2.25, 3}}},
      {"a quoted field followed by the other separator breaks the record, which that separator may read",
       "x;y\n\"1,5\",2;3\n",
       ';',
       "Error in record 2 of file @: a field in double quotes is followed by a comma (,), not by the separator, a "
       "semi-colon (;).",
       {},
       {},
       {.fault = F::BrokenRecord, .separatorSuspect = true}},
      {"quoted decimal commas between semi-colons, under the comma",
       "x;y\n\"1,5\";2\n",
       ',',
       "Error in record 2 of file @: a field in double quotes is followed by a semi-colon (;), not by the separator, "
       "a comma (,).",
       {},
       {},
       {.fault = F::BrokenRecord, .separatorSuspect = true}},
  };
  // The cases share one folder and one file name, each writing its bytes over those of the case
  // before.
  const std::string folder = test::MakeTempFolder("csv");
  for (const Case& c : cases) {
    // Names the case in the failure messages below, whose line numbers are the same for the whole
    // table.
    SCOPED_TRACE(c.what);
    const std::string path = folder + "/data.csv";
    test::WriteWholeFile(path, c.bytes);
    // Declared inside the loop, so no names, rows or counts from an earlier case can satisfy a
    // later one.
    CsvData data;
    const CsvCheck check = ReadCsvFile(path, c.separator, kMissing, data);
    EXPECT_EQ(check.error, Replace(c.error, path));
    EXPECT_EQ(check.fault, c.notes.fault);
    EXPECT_EQ(check.separatorSuspect, c.notes.separatorSuspect);
    // With no expected place the left side becomes "" as well and the comparison holds. Otherwise
    // the three parts are joined as in the table: record 3, field 2, text x gives "3,2,x".
    EXPECT_EQ(c.notes.faultField.empty()
                  ? std::string()
                  : std::to_string(check.faultRecord) + "," + std::to_string(check.faultField) + "," + check.faultText,
              c.notes.faultField);
    // The check alone finds the same.
    const CsvCheck alone = CheckCsvFile(path, c.separator);
    // Stands before the branch on the error, so the two functions must agree on the message and on
    // both counts for refused files as well.
    EXPECT_EQ(alone.error, check.error);
    EXPECT_EQ(alone.n, check.n);
    EXPECT_EQ(alone.k, check.k);
    // A refused file must leave no rows behind. Its case lists no names or rows, so the
    // comparisons below would have nothing to hold the data to.
    if (!c.error.empty()) {
      EXPECT_EQ(data.rows(), 0);
      continue;
    }
    EXPECT_EQ(check.trailingEmpty, c.notes.trailingEmpty);
    EXPECT_EQ(data.emptyCells, c.notes.emptyCells);
    EXPECT_EQ(data.ambiguousCommas.count, c.notes.ambiguousCommas);
    EXPECT_EQ(Describe(data.ambiguousCommas), c.notes.firstAmbiguous);
    // Shows which columns were kept. A first column under an empty name that holds row names is
    // gone from the list (",x,y" over 0 and 1 gives x, y), while one that holds a variable appears
    // as "?", as does a column beyond the names given.
    EXPECT_EQ(data.names, c.names);
    // The sizes are asserted, not just expected, because the loops below index the matrix by the
    // sizes of the table's lists: a mismatch has to end the test before an element outside the
    // matrix is read.
    ASSERT_EQ(check.n, static_cast<int32_t>(c.rows.size()));
    ASSERT_EQ(data.rows(), static_cast<Eigen::Index>(c.rows.size()));
    ASSERT_EQ(data.cols(), static_cast<Eigen::Index>(c.names.size()));
    // Values are compared exactly, without a tolerance, since the expected literals are the
    // nearest doubles to the same decimals. A -0 equals 0 here; the sign of zero is held by the
    // bit comparison in ReadsNumbersAsTheLibraryRoundsThem. Each row of the table must list as
    // many values as there are names, as j runs over the names.
    for (size_t t = 0; t < c.rows.size(); ++t)
      for (size_t j = 0; j < c.names.size(); ++j)
        EXPECT_EQ(data.values()(t, j), c.rows[t][j]) << "observation " << t + 1 << " variable " << j + 1;
  }
}

// A first column without a name is looked at, record by record, before the
// values are read: in a large file the user may stop that look too.
TEST(CsvReader, TheLookAtAColumnWithoutANameCanBeCancelled) {
  // The empty first name is what sets off the look at that column. The first fields then count
  // from 0 in step with the records, a pattern the table above reads as row names.
  std::string bytes = ",x\n";
  // The 150 zeros leave the value at 1 but bring a record to about 159 bytes, so the whole file
  // comes to some 5 million bytes without going over the limit on observations.
  const std::string value = "," + std::string("1.") + std::string(150, '0') + "\n";
  for (int t = 0; t < kMaxCsvObservations; ++t) bytes += std::to_string(t) + value;
  const std::string path = test::MakeTempFolder("csv") + "/data.csv";
  test::WriteWholeFile(path, bytes);
  // The count of the records asks once, the look next, both before any
  // record's values (record 0).
  std::vector<int32_t> asked;
  CsvData data;
  // The callback gets a record number and answers whether to go on. Its first call leaves one
  // entry in asked, and 1 < 2 lets the reader continue; the second leaves two and cancels.
  const CsvCheck check = ReadCsvFile(path, ',', kMissing, data, [&asked](int32_t record) {
    asked.push_back(record);
    return asked.size() < 2;
  });
  // Exactly two entries also shows that the reader does not ask again once it has been told to
  // stop.
  EXPECT_EQ(asked, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(check.fault, CsvFault::Cancelled) << check.error;
  EXPECT_EQ(data.rows(), 0);
}

TEST(CsvReader, RefusesWhatIsNoRegularFileAtOnce) {
  // A FIFO would make a plain open wait for a writer for ever, a folder
  // reads as nothing: both are refused as unreadable.
  const std::string folder = test::MakeTempFolder("tavolin_csv_kind");
  const std::string fifo = folder + "/pipe.csv";
  // Mode 0600 lets the owner read and write, so the refusal below comes from the kind of file and
  // not from its permissions.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The folder itself serves as the second path. The error text must be the same for both kinds.
  for (const std::string& path : {fifo, folder}) {
    CsvData data;
    const CsvCheck check = ReadCsvFile(path, ',', kMissing, data);
    EXPECT_EQ(check.fault, CsvFault::Unreadable) << path;
    EXPECT_EQ(check.error, "File " + path + " cannot be read!");
    // CheckCsvFile is a second way in and has to refuse the FIFO without waiting too; if it did
    // wait, the test would hang here and not fail.
    EXPECT_EQ(CheckCsvFile(path, ',').fault, CsvFault::Unreadable) << path;
  }
  std::filesystem::remove_all(folder);
}

TEST(CsvReader, CountsObservationsUpToTheLimit) {
  const std::string folder = test::MakeTempFolder("csvlimit");
  const std::string path = folder + "/big.csv";
  std::string bytes = "a\r\n";
  // Fills the file to exactly the largest number of observations, 32767, which must still pass.
  for (int t = 0; t < kMaxCsvObservations; ++t) bytes += "1\r\n";
  test::WriteWholeFile(path, bytes);
  CsvCheck check = CheckCsvFile(path, ',');
  EXPECT_EQ(check.error, "");
  EXPECT_EQ(check.n, kMaxCsvObservations);

  // Empty records after the last observation do not count.
  test::WriteWholeFile(path, bytes + "\r\n,\r\n\r\n");
  CsvData data;
  // The file now has 32770 records after the names. The last three, two empty lines and one lone
  // comma, come off before the count is held to the limit, so n stays at 32767.
  check = ReadCsvFile(path, ',', kMissing, data);
  EXPECT_EQ(check.error, "");
  EXPECT_EQ(check.n, kMaxCsvObservations);
  EXPECT_EQ(check.trailingEmpty, 3);
  EXPECT_EQ(data.rows(), kMaxCsvObservations);
  // With every value 1 the sum equals the number of rows. One value read as missing would put -99
  // in place of 1 and lower it by 100.
  EXPECT_EQ(data.values().sum(), kMaxCsvObservations);

  test::WriteWholeFile(path, bytes + "x\r\n");  // one record more, not even looked at
  check = CheckCsvFile(path, ',');
  // The added record holds the text x, which would be a TextField fault if its content were read.
  // Getting tooMany instead shows that the count is settled first.
  EXPECT_TRUE(check.tooMany);
  EXPECT_EQ(check.error, "The CSV file\r\n" + path +
                             "\r\ncontains more observations (32768) than the maximum 32767 Tavolin can handle! ");
  // data still holds the 32767 rows of the read before, so the check for 0 rows below proves that
  // a refused read empties what it was given.
  check = ReadCsvFile(path, ',', kMissing, data);
  EXPECT_EQ(check.fault, CsvFault::TooMany);
  EXPECT_EQ(data.rows(), 0);
}

// The file is read in blocks of a megabyte: records, and CR LF pairs, that
// a block boundary cuts must come out whole, whatever the line ends.
TEST(CsvReader, ReadsLargeFilesAcrossBlocks) {
  const std::string folder = test::MakeTempFolder("csvblocks");
  const std::string path = folder + "/big.csv";
  // The loop variable is a std::string and not a pointer, so the comparisons with == in the trace
  // compare characters, and end.size() and end.back() work for line ends of one or two characters.
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(end == "\r\n" ? "CR LF" : end == "\n" ? "LF" : "CR");
    std::string bytes = "a,b,c,d" + end;
    // Record 10, for example, is 10, then 3.25 (10 % 7 = 3), then 50 blanks and -10E-2 in quotes,
    // then an empty field, as 10 is a multiple of 5. Its values are 10, 3.25, -0.1 and missing.
    // Since they all follow from t, a record cut or joined wrongly at a block boundary shows up in
    // the check below.
    for (int t = 1; t <= 30000; ++t) {
      // Records of different lengths, so that some block ends fall inside a CR LF.
      bytes += std::to_string(t) + "," + std::to_string(t % 7) + ".25,\"" + std::string(40 + t % 13, ' ') + "-" +
               std::to_string(t) + "E-2\"," + (t % 5 == 0 ? "" : std::to_string(t % 11)) + end;
    }
    // More than 2097152 bytes, so the file spans at least three blocks and has two boundaries or
    // more inside it.
    ASSERT_GT(bytes.size(), 2u << 20);
    // Blanks after the names, so that a line end lies on the last byte of
    // the first block: with CR LF its CR ends one block and its LF begins
    // the next.
    const size_t lastOfBlock = (size_t{1} << 20) - 1;
    // Position of the first character of the last line end that finishes within the first block.
    // The search finds its last character; for CR LF one step back gives the CR, for a single
    // character the step is 0.
    const size_t before = bytes.find_last_of(end.back(), lastOfBlock) - (end.size() - 1);
    // Position 7 is just after "a,b,c,d", before the line end. Inserting there moves all that
    // follows by the same distance, so the character at before lands exactly on lastOfBlock: from
    // 1048500, for instance, 75 blanks take it to 1048575. The names are not changed by it, as
    // blanks around a field are trimmed.
    bytes.insert(7, lastOfBlock - before, ' ');
    // Guards the arithmetic above. If the line end were elsewhere, the test could still pass
    // without trying the case it is meant for.
    ASSERT_EQ(bytes[lastOfBlock], end[0]);
    test::WriteWholeFile(path, bytes);
    CsvData data;
    const CsvCheck check = ReadCsvFile(path, ',', kMissing, data);
    ASSERT_EQ(check.error, "");
    ASSERT_EQ(data.rows(), 30000);
    ASSERT_EQ(data.cols(), 4);
    // Wrong records are counted and reported once, as a fault at a boundary could shift all
    // records after it and print thousands of failures.
    int wrong = 0;
    for (int t = 1; t <= 30000; ++t) {
      const auto x = data.values().row(t - 1);
      const double d = t % 5 == 0 ? kMissing : t % 11;
      // Exact comparison is right for these values: t % 7 + 0.25 has no rounding, and both -t /
      // 100.0 and the text -tE-2 give the double nearest to the same quotient.
      if (x(0) != t || x(1) != t % 7 + 0.25 || x(2) != -t / 100.0 || x(3) != d) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
  // A names record longer than a block.
  std::string names;
  // 32767 names of 30 letters and a number, with commas between them, make about 1.17 million
  // bytes, more than the 1048576 of a block, so the names record cannot be found whole in the
  // first one.
  for (int j = 1; j <= kMaxCsvVariables; ++j) names += (j > 1 ? "," : "") + std::string(30, 'v') + std::to_string(j);
  test::WriteWholeFile(path, names + "\n1\n");
  CsvData data;
  const CsvCheck check = ReadCsvFile(path, ',', kMissing, data);
  ASSERT_EQ(check.error, "");
  EXPECT_EQ(data.cols(), kMaxCsvVariables);
  EXPECT_EQ(data.names.back(), std::string(30, 'v') + "32767");
  // The record has one field for 32767 variables; the columns it does not reach must be filled
  // with the missing value.
  EXPECT_EQ(data.values()(0, 0), 1);
  EXPECT_EQ(data.values()(0, 1), kMissing);
}

// The record split as the file format describes it, step by step: the
// model the reader's one-pass split is held to.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // Blanks alone are taken off; tabs and other white space stay. The result points into the
  // caller's characters and must not outlive them.
  return s;
}
// Returns the number of fields, or -1 for a broken record, in which case fields holds just what
// was split before the break. With a comma as separator, 1,"a""b" ,, first gives 1, a"b and an
// empty field; the empty one is dropped at the end and the result is 2.
int ModelSplit(std::string_view record, char s, std::vector<std::string>& fields) {
  fields.clear();
  // At the top of the loop rest is trimmed and begins at a field. Each branch below takes one
  // field and at most one separator after it, then trims again, so rest gets shorter on each round
  // and the loop ends.
  std::string_view rest = TrimSpaces(record);
  while (!rest.empty()) {
    if (rest.front() == s) {
      fields.emplace_back();
      rest = TrimSpaces(rest.substr(1));
    } else if (rest.front() == '"') {
      // Inside quotes a quote written twice is one quote of the text.
      std::string text;
      // Starts at 1, behind the opening quote, and goes from quote to quote. For the field "1"""
      // the quote at 2 is followed by another, so the text becomes 1" and the search goes on at 4;
      // the quote found there is the last character and closes the field.
      for (size_t at = 1;;) {
        const size_t close = rest.find('"', at);
        if (close == std::string_view::npos) return -1;
        text += rest.substr(at, close - at);
        // The length is tested first, as the closing quote may be the record's last character and
        // there is then nothing after it to look at.
        if (close + 1 < rest.size() && rest[close + 1] == '"') {
          text += '"';
          at = close + 2;
          continue;
        }
        rest = TrimSpaces(rest.substr(close + 1));
        break;
      }
      // The other separator right after a closing quote: the record is cut by that one.
      if (!rest.empty() && rest.front() == (s == ';' ? ',' : ';')) return -1;
      // Blanks just inside the quotes go as well, so a quoted field of blanks counts as empty and
      // can be dropped at the end of the record.
      fields.emplace_back(TrimSpaces(text));
      // The separator after a closing quote is optional: "a"b,c gives the three fields a, b and c.
      if (!rest.empty() && rest.front() == s) rest = TrimSpaces(rest.substr(1));
    } else {
      // Without a further separator sep is npos; substr then takes all that is left as the last
      // field, and rest becomes empty on the line after next.
      const size_t sep = rest.find(s);
      const std::string_view field = TrimSpaces(rest.substr(0, sep));
      rest = sep == std::string_view::npos ? std::string_view() : TrimSpaces(rest.substr(sep + 1));
      // A quote is allowed in a field that begins with one, not in the middle of a plain field:
      // 2"3 breaks the record.
      if (field.find('"') != std::string_view::npos) return -1;
      fields.emplace_back(field);
    }
  }
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  // Empty fields at the end have been removed by now, so ",,," counts 0 fields, and a separator
  // after the last value adds none.
  return static_cast<int>(fields.size());
}

TEST(CsvReader, SplitsRecordsAsTheFormatSays) {
  // The standard fixes this generator's sequence, and the values are reduced with % and not by a
  // distribution, whose results may differ between libraries.
  std::mt19937_64 random(11);
  // The six characters are those the split treats differently: a letter, a digit, a blank, both
  // separators and the quote. In records of at most 15 characters they meet often, giving doubled
  // quotes, unclosed quotes and separators right after a closing quote.
  const std::string alphabet = "a1 ,;\"";
  std::vector<std::string> expected;
  int differing = 0;
  for (int i = 0; i < 100000; ++i) {
    std::string record;
    const auto length = random() % 16;
    for (size_t c = 0; c < length; ++c) record += alphabet[random() % alphabet.size()];
    // Splitting each record both ways makes the comma and the semi-colon take turns as the other
    // separator, which breaks a record when it follows a closing quote.
    for (char separator : {',', ';'}) {
      const int count = ModelSplit(record, separator, expected);
      const CsvRecordSplit split = SplitCsvRecord(record, separator);
      // For a broken record the counts alone are compared, as its fields mean nothing. The
      // increment is reached when the two disagree, so differing counts all disagreements while
      // the first ten are printed.
      if ((split.count != count || (count >= 0 && split.fields != expected)) && ++differing <= 10)
        ADD_FAILURE() << "[" << record << "] with " << separator << ": " << split.count << " fields instead of "
                      << count;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(CsvReader, SplitsRecordsAndGuessesSeparators) {
  EXPECT_EQ(SplitCsvRecord(",,,", ',').count, 0);
  EXPECT_EQ(SplitCsvRecord("\"a\"b,c", ',').fields, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SplitCsvRecord("\"a", ',').count, -1);
  const CsvRecordSplit s = SplitCsvRecord("1,,x", ',');
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(s.allNumeric, 0);
  // Fields count from 1, and the empty second field is passed over as no text, so x is found as
  // field 3.
  EXPECT_EQ(s.firstTextField, 3);
  // "?" means no guess: no separator at all, or a record that begins with one, blanks aside. In
  // a,b;c the semi-colon wins although the comma comes first.
  for (const auto& [record, guess] : std::vector<std::pair<std::string, char>>{
           {"a;b;c", ';'}, {"a,b,c", ','}, {"a,b;c", ';'}, {";b;c", '?'}, {"  ,b", '?'}, {"abc", '?'}})
    EXPECT_EQ(GuessCsvSeparator(record), guess) << record;
  EXPECT_EQ(CsvSeparator(";"), ';');
}

TEST(CsvReader, ReadsNumbersStrictly) {
  double v = 0;
  // Either mark serves as the decimal mark, with digits needed on at least one side of it. A
  // number too small for a double passes as 0 (1e-400), whereas one too large (1E400) is refused
  // in the list further down.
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
    // Asserted, so that a text that is not read ends the test and v, which may still hold an
    // earlier number, is not compared.
    ASSERT_TRUE(CsvFieldValue(text, v)) << text;
    EXPECT_EQ(v, value) << text;
  }
  // Among these are forms that strtod would accept, 0x10, inf and nan, and texts that begin as a
  // number and go on as something else. 1,000.5 fails because it has two decimal marks.
  for (const char* text : {"", "-", "+", ".", "-,", ".E5", "E", "1-2", "1E", "E5", "1.2.3", "1,000.5", "12%", "1e5e",
                           "--1", "0x10", "inf", "nan", "1E400"})
    EXPECT_EQ(IsNumericText(text), 0) << text;
}

// The reader finds most values by a short road of its own; they must be the
// values the library's correctly rounded conversion gives, sign of zero
// included, for numbers of every shape a file may hold.
TEST(CsvReader, ReadsNumbersAsTheLibraryRoundsThem) {
  std::mt19937_64 random(7);
  // A count of 0 gives an empty string, which is how texts such as ".5", "5." and "-" come about.
  // Leading zeros are possible as well.
  auto digits = [&](int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>('0' + random() % 10);
    return s;
  };
  int differing = 0;
  std::vector<std::pair<std::string, double>> numbers;  // those the library reads
  for (int i = 0; i < 300000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    text += digits(static_cast<int>(random() % 12));
    // Up to 11 digits before the mark and 13 after it make as many as 24, more than the 17 that
    // are enough to tell any two doubles apart, so the numbers include ones that need careful
    // rounding.
    if (random() % 3 != 0) text += (random() % 2 ? "." : ",") + digits(static_cast<int>(random() % 14));
    if (random() % 4 == 0)
      text += "E" + std::string(random() % 2 ? "-" : "") + std::to_string(static_cast<int>(random() % 40));
    // std::from_chars knows the dot alone as decimal mark, so it gets a copy with the comma
    // replaced, while CsvFieldValue gets the text as made.
    std::string plain = text;
    std::replace(plain.begin(), plain.end(), ',', '.');
    double expected = 0;
    const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), expected);
    double v = 0;
    const bool read = CsvFieldValue(text, v);
    // The library's answer counts when it has used the whole text without an error. In the other
    // cases CsvFieldValue must refuse the text too.
    if (r.ec != std::errc() || r.ptr != plain.data() + plain.size()) {
      // "." alone, "-" and "E5" are no numbers for either.
      if (read && ++differing <= 10) ADD_FAILURE() << text << " read as " << v;
      continue;
    }
    // Bits are compared because == takes -0 and 0 for equal.
    if ((!read || std::bit_cast<uint64_t>(v) != std::bit_cast<uint64_t>(expected)) && ++differing <= 10)
      ADD_FAILURE() << text << ": " << v << " instead of " << expected;
    // Keeps the original text, comma included, as the records below are separated by semi-colons
    // and so can hold it without quotes.
    numbers.emplace_back(text, expected);
  }
  EXPECT_EQ(differing, 0);

  // The same numbers as the first fields of records, which the reader reads
  // without splitting them first, in files of up to 30000 records.
  const std::string path = test::MakeTempFolder("csv") + "/numbers.csv";
  // Batches of 30000 stay below the limit of 32767 observations; std::min ends the last one at the
  // number that remain.
  for (size_t from = 0; from < numbers.size(); from += 30000) {
    const size_t to = std::min(numbers.size(), from + 30000);
    std::string bytes = "x;y\n";
    // Four fields stand under two names. With exactly one field more than the names in every
    // record, the first would be taken for a row name, as the table shows, and column 0 would no
    // longer hold the numbers under test.
    for (size_t i = from; i < to; ++i) bytes += numbers[i].first + ";0;0;0\n";
    test::WriteWholeFile(path, bytes);
    CsvData data;
    ASSERT_EQ(ReadCsvFile(path, ';', kMissing, data).error, "");
    ASSERT_EQ(data.rows(), static_cast<Eigen::Index>(to - from));
    // Row i - from of the file holds numbers[i]. The comparison is again by bits, and differing
    // runs on from the first part, so the limit of ten messages covers both.
    for (size_t i = from; i < to; ++i)
      if (std::bit_cast<uint64_t>(data.values()(static_cast<Eigen::Index>(i - from), 0)) !=
              std::bit_cast<uint64_t>(numbers[i].second) &&
          ++differing <= 10)
        ADD_FAILURE() << numbers[i].first << " in a record: " << data.values()(static_cast<Eigen::Index>(i - from), 0)
                      << " instead of " << numbers[i].second;
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace tav
