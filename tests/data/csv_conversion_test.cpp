// The conversion of a CSV file into the staged pair of data-set files, and
// what it tells the user before the data set is installed.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/dataset_commit.h"
#include "common/dataset_files.h"
#include "data/csv_conversion.h"
#include "data/stored_names.h"
#include "tests/support/read_into.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {
namespace fs = std::filesystem;

class CsvConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work = test::MakeTempFolder("csvconv");
    import.csvPath = work + "/in.csv";
    import.separator = ',';
    import.header.dataType = 1;
    import.header.firstYear = 1990;
    import.header.periodsPerYear = 1;
    import.missingCode = -9;
    import.comment = "A test";
  }
  void TearDown() override {
    SetFileFaultInjector({});
    std::error_code ec;
    fs::remove_all(work, ec);
  }
  // A pair staged by an earlier conversion, to be left as it is.
  // Converts in a child process that may use 48 MB beyond what it holds at
  // the start; the child's exit code: 0 when `expected` holds of the
  // conversion, 1 when not, 77 when no limit can be set; -1 when the child
  // did not end normally.
  int ConvertInAChildWithLittleMemory(bool (*expected)(const CsvConversion&)) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      std::ifstream statm("/proc/self/statm");
      long pages = 0;
      statm >> pages;
      const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (rlim_t{48} << 20);
      const rlimit r{limit, limit};
      if (setrlimit(RLIMIT_AS, &r) != 0) _exit(77);
      _exit(expected(ConvertCsvFile(import, work)) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void StageEarlierPair() {
    test::WriteWholeFile(work + "/INPUT1.RAN", "earlier values");
    test::WriteWholeFile(work + "/INPUT2.RAN", "earlier names");
  }
  void ExpectEarlierPair() {
    EXPECT_EQ(test::ReadWholeFile(work + "/INPUT1.RAN"), "earlier values");
    EXPECT_EQ(test::ReadWholeFile(work + "/INPUT2.RAN"), "earlier names");
    for (const auto& e : fs::directory_iterator(work)) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(name == "in.csv" || name == "INPUT1.RAN" || name == "INPUT2.RAN") << name << " left behind";
    }
  }
  std::string work;
  CsvImport import;
};

TEST_F(CsvConversionTest, ListsAndWritesTheStagedPair) {
  std::string bytes = "a,b,c\n";
  for (int t = 1; t <= 25; ++t) bytes += std::to_string(t) + ",,0.5\n";
  test::WriteWholeFile(import.csvPath, bytes);
  StageEarlierPair();
  const CsvConversion c = ConvertCsvFile(import, work);
  ASSERT_EQ(c.outcome, CsvConversion::Outcome::Written) << c.text;
  EXPECT_TRUE(c.message.empty()) << c.text;
  EXPECT_NE(c.text.find("Number of variables =  3\r\nNumber of observations =  25\r\nVariable names:\r\na\r\nb\r\nc"
                        "\r\n\r\nFirst 10 observations:\r\nObservation 1 = 1990\r\n1 -9 .5 \r\n"),
            std::string::npos)
      << c.text;
  EXPECT_EQ(c.text.find("Observation 11"), std::string::npos);
  const DataSetHeader h = ReadDataSetHeader(work + "/INPUT1.RAN").value();
  EXPECT_EQ(h.n, 25);
  EXPECT_EQ(h.k, 3);
  EXPECT_EQ(h.missingCode, -9);
  EXPECT_EQ(h.firstYear, 1990);
  EXPECT_FALSE(fs::exists(work + "/INPUT1.RAN.TMP"));
  EXPECT_FALSE(fs::exists(work + "/INPUT2.RAN.TMP"));
}

