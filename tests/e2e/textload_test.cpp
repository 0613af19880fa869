// TEXTLOAD driven through its forms: a space-delimited file found by its
// pattern, its data type and first date, the conversion into the staged
// data set and the installation; and files it refuses with a clear reason.
#include <Eigen/Dense>

#include <filesystem>

#include "common/dataset_files.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/read_into.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

// A test writes its input to file, collects script lines with FindFile, Append and CrossSection,
// and hands them to Run, which drives the forms in that order. What it checks afterwards is the
// exit code and the files left in the work folder (staged) or below the start folder (installed).
class TextLoadRun : public SuiteFolders {
 protected:
  // The base SetUp comes first, as the lines after it build on the folders of the suite.
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("TEXTLOAD"), "TEXTLOAD");
    // Just the folder is made here. Each test writes its own bytes to file before its run, since
    // the finder has to list the file.
    fs::create_directories(root + "/text");
    file = root + "/text/quarterly.txt";
  }

  // TLDDATA0 by pattern, then the finder walked by hand down to the file.
  std::vector<std::string> FindFile() const {
    // The lines must stay in the order in which the forms come up: the pattern is typed on
    // TLDDATA0 before Command2 opens the finder.
    std::vector<std::string> lines{"form TLDDATA0",      "select List1 1",       "visible Frame2 1",
                                   "enabled Command1 0", "keyboard Text2 *.txt", "mouse-click Command2",
                                   "form FindFile",      "mouse-click OK"};
    // relative_path drops the leading slash, so the loop yields one folder name at a time from the
    // root down: /a/text/quarterly.txt gives pick and double-click for "a", then for "text". The
    // file must therefore have an absolute path.
    for (const auto& part : fs::path(file).parent_path().relative_path())
      lines.insert(lines.end(), {"pick Dir1 " + part.string(), "dblclick Dir1"});
    // In contrast to the folders, the file is picked by its full path.
    lines.insert(lines.end(), {"pick List1 " + file, "dblclick List1"});
    return lines;
  }
  // The two vectors must be different ones: vector::insert may not take its range from the vector
  // it inserts into.
  static void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
  }
  // Option1 needs no first date, so Command3 follows at once. The last line leaves the script on
  // TLDDATA1, and whatever is appended next addresses that form.
  static std::vector<std::string> CrossSection() {
    return {"form TLDDataType", "click Option1", "click Command3", "form TLDDATA1"};
  }

  // Set once in SetUp and also built into the expected messages, which quote the full path.
  std::string file;
};

TEST_F(TextLoadRun, LoadsAQuarterlyFileAndInstallsItByteForByte) {
  // The entries are spread unevenly over the lines, with a tab, a bare decimal point and an
  // exponent among them. Line breaks do not end an observation: the 8 entries are cut into rows of
  // k = 2, so "3 100 .5" and "1E-5" make up rows 3 and 4. The blanks around the second name have
  // to go, while the one inside it stays.
  WriteWholeFile(file, "2 -99\r\nGDP\r\n  Rate short \r\n1.5 -2\r\n2.25\t-99\r\n3 100 .5\r\n1E-5\r\n");
  auto lines = FindFile();
  // The same box, Frame3Text1, takes the year first and then the quarter, each confirmed with
  // Frame3Command1. The header built below expects them as firstYear 1990 and firstPeriod 2.
  Append(lines, {"form TLDDataType",
                 "equals Label0 Data type of the input file",
                 "equals Command2 Back",
                 "click Option3",
                 "type Frame3Text1 1990",
                 "click Frame3Command1",
                 "type Frame3Text1 2",
                 "click Frame3Command1",
                 "click Frame3Command3",
                 "type Text1 Text data",
                 "shot /tmp/textload_datatype.png",
                 "click Command3",
                 "form TLDDATA1",
                 "expect Label2 Read: k= 2 and m = -99",
                 "equals Label1 Contents of file " + file,
                 "shot /tmp/textload_tlddata1.png",
                 "click Command1",
                 "equals Label0 Done",
                 "equals Text1 Number of data entries counted = 8 = 2 x 4: OK",
                 "equals Text1 2:     Rate short",
                 "equals Text1 Number of observations counted = 4",
                 "shot /tmp/textload_converted.png",
                 "click Command3",
                 "form CheckInput",
                 "click Command1",
                 "form AboutStartFolder",
                 "click Command2",
                 "form StartupDir",
                 "type Text1 fresh",
                 "click Command4",
                 "click Command1"});
  const auto run = Run("TEXTLOAD", lines, {work}, DesktopCommaEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Once the installation is done, TAVOLIN is started with the work folder as its argument.
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));

  DataSetHeader h;
  h.dataType = 2;
  h.firstYear = 1990;
  h.firstPeriod = 2;
  h.periodsPerYear = 4;
  h.n = 4;
  h.k = 2;
  h.missingCode = -99;
  Eigen::MatrixXd x(4, 2);
  // Eigen's comma initializer fills row by row, the order of the entries in the file: row 2 is
  // 2.25 and -99. The missing-value code stays in the matrix as an ordinary number.
  x << 1.5, -2, 2.25, -99, 3, 100, .5, 1e-5;
  // The expected files are made by the writers in a folder of their own, so a changed file format
  // needs no new bytes in this test, and nothing installed is overwritten.
  const std::string expected = root + "/expected";
  fs::create_directories(expected);
  ASSERT_TRUE(WriteDataMatrix(expected + "/INPUT1.RAN", h, x));
  ASSERT_TRUE(WriteVariableNames(expected + "/INPUT2.RAN", {"GDP", "Rate short"}, "Text data"));
  // "fresh" is the folder name typed on StartupDir; the data set lies in TAVOLIN.DAT inside it.
  const std::string installed = start + "/fresh/TAVOLIN.DAT";
  EXPECT_EQ(ReadWholeFile(installed + "/INPUT1.RAN"), ReadWholeFile(expected + "/INPUT1.RAN"));
  EXPECT_EQ(ReadWholeFile(installed + "/INPUT2.RAN"), ReadWholeFile(expected + "/INPUT2.RAN"));
  EXPECT_TRUE(Exists(installed + "/INPUT.CSV"));
}

