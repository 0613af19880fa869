/*
 * Checks the data set files by writing them into a fresh temporary folder, comparing their bytes
 * with hand-computed records, and reading them back through the library. Values files consist of
 * 12-byte records, three of header followed by one variable after another; name files consist of
 * 500-byte records, three of comment followed by the names. Damaged inputs are made by patching
 * the bytes of a sound file at computed offsets, and targets are preset with marker values so that
 * a failed read can be seen to leave them alone. Snapshots of the folder before and after show
 * that failing calls change no file. The last test runs the program-ending path in a child process
 * and passes the message it shows back through a file.
 */
#include "common/dataset_files.h"
#include "tests/support/read_into.h"
#include "text/core/numtext.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/dialogs.h"
#include "common/session.h"
#include "tests/support/program_end_guard.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;

// The patched byte strings further down rely on this too: the low byte of a 16-bit field comes
// first, so "\x09\x00" is 9.
static_assert(std::endian::native == std::endian::little, "the record checks below read fields in place");

// The CSV test spells this number out as -99999.99 in its expected text, so the two have to change
// together.
constexpr double kCode = kDefaultMissingValueCode;

// One record of a values file: two 16-bit integers at bytes 0 and 2, then a double at byte 4, 12
// bytes in all. In memory the struct may be padded to align the double, so it must not be copied
// over the file bytes as a whole.
struct Record {
  int16_t a = 0;
  int16_t b = 0;
  double x = 0;
};

// Records count from 1, as in the file format: record 7 starts at byte 12 * 6 = 72. Nothing checks
// the range, so a caller asserts the size of the bytes first. The fields are copied with memcpy
// because the double at offset 4 of a record need not be aligned.
Record RecordAt(const std::string& bytes, int r) {
  Record rec;
  const char* p = bytes.data() + 12 * (r - 1);
  std::memcpy(&rec.a, p, 2);
  std::memcpy(&rec.b, p + 2, 2);
  std::memcpy(&rec.x, p + 4, 8);
  return rec;
}

// Takes at most 500 bytes. For a longer text the unsigned subtraction would wrap around to a huge
// count of blanks.
std::string Padded(const std::string& s) { return s + std::string(500 - s.size(), ' '); }

// Counts from 1 and includes the three comment records, so variable j is record 3 + j: the first
// name is record 4, at byte 1500. A file that ends inside the record gives a shorter string, which
// then fails the comparison with a padded one.
std::string NameRecordAt(const std::string& bytes, int r) { return bytes.substr(500 * (r - 1), 500); }

// A quarterly data set that starts in the third quarter of 1990. A code of 0 stands for a data set
// without a missing-value code.
DataSetHeader Header(int16_t n, int16_t k, double code = kCode) {
  return {.dataType = 2, .firstYear = 1990, .firstPeriod = 3, .periodsPerYear = 4, .n = n, .k = k, .missingCode = code};
}

// Every value tells its place: 100 j + t + .5 for observation t of variable j.
Eigen::MatrixXd Values(int n, int k) {
  // With zero-based indices, x(2, 0) is 103.5 and x(0, 1) is 201.5. These values are exact in
  // binary, so the tests can compare with ==. They differ from each other as long as n is at most
  // 100; beyond that, observation 101 of variable 1 equals observation 1 of variable 2.
  Eigen::MatrixXd x(n, k);
  for (int t = 0; t < n; ++t)
    for (int j = 0; j < k; ++j) x(t, j) = 100.0 * (j + 1) + (t + 1) + 0.5;
  return x;
}

// Gives each test its own folder, so file names can be reused between tests and a count of the
// folder's files means something.
class DataSetFiles : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeTempFolder("dataset"); }
  void TearDown() override {
    // Errors are swallowed through ec so that a failed cleanup does not throw out of TearDown.
    std::error_code ec;
    // The read-only test takes write permission from the folder. Deleting a file needs that
    // permission on the folder, not on the file, so it has to come back before remove_all.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(folder_, ec);
  }

  // Only builds the path; nothing is created.
  fs::path Path(const std::string& name) const { return folder_ / name; }

  // Every file of the folder with its bytes: what a failed write must leave as it was.
  std::map<std::string, std::string> Snapshot() const {
    // Keyed by file name in a sorted map, so two snapshots compare equal whatever order the
    // directory is listed in. A stray temporary file shows up as an additional key.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
    }
    return files;
  }

  fs::path folder_;
};

// --- Value file -------------------------------------------------------------

TEST_F(DataSetFiles, ValueFileLayoutAndRoundTrip) {
  // Observation t of variable j is record 3 + (j - 1) * n + t. With n = 3, observation 3 of
  // variable 1 is record 6 and observation 1 of variable 2 is record 7, which shows that values
  // are stored variable by variable. The size is 12 * (3 + 3 * 2) = 108.
  const fs::path p = Path("INPUT1.RAN");
  const Eigen::MatrixXd x = Values(3, 2);
  ASSERT_TRUE(WriteDataMatrix(p, Header(3, 2), x));

  const std::string bytes = ReadWholeFile(p.string());
  ASSERT_EQ(bytes.size(), 108u);
  // The header is spread over the integer pairs of three records: data type and first year,
  // periods per year and first period, then n and k. Each of the three repeats the missing-value
  // code in its double.
  const Record r1 = RecordAt(bytes, 1), r2 = RecordAt(bytes, 2), r3 = RecordAt(bytes, 3);
  EXPECT_EQ(r1.a, 2);
  EXPECT_EQ(r1.b, 1990);
  EXPECT_EQ(r1.x, kCode);
  EXPECT_EQ(r2.a, 4);
  EXPECT_EQ(r2.b, 3);
  EXPECT_EQ(r2.x, kCode);
  EXPECT_EQ(r3.a, 3);
  EXPECT_EQ(r3.b, 2);
  EXPECT_EQ(r3.x, kCode);
  const Record r6 = RecordAt(bytes, 6), r7 = RecordAt(bytes, 7);
  EXPECT_EQ(r6.a, 3);  // observation 3 of variable 1
  EXPECT_EQ(r6.b, 1);
  EXPECT_EQ(r6.x, x(2, 0));
  EXPECT_EQ(r7.a, 1);  // observation 1 of variable 2
  EXPECT_EQ(r7.b, 2);
  EXPECT_EQ(r7.x, x(0, 1));

  DataSetHeader header;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(p), header));
  EXPECT_EQ(header, Header(3, 2));
  EXPECT_EQ(ReadDataSetHeader(p).value(), Header(3, 2));
  Eigen::MatrixXd back;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(p), back));
  EXPECT_EQ(back, x);
}