// Every file that used to be read into wrong data without a word: what the
// user is told before installing, and what is stored.
TEST_F(CsvConversionTest, TellsWhatMayNotBeWhatTheFileMeans) {
  struct Case {
    const char* what;
    std::string bytes;
    char separator;
    double missingCode;
    std::vector<std::string> message;  // the paragraphs above the listing
    std::vector<std::string> stored;   // the names in INPUT2.RAN
    int16_t n;
  };
  const std::vector<Case> cases = {
      {"quoted thousands",
       "a,b\n\"1,000\",\"2,500\"\n\"12,750\",3\n",
       ',',
       -9,
       {"Warning: record 2, field 1 holds \"1,000\", which has been read as 1, with the comma as decimal mark; if "
        "the comma separates thousands, it stands for 1000. 3 fields of the file are written like it. Check them "
        "before you install the data set: a file saved without thousands separators leaves no doubt."},
       {"a", "b"},
       2},
      {"empty records among the data and at the end",
       "a,b\n1,2\n\n3,4\n\n,,\n",
       ',',
       -9,
       {"Note: record 3 of the file is empty: it is read as observation 2, with every value missing. In the time "
        "series it is a period of its own (observation 2 is 1991), and the periods after it are dated so; if the "
        "file has no period there, delete the empty record and import it again.",
        "Note: the 2 empty records at the end of the file are not read as observations."},
       {"a", "b"},
       3},
      {"one empty record at the end",
       "a,b\n1,2\n\n",
       ',',
       -9,
       {"Note: the empty record at the end of the file is not read as an observation."},
       {"a", "b"},
       1},
      {"empty cells under the code 0",
       "a,b,c\n1,,3\n4\n",
       ',',
       0,
       {"Warning: the missing value code is 0, so the 3 empty cells of the file will read as 0, and the data set "
        "has no missing values. To keep them missing, click Cancel and import the file again with another code."},
       {"a", "b", "c"},
       2},
      {"empty cells under a code", "a,b,c\n1,,3\n4\n", ',', -9, {}, {"a", "b", "c"}, 2},
      {"names the code page lacks",
       "\xCE\x94x,\xCE\x98x,\xE6\x97\xA5\xE6\x9C\xAC,caf\xC3\xA9\n1,2,3,4\n",
       ',',
       -9,
       {"Warning: the data set's character set (Windows-1252) lacks characters of some variable names, which are "
        "stored with \"?\" in their place: \xCE\x94x is stored as ?x; \xCE\x98x is stored as ?x; "
        "\xE6\x97\xA5\xE6\x9C\xAC "
        "is stored as ??.",
        "Warning: variable names occur more than once; they are stored so that no two are alike: variable 2, ?x, is "
        "stored as ?x_2: variable 1 has that name."},
       {"?x", "?x_2", "??", "caf\xC3\xA9"},
       1},
      {"names twice, and fields beyond the names",
       "x,y,x,x_2,,\n1,2,3,4,5,6\n",
       ',',
       -9,
       {"Warning: record 2 holds 6 fields (1,2,3,4,5,6), but the first record names 4 variables. The data set gets 2 "
        "variables without a name (\"?\"), missing in the observations that have no such field. If the file's "
        "first record lacks names, or its records hold a separator too many, click Cancel, mend the file and import "
        "it again.",
        "Warning: variable names occur more than once; they are stored so that no two are alike: variable 3, x, is "
        "stored as x_3: variable 1 has that name; variable 6, ?, is stored as ?_2: variable 5 has that name."},
       {"x", "y", "x_3", "x_2", "?", "?_2"},
       1},
      {"a separator after every record: read as row names beside a missing value, and the other reading named",
       "x,y\n1,2,\n3,4,\n",
       ',',
       -9,
       {"Note: the records of the file hold one field more than the first record names: the first field of each is "
        "a row name (\"1\", ...), as files written with row names begin each record, and is left out. The "
        "variables x, y are read from the fields after it. If the first field is a variable of its own, give it a "
        "name in the first record and import the file again.",
        "Note: the first observation's record ends with an empty field, which is read as a missing value of y (with "
        "it the record holds one field more than the names, as files written with row names and empty missing "
        "values end their records). If the records only end with a separator too many, remove it from each (in a "
        "text editor) and import the file again."},
       {"x", "y"},
       2},
      {"a data frame's row numbers under an empty name, an empty record after them: left out, as row names beyond "
       "the names are",
       ",x,y\n0,1.5,2\n1,3,4\n\n",
       ',',
       -9,
       {"Note: the first record gives the first field no name: the first field of each record is a row name (0, 1, "
        "2, ...), as files written with row names begin each record, and is left out. The variables x, y are read "
        "from the fields after it. If the first field is a variable of its own, give it a name in the first record "
        "and import the file again.",
        "Note: the empty record at the end of the file is not read as an observation."},
       {"x", "y"},
       2},
      {"other numbers under an empty name: a variable, called as a missing name is",
       ",x\n7.5,1\n2,2\n",
       ',',
       -9,
       {"Note: the first record gives the first variable no name, and its values are no row names (the records' "
        "numbers, or words): it is read as a variable and called ? in the data set. Give it a name in the first "
        "record and import the file again; if it holds row names, delete the column and import the file again."},
       {"?", "x"},
       2},
      {"commas outside quotes on a desktop with the semi-colon",
       "x,y\n\"1,5\",2\n",
       ';',
       -9,
       {"Note: the fields of the file are separated by commas (outside double quotes), not by semi-colons as this "
        "desktop's number setting has it: the file has been read with the comma as separator, and a number in "
        "double quotes may have a decimal comma."},
       {"x", "y"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteWholeFile(import.csvPath, c.bytes);
    import.separator = c.separator;
    import.missingCode = c.missingCode;
    const CsvConversion r = ConvertCsvFile(import, work);
    ASSERT_EQ(r.outcome, CsvConversion::Outcome::Written) << r.text;
    EXPECT_EQ(r.message, c.message);
    // The warnings come first, above the listing, which shows the names as stored.
    if (!c.message.empty()) {
      EXPECT_EQ(r.text.rfind(c.message.front(), 0), 0u);
    }
    for (const std::string& name : c.stored) EXPECT_NE(r.listing.find("\r\n" + name + "\r\n"), std::string::npos);
    std::vector<std::string> stored;
    ASSERT_TRUE(ReadInto(ReadVariableNames(work + "/INPUT2.RAN", static_cast<int>(c.stored.size())), stored));
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(ReadDataSetHeader(work + "/INPUT1.RAN").value().n, c.n);
  }
}

// The values file is written while the CSV file is read, a block of rows at
// a time; it must hold exactly what the whole values, read at once and
// written in one go, make: over several blocks, with variables that first
// come in a later block, empty records among the data and after them (the
// runs then move together), and with no observation at all.
TEST_F(CsvConversionTest, TheValuesWrittenWhileReadAreTheValuesReadWhole) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  auto rows = [](int from, int to, int fields) {
    std::string s;
    for (int t = from; t <= to; ++t) {
      for (int j = 0; j < fields; ++j) s += (j > 0 ? "," : "") + std::to_string(t * 100 + j) + ".25";
      s += "\n";
    }
    return s;
  };
  std::string names40;
  for (int j = 1; j <= 40; ++j) names40 += (j > 1 ? ",v" : "v") + std::to_string(j);
  names40 += "\n";
  const std::vector<Case> cases = {
      {"one block", "a,b\n1,2\n3,\n,4\n"},
      {"several blocks", names40 + rows(1, 9000, 40)},
      {"several blocks, empty records at the end", names40 + rows(1, 7000, 40) + "\n,,\n\n\n"},
      {"a variable first in a later block", names40 + rows(1, 5000, 40) + rows(5001, 5003, 43) + rows(5004, 8000, 40)},
      {"empty records among the data", names40 + rows(1, 4000, 40) + "\n\n" + rows(4001, 8000, 12) + "\n"},
      {"names only", "a,b,c\n\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteWholeFile(import.csvPath, c.bytes);
    const CsvConversion r = ConvertCsvFile(import, work);
    ASSERT_EQ(r.outcome, CsvConversion::Outcome::Written) << r.text;
    CsvData whole;
    ASSERT_EQ(ReadCsvFile(import.csvPath, ',', import.missingCode, whole).fault, CsvFault::None);
    const std::string expected = work + "/expected.RAN";
    ASSERT_TRUE(WriteDataMatrix(expected, r.header, whole.values(), {}, nullptr, WriteMode::Scratch));
    EXPECT_EQ(test::ReadWholeFile(work + "/INPUT1.RAN"), test::ReadWholeFile(expected));
    EXPECT_EQ(r.listing, CsvListing(MakeStoredNames(whole.names).names, whole.values(), r.header) +
                             r.listing.substr(r.listing.find("\r\n\r\nThe input file has been copied")));
    fs::remove(expected);
  }
}

TEST_F(CsvConversionTest, RefusesWithTheReasonAndSaysWhetherTheOtherSeparatorMayHelp) {
  struct Case {
    const char* what;
    std::string bytes;
    char separator;
    CsvFault fault;
    bool offerSeparator;
  };
  const std::vector<Case> cases = {
      {"whole numbers under the other separator", "x,y\n1,2\n3,4\n", ';', CsvFault::OneNameOtherSeparator, true},
      {"quoted names under the other separator", "\"x\";\"y\"\n1;2\n", ',', CsvFault::BrokenNames, true},
      {"a quoting error", "\"x\ny\n", ',', CsvFault::BrokenNames, false},
      {"tab-separated", "x\ty\n1\t2\n", ',', CsvFault::TabSeparated, false},
      {"a date column", "date,x\n1950Q1,2\n", ',', CsvFault::TextField, true},
      {"no names", "1,2\n3,4\n", ',', CsvFault::NoNames, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StageEarlierPair();
    test::WriteWholeFile(import.csvPath, c.bytes);
    import.separator = c.separator;
    const CsvConversion r = ConvertCsvFile(import, work);
    EXPECT_EQ(r.outcome, CsvConversion::Outcome::FileFault);
    EXPECT_EQ(r.check.fault, c.fault);
    EXPECT_EQ(r.offerSeparator, c.offerSeparator);
    EXPECT_EQ(r.message, std::vector<std::string>{r.check.error});
    EXPECT_EQ(r.text, r.check.error + "\r\n");
    ExpectEarlierPair();
  }
}

TEST_F(CsvConversionTest, AStagingThatCouldOnlyPartlyBeMadeIsToldAndReadAsTheNewPair) {
  test::WriteWholeFile(import.csvPath, "a\n1\n2\n");
  StageEarlierPair();
  // The new values file goes into place, the names file's rename fails.
  SetFileFaultInjector(
      [](std::string_view op, const fs::path& path) { return !(op == "rename" && path.filename() == "INPUT2.RAN"); });
  const CsvConversion c = ConvertCsvFile(import, work);
  EXPECT_EQ(c.outcome, CsvConversion::Outcome::WriteFailed);
  ASSERT_FALSE(c.message.empty());
  EXPECT_NE(c.message.front().find("could only partly be moved into place"), std::string::npos) << c.message.front();
  EXPECT_EQ(c.message.front().find("Nothing has been converted"), std::string::npos) << "the new pair is what is read";
  // The readers see the new pair whole, never new values with old names.
  SetFileFaultInjector({});
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(work + "/INPUT2.RAN", 1), names));
  EXPECT_EQ(names, std::vector<std::string>{"a"});
  DataSetHeader h;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(work + "/INPUT1.RAN"), h));
  EXPECT_EQ(h.n, 2);
}