// Names in UTF-8 after a byte-order mark, as an editor of this desktop
// saves them: read as UTF-8 and installed in the data set's code page.
TEST_F(TextLoadRun, Utf8NamesAreInstalledAsTyped) {
  WriteWholeFile(file,
                 "\xEF\xBB\xBF" + ReadWholeFile(std::string(TAVOLIN_TEST_DATA) + "/exported_files/utf8_names.txt"));
  auto lines = FindFile();
  Append(lines, CrossSection());
  Append(lines, {"expect Label2 Read: k= 2 and m = 0", "click Command1", "equals Label0 Done",
                 "equals Text1 1:     Gr\u00f6\u00dfe", "equals Text1 2:     Prix \u00e0 l'unit\u00e9",
                 "click Command3", "form CheckInput", "click Command1", "form AboutStartFolder", "click Command2",
                 "form StartupDir", "type Text1 fresh", "click Command4", "click Command1"});
  const auto run = Run("TEXTLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string installed = start + "/fresh/TAVOLIN.DAT";
  std::vector<std::string> names;
  // The names are read back through the library, which returns them as UTF-8. That alone would not
  // show how they are stored, hence the look at the raw bytes below.
  ASSERT_TRUE(ReadInto(ReadVariableNames(installed + "/INPUT2.RAN", 2), names));
  EXPECT_EQ(names, (std::vector<std::string>{"Gr\u00f6\u00dfe", "Prix \u00e0 l'unit\u00e9"}));
  const std::string stored = ReadWholeFile(installed + "/INPUT2.RAN");
  // The literal is split because a hex escape takes in every hex digit that follows: "\xDFe" would
  // be read as one escape, not as the byte DF and the letter e. In UTF-8 each of the two letters
  // would take two bytes, and the search would find nothing.
  EXPECT_NE(stored.find("Gr\xF6\xDF"
                        "e"),
            std::string::npos)
      << "one byte a letter, in Windows-1252";
}

TEST_F(TextLoadRun, RefusedFilesSayWhyAndStageNothing) {
  // One refused file: what names it in a failure, bytes are its whole contents, and checks run
  // between the arrival on TLDDATA1 and the way back.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> checks;  // on TLDDATA1
  };
  // Files refused at the first look show a warning in Label2 and leave Command1 disabled. The
  // others pass that look and fail at the conversion, after the click on Command1, with the reason
  // in Text1 and no Command3 to go on with. Seven entries for k = 2 give 7 / 2 = 3.5 observations.
  // The text with the zero byte is built with its length, 19, as a string made from the bare
  // literal would end at that byte.
  const Case cases[] = {
      {"k = 0",
       "0 -99\r\n1 2\r\n",
       {"expect Label2 WARNING: The number of variables k = 0 must be at least 1!", "enabled Command1 0"}},
      {"empty", "", {"expect Label2 WARNING: This file is empty!", "enabled Command1 0"}},
      {"k a word",
       "two 0\r\nA\r\n",
       {"expect Label2 WARNING: This file does not look as a valid", "enabled Command1 0"}},
      {"7 entries for k = 2",
       "2 0\r\nA\r\nB\r\n1 2 3 4 5 6 7\r\n",
       {"click Command1", "equals Text1 Number of data entries counted = 7 = 2 x 3.5: NOT OK!",
        "equals Text1 Number of observations is not a natural number!", "visible Command1 0", "visible Command3 0",
        "enabled Command2 1"}},
      {"names only",
       "2 0\r\nA\r\nB\r\n",
       {"click Command1", "expect Text1 holds variable names but no data entries.", "visible Command3 0"}},
      {"UTF-16",
       ReadWholeFile(std::string(TAVOLIN_TEST_DATA) + "/exported_files/utf16le_mark.txt"),
       {"expect Label2 WARNING: File " + file + " is written in UTF-16 (Unicode), which the text import does not read",
        "enabled Command1 0"}},
      {"a zero byte after m on line 1, named where it is, with no retry dialogue",
       std::string("2 -99\0\r\nx\r\ny\r\n1 2\r\n", 19),
       {"expect Label2 WARNING: Line 1 of file " + file + " holds a zero byte", "expect Label2 after \"2 -99\"",
        "enabled Command1 0"}},
      {"a zero byte after an entry, named where it is, with no retry dialogue",
       ReadWholeFile(std::string(TAVOLIN_TEST_DATA) + "/exported_files/zero_byte_in_value.txt"),
       {"click Command1", "expect Text1 Line 5 of file " + file + " holds a zero byte", "expect Text1 in its entry 2",
        "visible Command3 0"}},
  };
  for (const auto& c : cases) {
    WriteWholeFile(file, c.bytes);
    auto lines = FindFile();
    Append(lines, CrossSection());
    Append(lines, c.checks);
    // After a refusal the way back must still work: Command2 returns to TLDDATA0, and Command4
    // leaves the program there.
    Append(lines, {"click Command2", "form TLDDATA0", "click Command4"});
    const auto run = Run("TEXTLOAD", lines);
    ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
    // All cases share one work folder, so a file staged by one of them would also fail those after
    // it; the first case reported is the one to look at.
    EXPECT_FALSE(Exists(work + "/INPUT1.RAN")) << c.what;
    EXPECT_FALSE(Exists(work + "/INPUT2.RAN")) << c.what;
  }
}

