// DESCRIBE and ASSOCTAB run whole under a script: the selection, the
// program's window, the session text appended to the output text, and the
// way back to the selection. Both only look at the data set: its files and
// the hand-over files of other programs are left as they were.
#include <sys/stat.h>
#include <unistd.h>

#include <Eigen/Dense>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/session.h"
#include "files/variable_file.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/comma_locale.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

// A test writes a data set, runs one of the two programs under a script of window steps, and then
// compares the exit code, the output text and the files in the data folder. Script lines such as
// "equals" and "visible" are checks as well, and a failed one reaches the test through the run's
// exit code. That is why each run is followed by an assertion on it, and why the last test needs
// no other check.
class ViewingRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("DESCRIBE"), "DESCRIBE");
    InstallProgram(MainFolderProgram("ASSOCTAB"), "ASSOCTAB");
  }

  // The names go with the columns of x, one for each column in the same order. A second call
  // within a test replaces the data set, which the test with extreme values uses between its two
  // runs. The function returns void because the ASSERT macros can only be used in such a function.
  void WriteDataSet(const std::vector<std::string>& names, const Eigen::MatrixXd& x, double code,
                    int16_t dataType = 0) {
    DataSetHeader h;
    h.dataType = dataType;
    // Type 0 is undated, so the programs tell an observation by t alone. Any other type starts in
    // the first of four periods of 1990, so that t = 4 is told as 1990.4.
    h.firstYear = dataType == 0 ? 1 : 1990;
    h.firstPeriod = 1;
    h.periodsPerYear = dataType == 0 ? 1 : 4;
    h.n = static_cast<int16_t>(x.rows());
    h.k = static_cast<int16_t>(x.cols());
    h.missingCode = code;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", names, "viewing test data"));
    // A hand-over file of another program, which a viewing program must keep.
    WriteWholeFile(dataFolder + "/MODEL.TMP", "\"kept\"\r\n");
  }

  // Twelve firms; the third one's sales and the ninth one's staff are unknown.
  void WriteFirms() {
    // Rows are firms and columns are variables, filled row by row. The two gaps lie in different
    // rows, which sets the two ways of skipping apart. Per variable, each column keeps eleven
    // values, with sums 171.75 and 46. Skipping whole rows leaves ten and also drops the known 11
    // of the ninth firm and the known 4 of the third, with sums 160.75 and 42.
    Eigen::MatrixXd x(12, 2);
    x << 12.5, 3,                      //
        7.25, 2,                       //
        kDefaultMissingValueCode, 4,   //
        30, 9,                         //
        18.75, 5,                      //
        9.5, 2,                        //
        22, 6,                         //
        15, 4,                         //
        11, kDefaultMissingValueCode,  //
        26.5, 7,                       //
        5, 1,                          //
        14.25, 3;
    WriteDataSet({"Sales", "Staff"}, x, kDefaultMissingValueCode);
  }

  // What the run appended to the output text after the session header.
  std::string AppendedText(const std::string& firstLine) const {
    const std::string all = ReadWholeFile(dataFolder + "/OUTPUT.TXT");
    // The search includes the two line ends before firstLine, and the result starts with them, so
    // an expected text must begin with two empty lines. The result runs to the end of the file, so
    // anything appended later makes a comparison fail. If the line is not found, the whole text is
    // returned and the failure message shows what was written instead.
    const std::size_t at = all.find("\r\n\r\n" + firstLine);
    return at == std::string::npos ? all : all.substr(at);
  }

  std::string Data(const std::string& name) const { return ReadWholeFile(dataFolder + "/" + name); }

  // The program run with the file readOnly write-protected. Root writes
  // into such a file all the same: root runs the program as nobody, for whom
  // every other file of the suite is writable.
  ProgramRun RunWithReadOnly(const std::string& program, const std::vector<std::string>& scriptLines,
                             const std::string& readOnly) {
    if (geteuid() != 0) {
      // The mode stays at 0444 after the run. The file can still be read back for comparison, and
      // removing it depends on the permissions of its folder, not on its own.
      fs::permissions(readOnly, fs::perms(0444));
      return Run(program, scriptLines);
    }
    return RunAsNobody(program, scriptLines, {readOnly});
  }
};