TEST_F(CsvConversionTest, AFailedWriteLeavesTheEarlierStagedPair) {
  test::WriteWholeFile(import.csvPath, "a\n1\n");
  StageEarlierPair();
  // The names file of the new pair cannot be put beside the staged one.
  SetFileFaultInjector(
      [](std::string_view op, const fs::path& path) { return !(op == "copy" && path.filename() == "INPUT2.RAN.NEW"); });
  CsvConversion c = ConvertCsvFile(import, work);
  EXPECT_EQ(c.outcome, CsvConversion::Outcome::WriteFailed);
  ASSERT_FALSE(c.message.empty());
  EXPECT_NE(c.message.front().find("could not be written"), std::string::npos);
  EXPECT_NE(c.message.front().find("Nothing has been converted"), std::string::npos);
  ExpectEarlierPair();

  // The new values file itself cannot be written.
  SetFileFaultInjector({});
  fs::create_directory(work + "/INPUT1.RAN.TMP");
  c = ConvertCsvFile(import, work);
  EXPECT_EQ(c.outcome, CsvConversion::Outcome::WriteFailed);
  fs::remove(work + "/INPUT1.RAN.TMP");
  ExpectEarlierPair();
}

TEST_F(CsvConversionTest, ACancelChangesNothing) {
  std::string bytes = "a,b,c\n";
  for (int t = 1; t <= 30000; ++t) bytes += std::to_string(t) + ",2.5,-3\n";
  test::WriteWholeFile(import.csvPath, bytes);
  // Cancelled while the file is read, and while the new pair is written.
  for (const char* when : {"reading", "writing"}) {
    SCOPED_TRACE(when);
    StageEarlierPair();
    bool writing = false, asked = false;
    CsvConversionHooks hooks;
    hooks.writing = [&](int) { writing = true; };
    hooks.cancelled = [&] {
      asked = true;
      return std::string(when) == "reading" || writing;
    };
    const CsvConversion c = ConvertCsvFile(import, work, hooks);
    EXPECT_TRUE(asked);
    EXPECT_EQ(c.outcome, CsvConversion::Outcome::Cancelled);
    EXPECT_EQ(c.message, std::vector<std::string>{"The conversion has been cancelled: nothing has been converted."});
    ExpectEarlierPair();
  }
}

