// SHEETLOAD driven through its forms: a CSV file found with the file finder,
// its data type and first date, the conversion into the staged data set,
// the data check and the installation.
#include <Eigen/Dense>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "common/dataset_files.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/read_into.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class SheetLoadRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("SHEETLOAD"), "SHEETLOAD");
    fs::create_directories(root + "/csv");
    csv = root + "/csv/quarterly.csv";
  }

  // CSV0, then the finder walked by hand down to the folder of csv, then the file chosen.
  std::vector<std::string> FindCsv() const {
    std::vector<std::string> lines{"form CSV0", "mouse-click Command1", "form FindFile",
                                   "shot /tmp/sheetload_findfile.png", "mouse-click OK"};
    for (const auto& part : fs::path(csv).parent_path().relative_path())
      lines.insert(lines.end(), {"pick Dir1 " + part.string(), "dblclick Dir1"});
    lines.insert(lines.end(), {"pick List1 " + csv, "dblclick List1"});
    return lines;
  }
  static std::vector<std::string> Quarterly(const std::string& year, const std::string& quarter) {
    return {"form CSVDataType",
            "click Option3",
            "type Frame3Text1 " + year,
            "click Frame3Command1",
            "type Frame3Text1 " + quarter,
            "click Frame3Command1"};
  }
  static void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
  }
  // The quarterly fixture imported with an empty missing-value code, checked and handed to the installation.
  std::vector<std::string> ImportToInstallation() const {
    auto lines = FindCsv();
    Append(lines, Quarterly("1990", "2"));
    Append(lines, {"mouse-click Frame3Command3", "keyboard Text1 Test data", "mouse-click Command3", "form CSV1",
                   "keyboard Frame1Text1 ", "mouse-click Frame1Command1", "expect Label0 Done", "mouse-click Command2",
                   "form CheckInput", "mouse-click Command1", "form AboutStartFolder", "mouse-click Command2",
                   "form StartupDir"});
    return lines;
  }
  void WriteInstalled(int16_t dataType, int16_t periodsPerYear) {
    DataSetHeader h;
    h.dataType = dataType;
    h.firstYear = 1990;
    h.firstPeriod = 1;
    h.periodsPerYear = periodsPerYear;
    h.n = 3;
    h.k = 1;
    Eigen::MatrixXd x(3, 1);
    x << 7, 8, 9;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"OLD"}, "Installed before"));
  }

  // The data set of kQuarterlyCsv, written by the writers from the same
  // values, must match the files in folder byte for byte.
  void ExpectQuarterlyFixtureIn(const std::string& folder) {
    DataSetHeader h;
    h.dataType = 2;
    h.firstYear = 1990;
    h.firstPeriod = 2;
    h.periodsPerYear = 4;
    h.n = 4;
    h.k = 2;
    h.missingCode = 0;  // an empty code: missing values read as 0
    Eigen::MatrixXd x(4, 2);
    x << 1.5, -2, 2.25, 0, 3, 100, .5, 1e-5;
    const std::string expected = root + "/expected";
    fs::create_directories(expected);
    ASSERT_TRUE(WriteDataMatrix(expected + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(expected + "/INPUT2.RAN", {"GDP", "Rate, short"},
                                   "Test data\r\nThe missing value code = 0"));
    EXPECT_EQ(ReadWholeFile(folder + "/INPUT1.RAN"), ReadWholeFile(expected + "/INPUT1.RAN"));
    EXPECT_EQ(ReadWholeFile(folder + "/INPUT2.RAN"), ReadWholeFile(expected + "/INPUT2.RAN"));
  }

  std::string csv;
};

constexpr const char* kQuarterlyCsv = "\"GDP\",\"Rate, short\"\r\n1.5,-2\r\n2.25,\r\n3,100\r\n.5,1E-5\r\n";

