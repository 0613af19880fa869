// The space-delimited text format: a table of small files read, the
// failures each with their own status and message, and the writer's text
// read back to the same values.
#include <gtest/gtest.h>

#include "data/space_delimited_file.h"

#include <filesystem>

#include "tests/support/run_program.h"

namespace tav::test {
namespace {

using Status = SpaceDelimitedData::Status;

// The first line holds k and an optional missing code m, the next k lines one name each, and the
// rest is a stream of entries in which line ends do not matter.
TEST(SpaceDelimitedFile, ReadsTheTableOfFiles) {
  struct Case {
    const char* what;
    std::string bytes;
    Status status;
    // k, code, names and values are compared only for files with status Read; for the others the
    // table decides the status alone.
    int k;
    double code;
    std::vector<std::string> names;
    std::vector<double> values;  // row by row
  };
  // Names lose their outer blanks but keep inner ones. A comma is a decimal mark and no separator,
  // so "1,5 1.5E2" is two entries, 1.5 and 150. k must be a plain whole number within 16 bits at
  // the very start: "3.0", 40000 and a leading TAB give no count, whereas -2 is a count that is
  // too small. Seven entries for k = 2 leave three rows and one entry over.
  const Case cases[] = {
      {"one observation a line",
       "2 -99\r\nGDP\r\n  Rate  short \r\n1 2\r\n3 -99\r\n",
       Status::Read,
       2,
       -99,
       {"GDP", "Rate  short"},
       {1, 2, 3, -99}},
      {"one entry a line",
       "2 -99\r\nA\r\nB\r\n1\r\n2\r\n3\r\n-99\r\n",
       Status::Read,
       2,
       -99,
       {"A", "B"},
       {1, 2, 3, -99}},
      {"all on one line, LF only", "2 -99\nA\nB\n1 2 3 -99", Status::Read, 2, -99, {"A", "B"}, {1, 2, 3, -99}},
      {"lone CR line ends", "2\rA\rB\r1 2\r\r3 4\r", Status::Read, 2, 0, {"A", "B"}, {1, 2, 3, 4}},
      {"k alone: m is 0", "1\r\nX\r\n0\r\n5\r\n", Status::Read, 1, 0, {"X"}, {0, 5}},
      {"TABs are blanks", "2\t-9\r\nA\r\nB\r\n1\t2\r\n", Status::Read, 2, -9, {"A", "B"}, {1, 2}},
      {"decimal comma and exponent", "1 0\r\nX\r\n1,5 1.5E2\r\n", Status::Read, 1, 0, {"X"}, {1.5, 150}},
      {"empty", "", Status::Empty, 0, 0, {}, {}},
      {"blank lines only give no k", "\r\n\r\n", Status::NoVariableCount, 0, 0, {}, {}},
      {"k a letter", "x 0\r\nA\r\n1\r\n", Status::NoVariableCount, 0, 0, {}, {}},
      {"k 3.0", "3.0 0\r\nA\r\n1\r\n", Status::NoVariableCount, 0, 0, {}, {}},
      {"k beyond 16 bits", "40000 0\r\n", Status::NoVariableCount, 0, 0, {}, {}},
      {"TAB before k", "\t3 -99\r\n", Status::NoVariableCount, 0, 0, {}, {}},
      {"k 0", "0 0\r\n1 2\r\n", Status::NoVariables, 0, 0, {}, {}},
      {"k negative", "-2 0\r\nA\r\nB\r\n1 2\r\n", Status::NoVariables, -2, 0, {}, {}},
      {"m a word", "3 -99 word\r\n", Status::BadMissingCode, 3, 0, {}, {}},
      {"names cut short", "3 0\r\nA\r\nB\r\n", Status::TooFewNames, 3, 0, {}, {}},
      {"names and no entries", "2 0\r\nA\r\nB\r\n\r\n", Status::NoObservations, 2, 0, {"A", "B"}, {}},
      {"7 entries for k 2", "2 0\r\nA\r\nB\r\n1 2 3 4 5 6 7\r\n", Status::NotWholeObservations, 2, 0, {"A", "B"}, {}},
      {"an entry no number", "1 0\r\nA\r\n1\r\n2x\r\n", Status::BadEntry, 1, 0, {"A"}, {}},
  };
  const std::string folder = MakeTempFolder("space_delimited");
  for (const auto& c : cases) {
    const SpaceDelimitedData d = ReadSpaceDelimitedText(c.bytes);
    EXPECT_EQ(d.status, c.status) << c.what;
    // Read from the file as it streams in, the same.
    WriteWholeFile(folder + "/F.TXT", c.bytes);
    SpaceDelimitedData streamed;
    // The return value says only that the file could be read. Bad content, even an empty file,
    // still returns true and is told by the status.
    ASSERT_TRUE(ReadSpaceDelimitedFile(folder + "/F.TXT", streamed)) << c.what;
    EXPECT_EQ(streamed.status, d.status) << c.what;
    EXPECT_EQ(streamed.names, d.names) << c.what;
    EXPECT_EQ(streamed.entries, d.entries) << c.what;
    EXPECT_EQ(streamed.values, d.values) << c.what;
    // A failed reading must hand over no partial matrix and must have a message to show.
    if (d.status != Status::Read) {
      EXPECT_EQ(d.values.size(), 0) << c.what;
      EXPECT_FALSE(SpaceDelimitedFailureMessage(d, "F.TXT").empty()) << c.what;
      continue;
    }
    EXPECT_EQ(d.k, c.k) << c.what;
    EXPECT_EQ(d.missingCode, c.code) << c.what;
    EXPECT_EQ(d.names, c.names) << c.what;
    // This has to stop the test on a mismatch, since the loop below indexes c.values by the
    // matrix's size.
    ASSERT_EQ(d.values.size(), static_cast<Eigen::Index>(c.values.size())) << c.what;
    // The expected values run row by row, while Eigen stores columns first, so the position is
    // worked out: with k = 2, entry 2 is row 1, column 0.
    for (Eigen::Index i = 0; i < d.values.size(); ++i)
      EXPECT_EQ(d.values(i / d.k, i % d.k), c.values[static_cast<std::size_t>(i)]) << c.what << " entry " << i;
  }
  std::filesystem::remove_all(folder);
}

TEST(SpaceDelimitedFile, FailuresSayWhatIsWrong) {
  EXPECT_EQ(SpaceDelimitedFailureMessage(ReadSpaceDelimitedText("0 0\r\n"), "/d/F.TXT"),
            "The number of variables in the first line of file /d/F.TXT is k = 0: a data file needs at least one "
            "variable.");
  EXPECT_EQ(SpaceDelimitedFailureMessage(ReadSpaceDelimitedText(""), "/d/F.TXT"),
            "File /d/F.TXT is empty: it holds no data.");
  EXPECT_EQ(SpaceDelimitedFailureMessage(ReadSpaceDelimitedText("1 0\r\nA\r\n1 2\r\n3 q\r\n"), "F"),
            "Line 4 of file F holds \"q\", which is not a number.");
  // The largest double as programs that write 15 digits round it up.
  EXPECT_EQ(SpaceDelimitedFailureMessage(ReadSpaceDelimitedText("1 0\r\nA\r\n1 1.79769313486232e+308\r\n"), "F"),
            "Line 3 of file F holds \"1.79769313486232e+308\", which lies beyond the largest number Tavolin holds, "
            "1.7976931348623157E+308.");
  const SpaceDelimitedData odd = ReadSpaceDelimitedText("2 0\r\nA\r\nB\r\n1 2 3 4 5 6 7\r\n");
  // The count of entries is kept although the file is refused.
  EXPECT_EQ(odd.entries, 7);
  // 32768 observations of one variable: one too many.
  std::string big = "1 0\r\nX\r\n";
  // With k = 1 each entry is an observation, and 32767 is the most a data set holds.
  for (int t = 0; t < 32768; ++t) big += "1\r\n";
  EXPECT_EQ(ReadSpaceDelimitedText(big).status, Status::TooManyObservations);
}

TEST(SpaceDelimitedFile, EntriesGoThroughTheReaderGiven) {
  // A reader that corrects what it cannot read, as the retry dialog does.
  const SpaceDelimitedData d = ReadSpaceDelimitedText("1 0\r\nA\r\n1\r\noops\r\n", [](const std::string& text) {
    // std::stod would throw on "oops", so that text is answered first. The 9 is then stored like
    // any entry that was read.
    return text == "oops" ? std::optional<double>(9) : std::optional<double>(std::stod(text));
  });
  ASSERT_EQ(d.status, Status::Read);
  EXPECT_EQ(d.values(1, 0), 9);
}

// A file whose fourth line holds the rest (here 24 MB): the preview reads
// only its beginning and cuts the line, and the reading counts the entries
// beyond a data set's 32767 observations without keeping them.
TEST(SpaceDelimitedFile, AHugeLineIsPreviewedCutAndReadAsItStreams) {
  const std::string folder = MakeTempFolder("space_delimited_huge");
  const std::string path = folder + "/BIG.TXT";
  std::string bytes = "1 0\r\nX\r\n7\r\n";
  // 12 * 2^20 = 12,582,912 entries of two bytes each, all on the fourth line.
  const std::size_t pairs = 12u << 20;
  bytes.reserve(bytes.size() + 2 * pairs + 2);
  for (std::size_t i = 0; i < pairs; ++i) bytes += "1 ";
  bytes += "\r\n";
  WriteWholeFile(path, bytes);

  SpaceDelimitedPreview preview;
  ASSERT_TRUE(ReadSpaceDelimitedPreview(path, preview));
  ASSERT_EQ(preview.lines.size(), 4u);
  EXPECT_EQ(preview.lines[2], "7");
  // The cut line keeps kPreviewLineWidth characters, and the mark " ..." adds the four.
  EXPECT_EQ(preview.lines[3].size(), kPreviewLineWidth + 4);
  EXPECT_EQ(preview.lines[3].substr(kPreviewLineWidth), " ...");
  EXPECT_TRUE(preview.more);
  EXPECT_FALSE(preview.empty);

  SpaceDelimitedData d;
  ASSERT_TRUE(ReadSpaceDelimitedFile(path, d));
  EXPECT_EQ(d.status, Status::TooManyObservations);
  EXPECT_EQ(d.entries, static_cast<long long>(pairs) + 1);
  EXPECT_EQ(d.values.size(), 0);

  // One entry of millions of characters is no number: its text is cut.
  WriteWholeFile(path, "1 0\r\nX\r\n" + std::string(3u << 20, '9') + "x\r\n");
  // d still holds the result of the previous reading, so a new reading has to replace its status.
  // The closing x makes the entry no number at all, rather than one that is too large.
  ASSERT_TRUE(ReadSpaceDelimitedFile(path, d));
  EXPECT_EQ(d.status, Status::BadEntry);
  EXPECT_EQ(d.badLine, 3);
  // The bad text goes into the failure message, so it must stay short even when the entry has over
  // three million characters.
  EXPECT_LT(d.badText.size(), 2000u);
  EXPECT_EQ(d.badText.substr(d.badText.size() - 3), "...");

  // The preview of a short file shows it whole, and says it is whole.
  WriteWholeFile(path, "2 0\r\nA\r\nB\r\n1 2\r\n");
  // The preview object is reused as well: its four old lines and the more flag must be replaced,
  // not added to.
  ASSERT_TRUE(ReadSpaceDelimitedPreview(path, preview));
  EXPECT_EQ(preview.lines, (std::vector<std::string>{"2 0", "A", "B", "1 2"}));
  EXPECT_FALSE(preview.more);
  WriteWholeFile(path, "");
  // An empty file is previewed successfully and is marked by the empty flag.
  ASSERT_TRUE(ReadSpaceDelimitedPreview(path, preview));
  EXPECT_TRUE(preview.empty);
  std::filesystem::remove_all(folder);
}

TEST(SpaceDelimitedFile, WrittenTextReadsBackExactly) {
  Eigen::MatrixXd x(3, 2);
  // The values fill the matrix row by row. 0.1 and 1/3 have no exact binary form, so they come
  // back equal only if enough digits are written; -99999.99 is the missing code itself, standing
  // among the data.
  x << 0.1, -2.5e-7, 1e20, 3, -99999.99, 1.0 / 3;
  const std::string text = SpaceDelimitedText({"A b", "Caf\xC3\xA9"}, -99999.99, x);
  // 13 characters for the first line with its line end, 5 for the first name and 2 of the second
  // make 20, stopping before the accented letter, whose bytes on disk differ from those in memory.
  EXPECT_EQ(text.substr(0, 20), "2 -99999.99\r\nA b\r\nCa");
  EXPECT_NE(text.find("Caf\xE9\r\n"), std::string::npos) << "Windows-1252 on disk";
  const SpaceDelimitedData d = ReadSpaceDelimitedText(text);
  ASSERT_EQ(d.status, Status::Read);
  EXPECT_EQ(d.names, (std::vector<std::string>{"A b", "Caf\xC3\xA9"}));
  EXPECT_EQ(d.missingCode, -99999.99);
  EXPECT_EQ(d.values, x);
  // Writing what was read gives the same bytes again, so names, code and numbers lose nothing in
  // either direction.
  EXPECT_EQ(SpaceDelimitedText(d.names, d.missingCode, d.values), text);
}

}  // namespace
}  // namespace tav::test