TEST_F(DataSetFiles, EachWriteLeavesExactlyItsOwnRecords) {
  // The order matters: 10 x 5 takes 636 bytes and 2 x 1 only 60, so a writer that overwrote in
  // place without shortening the file would leave old records at the end. The two empty shapes
  // leave just the 36 header bytes.
  const fs::path p = Path("INPUT1.RAN");
  struct Size {
    int16_t n, k;
  };
  // Each data set overwrites the one before, larger ones first.
  for (const Size s : {Size{10, 5}, Size{2, 1}, Size{0, 3}, Size{4, 0}}) {
    SCOPED_TRACE(testing::Message() << s.n << " x " << s.k);
    const Eigen::MatrixXd x = Values(s.n, s.k);
    ASSERT_TRUE(WriteDataMatrix(p, Header(s.n, s.k), x));
    EXPECT_EQ(fs::file_size(p), 12u * (3 + s.n * s.k));
    Eigen::MatrixXd back;
    ASSERT_TRUE(ReadInto(ReadDataMatrix(p), back));
    // For an empty matrix the comparison of values has nothing to compare, so the shape is checked
    // on its own: 0 x 3 and 4 x 0 must come back as such.
    EXPECT_EQ(back.rows(), s.n);
    EXPECT_EQ(back.cols(), s.k);
    EXPECT_EQ(back, x);
  }
  EXPECT_EQ(Snapshot().size(), 1u) << "no temporary file stays behind";
}

TEST_F(DataSetFiles, WriterRefusesValuesThatDisagreeWithHeader) {
  const fs::path p = Path("INPUT1.RAN");
  // The header announces three observations and the matrix has two. The refusal has to come before
  // a file appears under the target name.
  EXPECT_FALSE(WriteDataMatrix(p, Header(3, 2), Values(2, 2)));
  EXPECT_FALSE(fs::exists(p));
}

TEST_F(DataSetFiles, ProgressGrowsToHundred) {
  // Over a megabyte, so the file goes out in more than one block.
  std::vector<int> shown;
  // 12 * (3 + 20000 * 5) = 1200036 bytes.
  ASSERT_TRUE(WriteDataMatrix(Path("INPUT1.RAN"), Header(20000, 5), Values(20000, 5),
                              [&](int percent) { shown.push_back(percent); }));
  ASSERT_GE(shown.size(), 2u);
  // Sorted and without equal neighbours together mean strictly growing: no percentage is reported
  // twice.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()) &&
              std::adjacent_find(shown.begin(), shown.end()) == shown.end());
  EXPECT_GT(shown.front(), 0);
  EXPECT_EQ(shown.back(), 100);

  shown.clear();
  // A data set without values is written successfully but reports no progress at all, so a caller
  // cannot wait for 100 as the sign of completion.
  ASSERT_TRUE(
      WriteDataMatrix(Path("EMPTY.RAN"), Header(0, 0), Values(0, 0), [&](int percent) { shown.push_back(percent); }));
  EXPECT_TRUE(shown.empty());
}

// --- Name file ----------------------------------------------------------------

TEST_F(DataSetFiles, CommentIsTrimmedThenCutIntoThreePieces) {
  const std::string a(500, 'a'), b(500, 'b'), c(500, 'c'), blank = Padded("");
  struct Case {
    std::string comment;
    std::string record1, record2, record3;
    std::string readBack;
  };
  // The last case has 501 characters: 498 letters and the two blanks fill record 1, and the b
  // opens record 2. A reader that trimmed each record before joining them would lose the two
  // blanks.
  const Case cases[] = {
      {"  short comment  ", Padded("short comment"), blank, blank, "short comment"},
      {"", blank, blank, blank, ""},
      {a, a, blank, blank, a},
      // Blanks where the pieces meet stay; only the ends are trimmed.
      {std::string(498, 'a') + "  b", std::string(498, 'a') + "  ", Padded("b"), blank, std::string(498, 'a') + "  b"},
  };
  const fs::path p = Path("INPUT2.RAN");
  for (const Case& t : cases) {
    SCOPED_TRACE(t.comment.substr(0, 20));
    // With no names the file is the three comment records alone, 1500 bytes. It is written anew
    // for each case, so a shorter comment also has to blank out what the longer one before it
    // left.
    ASSERT_TRUE(WriteVariableNames(p, {}, t.comment));
    const std::string bytes = ReadWholeFile(p.string());
    ASSERT_EQ(bytes.size(), 1500u);
    EXPECT_EQ(NameRecordAt(bytes, 1), t.record1);
    EXPECT_EQ(NameRecordAt(bytes, 2), t.record2);
    EXPECT_EQ(NameRecordAt(bytes, 3), t.record3);
    std::string comment = "old";
    ASSERT_TRUE(ReadInto(ReadComment(p), comment));
    EXPECT_EQ(comment, t.readBack);
    // For a comment that fits into the three records, both ways of reading it must agree.
    const ReadResult<std::string> records = ReadCommentRecords(p);
    ASSERT_TRUE(records);
    EXPECT_EQ(*records, t.readBack);
  }
}