// An m that is no number brings up the retry dialogue when the file is
// first looked at (the look goes on with the text as it stands, or the
// program ends on Cancel) and again at the conversion, where the corrected
// text becomes the missing-value code.
TEST_F(TextLoadRun, AMissingValueCodeThatIsNoNumberAsksForAnother) {
  WriteWholeFile(file, "2 -99 abc\r\nA\r\nB\r\n1 -99\r\n3 4\r\n");
  // These lines are played twice, at the first look and at the conversion. The correction made at
  // the first look is not kept: Label2 still shows "-99 abc" afterwards, and the conversion asks
  // again.
  const std::vector<std::string> retry = {
      "form MyMessageBoxFrm", "equals Label2 -99 abc", "equals Label2 is not a valid number!",
      "mouse-move Label2",    "mouse-click YesButton", "form MyInputBoxFrm",
      "keyboard Text1 -99",   "mouse-click OKButton"};
  auto lines = FindFile();
  Append(lines, {"form TLDDataType", "mouse-click Option1", "layout", "mouse-click Command3"});
  Append(lines, retry);
  Append(lines,
         {"form TLDDATA1", "expect Label2 Read: k= 2 and m = -99 abc", "enabled Command1 1", "mouse-click Command1"});
  Append(lines, retry);
  Append(lines, {"form TLDDATA1", "equals Label0 Done", "equals Text1 Number of observations counted = 2",
                 "mouse-click Command2", "form TLDDATA0", "click Command4"});
  auto run = Run("TEXTLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The script leaves without installing, so the data set is read from the work folder. The entry
  // -99 stays in the matrix and equals the corrected code in the header.
  const auto header = ReadDataSetHeader(work + "/INPUT1.RAN");
  ASSERT_TRUE(header.ok());
  EXPECT_EQ(header.value().missingCode, -99.0);
  const auto x = ReadDataMatrix(work + "/INPUT1.RAN");
  ASSERT_TRUE(x.ok());
  EXPECT_EQ(x.value(), (Eigen::MatrixXd{{1, -99}, {3, 4}}));

  // Cancel at the first look ends the program and stages nothing.
  fs::remove(work + "/INPUT1.RAN");
  // The file staged by the first run has been removed, so its absence below speaks for this run.
  // No steps to leave follow NoButton, as the program ends there by itself.
  lines = FindFile();
  Append(lines, {"form TLDDataType", "mouse-click Option1", "mouse-click Command3", "form MyMessageBoxFrm",
                 "mouse-move Label2", "mouse-click NoButton"});
  run = Run("TEXTLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(work + "/INPUT1.RAN"));
}

// A file whose fourth line holds the rest (here 60 MB of entries): the
// preview shows its beginning, the line cut, and the conversion counts the
// entries as they stream in and refuses them as too many, in bounded time.
TEST_F(TextLoadRun, AHugeLineIsPreviewedCutAndRefusedAsTooMany) {
  std::string bytes = "1 0\r\nX\r\n7\r\n";
  // Reserving the full size first spares the string repeated copying while some 60 MB are added
  // two bytes at a time.
  bytes.reserve(bytes.size() + (60u << 20) + 2);
  for (std::size_t i = 0; i < (30u << 20); ++i) bytes += "1 ";
  bytes += "\r\n";
  WriteWholeFile(file, bytes);
  auto lines = FindFile();
  Append(lines, CrossSection());
  Append(lines, {"expect Label2 Read: k= 1 and m = 0", "equals Label1 First 4 records of file " + file,
                 "expect Text1 1 1 1 1 1 1", "expect Text1 1  ...", "click Command1",
                 "expect Text1 Number of observations counted = 31457281",
                 "expect Text1 beyond the capacity (maximal 32767 observations)", "visible Command3 0",
                 "click Command2", "form TLDDATA0", "click Command4"});
  const auto run = Run("TEXTLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(work + "/INPUT1.RAN"));
}

// A first year whose last observation falls beyond the year 32767 would
// give observations without labels: nothing is converted.
TEST_F(TextLoadRun, AYearBeyondTheLastLabelledYearIsRefused) {
  WriteWholeFile(file, "1 0\r\nX\r\n1 2 3\r\n");
  auto lines = FindFile();
  // For yearly data the date is a year alone, so Frame3Command1 is clicked once. The observations
  // would fall in 32766, 32767 and 32768, and the third is one year too far.
  Append(lines, {"form TLDDataType", "click Option2", "type Frame3Text1 32766", "click Frame3Command1",
                 "click Frame3Command3", "click Command3", "form TLDDATA1", "click Command1",
                 "expect Text1 the last of the 3 observations would fall beyond the year 32767", "visible Command3 0",
                 "click Command2", "form TLDDATA0", "click Command4"});
  const auto run = Run("TEXTLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(work + "/INPUT1.RAN"));
}

// The input itself is valid, two observations of two variables, so the refusal can come from the
// write alone. The folder named INPUT2.RAN.TMP has another folder inside, which keeps a plain
// remove from clearing it away.
TEST_F(TextLoadRun, AFailedWriteKeepsTheDataSetStagedBefore) {
  WriteWholeFile(file, "2 0\r\nA\r\nB\r\n1 2 3 4\r\n");
  // The earlier contents are no real data set. They are just compared byte for byte after the run.
  const std::vector<std::pair<std::string, std::string>> earlier = {
      {"INPUT1.RAN", "earlier values"}, {"INPUT2.RAN", "earlier names"}, {"INPUT.CSV", "earlier copy"}};
  for (const auto& [name, bytes] : earlier) WriteWholeFile(work + "/" + name, bytes);
  // The new values are written, the new names cannot be: a folder is in the way.
  fs::create_directories(work + "/INPUT2.RAN.TMP/held");
  auto lines = FindFile();
  Append(lines, CrossSection());
  Append(lines, {"click Command1", "expect Text1 The new data set cannot be written in folder " + work,
                 "expect Text1 The files staged there before are as they were.", "visible Command3 0",
                 "enabled Command2 1", "click Command2", "form TLDDATA0", "click Command4"});
  const auto run = Run("TEXTLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const auto& [name, bytes] : earlier) EXPECT_EQ(ReadWholeFile(work + "/" + name), bytes) << name;
  // The values had been written under a temporary name before the names failed, and that file must
  // not stay behind.
  EXPECT_FALSE(Exists(work + "/INPUT1.RAN.TMP"));
}

}  // namespace
}  // namespace tav::test