// A first year whose last observation would fall beyond the year 32767
// would leave observations without labels: nothing is converted.
TEST_F(CsvConversionTest, AYearBeyondTheLastLabelledYearIsRefused) {
  test::WriteWholeFile(import.csvPath, "a\n1\n2\n3\n");
  StageEarlierPair();
  import.header.firstYear = 32766;
  const CsvConversion c = ConvertCsvFile(import, work, {});
  EXPECT_EQ(c.outcome, CsvConversion::Outcome::FileFault);
  ASSERT_FALSE(c.message.empty());
  EXPECT_NE(c.message[0].find("the last of the 3 observations would fall beyond the year 32767"), std::string::npos)
      << c.message[0];
  ExpectEarlierPair();
  import.header.firstYear = 32765;
  EXPECT_EQ(ConvertCsvFile(import, work, {}).outcome, CsvConversion::Outcome::Written);
}

// A data set larger than the memory left: its values go to the new values
// file as the CSV file is read, never all held, so that a child process
// under a limit on its address space converts it and stages it whole.
TEST_F(CsvConversionTest, ADataSetLargerThanTheMemoryLeftIsConvertedWhole) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator reserves its memory beyond any limit on the address space";
#endif
  // 32767 observations of 400 variables: 100 MB of values, from a 26 MB file;
  // the last variable counts the observations.
  {
    std::ofstream out(import.csvPath, std::ios::binary);
    for (int j = 1; j <= 400; ++j) out << (j > 1 ? "," : "") << "v" << j;
    out << "\n";
    std::string row;
    for (int j = 1; j < 400; ++j) row += "1,";
    for (int t = 1; t <= kMaxCsvObservations; ++t) out << row << t << "\n";
  }
  // Annual from year 1, so that the last of the 32767 years is one a data
  // set can label.
  import.header.firstYear = 1;
  StageEarlierPair();
  const int code = ConvertInAChildWithLittleMemory(
      [](const CsvConversion& c) { return c.outcome == CsvConversion::Outcome::Written; });
  ASSERT_GE(code, 0) << "the conversion did not end normally";
  if (code == 77) GTEST_SKIP() << "no limit on the address space here";
  ASSERT_EQ(code, 0) << "not converted";
  const DataSetHeader h = ReadDataSetHeader(work + "/INPUT1.RAN").value();
  EXPECT_EQ(h.n, kMaxCsvObservations);
  EXPECT_EQ(h.k, 400);
  for (int16_t t : {int16_t{1}, int16_t{20000}, int16_t{kMaxCsvObservations}}) {
    int16_t i = t, j = 400;
    const ReadResult<double> last = GetDataMatrixEntry(work + "/INPUT1.RAN", i, j);
    ASSERT_TRUE(last);
    EXPECT_EQ(*last, t);
    EXPECT_EQ(i, t);
    EXPECT_EQ(j, 400);
    int16_t i1 = t, j1 = 1;
    const ReadResult<double> first = GetDataMatrixEntry(work + "/INPUT1.RAN", i1, j1);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, 1);
  }
}