// A comment beyond the three records is kept whole: its rest follows the
// names, where the readers of the names (by the header's count) never look,
// and the file stays a whole number of records.
TEST_F(DataSetFiles, LongCommentsAreKeptWholeBehindTheNames) {
  const fs::path p = Path("INPUT2.RAN");
  const std::string a(500, 'a'), b(500, 'b'), c(500, 'c');
  const std::vector<std::string> names = {"first", "second"};
  // The rests beyond 1500 characters are chosen around the record size: one character, part of a
  // record, exactly one record, and more than three records with a character outside ASCII near
  // the end.
  const std::string cases[] = {a + b + c + "d", a + b + c + std::string(200, 'd'), a + b + c + std::string(500, 'd'),
                               a + b + c + std::string(1700, 'd') + " \u00e9nd"};
  for (const std::string& comment : cases) {
    SCOPED_TRACE(comment.size());
    ASSERT_TRUE(WriteVariableNames(p, names, comment));
    const std::string bytes = ReadWholeFile(p.string());
    EXPECT_EQ(bytes.size() % 500, 0u);
    EXPECT_EQ(NameRecordAt(bytes, 1), a);
    EXPECT_EQ(NameRecordAt(bytes, 3), c);
    // Record 5 is 3 + 2, the place of the second name in a file with a short comment too. The rest
    // of a long comment must not push the names back.
    EXPECT_EQ(NameRecordAt(bytes, 5), Padded("second"));
    std::string read;
    ASSERT_TRUE(ReadInto(ReadComment(p), read));
    EXPECT_EQ(read, comment);
    const auto stored = ReadVariableNames(p, 2);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, names);
    // Written again from what was read (as every rewriter of a data set
    // does), it stays whole, and a short comment leaves no rest behind.
    ASSERT_TRUE(WriteVariableNames(p, {"first"}, read));
    // This file was written with one name instead of two, so the rest has to be found from the
    // file itself and not from a fixed position.
    ASSERT_TRUE(ReadInto(ReadComment(p), read));
    EXPECT_EQ(read, comment);
  }
  ASSERT_TRUE(WriteVariableNames(p, names, "short"));
  // Three comment records and two names, 5 * 500 bytes: the rest of the long comment is gone from
  // the file.
  EXPECT_EQ(ReadWholeFile(p.string()).size(), 2500u);
  std::string read;
  ASSERT_TRUE(ReadInto(ReadComment(p), read));
  EXPECT_EQ(read, "short");
  // A last name that only looks like the closing record is a name.
  const std::vector<std::string> odd = {"x", "\x1FTAVOLIN COMMENT CONTINUED 9999 1"};
  ASSERT_TRUE(WriteVariableNames(p, odd, "plain"));
  // The name imitates the start of a closing record, control character included. Taking it for one
  // would add stored names to the comment or fail the read.
  ASSERT_TRUE(ReadInto(ReadComment(p), read));
  EXPECT_EQ(read, "plain");
}

TEST_F(DataSetFiles, NamesAreStoredAsGivenInWindows1252AndReadTrimmed) {
  const fs::path p = Path("INPUT2.RAN");
  // In turn: a leading blank, a name longer than a record, a name of blanks, characters that
  // Windows-1252 has, and one it lacks.
  const std::vector<std::string> names = {" lead", std::string(600, 'n'), "   ", "Gr\u00f6\u00dfe \u20ac", "\u03c0"};
  ASSERT_TRUE(WriteVariableNames(p, names, "comment"));

  const std::string bytes = ReadWholeFile(p.string());
  ASSERT_EQ(bytes.size(), 500u * 8);
  // The blank in front is kept in the file and goes only when the name is read, so the bytes and
  // the names read back differ on purpose.
  EXPECT_EQ(NameRecordAt(bytes, 4), Padded(" lead"));
  EXPECT_EQ(NameRecordAt(bytes, 5), std::string(500, 'n'));
  EXPECT_EQ(NameRecordAt(bytes, 6), Padded(""));
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the e
  // of the name would become part of \xdf.
  EXPECT_EQ(NameRecordAt(bytes, 7), Padded("Gr\xf6\xdf"
                                           "e \x80"));
  // A character without a Windows-1252 code is stored as a question mark. That cannot be undone,
  // so the name reads back as "?" as well.
  EXPECT_EQ(NameRecordAt(bytes, 8), Padded("?"));

  std::vector<std::string> read;
  ASSERT_TRUE(ReadInto(ReadVariableNames(p, 5), read));
  EXPECT_EQ(read, (std::vector<std::string>{"lead", std::string(500, 'n'), "", "Gr\u00f6\u00dfe \u20ac", "?"}));
  EXPECT_EQ(GetVariableNameEntry(p, 1).value(), "lead");
  EXPECT_EQ(GetVariableNameEntry(p, 4).value(), "Gr\u00f6\u00dfe \u20ac");
}

// The last year a data set labels is 32767: a dating whose last observation
// falls after it is refused, at the edge itself too.
TEST(DataSetDating, TheLastObservationFallsWithinTheLastYear) {
  // The cases come in pairs around the edge. Yearly from 32765, three observations end in 32767
  // and a fourth falls into 32768. Quarterly from the second quarter of 32767, three observations
  // reach the fourth quarter and one more is too many. Monthly from December 32766, observations 2
  // to 13 fill 32767 and the 14th is beyond it.
  const struct {
    int16_t dataType, firstYear, firstPeriod, periodsPerYear, n;
    bool beyond;
  } cases[] =
      {
          {1, 32765, 1, 1, 3, false}, {1, 32765, 1, 1, 4, true},    {2, 32767, 2, 4, 3, false},
          {2, 32767, 2, 4, 4, true},  {3, 32767, 12, 12, 1, false}, {3, 32766, 12, 12, 14, true},
          {0, 32767, 1, 1, 5, false},  // cross-section data are not dated
          {2, 32767, 1, 0, 9, false},  // no periods per year: a broken dating, said as such
      };
  for (const auto& c : cases) {
    const DataSetHeader h{.dataType = c.dataType,
                          .firstYear = c.firstYear,
                          .firstPeriod = c.firstPeriod,
                          .periodsPerYear = c.periodsPerYear,
                          .n = c.n,
                          .k = 1};
    EXPECT_EQ(DatingBeyondLastYear(h), c.beyond)
        << c.dataType << " " << c.firstYear << "." << c.firstPeriod << " n " << c.n;
  }
}

// --- Readers on missing and damaged files -------------------------------------