// The steps from the selection to the program's own window: pick the variables in rows 0 and 1,
// confirm, and decline a subset so that the whole range is used. Each script continues with the
// form that the program opens next. The steps can be joined in again after a return to SelVar1,
// since they begin by expecting that form.
const std::vector<std::string> kSelectBoth = {
    "form SelVar1", "mouse-dblclick List2 0", "mouse-dblclick List2 1", "mouse-click Command1",
    "form SELOBS",  "mouse-click SubsetNo",   "mouse-click Continue"};

// Lines joined with CR LF, each ended.
std::string Lines(const std::vector<std::string>& lines) {
  // An empty entry gives a bare CR LF, so two of them at the front match the blank start that
  // AppendedText returns.
  std::string all;
  for (const std::string& l : lines) all += l + "\r\n";
  return all;
}

// The part of the listing that does not depend on how missing values are skipped. The count of 2
// is one gap in each variable, and the blanks after "t = 1" and "t = 12" are part of the expected
// text. "= chosen" tells that the available range was taken whole.
const std::vector<std::string> kFirmsRange = {"",
                                              "",
                                              "Selected variables:",
                                              "",
                                              "Sales",
                                              "Staff",
                                              "",
                                              "First available observation: t = 1 ",
                                              "Last available observation: t = 12 ",
                                              "Number of missing variables in between:  2",
                                              "= chosen"};