// The finder's "view in a text editor" and the data-type form's button: the
// suite steps aside only once the editor shows the file, and without an
// editor the box that says so stands in the frame where the user sees it
// (a box in a minimized frame cannot be answered), the import going on.
TEST_F(SheetLoadRun, TheTextEditorButtonsMinimizeOnlyWhenTheEditorShowsTheFile) {
  WriteWholeFile(csv, kQuarterlyCsv);
  auto viewing = FindCsv();
  viewing.insert(viewing.end() - 2, "check Check1 1");
  const std::vector<std::string> chooseThenView = {"form FindFile", "check Check1 0", "dblclick List1",
                                                   "form CSVDataType", "mouse-click Frame1Command1"};
  auto lines = viewing;
  Append(lines, {"form MyMessageBoxFrm", "equals Label1 Text Editor Unavailable", "expect Label2 " + csv, "answer 1"});
  Append(lines, chooseThenView);
  Append(lines, {"form MyMessageBoxFrm", "equals Label1 Text Editor Unavailable", "answer 1", "form CSVDataType",
                 "mouse-click Command2"});
  auto run = Run("SHEETLOAD", lines, {work}, {{"TAVOLIN_SCRIPT_NO_DESKTOP", "1"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));

  lines = viewing;
  Append(lines, {"form MyMessageBoxFrm", "expect Label2 Tavolin will now be minimized", "answer 1", "form FindFile"});
  lines.push_back("leave");
  run = Run("SHEETLOAD", lines);
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_EQ(Starts(), Started("xdg-open", {csv}));
}

TEST_F(SheetLoadRun, ConvertsAQuarterlyFileIntoTheStagedDataSet) {
  WriteWholeFile(csv, kQuarterlyCsv);
  auto lines = FindCsv();
  lines.insert(lines.begin() + 1, "shot /tmp/sheetload_csv0.png");
  Append(lines, Quarterly("1990", "5"));  // a fifth quarter is asked for again
  Append(lines, {"equals Frame3Label1 Enter the first quarter number of year 1990, and click 'OK' when done, or hit "
                 "the enter key:",
                 "visible Frame3Command3 0",
                 "type Frame3Text1 2",
                 "click Frame3Command1",
                 "equals Frame3List1 First quarter = 2",
                 "shot /tmp/sheetload_datatype.png",
                 "click Frame3Command3",
                 "type Text1 Test data",
                 "click Command3",
                 "form CSV1",
                 "shot /tmp/sheetload_csv1_code.png",
                 "type Frame1Text1 ",
                 "click Frame1Command1",
                 "expect Label0 Done",
                 "equals Text1 Number of variables =  2",
                 "expect Text1 Rate, short",
                 "equals Text1 Observation 2 = 1990.3",
                 "equals Text1 2.25 0 ",
                 "equals Text1 .5 .00001 ",
                 "shot /tmp/sheetload_csv1.png",
                 "click Command2",
                 "form CheckInput",
                 "equals List1 Y(2) = Rate, short",
                 "equals List2 1 = 1990.2",
                 "select List1 1",
                 "select List2 3",
                 "equals Label4 Value of the data entry X(4,2) =",
                 "equals Text1 .00001",
                 "shot /tmp/sheetload_checkinput.png",
                 "click Command3",
                 "form CSV0",
                 "click Command2"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));

  // The staged files are those the writers make from the same values.
  ExpectQuarterlyFixtureIn(work);
}

TEST_F(SheetLoadRun, TextFieldOffersTheOtherSeparatorAndReadsWithIt) {
  WriteWholeFile(csv, "a;b\n1,5;2\n3;4\n");
  auto lines = FindCsv();
  Append(lines, {"form CSVDataType", "click Option1", "click Command3", "form CSV1", "click Frame1Command1",
                 "expect Text1 Record 2 of file", "expect Text1 (5;2)", "visible Command2 0", "form CSVError",
                 "expect Text3 it seems that a semi-colon (;) is used", "expect Text2 a;b",
                 "shot /tmp/sheetload_csverror.png", "click Command2", "form CSV1", "click Frame1Command1",
                 "expect Label0 Done", "equals Text1 1.5 2 ", "click Command3"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  DataSetHeader h = ReadDataSetHeader(work + "/INPUT1.RAN").value();
  EXPECT_EQ(h.n, 2);
  EXPECT_EQ(h.k, 2);
  EXPECT_EQ(h.missingCode, -99999.99);
}

TEST_F(SheetLoadRun, FaultyFileWritesNothing) {
  // An earlier import's staged pair stays as it was.
  WriteWholeFile(work + "/INPUT1.RAN", "old");
  WriteWholeFile(csv, "a,b\n1,2\n3,-\n");
  auto lines = FindCsv();
  Append(lines, {"form CSVDataType", "click Option1", "click Command3", "form CSV1", "click Frame1Command1",
                 "expect Text1 Record 3 of file", "expect Text1 (-)", "visible Command2 0", "visible Command3 1",
                 "equals Label0 The CSV file has not been converted", "form CSVError", "visible Command2 0",
                 "expect Text3 Field 2 of record 3 (-) is not a number", "expect Text3 It marks a missing value",
                 "click Command1", "form CSV1", "click Command3"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(work + "/INPUT1.RAN"), "old");
  EXPECT_FALSE(Exists(work + "/INPUT2.RAN"));
}

// A date column: the reason and what to do stand at the top of the result
// box, in lines it shows whole above the error dialog, and in the dialog,
// which speaks of the field rather than of separators.
TEST_F(SheetLoadRun, DateColumnGivesTheReasonAndTheAdviceInView) {
  WriteWholeFile(csv, "date,gdp,cpi\r\n1950Q1,1.5,2\r\n1950Q2,1.6,2.1\r\n");
  auto lines = FindCsv();
  Append(lines,
         {"form CSVDataType", "click Option1", "click Command3", "form CSV1", "click Frame1Command1",
          "expect Text1 Record 2 of file", "expect Text1 (1950Q1)", "expect Text1 It looks like a date.",
          "expect Text1 Remove the date column", "form CSVError",
          "expect Text3 Field 1 of record 2 (1950Q1) is not a number", "expect Text3 another separator would not help",
          "expect Text3 It looks like a date.", "visible Command2 0", "shot /tmp/sheetload_date_column.png",
          "click Command1", "form CSV1", "click Command3"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(work + "/INPUT1.RAN"));
}

// A comma-separated file of whole numbers on a system with a decimal comma
// read as one variable of decimals before; the names record now gives it
// away, and the dialog offers the comma.
TEST_F(SheetLoadRun, WholeNumbersUnderADecimalCommaAreOfferedTheComma) {
  // As a desktop sets its locale: LANG alone.
  const auto desktop = test::DesktopCommaEnvironment();
  if (desktop.empty()) return;  // skipped, with the reason
  WriteWholeFile(csv, "x,y\n1,2\n3,4\n");
  auto lines = FindCsv();
  Append(lines, {"form CSVDataType", "click Option1", "click Command3", "form CSV1", "click Frame1Command1",
                 "expect Text1 /quarterly.csv seems to separate", "form CSVError",
                 "expect Text3 it seems that a comma (,) is used", "expect Command2 Try again, with a comma (,)",
                 "click Command2", "form CSV1", "click Frame1Command1", "expect Label0 Done",
                 "equals Text1 Number of variables =  2", "equals Text1 1 2", "click Command3"});
  const auto run = Run("SHEETLOAD", lines, {work}, desktop);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const DataSetHeader h = ReadDataSetHeader(work + "/INPUT1.RAN").value();
  EXPECT_EQ(h.k, 2);
  EXPECT_EQ(h.n, 2);
}

// A spreadsheet's export with commas between the fields, on a desktop with
// a decimal comma: its numbers with a decimal comma stand in quotes, and it
// is read with the comma, told, whatever separator the desktop implies.
TEST_F(SheetLoadRun, CommasOutsideQuotesAreReadWithTheCommaOnACommaDesktop) {
  const auto desktop = test::DesktopCommaEnvironment();
  if (desktop.empty()) return;  // skipped, with the reason
  fs::copy_file(std::string(TAVOLIN_TEST_REFERENCE) + "/import/files/calc_numbers_comma_comma_unquoted_utf8_values.csv",
                csv);
  auto lines = FindCsv();
  Append(lines, {"form CSVDataType", "click Option1", "click Command3", "form CSV1", "click Frame1Command1",
                 "expect Label0 Done", "expect Text1 Note: the fields of the file are",
                 "equals Text1 Number of variables =  3", "click Command3"});
  const auto run = Run("SHEETLOAD", lines, {work}, desktop);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(work + "/INPUT1.RAN"), x));
  ASSERT_EQ(x.rows(), 4);
  ASSERT_EQ(x.cols(), 3);
  EXPECT_EQ(x.col(0), (Eigen::Vector4d{1.5, -2.25, 3, 4.125}));
  EXPECT_EQ(x(0, 1), 1234.5);
  EXPECT_EQ(x(3, 1), 1000000);
  EXPECT_EQ(x.col(2).tail(3), (Eigen::Vector3d{2, 3, 4}));
}

// A data frame saved with its writer's defaults: its row numbers stand
// first, under an empty name. They are left out, and told; the variables
// keep their names and values.
TEST_F(SheetLoadRun, AFramesRowNumbersUnderAnEmptyNameAreLeftOutAndTold) {
  fs::copy_file(std::string(TAVOLIN_TEST_REFERENCE) +
                    "/import/files/pandas01_index_naempty_decpoint_comma_minimal_utf8_lf_none_latin.csv",
                csv);
  auto lines = FindCsv();
  Append(lines, {"form CSVDataType", "click Option1", "click Command3", "form CSV1", "click Frame1Command1",
                 "expect Label0 Done", "expect Text1 Note: the first record gives the first field no name",
                 "expect Text1 is a row name (0, 1, 2, ...)", "equals Text1 Number of variables =  3",
                 "equals Text1 1.5 10 .1 ", "click Command3"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(work + "/INPUT2.RAN", 3), names));
  EXPECT_EQ(names, (std::vector<std::string>{"Gr\u00f6\u00dfe", "Ma\u00df", "Z\u00e4hler"}));
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(work + "/INPUT1.RAN"), x));
  ASSERT_EQ(x.rows(), 4);
  ASSERT_EQ(x.cols(), 3);
  EXPECT_EQ(x.col(0), (Eigen::Vector4d{1.5, -2.25, 3, 4.125}));
}

// Quoted names under the other separator broke the quoting rules with no
// way on; the dialog now offers that separator, as for unquoted names.
TEST_F(SheetLoadRun, QuotedNamesWithTheOtherSeparatorAreOfferedIt) {
  WriteWholeFile(csv, "\"a\";\"b\"\n1,5;2\n");
  auto lines = FindCsv();
  Append(lines, {"form CSVDataType", "click Option1", "click Command3", "form CSV1", "click Frame1Command1",
                 "expect Text1 its fields by a semi-colon (;): its first record holds no valid", "form CSVError",
                 "expect Command2 Try again, with a semi-colon (;)", "click Command2", "form CSV1",
                 "click Frame1Command1", "expect Label0 Done", "equals Text1 1.5 2", "click Command3"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadDataSetHeader(work + "/INPUT1.RAN").value().k, 2);
}

// One variable of decimal commas on a desktop with a decimal dot: the
// comma cut every number in two, and a nameless variable was installed.
// The conversion now refuses it, and the dialog offers the decimal comma.
TEST_F(SheetLoadRun, OneColumnOfDecimalCommasIsOfferedTheDecimalComma) {
  fs::copy_file(std::string(TAVOLIN_TEST_DATA) + "/exported_files/one_column_decimal_comma.csv", csv);
  auto lines = FindCsv();
  Append(lines,
         {"form CSVDataType", "click Option1", "click Command3", "form CSV1", "click Frame1Command1",
          "expect Text1 gives one variable name, x, but record 2 has 2 fields (1,5)", "visible Command2 0",
          "form CSVError", "expect Text3 the commas seem to be decimal commas",
          "expect Command2 Try again, with a decimal comma", "click Command2", "form CSV1", "click Frame1Command1",
          "expect Label0 Done", "equals Text1 Number of variables =  1", "equals Text1 2.25 ", "click Command3"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(work + "/INPUT1.RAN"), x));
  EXPECT_EQ(x, (Eigen::MatrixXd{{1.5}, {2.25}, {3}}));
}

// Thousands dots beside decimal commas, on a desktop with a decimal dot:
// the semi-colon offered, the file is read and the dots are told about.
TEST_F(SheetLoadRun, ThousandsDotsBesideDecimalCommasAreTold) {
  fs::copy_file(std::string(TAVOLIN_TEST_DATA) + "/exported_files/thousands_dots_decimal_comma.csv", csv);
  auto lines = FindCsv();
  Append(lines, {"form CSVDataType", "click Option1", "click Command3", "form CSV1", "click Frame1Command1",
                 "form CSVError", "expect Command2 Try again, with a semi-colon (;)", "click Command2", "form CSV1",
                 "click Frame1Command1", "expect Label0 Done", "expect Text1 Warning: record 2, field 1 holds",
                 "expect Text1 stands for 1234.", "click Command3"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// A name with a quote written twice, installed with the default answers:
// the installed names and the CSV copy hold it.
TEST_F(SheetLoadRun, ANameWithADoubledQuoteIsInstalledWhole) {
  fs::copy_file(std::string(TAVOLIN_TEST_DATA) + "/exported_files/doubled_quote_in_name.csv", csv);
  auto lines = FindCsv();
  Append(lines, {"form CSVDataType", "click Option1", "click Command3", "form CSV1", "click Frame1Command1",
                 "expect Label0 Done", "equals Text1 Number of variables =  2", "equals Text1 Size \"big\"",
                 "click Command2", "form CheckInput", "click Command1", "form AboutStartFolder", "click Command2",
                 "form StartupDir", "type Text1 fresh", "click Command4", "click Command1"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string installed = start + "/fresh/TAVOLIN.DAT";
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(installed + "/INPUT2.RAN", 2), names));
  EXPECT_EQ(names, (std::vector<std::string>{"Size \"big\"", "y"}));
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(installed + "/INPUT1.RAN"), x));
  EXPECT_EQ(x, (Eigen::MatrixXd{{1, 2}, {3, 4}}));
  EXPECT_EQ(ReadWholeFile(installed + "/INPUT.CSV").substr(0, 18), "\"Size \"\"big\",\"y\"\r\n");
}

TEST_F(SheetLoadRun, TabSeparatedFileIsSentToTheTextImport) {
  WriteWholeFile(csv, "a\tb\n1\t2\n");
  auto lines = FindCsv();
  Append(lines, {"form CSVDataType", "click Option1", "click Command3", "form CSV1", "click Frame1Command1",
                 "expect Text1 tabs:", "expect Text1 commas", "expect Text1 semi-colons.", "visible Command3 1",
                 "click Command3"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// What may not be what the file means is said above the listing, with the
// first such cell, before anything is installed.
TEST_F(SheetLoadRun, WarningsStandAboveTheListing) {
  WriteWholeFile(csv, "x,y\n\"1,000\",2\n3,4\n\n,,\n");
  auto lines = FindCsv();
  Append(lines, {"form CSVDataType", "click Option1", "click Command3", "form CSV1", "click Frame1Command1",
                 "expect Label0 Done", "expect Text1 Warning: record 2, field 1 holds", "expect Text1 \"1,000\",",
                 "expect Text1 1000.", "expect Text1 Note: the 2 empty records at the end",
                 "equals Text1 Number of observations =  2", "shot /tmp/sheetload_warnings.png", "click Command3"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// Cancel while a large file is converted: the window answers, and the
// data set staged before stays as it was.
TEST_F(SheetLoadRun, ALongConversionCanBeCancelled) {
  std::string bytes;
  for (int j = 1; j <= 100; ++j) bytes += (j > 1 ? ",v" : "v") + std::to_string(j);
  bytes += "\n";
  std::string row;
  for (int j = 1; j <= 100; ++j) row += (j > 1 ? ",1.25" : "1.25");
  row += "\n";
  for (int t = 0; t < 32767; ++t) bytes += row;
  WriteWholeFile(csv, bytes);
  WriteWholeFile(work + "/INPUT1.RAN", "earlier");
  WriteWholeFile(work + "/INPUT2.RAN", "earlier names");
  auto lines = FindCsv();
  Append(lines, {"form CSVDataType", "click Option1", "click Command3", "form CSV1", "click Frame1Command1",
                 "click Command3", "expect Text1 The conversion has been cancelled: nothing has been converted.",
                 "visible Command2 0", "click Command3"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(work + "/INPUT1.RAN"), "earlier");
  EXPECT_EQ(ReadWholeFile(work + "/INPUT2.RAN"), "earlier names");
}

// The installed files of a fixture whose values reach into every corner of
// the number text, byte for byte as the import wrote them before it was
// made faster (tests/data/sheetload_fixture), under both number settings.
TEST_F(SheetLoadRun, InstallsTheFixtureByteForByte) {
  const std::string fixture = std::string(TAVOLIN_TEST_DATA) + "/sheetload_fixture";
  struct Setting {
    const char* csvFile;
    const char* golden;
    bool comma;
    std::map<std::string, std::string> env;  // none for the comma where no such locale is installed
  };
  const std::vector<Setting> settings = {{"fixture.csv", "golden_dot", false, {}},
                                         {"fixture_comma.csv", "golden_comma", true, test::DesktopCommaEnvironment()}};
  for (const Setting& setting : settings) {
    SCOPED_TRACE(setting.golden);
    if (setting.comma && setting.env.empty()) continue;  // the test is reported skipped, with the reason
    fs::remove_all(start + "/fresh");
    WriteStartDir();
    fs::copy_file(fixture + "/" + setting.csvFile, csv, fs::copy_options::overwrite_existing);
    auto lines = FindCsv();
    Append(lines, Quarterly("1990", "2"));
    Append(lines,
           {"click Frame3Command3", "type Text1 Golden fixture", "click Command3", "form CSV1", "click Frame1Command1",
            "expect Label0 Done", "click Command2", "form CheckInput", "click Command1", "form AboutStartFolder",
            "click Command2", "form StartupDir", "type Text1 fresh", "click Command4", "click Command1"});
    const auto run = Run("SHEETLOAD", lines, {work}, setting.env);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* file : {"INPUT1.RAN", "INPUT2.RAN", "INPUT.CSV"})
      EXPECT_TRUE(ReadWholeFile(start + "/fresh/TAVOLIN.DAT/" + file) ==
                  ReadWholeFile(fixture + "/" + setting.golden + "/" + file))
          << file << " differs from " << setting.golden;
  }
}

TEST_F(SheetLoadRun, InstallsInANewStartUpFolderByteForByte) {
  WriteWholeFile(csv, kQuarterlyCsv);
  auto lines = ImportToInstallation();
  Append(lines, {"type Text1 fresh", "click Command4", "click Command1"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  const std::string installed = start + "/fresh/TAVOLIN.DAT";
  EXPECT_NE(ReadWholeFile(work + "/STARTDIR").find(start + "/fresh"), std::string::npos);

  ExpectQuarterlyFixtureIn(installed);
  EXPECT_TRUE(Exists(installed + "/INPUT.CSV"));
  EXPECT_FALSE(Exists(work + "/INPUT1.RAN")) << "the staged files are removed once installed";
}

TEST_F(SheetLoadRun, MergesIntoTheInstalledDataSetOfTheSameFrequency) {
  WriteWholeFile(csv, kQuarterlyCsv);
  WriteInstalled(2, 4);
  auto lines = ImportToInstallation();
  Append(lines, {"click Command1", "form DCurrent", "expect Command1 Overwrite or merge", "click Command1",
                 "form DMergeO", "shot /tmp/sheetload_dmergeo.png", "click Command1"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const DataSetHeader h = ReadDataSetHeader(dataFolder + "/INPUT1.RAN").value();
  EXPECT_EQ(h.k, 3) << "the new variables and the old one";
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(dataFolder + "/INPUT2.RAN", 3), names));
  EXPECT_EQ(names, (std::vector<std::string>{"GDP", "Rate, short", "OLD"}));
}

TEST_F(SheetLoadRun, OtherFrequencyIsNotMergedAndCancelKeepsBothDataSets) {
  WriteWholeFile(csv, kQuarterlyCsv);
  WriteInstalled(1, 1);
  const std::string before1 = ReadWholeFile(dataFolder + "/INPUT1.RAN");
  const std::string before2 = ReadWholeFile(dataFolder + "/INPUT2.RAN");
  auto lines = ImportToInstallation();
  Append(lines, {"click Command1", "form DCurrent", "expect Command1 Overwrite", "click Command3", "form CSV0",
                 "click Command2"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(dataFolder + "/INPUT1.RAN"), before1);
  EXPECT_EQ(ReadWholeFile(dataFolder + "/INPUT2.RAN"), before2);
  EXPECT_EQ(ReadDataSetHeader(work + "/INPUT1.RAN").value().n, 4) << "the new data set stays staged";
  EXPECT_NE(ReadWholeFile(work + "/STARTDIR").find(start), std::string::npos);
}

// The whole road: the main program without data offers the CSV import,
// SHEETLOAD installs the file in a new start-up folder, and the main program
// started again offers the analyses of time series.
TEST_F(SheetLoadRun, FromTheMainMenuToAnInstalledTimeSeries) {
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  fs::remove_all(dataFolder);
  WriteWholeFile(csv, kQuarterlyCsv);
  // File > Get data > the CSV import; Menu > Data analysis > unit root tests (row 11).
  auto run = Run("TAVOLIN", {"form MyMessageBoxFrm", "expect Label1 No data", "answer 6", "form TavolinFront",
                             "mouse-click Label1(3)", "mouse-move Label2(4)", "expect Label3(11) Unit root tests",
                             "enabled Label3(11) 0", "mouse-click Label1(2)", "mouse-move Label2(3)",
                             "expect Label3(2) Choose a data file in CSV format", "mouse-click Label3(2)"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Starts(), Started("SHEETLOAD", {work}));

  auto lines = ImportToInstallation();
  Append(lines, {"type Text1 fresh", "click Command4", "click Command1"});
  run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Starts(), Started("TAVOLIN", {work}));

  run = Run("TAVOLIN",
            {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(4)", "expect Label3(11) Unit root tests",
             "enabled Label3(11) 1", "mouse-click Label1(7)", "mouse-click Label2(2)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), NoStarts()) << "leaving the suite starts nothing";
}

}  // namespace
}  // namespace tav::test

namespace tav::test {
namespace {

// The help on other time series: a side form beside the data-type form, which
// stays usable; the same text whatever type is chosen; gone on "Clear" and
// shown again by the button.
TEST_F(SheetLoadRun, HelpOnOtherTimeSeriesStaysBesideTheFormAndComesBack) {
  WriteWholeFile(csv, kQuarterlyCsv);
  const std::vector<std::string> help = {
      "form AboutOtherTS", "equals Label0 About other time series, in particular daily data",
      "equals Text1 Other time series are time series with another frequency than annual, quartely or monthly time "
      "series. For example, if your data concern bi-annual time series, you have to enter the year of the first "
      "observation, then the seasonal period number of the first observation (1 for the first half of the year, 2 "
      "for the second half of the year), and next the frequency per year: 2.",
      "equals Text1 In the case of daily data, you have to fool Tavolin a little bit, as follows. Suppose you have "
      "daily data. Then you have to interpret years as weeks, starting from week 1. Thus, enter 1 for the year "
      "(=week) of the first observation. Next, enter as the seasonal period number of the first observation the day "
      "number of the first observation (1 for Monday, 2 for Tuesday, etc.). Finally, enter as the number of "
      "observation per year the number of days in the week: 5 if you have only observations for weekdays, 7 if you "
      "have observations for all days in the week). In this case you can use dummy variables for each day in the "
      "week. If you do not need daily dummies, an alternative approach is to declare you data as annual data, "
      "interpreting years as days. Then enter 1 for the year (=day) of the first observation.",
      "equals Command1 Clear"};
  auto lines = FindCsv();
  Append(lines, {"form CSVDataType", "click Command1"});
  Append(lines, help);
  // The data-type form is used while the help is shown, and the help stays.
  Append(lines, {"form CSVDataType", "click Option5", "equals Frame3 Year of the first observation"});
  Append(lines, help);
  Append(lines, {"shot /tmp/sheetload_aboutotherts.png", "click Command1", "form CSVDataType", "click Command1"});
  Append(lines, help);
  Append(lines, {"click Command1", "form CSVDataType", "click Command2"});
  const auto run = Run("SHEETLOAD", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

// Values far below and beyond what the plain number text holds: the
// conversion's listing and the data check's value box show each as the
// text that reads back to it, and the installed CSV copy holds them so.
TEST_F(SheetLoadRun, TinyAndHugeValuesAreShownAndCopiedExactly) {
  WriteWholeFile(csv, "x,y\r\n1.234e-30,1e30\r\n5e-324,0.30000000000000004\r\n");
  auto lines = FindCsv();
  Append(lines, Quarterly("1990", "2"));
  Append(lines,
         {"click Frame3Command3", "type Text1 Extremes", "click Command3", "form CSV1", "click Frame1Command1",
          "expect Label0 Done", "expect Text1 1.234E-30 1E+30 ", "expect Text1 5E-324 .30000000000000004 ",
          "click Command2", "form CheckInput", "equals Text1 1.234E-30", "click Command1", "form AboutStartFolder",
          "click Command2", "form StartupDir", "type Text1 fresh", "click Command4", "click Command1"});
  const auto run = Run("SHEETLOAD", lines, {work}, {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"LC_NUMERIC", ""}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(start + "/fresh/TAVOLIN.DAT/INPUT.CSV"),
            "\"x\",\"y\"\r\n1.234E-30,1E+30\r\n5E-324,.30000000000000004\r\n");
}

}  // namespace
}  // namespace tav::test