// Every reader of a values file takes the same view of what is damaged: a
// header no data set can have, a length that is not a whole number of
// records or shorter than the header says, a value that is not a finite
// number. The header alone is read without the values, so a damaged value
// is the value readers' to find.
TEST_F(DataSetFiles, ValueReadersAgreeOnWhatIsDamagedAndChangeNothing) {
  WriteDataMatrix(Path("SOUND.RAN"), Header(3, 2), Values(3, 2));
  const std::string sound = ReadWholeFile(Path("SOUND.RAN").string());
  // Overwrites bytes in a copy of the sound file without changing its length, so that the patched
  // field is the only thing wrong with it.
  auto with = [&](std::size_t at, const std::string& bytes) {
    std::string b = sound;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  auto withDouble = [&](std::size_t at, double x) {
    char bytes[8];
    std::memcpy(bytes, &x, 8);
    return with(at, std::string(bytes, 8));
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The names file is sound, so the refused exports below are down to the values file.
  ASSERT_TRUE(WriteVariableNames(Path("NAMES.RAN"), {"a", "b"}, ""));

  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // nothing: no file
    bool headerSound;
    std::string cause;  // what the message about the file names
  };
  // The offsets follow the record layout: 0 is the data type, 2 the first year, 4 the code, 14 the
  // first period and 24 n. The value at 36 + 12 * 4 + 4 is observation 2 of variable 2, the one at
  // 36 + 4 the very first. Strings with a zero byte carry their length, since the literal alone
  // would end there. A first year of 32767 is too late because the data start in quarter 3: the
  // third observation falls into the next year.
  const Case cases[] = {
      {"missing", std::nullopt, false, "No such file or directory"},
      {"no header", sound.substr(0, 35), false, "the file's length is not a whole number of records"},
      {"last record short", sound.substr(0, 107), false, "the file's length is not a whole number of records"},
      {"one record missing", sound.substr(0, 96), false, "the file is shorter than its header says"},
      {"a byte too many", sound + "x", false, "the file's length is not a whole number of records"},
      {"negative n", with(24, std::string("\xff\xfe", 2)), false, "a negative number of observations or variables"},
      {"data type 9", with(0, std::string("\x09\x00", 2)), false, "the data type 9 is impossible"},
      {"first quarter 7", with(14, std::string("\x07\x00", 2)), false, "the first period 7 is impossible"},
      {"first quarter 0", with(14, std::string("\x00\x00", 2)), false, "the first period 0 is impossible"},
      {"last quarter after 32767", with(2, std::string("\xff\x7f", 2)), false,
       "the last of the 3 observations falls beyond the year 32767, the last year a data set can hold"},
      {"code not a number", withDouble(4, nan), false, "the missing-value code is not a number"},
      {"value not a number", withDouble(36 + 12 * 4 + 4, nan), true, "a value is not a number"},
      {"infinite value", withDouble(36 + 4, -inf), true, "a value is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path p = Path(std::string(c.what) + ".RAN");
    if (c.bytes) WriteWholeFile(p.string(), *c.bytes);
    // Taken after the case's file is in place, so that only the calls below can make a difference.
    const auto before = Snapshot();

    // The 77 is a marker: after a failed read the header must still hold it, not fields filled
    // halfway.
    DataSetHeader header{.n = 77};
    EXPECT_EQ(ReadInto(ReadDataSetHeader(p), header), c.headerSound);
    // A damaged value is no reason for the header readers to fail, so the refusal of the code is
    // expected only where the header itself is damaged.
    if (!c.headerSound) {
      EXPECT_EQ(header, DataSetHeader{.n = 77});
      double code = kCode;
      EXPECT_FALSE(EnsureMissingValueCode(p, code));
      EXPECT_EQ(code, kCode);
    }
    Eigen::MatrixXd x = Eigen::MatrixXd::Constant(1, 1, 42.0);
    EXPECT_FALSE(ReadInto(ReadDataMatrix(p), x));
    EXPECT_EQ(x, Eigen::MatrixXd::Constant(1, 1, 42.0));
    EXPECT_EQ(MessageFor(ReadDataMatrix(p).failure()).text,
              "Error encountered while reading file " + p.string() + " (" + c.cause + ")");
    // The scan takes the numbers of variables and observations from its caller, so it gets the
    // ones of the sound file.
    EXPECT_TRUE(ScanVariableRanges(p, 2, 3, kCode).failure.has_value());
    bool entriesRead = true;
    for (int16_t j = 1; j <= 2; ++j)
      for (int16_t t = 1; t <= 3; ++t) {
        // Fresh copies for each call, because the function writes the numbers found in the record
        // back into its arguments. With a single bad value the other entries still read well, so
        // the loop asks only that some entry is refused.
        int16_t obs = t, var = j;
        entriesRead = entriesRead && GetDataMatrixEntry(p, obs, var).ok();
      }
    EXPECT_FALSE(entriesRead) << "some entry of a damaged file is refused";
    EXPECT_FALSE(ExportCSV(Path("INPUT.CSV"), p, Path("NAMES.RAN")));

    EXPECT_EQ(Snapshot(), before) << "a reader neither creates nor changes a file";
  }
}

// What no reader would take back is not written either.
TEST_F(DataSetFiles, WriterRefusesWhatTheReadersWouldCallDamaged) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Eigen::MatrixXd withNan = Values(3, 2);
  // Observation 2 of variable 2, so the check has to go beyond the first value.
  withNan(1, 1) = nan;
  DataSetHeader badType = Header(3, 2), badPeriod = Header(3, 2), badCode = Header(3, 2, nan);
  badType.dataType = 5;
  badPeriod.firstPeriod = 5;
  struct Case {
    const char* what;
    DataSetHeader header;
    Eigen::MatrixXd values;
  };
  const Case cases[] = {{"value not a number", Header(3, 2), withNan},
                        {"data type 5", badType, Values(3, 2)},
                        {"first quarter 5", badPeriod, Values(3, 2)},
                        {"code not a number", badCode, Values(3, 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string cause;
    // A refusal has to give its cause through the last argument and leave no file, not even a
    // partial one. Each case uses the same path, so a file left by one would show in the next.
    EXPECT_FALSE(WriteDataMatrix(Path("INPUT1.RAN"), c.header, c.values, {}, &cause));
    EXPECT_FALSE(cause.empty());
    EXPECT_FALSE(fs::exists(Path("INPUT1.RAN")));
  }
}

TEST_F(DataSetFiles, NameReadersFailOnMissingOrShortFilesAndChangeNothing) {
  WriteVariableNames(Path("SOUND.RAN"), {"x", "y"}, "comment");
  const std::string sound = ReadWholeFile(Path("SOUND.RAN").string());

  struct Case {
    const char* what;
    // The sound file has 3 + 2 records, 2500 bytes. Cut to 2000 it still has whole records, so the
    // comment can be read, but the second of the two names asked for is missing.
    std::size_t size;  // 0: no file
    bool commentReadable;
  };
  // A file that ends inside a record is damaged as a whole: its comment is
  // not read either.
  const Case cases[] = {
      {"missing", 0, false},
      {"comment short", 1499, false},
      {"last name short", 2499, false},
      {"last name missing", 2000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path p = Path(std::string(c.what) + ".RAN");
    if (c.size > 0) WriteWholeFile(p.string(), sound.substr(0, c.size));
    const auto before = Snapshot();

    std::vector<std::string> names = {"kept"};
    EXPECT_FALSE(ReadInto(ReadVariableNames(p, 2), names));
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    EXPECT_FALSE(ReadInto(ReadStoredVariableNames(p, 2), names));
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    std::string comment = "kept";
    EXPECT_EQ(ReadInto(ReadComment(p), comment), c.commentReadable);
    EXPECT_EQ(comment, c.commentReadable ? "comment" : "kept");

    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(DataSetFiles, SingleEntryReturnsTheNumbersStoredInItsRecord) {
  const fs::path p = Path("INPUT1.RAN");
  const Eigen::MatrixXd x = Values(3, 2);
  ASSERT_TRUE(WriteDataMatrix(p, Header(3, 2), x));

  // Both are arguments and results: they choose the record, at 3 + (2 - 1) * 3 + 3 = 9, and then
  // receive the numbers stored in it.
  int16_t obsnr = 3, varnr = 2;
  EXPECT_EQ(GetDataMatrixEntry(p, obsnr, varnr).value(), x(2, 1));
  EXPECT_EQ(obsnr, 3);
  EXPECT_EQ(varnr, 2);

  std::string bytes = ReadWholeFile(p.string());
  // Record 9 starts at byte 12 * 8, and its first byte is the low byte of the observation number.
  // The value is still found by position, while obsnr comes back as 9: a caller that wants to
  // notice a misplaced record has to compare the numbers itself.
  bytes[12 * 8] = 9;  // record 9 claims observation 9
  WriteWholeFile(p.string(), bytes);
  EXPECT_EQ(GetDataMatrixEntry(p, obsnr, varnr).value(), x(2, 1));
  EXPECT_EQ(obsnr, 9);
  EXPECT_EQ(varnr, 2);
}

// --- Missing-value code -----------------------------------------------------

TEST_F(DataSetFiles, MissingValueCodeIsWrittenOnlyWhereThereIsNone) {
  const fs::path p = Path("INPUT1.RAN");
  // A stored 0 means that there is no code, so the caller's is written; 7.5 is a code, so the file
  // stays as it is and the caller's variable takes it over.
  for (const double stored : {0.0, 7.5}) {
    SCOPED_TRACE(stored);
    ASSERT_TRUE(WriteDataMatrix(p, Header(3, 2, stored), Values(3, 2)));
    const std::string original = ReadWholeFile(p.string());

    double code = kCode;
    ASSERT_TRUE(EnsureMissingValueCode(p, code));
    std::string expected = original;
    if (stored == 0.0) {
      EXPECT_EQ(code, kCode);
      // Bytes 4 to 11 and no others. The header's records 2 and 3 keep their old double, and the
      // values are not touched.
      std::memcpy(expected.data() + 4, &kCode, 8);  // only X of record 1
    } else {
      EXPECT_EQ(code, stored);
    }
    EXPECT_EQ(ReadWholeFile(p.string()), expected);
  }
  EXPECT_EQ(Snapshot().size(), 1u);
}

// --- Failing writes ---------------------------------------------------------

// Run without the privileges that let root write into a read-only folder
// (test::RunUnprivileged).
using test::RunUnprivileged;

TEST_F(DataSetFiles, WritesIntoReadOnlyFolderFailAndLeaveEveryFileAsItWas) {
  const fs::path values = Path("INPUT1.RAN"), names = Path("INPUT2.RAN"), csv = Path("INPUT.CSV");
  // Stored without a code on purpose: with one in place EnsureMissingValueCode would have nothing
  // to write and could succeed even here.
  ASSERT_TRUE(WriteDataMatrix(values, Header(3, 2, 0.0), Values(3, 2)));
  ASSERT_TRUE(WriteVariableNames(names, {"x", "y"}, "old"));
  WriteWholeFile(csv.string(), "old\r\n");
  const auto before = Snapshot();
  for (const auto& entry : fs::directory_iterator(folder_)) {
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  // The folder keeps its search permission, so the files can still be opened and read. What must
  // fail is writing, not reading.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

  // Each writer is named for the trace and run on its own, with the folder compared after each, so
  // a change is pinned to the call that made it.
  const std::pair<const char*, std::function<bool()>> writers[] = {
      {"EnsureMissingValueCode",
       [&] {
         double code = kCode;
         return EnsureMissingValueCode(values, code);
       }},
      {"WriteDataMatrix", [&] { return WriteDataMatrix(values, Header(1, 1), Values(1, 1)); }},
      {"WriteVariableNames", [&] { return WriteVariableNames(names, {"z"}, "new"); }},
      {"ExportCSV", [&] { return ExportCSV(csv, values, names); }},
  };
  for (const auto& [what, write] : writers) {
    SCOPED_TRACE(what);
    const int exitCode = RunUnprivileged(write);
    if (exitCode == 77) GTEST_SKIP() << "cannot drop root privileges here";
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(DataSetFiles, WritesIntoMissingFolderFailAndCreateNothing) {
  // Both inputs exist, so the export below can get as far as its target folder.
  WriteDataMatrix(Path("INPUT1.RAN"), Header(3, 2), Values(3, 2));
  WriteVariableNames(Path("INPUT2.RAN"), {"x", "y"}, "");
  const fs::path nowhere = Path("missing");
  EXPECT_FALSE(WriteDataMatrix(nowhere / "INPUT1.RAN", Header(3, 2), Values(3, 2)));
  EXPECT_FALSE(WriteVariableNames(nowhere / "INPUT2.RAN", {"x"}, ""));
  EXPECT_FALSE(ExportCSV(nowhere / "INPUT.CSV", Path("INPUT1.RAN"), Path("INPUT2.RAN")));
  // No writer may create the folder on the way.
  EXPECT_FALSE(fs::exists(nowhere));
}

// --- Scan -------------------------------------------------------------------

class DataSetScan : public DataSetFiles {
 protected:
  // Variable 1 complete, variable 2 missing at both ends, variable 3 all missing.
  void WriteScanData(double code) {
    // Rows are observations and columns variables: variable 2 is missing, 2, 0, missing. The zeros
    // are ordinary values. The matrix holds kCode whatever the argument says; only the header
    // changes with it.
    Eigen::MatrixXd x(4, 3);
    x << 1, kCode, kCode,  //
        0, 2, kCode,       //
        3, 0, kCode,       //
        4, kCode, kCode;
    // A failed ASSERT in a helper returns from the helper only, and the test that called it goes
    // on.
    ASSERT_TRUE(WriteDataMatrix(Path("INPUT1.RAN"), Header(4, 3, code), x));
  }
  struct Range {
    int16_t first, last, missing;
    bool operator==(const Range&) const = default;
  };
  // Joins the three parallel vectors into one entry per variable, so that a single comparison
  // covers the whole scan. The vectors must have equal length.
  static std::vector<Range> Ranges(const VariableRanges& r) {
    std::vector<Range> out;
    for (std::size_t j = 0; j < r.firstValid.size(); ++j)
      out.push_back({r.firstValid[j], r.lastValid[j], r.missingCount[j]});
    return out;
  }
  // GoogleTest finds this through the enclosing class of Range and prints the three numbers in a
  // failure instead of raw bytes.
  friend void PrintTo(const Range& r, std::ostream* os) {
    *os << "(" << r.first << ", " << r.last << ", " << r.missing << ")";
  }
};

TEST_F(DataSetScan, FindsFirstAndLastValueAndCountsMissing) {
  WriteScanData(kCode);
  const VariableRanges r = ScanVariableRanges(Path("INPUT1.RAN"), 3, 4, kCode);
  EXPECT_FALSE(r.failure.has_value());
  // Variable 2 has its values at observations 2 and 3 and misses two. A variable without any value
  // gets 0 for first and last, which is no valid observation number.
  EXPECT_EQ(Ranges(r), (std::vector<Range>{{1, 4, 0}, {2, 3, 2}, {0, 0, 4}}));
}

TEST_F(DataSetScan, WithoutCodeEveryValueCounts) {
  WriteScanData(0.0);
  // A code of 0 turns the comparison off and is not itself looked for: otherwise the zero at
  // observation 2 would give variable 1 a missing count of 1.
  const VariableRanges r = ScanVariableRanges(Path("INPUT1.RAN"), 3, 4, 0.0);
  EXPECT_FALSE(r.failure.has_value());
  EXPECT_EQ(Ranges(r), (std::vector<Range>{{1, 4, 0}, {1, 4, 0}, {1, 4, 0}}));
}

TEST_F(DataSetScan, StopsAtARecordOutOfPlaceOrMissing) {
  const fs::path p = Path("INPUT1.RAN");
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  // With four observations variable 1 takes records 4 to 7 and variable 2 records 8 to 11. Both
  // kinds of damage hit record 10, which starts at byte 108: the first changes its variable
  // number, the second cuts the file five bytes into it. Variable 1 is complete by then.
  const Case cases[] = {
      // Record 10 (observation 3 of variable 2) claims variable 3.
      {"variable number", [](std::string& b) { b[12 * 9 + 2] = 3; }},
      {"file ends inside variable 2", [](std::string& b) { b.resize(12 * 9 + 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteScanData(kCode);
    std::string bytes = ReadWholeFile(p.string());
    c.damage(bytes);
    WriteWholeFile(p.string(), bytes);
    const VariableRanges r = ScanVariableRanges(p, 3, 4, kCode);
    ASSERT_TRUE(r.failure.has_value());
    EXPECT_EQ(r.failure->path, p);
    // The result has a place for each of the three variables even when the scan stops early, and
    // the check guards the index below.
    ASSERT_EQ(r.firstValid.size(), 3u);
    EXPECT_EQ(Ranges(r)[0], (Range{1, 4, 0})) << "the variable scanned before keeps its result";
  }
}

// --- CSV copy -------------------------------------------------------------------

class DataSetCsv : public DataSetFiles {
 protected:
  void SetUp() override {
    DataSetFiles::SetUp();
    // The system's number format decides the separator; pin it.
    if (const char* old = std::getenv("LC_ALL")) oldLcAll_ = old;
    setenv("LC_ALL", "C", 1);
  }
  void TearDown() override {
    // An unset variable and one set to an empty text are different things, so the first is removed
    // again and not set to nothing.
    if (oldLcAll_) {
      setenv("LC_ALL", oldLcAll_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
    DataSetFiles::TearDown();
  }
  // The values always include kCode, while the header's code can be 0. The same matrix can thus be
  // exported with its gaps left empty or with the number written out. The extra value lands in the
  // last column of the first row.
  void WriteDataSet(double code, double extra = 10) {
    Eigen::MatrixXd x(3, 4);
    x << 3.5, 0, -1, extra,    //
        0.5, kCode, 2, kCode,  //
        -0.25, 1234567, 0.001, kCode;
    ASSERT_TRUE(WriteDataMatrix(Path("INPUT1.RAN"), Header(3, 4, code), x));
    ASSERT_TRUE(WriteVariableNames(Path("INPUT2.RAN"), names_, "comment"));
  }
  bool Export() { return ExportCSV(Path("INPUT.CSV"), Path("INPUT1.RAN"), Path("INPUT2.RAN")); }

  // The names cover text that already has quotes and must not get a second pair, leading blanks to
  // trim, an empty pair of quotes that becomes an empty field, and characters outside ASCII.
  const std::vector<std::string> names_ = {"  \"Quoted\"", "  lead", "\"\"", "Gr\u00f6\u00dfe"};
  // Holds a copy of the text, because the pointer getenv returns may no longer be valid after
  // setenv.
  std::optional<std::string> oldLcAll_;
};

TEST_F(DataSetCsv, WritesNamesAndValuesAsTheSpreadsheetExpects) {
  struct Case {
    double code;
    const char* bytes;
  };
  // Numbers are written without the zero before the point, 0.5 as .5 and -0.25 as -.25. A missing
  // value is an empty field, so a row that ends with one ends in a separator. Lines end in CR LF
  // and the names are in Windows-1252.
  const Case cases[] = {
      {kCode,
       "\"Quoted\",\"lead\",,\"Gr\xf6\xdf"
       "e\"\r\n"
       "3.5,0,-1,10\r\n"
       ".5,,2,\r\n"
       "-.25,1234567,.001,\r\n"},
      // Without a code every value is a number, the old code and zeros included.
      {0.0,
       "\"Quoted\",\"lead\",,\"Gr\xf6\xdf"
       "e\"\r\n"
       "3.5,0,-1,10\r\n"
       ".5,-99999.99,2,-99999.99\r\n"
       "-.25,1234567,.001,-99999.99\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    WriteDataSet(c.code);
    ASSERT_TRUE(Export());
    EXPECT_EQ(ReadWholeFile(Path("INPUT.CSV").string()), c.bytes);
  }
}

TEST_F(DataSetCsv, DecimalCommaTakesSemicolonSeparator) {
  Eigen::MatrixXd x(2, 2);
  x << 3.5, kCode, 0.5, -2;
  // The decimal comma reaches into short numbers too: 0.5 becomes ,5. The separator has to change
  // with it, or 3,5 would read as two fields.
  EXPECT_EQ(DataSetCsvText(x, kCode, {"a", "b"}, true), "\"a\";\"b\"\r\n3,5;\r\n,5;-2\r\n");
}

// A copy large enough to be written by several workers, a block of
// observations at a time, is the text the whole matrix gives at once: long
// and short number texts, missing values, and blocks and parts that end
// anywhere. A value that is no number (a damaged file) in a late part
// writes nothing.
TEST_F(DataSetCsv, ALargeCopyIsTheTextOfTheWholeMatrix) {
  constexpr Eigen::Index n = 6007, k = 25;
  Eigen::MatrixXd x(n, k);
  // The seed is fixed and the generator's sequence is set by the C++ standard, so each run tests
  // the same matrix.
  std::mt19937_64 random(11);
  for (Eigen::Index t = 0; t < n; ++t)
    for (Eigen::Index j = 0; j < k; ++j) {
      // The shift keeps 53 bits, as many as a double holds exactly. Scaled by 2^-53 they lie in
      // [0, 1), and the shift by .5 gives values of both signs.
      const double u = static_cast<double>(random() >> 11) * 0x1p-53 - 0.5;
      // The missing values run diagonally through the matrix, so they fall at different places in
      // each row. As k is a multiple of 5, the tiny values fill whole columns, j = 0, 5, 10 and so
      // on, which gives long texts there. The others scale with 10^0 to 10^8.
      x(t, j) = (t + j) % 17 == 0 ? kCode : (t * k + j) % 5 == 0 ? u * 1e-20 : u * std::pow(10.0, j % 9);
    }
  std::vector<std::string> names;
  for (Eigen::Index j = 0; j < k; ++j) names.push_back("v" + std::to_string(j + 1));
  ASSERT_TRUE(WriteDataMatrix(Path("INPUT1.RAN"), Header(static_cast<int16_t>(n), static_cast<int16_t>(k), kCode), x));
  ASSERT_TRUE(WriteVariableNames(Path("INPUT2.RAN"), names, "comment"));
  ASSERT_TRUE(Export());
  const std::optional<std::string> whole = DataSetCsvText(x, kCode, names, false);
  ASSERT_TRUE(whole);
  // Compared inside EXPECT_TRUE so that a mismatch does not print two very large texts.
  EXPECT_TRUE(ReadWholeFile(Path("INPUT.CSV").string()) == *whole);

  std::string damaged = ReadWholeFile(Path("INPUT1.RAN").string());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Skips the header, seven whole variables and n - 3 observations of the eighth, which leads to
  // observation 6005 of 6007; the 4 steps over the record's two integers. By the time a worker
  // meets this value, many rows before it can already be formatted.
  std::memcpy(damaged.data() + (3 + n * 7 + n - 3) * kValueRecordBytes + 4, &nan, sizeof nan);
  WriteWholeFile(Path("INPUT1.RAN").string(), damaged);
  // The good copy from before is replaced by a marker, so that the check below tells an untouched
  // file from one written again.
  WriteWholeFile(Path("INPUT.CSV").string(), "old\r\n");
  EXPECT_FALSE(Export());
  EXPECT_EQ(ReadWholeFile(Path("INPUT.CSV").string()), "old\r\n");
}

TEST_F(DataSetCsv, FailsWithoutTouchingTheOldCopy) {
  WriteWholeFile(Path("INPUT.CSV").string(), "old\r\n");
  struct Case {
    const char* what;
    // Goes into the first row of the last variable. 0x1p96 - 0x1p43 is the largest double below
    // 2^96, so the first two cases sit directly on either side of that limit.
    double value;
    bool ok;
  };
  // Values of every size are written (in exponent form where the plain one
  // cannot hold them): none makes the copy fail.
  const Case cases[] = {
      {"largest plain number", 0x1p96 - 0x1p43, true},
      {"2^96", 0x1p96, true},
      {"minus 2^96", -0x1p96, true},
      {"the largest double", std::numeric_limits<double>::max(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDataSet(kCode, c.value);
    EXPECT_EQ(Export(), c.ok);
    // A successful export has replaced the marker, so it is put back for the next case and for the
    // missing names file at the end.
    if (c.ok) WriteWholeFile(Path("INPUT.CSV").string(), "old\r\n");
    EXPECT_EQ(ReadWholeFile(Path("INPUT.CSV").string()), "old\r\n");
  }

  // The values are still sound here; the names alone make the export fail, and the old copy has to
  // survive that as well.
  fs::remove(Path("INPUT2.RAN"));
  EXPECT_FALSE(Export());
  EXPECT_EQ(ReadWholeFile(Path("INPUT.CSV").string()), "old\r\n");
}

// --- Fatal messages -----------------------------------------------------------

// Keeps the message a dying program shows, for the parent to read.
class MessageRecorder : public DialogProvider {
 public:
  explicit MessageRecorder(fs::path file) : file_(std::move(file)) {}
  // Writes style, title and text joined by bars, the form the expected texts below have. It goes
  // to a file because the program runs in a child process, whose memory the parent cannot see.
  // Returning kOK lets the program carry on to its end.
  int messageBox(const std::string& text, int style, const std::string& title) override {
    WriteWholeFile(file_.string(), std::to_string(style) + "|" + title + "|" + text);
    return kOK;
  }
  std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }

 private:
  fs::path file_;
};

// The record readers and the whole-file failures come back to the caller
// (a reader that ended the program would end this binary with the guard's
// code), carrying what the program's message names; EndOnReadFailure shows
// that message, as the suite has always worded it, and ends as EndModule
// does.
TEST_F(DataSetFiles, FailedReadsComeBackWithTheMessageTheProgramShows) {
  // The paths have lower-case names, so a message that shows the path in upper case can be told
  // from one that shows it as given.
  const fs::path values = Path("input1.ran"), names = Path("input2.ran");
  ASSERT_TRUE(WriteDataMatrix(values, Header(3, 2), Values(3, 2)));
  // Two whole records of blanks, one less than the comment needs: the length is a multiple of 500,
  // and the file is still too short.
  WriteWholeFile(names.string(), std::string(1000, ' '));
  const fs::path missing = Path("gone.ran");
  const std::string v = values.string(), m = missing.string(), nm = names.string();
  const std::string program = ProgramFileName();
  const std::string fatal = "0|Fatal error in Tavolin module " + program + "|";
  const std::string abort = "Tavolin module " + program + " will be aborted!";
  const auto before = Snapshot();

  // The failure of a record reader, with the numbers it was asked for left as they were.
  auto entry = [](const fs::path& file, int16_t obsnr, int16_t varnr) {
    // The arguments are passed by reference and could be overwritten, so the numbers asked for are
    // remembered to show that a failed read leaves them alone.
    const int16_t askedObs = obsnr, askedVar = varnr;
    const ReadResult<double> r = GetDataMatrixEntry(file, obsnr, varnr);
    EXPECT_FALSE(r);
    EXPECT_EQ(obsnr, askedObs);
    EXPECT_EQ(varnr, askedVar);
    // If a read succeeds by mistake, the expectation above has already recorded it; an empty
    // failure lets the table be built and the other cases run.
    return r ? ReadFailure{} : r.failure();
  };
  auto failureOf = [](const auto& result) {
    EXPECT_FALSE(result);
    return result ? ReadFailure{} : result.failure();
  };

  struct Case {
    const char* what;
    ReadFailure failure;
    std::string shown;
  };
  // The reads happen while this table is built. Entry 4 of variable 2 would be record 3 + 3 + 4 =
  // 10 of 9, and name 0 would be record 3 in a file of two. In the texts a number has a blank in
  // front where a minus sign would stand, so -1 appears as "varnr =-1" but 3 as "varnr = 3".
  const Case cases[] = {
      {"entry beyond the end", entry(values, 4, 2),
       fatal + "Error in Function GetDataMatrixEntry#(InputFile1$, obsnr, varnr)\r\nInputFile1$ = " + v +
           "\r\nobsnr = 4\r\nvarnr = 2\r\n" + abort + "\r\nRandom access input file:\r\n" + UpperCase(v) +
           "\r\nis corrupt or cannot be found. " + abort},
      {"entry of a missing file", entry(missing, 1, -1),
       fatal + "Error in Function GetDataMatrixEntry#(InputFile1$, obsnr, varnr)\r\nInputFile1$ = " + m +
           "\r\nobsnr = 1\r\nvarnr =-1\r\n" + abort + "\r\nRandom access input file:\r\n" + UpperCase(m) +
           "\r\nis corrupt or cannot be found. " + abort},
      {"name of a missing file", failureOf(GetVariableNameEntry(missing, 3)),
       fatal + "Error in Function GetVariableNameEntry$(InputFile2$, varnr)\r\nInputFile2$ = " + m +
           "\r\nvarnr = 3\r\n" + abort},
      {"name beyond the end", failureOf(GetVariableNameEntry(names, 0)),
       fatal + "Error in Function GetVariableNameEntry$(InputFile2$, varnr)\r\nInputFile2$ = " + nm +
           "\r\nvarnr = 0\r\n" + abort},
      {"short comment", failureOf(ReadCommentRecords(names)),
       fatal + "Failure to read file comment on random access input file:\r\n" + UpperCase(nm) +
           "\r\nis corrupt or cannot be found. " + abort},
      {"one file", ReadFailure::OfFile(values),
       "0|Tavolin module " + ProgramName() + "|Error encountered while reading file " + v},
      // The cause is the one the failed read of either file gave.
      {"two files", ReadFailure::OfFiles(values, names, failureOf(ReadCommentRecords(names)).cause),
       "0|Tavolin module " + ProgramName() + "|Error encountered while reading files " + v + " and " + nm +
           " (the file is too short)"},
  };
  // All the failing reads have run by now, and the file for the shown message does not exist yet,
  // so the folder must equal its earlier snapshot.
  EXPECT_EQ(Snapshot(), before) << "a failed read neither creates nor changes a file";
  EXPECT_FALSE(fs::exists(missing));

  const fs::path shown = Path("shown.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadFailureMessage message = MessageFor(c.failure);
    // The message is built without the box style, so the 0 is put in front to compare it with the
    // same text the recorder writes.
    EXPECT_EQ("0|" + message.title + "|" + message.text, c.shown);

    // Without this, a child that showed no message could pass on the file left by the case before
    // it.
    fs::remove(shown);
    // The statement runs in a child process, so the dialog provider and the session settings
    // changed there do not reach the other tests. The exit code shows that the program ended
    // through the guard and did not simply return.
    EXPECT_EXIT(
        {
          MessageRecorder recorder(shown);
          SetDialogProvider(&recorder);
          S().TestRun = 1;  // end without starting the main program
          S().WorkFolder = folder_.string();
          EndOnReadFailure(c.failure);
        },
        testing::ExitedWithCode(test::kProgramEndGuardCode), "");
    EXPECT_EQ(ReadWholeFile(shown.string()), c.shown);
  }
}

}  // namespace
}  // namespace tav