// The values no longer need memory of their own, but a record still has to
// be held whole while it is read: one far longer than the memory left is
// reported, and the data set staged before stays.
TEST_F(CsvConversionTest, ARecordLargerThanTheMemoryLeftIsReportedAndChangesNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator reserves its memory beyond any limit on the address space";
#endif
  {
    std::ofstream out(import.csvPath, std::ios::binary);
    out << "a,b\n1,";
    const std::string digits(1 << 20, '1');
    for (int i = 0; i < 96; ++i) out << digits;
    out << "\n";
  }
  StageEarlierPair();
  const int code = ConvertInAChildWithLittleMemory([](const CsvConversion& c) {
    return c.outcome == CsvConversion::Outcome::NoMemory && c.message.size() == 1 &&
           c.message[0].starts_with("There is not enough memory");
  });
  ASSERT_GE(code, 0) << "the conversion did not end normally";
  if (code == 77) GTEST_SKIP() << "no limit on the address space here";
  EXPECT_EQ(code, 0) << "no message on the memory";
  ExpectEarlierPair();
}

TEST_F(CsvConversionTest, TooManyObservationsWritesNothing) {
  std::string bytes = "a\n";
  for (int t = 0; t < 40000; ++t) bytes += "1\n";
  test::WriteWholeFile(import.csvPath, bytes);
  const CsvConversion c = ConvertCsvFile(import, work);
  EXPECT_EQ(c.outcome, CsvConversion::Outcome::TooMany);
  EXPECT_FALSE(c.offerSeparator);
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