// The quantiles show which order statistic is taken. With eleven values, the 10% quantile sits at
// 11 x 0.1 = 1.1 and gives the first value, 5. The 50% quantile sits at 5.5, halfway between two
// places, and goes to the even one: the sixth value, 14.25, and not the fifth, 12.5. The figures
// are padded to the widest in their list, so 5 stands under 14.25, while the quantiles of Staff,
// all one digit wide, get no padding.
TEST_F(ViewingRun, DescribeSkipsMissingValuesPerVariableAndAppendsTheList) {
  WriteFirms();
  // Kept from before the run, so that the comparison at the end covers the whole file byte for
  // byte.
  const std::string dataSet = Data("INPUT1.RAN");
  // Option2 must be clicked before Command2, which computes the list with the option chosen at
  // that moment. Only then do Command1, the way back, and Check1, the request to append, become
  // visible. The run gets a comma locale, yet the expected figures have decimal points, so number
  // formatting that followed the locale would fail here.
  const auto run =
      Run("DESCRIBE",
          Join(kSelectBoth, {"form ADESCRIBE", "equals Label0 Summary statistics", "visible Frame1 1",
                             "visible Command1 0", "shot /tmp/tavolin-describe-ready.png", "mouse-click Option2",
                             "mouse-click Command2", "visible Command2 0", "visible Command3 0", "enabled Command1 1",
                             "visible Check1 1", "shot /tmp/tavolin-describe.png", "mouse-click Check1",
                             "mouse-click Command1", "form SelVar1", "mouse-click Command2"}),
          {work}, DesktopCommaEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Leaving the selection with Command2 hands control back to the main program, started with the
  // work folder as its argument.
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  // Sales without the third firm, staff without the ninth: eleven values
  // each. The figures agree with R's mean, var, sd and quantile type 3.
  EXPECT_EQ(AppendedText("Selected variables:"),
            Lines(Join(kFirmsRange, {"",
                                     "Missing values options",
                                     "1: Skip all observations for which one of the selected variables has",
                                     "   a missing value.",
                                     "2: Skip the missing observations for each selected variable separately.",
                                     "   In the latter case the effective number of observations may differ",
                                     "   per variable.",
                                     "Chosen option: 2",
                                     "",
                                     "Variable = Sales",
                                     "Effective number of observations: 11",
                                     "Minimum: 5",
                                     "Maximum: 30",
                                     "Sum: 171.75",
                                     "Sample mean: 15.61364",
                                     "Sample variance: 62.92955",
                                     "Sample standard error: 7.93281",
                                     "10% quantile:     5",
                                     "20% quantile:  7.25",
                                     "30% quantile:   9.5",
                                     "40% quantile:    11",
                                     "50% quantile: 14.25",
                                     "60% quantile:    15",
                                     "70% quantile: 18.75",
                                     "80% quantile:    22",
                                     "90% quantile:  26.5",
                                     "",
                                     "Variable = Staff",
                                     "Effective number of observations: 11",
                                     "Minimum: 1",
                                     "Maximum: 9",
                                     "Sum: 46",
                                     "Sample mean: 4.18182",
                                     "Sample variance: 5.76364",
                                     "Sample standard error: 2.40076",
                                     "10% quantile: 1",
                                     "20% quantile: 2",
                                     "30% quantile: 2",
                                     "40% quantile: 3",
                                     "50% quantile: 4",
                                     "60% quantile: 4",
                                     "70% quantile: 5",
                                     "80% quantile: 6",
                                     "90% quantile: 7"})));
  // Viewing only: the data set and the other programs' hand-over files stay.
  EXPECT_EQ(Data("INPUT1.RAN"), dataSet);
  EXPECT_EQ(Data("MODEL.TMP"), "\"kept\"\r\n");
}

// No option is clicked, so this also pins option 1 as the one preselected. With whole rows
// skipped, ten firms remain, and the sums fall to 160.75 and 42. Check1 is left alone, so no
// output text may come into being at all, not even one with only a session header.
TEST_F(ViewingRun, DescribeSkipsWholeObservationsAndWritesNothingUnasked) {
  WriteFirms();
  const auto run =
      Run("DESCRIBE", Join(kSelectBoth, {"form ADESCRIBE", "mouse-click Command2", "equals List1 Chosen option: 1",
                                         "equals List1 Sum: 160.75", "equals List1 Sum: 42",
                                         "equals List1 Effective number of observations: 10", "mouse-click Command1",
                                         "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(dataFolder + "/OUTPUT.TXT"));
}

// Eight observations are one short of the minimum of nine. Command2 is then disabled and the
// options are hidden, so the way back is Command3 instead of Command1.
TEST_F(ViewingRun, DescribeRefusesFewerThanNineObservationsAndKeepsACodelessDataSet) {
  // No missing-value code in the data set: the selection works with the
  // suite's default in memory and the file stays as it was.
  Eigen::MatrixXd x(8, 1);
  x << 1, 2, 3, 4, 5, 6, 7, 8;
  WriteDataSet({"Short"}, x, 0);
  const std::string dataSet = Data("INPUT1.RAN");
  // The selection steps are written out here because the data set has a single variable: the
  // script confirms with Command1 without a double click in the list first.
  const auto run =
      Run("DESCRIBE", {"form SelVar1", "equals Label0 Select variables for summary statistics", "mouse-click Command1",
                       "form SELOBS", "equals Label1 Selected variables for summary statistics", "mouse-click SubsetNo",
                       "mouse-click Continue", "form ADESCRIBE",
                       "equals List1 Effective sample size is too small! Size 9 is the minimum.", "enabled Command2 0",
                       "visible Frame1 0", "mouse-click Command3", "form SelVar1", "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_EQ(Data("INPUT1.RAN"), dataSet);
  EXPECT_EQ(Data("MODEL.TMP"), "\"kept\"\r\n");
}

// Ten complete firms remain, with means 160.75 / 10 = 16.075 and 42 / 10 = 4.2. The second moments
// are divided by n and the variances by n - 1: for Staff, 234 / 10 = 23.4 and (234 - 10 x 4.2 x
// 4.2) / 9 = 6.4. A standardized eigenvector is the orthogonal one divided by its largest element
// in size, so 0.260456112 / 0.965485688 gives 0.269766932. In a matrix with a negative element,
// the positive ones get a leading blank.
TEST_F(ViewingRun, AssoctabAppendsTheMatricesAndRedoesInFixedNotation) {
  WriteFirms();
  const std::string dataSet = Data("INPUT1.RAN");
  // Only this first pass clicks Check1, so the matrices must be appended once. The expected text
  // runs to the end of the file and would not match if the second pass appended its fixed notation
  // too.
  std::vector<std::string> script =
      Join(kSelectBoth, {"form ASSOCTAB2", "equals Text1 X(2)=Staff", "shot /tmp/tavolin-assoctab.png",
                         "mouse-click Check1", "mouse-click Command1"});
  // Back in the selection: Redo shows the same variables without exponents.
  script = Join(
      Join(script, kSelectBoth),
      {"form ASSOCTAB2", "mouse-click Check2", "equals Command1 Redo", "mouse-click Command1", "form ASSOCTAB2",
       "equals Check2 Redo in floating point notation", "equals Command1 Done", "equals Text1 Sample variance matrix",
       "shot /tmp/tavolin-assoctab-fixed.png", "mouse-click Command1", "form SelVar1", "mouse-click Command2"});
  // Both passes happen in one run of the program, so the second selection starts from whatever
  // state the first one left.
  const auto run = Run("ASSOCTAB", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  // The ten complete firms; means, standard errors, matrices and
  // eigenvalues agree with R's colMeans, sd, cov, cor and eigen.
  EXPECT_EQ(AppendedText("Correlation matrix"), Lines({"",
                                                       "",
                                                       "Correlation matrix and its eigenvalues and eigenvectors",
                                                       "",
                                                       "Variables:",
                                                       "X(1)=Sales",
                                                       "X(2)=Staff",
                                                       "First chosen observation: t = 1 ",
                                                       "Last chosen observation: t = 12 ",
                                                       "",
                                                       "Variable  Sample mean Sample standard error",
                                                       "X(1)       16.0750000             8.2048851",
                                                       "X(2)        4.2000000             2.5298221",
                                                       "",
                                                       "",
                                                       "Sample second moments matrix (X'X/n)",
                                                       "3.18993750E+02 8.60000000E+01 ",
                                                       "8.60000000E+01 2.34000000E+01 ",
                                                       "Eigenvalues:",
                                                       "3.42193706E+02 2.00043860E-01 ",
                                                       "Orthogonal matrix of eigenvectors:",
                                                       " 9.65485688E-01 -2.60456112E-01 ",
                                                       " 2.60456112E-01  9.65485688E-01 ",
                                                       "Standardized eigenvectors:",
                                                       " 1.00000000E+00 -2.69766932E-01 ",
                                                       " 2.69766932E-01  1.00000000E+00 ",
                                                       "",
                                                       "",
                                                       "Sample variance matrix",
                                                       "6.73201389E+01 2.05388889E+01 ",
                                                       "2.05388889E+01 6.40000000E+00 ",
                                                       "Eigenvalues:",
                                                       "7.35978128E+01 1.22326082E-01 ",
                                                       "Orthogonal matrix of eigenvectors:",
                                                       " 9.56326814E-01 -2.92299546E-01 ",
                                                       " 2.92299546E-01  9.56326814E-01 ",
                                                       "Standardized eigenvectors:",
                                                       " 1.00000000E+00 -3.05648176E-01 ",
                                                       " 3.05648176E-01  1.00000000E+00 ",
                                                       "",
                                                       "",
                                                       "Sample correlation matrix",
                                                       "1.00000000E+00 9.89496943E-01 ",
                                                       "9.89496943E-01 1.00000000E+00 ",
                                                       "Eigenvalues:",
                                                       "1.98949694E+00 1.05030570E-02 ",
                                                       "Orthogonal matrix of eigenvectors:",
                                                       " 7.07106781E-01  7.07106781E-01 ",
                                                       " 7.07106781E-01 -7.07106781E-01 ",
                                                       "Standardized eigenvectors:",
                                                       " 1.00000000E+00  1.00000000E+00 ",
                                                       " 1.00000000E+00 -1.00000000E+00 ",
                                                       "",
                                                       "",
                                                       "Remark: Numbers with exponent E-15 or more negative should be",
                                                       "interpreted as zero.",
                                                       ""}));
  EXPECT_EQ(Data("INPUT1.RAN"), dataSet);
  EXPECT_EQ(Data("MODEL.TMP"), "\"kept\"\r\n");
}

// An output text that cannot be appended to (a folder, or a FIFO that a
// plain open would wait on for ever) is reported at once, and the text
// waits beside it for the next append that succeeds. On a full disk, the
// data home on it too, the text is shown under the message for the user to
// copy, and the program goes on.
TEST_F(ViewingRun, AnUnwritableOutputTextIsReportedAndTheTextKept) {
  // One program with its steps and a line that its appended text must contain.
  struct Case {
    const char* program;
    std::vector<std::string> window;  // from the program's window back to the selection
    // Searched for as a whole line in the kept text, or looked for in the message when the disk is
    // full.
    const char* keptLine;
  };
  // No option is clicked for DESCRIBE, so whole rows are skipped and the mean of Sales is 160.75 /
  // 10 = 16.075. Skipping per variable would give 15.61364, and the line would not be found.
  const std::vector<Case> cases = {
      {"DESCRIBE",
       {"form ADESCRIBE", "mouse-click Command2", "visible Check1 1", "mouse-click Check1", "mouse-click Command1"},
       "Sample mean: 16.075"},
      {"ASSOCTAB",
       {"form ASSOCTAB2", "equals Text1 X(2)=Staff", "mouse-click Check1", "mouse-click Command1"},
       "Correlation matrix and its eigenvalues and eigenvectors"},
  };
  // Written once for all eight runs, since neither program changes the data set.
  WriteFirms();
  const std::string output = dataFolder + "/OUTPUT.TXT";
  // The trace below prints these as numbers: 0 for Folder up to 3 for ReadOnly.
  enum class Kind { Folder, Fifo, FullDisk, ReadOnly };
  const std::string home = root + "/home";
  // ReadOnly, or another kind that leaves a plain file, has to come last, because the check after
  // the loop reads the output text back and expects the earlier line in it.
  for (Kind kind : {Kind::Folder, Kind::Fifo, Kind::FullDisk, Kind::ReadOnly}) {
    // The previous kind may have left a folder, a FIFO or a file under this name. It has to go
    // first, as mkfifo fails on a name that exists.
    fs::remove_all(output);
    if (kind == Kind::Fifo) {
      ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0);
    } else if (kind == Kind::Folder) {
      fs::create_directory(output);
    } else {
      // The earlier line lets the test see that a failed append neither shortens nor overwrites
      // what was there.
      WriteWholeFile(output, "earlier\r\n");
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.program) + " " + std::to_string(static_cast<int>(kind)));
      // Removed before each run, so that a kept text found afterwards comes from this program and
      // not from the one before.
      fs::remove(dataFolder + "/OUTPUTKEPT.TXT");
      // These steps follow the click on Command1 that leaves the window, so the append is tried at
      // that point and not when Check1 is ticked. The message has to be answered before the
      // selection comes back.
      const std::vector<std::string> said =
          kind == Kind::FullDisk
              ? CloseTextOfAFullDisk(home, c.keptLine)
              : std::vector<std::string>{"form MyMessageBoxFrm",
                                         "expect Label2 could not be written to TAVOLIN.DAT/OUTPUT.TXT", "answer 1"};
      const std::vector<std::string> script =
          Join({kSelectBoth, c.window, said, {"form SelVar1", "mouse-click Command2"}});
      // A folder or a FIFO in place of the text needs no special run. The write-protected file
      // needs a user whom its mode binds, and the full disk is set up through the environment
      // passed to the run.
      const auto run = kind == Kind::ReadOnly   ? RunWithReadOnly(c.program, script, output)
                       : kind == Kind::FullDisk ? Run(c.program, script, {work}, OutputTextOnAFullDisk(home))
                                                : Run(c.program, script);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      if (kind == Kind::FullDisk) {
        // With no room in the data folder or in the data home, neither place may hold a kept file,
        // not even an empty or partial one. The text was already checked in the message, so the
        // search below is skipped.
        EXPECT_FALSE(Exists(dataFolder + "/OUTPUTKEPT.TXT"));
        EXPECT_FALSE(Exists(home + "/tavolin/OUTPUTKEPT.TXT"));
        continue;
      }
      // The line ends on both sides make this match a complete line, not a part of a longer one.
      EXPECT_NE(Data("OUTPUTKEPT.TXT").find("\r\n" + std::string(c.keptLine) + "\r\n"), std::string::npos);
    }
  }
  EXPECT_EQ(Data("OUTPUT.TXT"), "earlier\r\n");
}

// Values near the largest doubles: DESCRIBE lists the minimum, maximum and
// quantiles as numbers, not "Inf", and says which sums are too large;
// ASSOCTAB shows the correlations of the plain firms for sales times 1e200,
// not an identity, and says which matrices are too large.
TEST_F(ViewingRun, ExtremeValuesGiveThePlainResultsOrSayTheyAreTooLarge) {
  // Ten rows, so that DESCRIBE has more than its minimum of nine observations.
  Eigen::MatrixXd x(10, 2);
  x << 1.5, 3, 0.25, 2, 1.75, 4, 1.0, 9, 0.5, 5, 1.25, 2, 0.75, 6, 1.6, 4, 0.1, 7, 1.1, 1;
  // Each value still fits in a double, the largest being 1.75E+308, but their sum of 9.8E+308 does
  // not. The mean, 9.8E+307, fits again, so it cannot be had by dividing the finished sum by ten:
  // that would give infinity.
  x.col(0) *= 1e308;
  WriteDataSet({"Huge", "Staff"}, x, kDefaultMissingValueCode);
  const auto describe = Run(
      "DESCRIBE",
      Join(kSelectBoth,
           {"form ADESCRIBE", "mouse-click Command2", "visible Check1 1", "equals List1 Minimum: 1E+307",
            "equals List1 Maximum: 1.75E+308", "equals List1 Sum: too large to be computed (beyond 1.7E+308)",
            "equals List1 Sample mean: 9.8E+307", "equals List1 90% quantile:  1.6E+308",
            "shot /tmp/tavolin-describe-extreme.png", "mouse-click Command1", "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(describe.exitCode, 0) << describe.err;

  // The firms of WriteFirms, their sales times 1e200.
  Eigen::MatrixXd firms(12, 2);
  firms << 12.5, 3, 7.25, 2, kDefaultMissingValueCode, 4, 30, 9, 18.75, 5, 9.5, 2, 22, 6, 15, 4, 11,
      kDefaultMissingValueCode, 26.5, 7, 5, 1, 14.25, 3;
  // The code must stay exactly as it is, since a scaled code would no longer be recognised as
  // missing and would enter the matrices as a value.
  for (Eigen::Index t = 0; t < 12; ++t)
    if (firms(t, 0) != kDefaultMissingValueCode) firms(t, 0) *= 1e200;
  WriteDataSet({"Sales", "Staff"}, firms, kDefaultMissingValueCode);
  // The means near 1.6E+201 and the standard errors near 8.2E+200 can be shown, but the variance
  // of Sales, about 67 x 1E+400, cannot. Correlations do not change with scale, so 0.989496943
  // must come out as for the plain firms, with eigenvalues 1 + 0.989496943 and 1 - 0.989496943.
  // Computing them from the overflowed variances would not give that.
  const auto assoctab =
      Run("ASSOCTAB",
          Join(kSelectBoth, {"form ASSOCTAB2", "equals Text1 X(1)      1.60750000E+201       8.20488506E+200",
                             "equals Text1 Sample variance matrix",
                             "equals Text1 The values are too large: elements of this matrix exceed 1.7E+308,",
                             "equals Text1 Sample correlation matrix", "equals Text1 1.00000000E+00 9.89496943E-01 ",
                             "equals Text1 1.98949694E+00 1.05030570E-02 ", "shot /tmp/tavolin-assoctab-extreme.png",
                             "mouse-click Command1", "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(assoctab.exitCode, 0) << assoctab.err;
}

// Flat is 5 throughout, so its variance is zero and a correlation would mean dividing by zero. The
// variance matrix is still shown, and the message takes the place of the correlation matrix alone.
// Four observations are enough here, unlike in DESCRIBE.
TEST_F(ViewingRun, AssoctabReplacesTheCorrelationsOfAConstantVariable) {
  // Quarterly series: the chosen range is told with the dates.
  Eigen::MatrixXd x(4, 2);
  x << 1, 5, 2, 5, 4, 5, 7, 5;
  // Type 2 makes WriteDataSet use four periods a year from 1990, which gives the dates 1990.1 and
  // 1990.4 expected below.
  WriteDataSet({"Rising", "Flat"}, x, kDefaultMissingValueCode, 2);
  const auto run = Run(
      "ASSOCTAB",
      Join(kSelectBoth, {"form ASSOCTAB2", "equals Text1 First chosen observation: t = 1 (=1990.1)",
                         "equals Text1 Last chosen observation: t = 4 (=1990.4)", "equals Text1 Sample variance matrix",
                         "equals Text1 Correlation matrix can not be computed",
                         "equals Text1 due to presence of a constant variable!", "mouse-click Command1", "form SelVar1",
                         "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace tav::test
