// The shared selection of variables, observations and subsamples, run
// through the test program SELTEST on small data sets written for each test.
#include <unistd.h>

#include <sys/stat.h>

#include <Eigen/Dense>
#include <filesystem>
#include <limits>

#include "common/dataset_files.h"
#include "common/session.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/read_into.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class SelectionRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    Install("SELTEST");
  }
  void Install(const std::string& name) { InstallProgram(std::string(TAVOLIN_TEST_BIN) + "/SELTEST", name); }

  // The selection settings of the test program (key=value lines).
  void Configure(const std::string& lines) { WriteWholeFile(work + "/SELTEST.CFG", lines); }

  void WriteDataSet(int16_t dataType, int16_t firstYear, int16_t firstPeriod, int16_t periodsPerYear,
                    const std::vector<std::string>& names, const Eigen::MatrixXd& x,
                    double code = kDefaultMissingValueCode) {
    DataSetHeader h;
    h.dataType = dataType;
    h.firstYear = firstYear;
    h.firstPeriod = firstPeriod;
    h.periodsPerYear = periodsPerYear;
    h.n = static_cast<int16_t>(x.rows());
    h.k = static_cast<int16_t>(x.cols());
    h.missingCode = code;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", names, "Selection test data"));
  }

  // Quarterly from 1990.1, 24 observations: Rate lacks the first, Cons the
  // last observation.
  void WriteQuarterly() {
    Eigen::MatrixXd x(24, 3);
    for (int t = 0; t < 24; ++t) x.row(t) << 100 + t, 0.5 * t, 50 + 2 * t;
    x(0, 1) = kDefaultMissingValueCode;
    x(23, 2) = kDefaultMissingValueCode;
    WriteDataSet(2, 1990, 1, 4, {"GDP", "Rate", "Cons"}, x);
  }

  // Cross-section of ten: X lacks observation 4, Y observation 7; A and B
  // are never present together.
  void WriteCrossSection() {
    Eigen::MatrixXd x(10, 4);
    for (int t = 0; t < 10; ++t)
      x.row(t) << t + 1, 2.5 * t, t % 2 ? kDefaultMissingValueCode : 1.0, t % 2 ? 2.0 : kDefaultMissingValueCode;
    x(3, 0) = kDefaultMissingValueCode;
    x(6, 1) = kDefaultMissingValueCode;
    WriteDataSet(0, 1, 1, 1, {"X", "Y", "A", "B"}, x);
  }

  // The kinds of dependent variable, cross-section of six.
  void WriteKinds() {
    Eigen::MatrixXd x(6, 5);
    x.col(0) << 0, 1, 0, 1, 1, 0;           // D: zero-one dummy
    x.col(1) << 0, 1, 2, 3, 1, 2;           // I: integer valued
    x.col(2) << 0, 0.5, 3, 0, 1.5, 2;       // Z: nonnegative with zeros
    x.col(3) << -1.5, 2.25, 4, 1, 0.5, -2;  // C: continuous
    x.col(4) << 5, 5, 5, 5, 5, 5;           // K: constant
    WriteDataSet(0, 1, 1, 1, {"D", "I", "Z", "C", "K"}, x);
  }

  static std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  std::vector<ProgramStart> Ended() const { return Started("TAVOLIN", {work}); }
};

TEST_F(SelectionRun, QuarterlyChainFromVariablesToDependentVariablesFillsTheStores) {
  WriteQuarterly();
  WriteWholeFile(dataFolder + "/OLD.TMP", "hand-over");
  const auto run = Run(
      "SELTEST",
      {"form SelVar1", "expect Label0 Select the variables to be tested", "enabled Command1 0",
       // Marking order, not data-set order, decides; an unmarked name leaves the order.
       "mouse-dblclick List2 2", "mouse-dblclick List2 1", "mouse-dblclick List2 0", "mouse-dblclick List2 2",
       "expect List2 * Rate", "expect List2 Cons", "shot /tmp/tavolin-selvar1.png", "mouse-click Command1",
       "form SELOBS", "expect Label1 Selected variables of the selection test",
       "expect List1 Selected variables:", "equals List1 First available observation: t = 2 (=1990.2)",
       "equals List1 Last available observation: t = 24 (=1995.4)", "enabled Continue 0", "mouse-click SubsetYes",
       "expect SubsetYes Oops", "expect SubsetNo Confirm", "form SELSS1", "equals Lower Lowerbound: t =2 (1990.2)",
       "equals Upper Upperbound: t =24 (1995.4)", "mouse-click LUp", "mouse-click LUp", "mouse-click LUp",
       "equals Lower Lowerbound: t =5 (1991.1)", "mouse-click UDown", "mouse-click UDown", "mouse-click UDown",
       "mouse-click UDown", "equals Upper Upperbound: t = 20 (1994.4)", "shot /tmp/tavolin-selss1.png",
       "mouse-click BoundsOK", "equals Label0 Chosen subsample: t = 5 to 20", "visible LUp 0", "mouse-click Continue",
       "form SELOBS", "equals List1 First chosen observation: t = 5 (=1991.1)",
       "equals List1 Last chosen observation: t = 20 (=1994.4)", "mouse-click SubsetNo", "enabled SubsetNo 0",
       "enabled Continue 1", "shot /tmp/tavolin-selobs.png", "mouse-click Continue", "form SelvarYInfo",
       "expect Label0 Characteristics of the dependent variables", "expect List1 GDP",
       "equals List2   First available observation = 2(=1990.2)",
       "equals List2   Last available observation  = 24(=1995.4)",
       "equals List2   First chosen observation = 5(=1991.1)", "equals List2   Last chosen observation  = 20(=1994.4)",
       "equals List2   Number of usable chosen observations: 16",
       "expect List2 Subsample characteristics:", "equals List2   Minimum value: 2.0000000E+000",
       "equals List2   Maximum value: 9.5000000E+000", "equals List2   Sample mean:   5.7500000E+000",
       "shot /tmp/tavolin-selvaryinfo.png", "mouse-click Command1", "form SELTEST1", "expect Text1 names=Rate,GDP",
       "equals Text1 observations=24", "equals Text1 available=2..24", "equals Text1 chosen=5..20",
       "expect Text1 y=Rate,GDP", "equals Text1 first value=2", "equals Text1 y lag lists=2 longest=0",
       "expect Text1 Dependent variables:", "equals Text1 Y(1) = Rate", "equals Text1 Y(2) = GDP",
       "expect Text1 Characteristics:", "shot /tmp/tavolin-seltest1.png", "mouse-click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Ended());
  EXPECT_TRUE(Exists(dataFolder + "/OLD.TMP")) << "nothing restarted the selection";
}

TEST_F(SelectionRun, LimitsOnTheNumberOfVariables) {
  WriteCrossSection();  // four variables
  struct Case {
    std::string config;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      // A maximum above the number of variables is dropped.
      {"min=2\nmax=5\n",
       {"equals Label3 Select at least 2 variables.", "dblclick List2 0",
        "equals Label3 Select at least 2 variables. Select 1 more!", "enabled Command1 0", "dblclick List2 1",
        "enabled Command1 1"}},
      // Too many by the bulk button; Oops! starts again with nothing marked.
      {"min=2\nmax=3\n",
       {"select List2 0 1 2 3", "click Command3",
        "equals Label3 Select at least 2 and at most 3 variables. Select 1 less!", "enabled Command1 0",
        "enabled Command3 0", "click Command4", "form SelVar1", "visible Command4 0", "enabled Command1 0",
        "dblclick List2 0", "equals Label3 Select at least 2 and at most 3 variables. Select 1 more!"}},
      {"min=2\nmax=2\n", {"equals Label3 Select exactly 2 variables."}},
      {"max=1\n",
       {"visible Command3 0", "equals Label3 Select no more than 1 variable.", "dblclick List2 0", "visible Command4 0",
        "enabled Command1 1", "dblclick List2 1", "equals Label3 Select no more than 1 variable. Select 1 less!",
        "enabled Command1 0"}},
      {"", {"visible Label3 0", "dblclick List2 0", "enabled Command1 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    Configure(c.config);
    const auto run = Run("SELTEST", Join(Join({"form SelVar1"}, c.lines), {"click Command2"}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), Ended()) << "Cancel on the first form ends the program";
  }
}

TEST_F(SelectionRun, OneVariableIsMarkedAtOnceAndTooHighAMinimumStopsThere) {
  WriteDataSet(1, 1960, 1, 1, {"Only"}, Eigen::MatrixXd::Constant(5, 1, 1.0));
  Configure("min=2\n");
  auto run =
      Run("SELTEST",
          {"form SelVar1", "visible List2 0", "expect Label2 Available variable:", "expect Label2 Only",
           "expect Label2 this variable is automatically selected.",
           "equals Label2 Since there is only one variable to choose from, this variable is automatically selected.  "
           "However, you have to select 1 variable more, which is not possible. Therefore, you cannot continue!",
           "expect Command1 Continue", "enabled Command1 0", "shot /tmp/tavolin-selvar1-one.png", "click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  Configure("");
  run = Run("SELTEST", {"form SelVar1", "expect Command1 Continue", "click Command1", "form SELOBS",
                        "expect List1 Selected variable:", "click GoBack", "form SelVar1", "click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(SelectionRun, ADataSetWithoutMissingValueCodeIsOnlyRead) {
  // The selection works with the suite's default code in memory; the file
  // keeps its code 0 and every byte.
  Eigen::MatrixXd x(4, 2);
  x << 1, 2, 3, 4, 5, 6, 7, 8;
  WriteDataSet(2, 1990, 1, 4, {"GDP", "Rate"}, x, 0.0);
  const std::string values = dataFolder + "/INPUT1.RAN";
  const std::string before = ReadWholeFile(values);
  const auto run = Run("SELTEST", {"form SelVar1", "expect List2 Rate", "dblclick List2 0", "click Command1",
                                   "form SELOBS", "click GoBack", "form SelVar1", "click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(values), before);
  DataSetHeader h;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(values), h));
  EXPECT_EQ(h.missingCode, 0.0);
}

TEST_F(SelectionRun, AReadOnlyDataSetWithoutCodeIsUsedAndLeftAsItWas) {
  Eigen::MatrixXd x(4, 2);
  x << 1, 2, 3, 4, 5, 6, 7, 8;
  WriteDataSet(2, 1990, 1, 4, {"GDP", "Rate"}, x, 0.0);
  const std::string values = dataFolder + "/INPUT1.RAN";
  const std::string before = ReadWholeFile(values);
  // Nothing is to be written, so nothing is refused: no message.
  const std::vector<std::string> lines = {"form SelVar1", "dblclick List2 0", "click Command1", "form SELOBS",
                                          "click GoBack", "form SelVar1",     "click Command2"};
  ProgramRun run;
  if (geteuid() != 0) {
    fs::permissions(dataFolder, fs::perms::owner_read | fs::perms::owner_exec);
    run = Run("SELTEST", lines);
    fs::permissions(dataFolder, fs::perms::owner_all);
  } else {
    // Root writes anywhere: run the program as an unprivileged user who may
    // use every folder but the data folder.
    for (const std::string& d : {root, mainFolder, work, start}) fs::permissions(d, fs::perms::all);
    fs::permissions(dataFolder, fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    WriteWholeFile(script, text);
    run = RunProgram("/usr/bin/setpriv",
                     {"--reuid=65534", "--regid=65534", "--clear-groups", mainFolder + "/SELTEST", work},
                     {{"TAVOLIN_SCRIPT", script}, {"TAVOLIN_SCRIPT_LOG", log}, {"HOME", work}}, 60);
  }
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(values), before);
  EXPECT_EQ(Starts(), Ended());
}

TEST_F(SelectionRun, CrossSectionKeepsItsGapsAndTheChainEndsInTheStores) {
  WriteCrossSection();
  Configure("first=SELTEST0\n");
  const auto run =
      Run("SELTEST",
          {"form SELTEST0", "click Command1", "form SelVar1", "expect Command2 Back", "dblclick List2 0",
           "dblclick List2 1", "click Command1", "form SELOBS", "equals List1 First available observation: t = 1",
           "equals List1 Last available observation: t = 10", "equals List1 Number of missing variables in between:  2",
           "click SubsetNo", "expect List1 = chosen", "enabled Continue 1", "click Continue", "form SelvarYInfo",
           "equals List2   First observation = 1", "equals List2   Number of usable observations: 9", "click Command1",
           "form SELTEST1", "expect Text1 names=X,Y", "equals Text1 chosen=1..10", "equals Text1 Y(1) = X",
           // A read past the end of a store is reported, and the program ends as usual.
           "click Command1", "form MyMessageBoxFrm",
           "equals Label2 The selection of variables could not be read: SelectedNameStore: index 3",
           "equals Label2 lies outside 1..2", "answer 1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Ended());
}

TEST_F(SelectionRun, VariablesWithoutACommonObservationAreRefused) {
  WriteCrossSection();
  const auto run =
      Run("SELTEST", {"form SelVar1", "dblclick List2 2", "dblclick List2 3", "click Command1",
                      "expect Label3 The chosen variables have no valid observations in common!", "enabled Command1 0",
                      "enabled List2 0", "shot /tmp/tavolin-selvar1-nocommon.png", "click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(SelectionRun, ATimeSeriesWithAnInnerGapSendsTheUserBackToTheVariables) {
  Eigen::MatrixXd x(10, 2);
  for (int t = 0; t < 10; ++t) x.row(t) << t, 2 * t;
  x(4, 0) = kDefaultMissingValueCode;
  WriteDataSet(1, 1960, 1, 1, {"Gap", "Full"}, x);
  WriteWholeFile(dataFolder + "/ROUTE.TMP", "\"OLS\"\r\n");
  WriteWholeFile(dataFolder + "/KEEP.TXT", "user data");
  const auto run =
      Run("SELTEST", {"form SelVar1", "dblclick List2 0", "click Command1", "form MyMessageBoxFrm",
                      "expect Label2 Missing values are only allowed at the beginning and/or end of the data",
                      "expect Label2 for time series data!", "expect Label2 Gap is missing at t = 5 (=1964).",
                      "expect Label1 Error in data file", "answer 1",
                      // The selection starts again; the full series alone passes.
                      "form SelVar1", "enabled Command1 0", "dblclick List2 1", "click Command1", "form SELOBS",
                      "equals List1 Last available observation: t = 10 (=1969)", "click GoBack", "form SelVar1",
                      "click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(dataFolder + "/ROUTE.TMP"));
  EXPECT_FALSE(Exists(dataFolder + "/TMP.TMP"));
  EXPECT_TRUE(Exists(dataFolder + "/KEEP.TXT"));
  EXPECT_TRUE(Exists(dataFolder + "/INPUT1.RAN"));
}

TEST_F(SelectionRun, SubsampleBoundsStayInsideTheAvailableRange) {
  Eigen::MatrixXd x(30, 1);
  for (int t = 0; t < 30; ++t) x(t, 0) = t * 1.5;
  WriteDataSet(1, 1960, 1, 1, {"Series"}, x);
  std::vector<std::string> lines = {
      "form SelVar1", "click Command1", "form SELOBS", "click SubsetYes", "form SELSS1",
      // LDown at the lower limit clamps and resets the step.
      "click StapX10", "equals Stap 10", "equals LDown 10 Down", "click LDown", "equals Lower Lowerbound: t = 1 (1960)",
      "equals Stap 1", "click StepDown", "equals Stap 1", "click StapOver10", "equals Stap 1",
      // 15 and 25 divided by 10 go to the even neighbour.
      "click StapX10", "click StepUp", "click StepUp", "click StepUp", "click StepUp", "click StepUp", "equals Stap 15",
      "click StapOver10", "equals Stap 2", "click StapX10", "click StepUp", "click StepUp", "click StepUp",
      "click StepUp", "click StepUp", "equals Stap 25", "click StapOver10", "equals Stap 2",
      // The step never passes 10000.
      "click StapX10", "click StapX10", "click StapX10", "click StapX10", "equals Stap 10000", "click StepUp",
      "equals Stap 10000", "equals UUp 10000 Up"};
  // Lower bound up to 25, then a step of 10 that would pass the upper bound.
  lines.insert(lines.end(), {"click StapOver10",
                             "click StapOver10",
                             "click StapOver10",
                             "equals Stap 10",
                             "click LUp",
                             "click LUp",
                             "equals Lower Lowerbound: t =21 (1980)",
                             "click StepDown",
                             "click StepDown",
                             "click StepDown",
                             "click StepDown",
                             "click StepDown",
                             "click StepDown",
                             "equals Stap 4",
                             "click LUp",
                             "equals Lower Lowerbound: t =25 (1984)",
                             "click StapX10",
                             "click LUp",
                             "equals Lower Lowerbound: t =26 (1985)",
                             "equals Stap 1"});
  for (int i = 0; i < 5; ++i) lines.push_back("click LUp");
  lines.insert(
      lines.end(),
      {"equals Lower Lowerbound: t =29 (1988)", "equals Upper Upperbound: t =30 (1989)",
       // Nothing moves once the bounds are neighbours or at the limit.
       "click UDown", "equals Upper Upperbound: t = 30 (1989)", "click StepUp", "click UUp",
       "equals Upper Upperbound: t =30 (1989)", "equals Stap 2", "click BoundsOK",
       "equals Label0 Chosen subsample: t = 29 to 30",
       // Oops! starts again with the whole range.
       "click Oops", "form SELSS1", "equals Lower Lowerbound: t =1 (1960)", "visible BoundsOK 1", "click UDown",
       "click UDown", "click UDown", "click UDown", "click UDown", "equals Upper Upperbound: t = 25 (1984)",
       "click StapX10", "click UUp", "equals Upper Upperbound: t =26 (1985)", "equals Stap 1", "click Oops",
       "form SELSS1", "click BoundsOK", "click Continue", "form SELOBS", "expect List1 = chosen", "click SubsetNo",
       "click Continue", "form SelvarYInfo", "equals List2   First observation = 1(=1960)", "click Command1",
       "form SELTEST1", "equals Text1 chosen=1..30", "click Command2"});
  const auto run = Run("SELTEST", lines);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(SelectionRun, DependentVariableAdviceFollowsTheProgram) {
  WriteKinds();
  struct Case {
    std::string program;
    std::string traits;  // as the program's setup sets them
    int variable;        // 0 D, 1 I, 2 Z, 3 C
    std::vector<std::string> expects;
    bool continues;
  };
  const std::vector<Case> cases = {
      {"SELTEST",
       "",
       0,
       {"expect Label0 Characteristics of the dependent variable",
        "expect Label1 Dependent variable:", "equals List2   This variable is a zero-one dummy variable.",
        "expect List2   A discrete dependent variable model (Probit/Logit) is more suitable!"},
       true},
      {"CENSFIT",
       "yadvice=tobit\n",
       1,
       {"expect List2 The chosen Y variable is discrete and therefore NOT of this type!", "form CENSFITINFO",
        "form SelvarYInfo"},
       false},
      {"CENSFIT",
       "yadvice=tobit\n",
       2,
       {"equals List2   This variable is nonnegative, with 2 zero values.",
        "expect List2   A Tobit model is therefore suitable"},
       true},
      {"CATFIT",
       "yadvice=discrete\n",
       3,
       {"expect List2   This variable is NOT discrete valued. Therefore, you cannot continue! ",
        "expect List2   This variable is continuously distributed!"},
       false},
      {"POISSONG", "yadvice=poisson\n", 1, {"expect List2   A Poisson model is suitable."}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " variable " + std::to_string(c.variable));
    Install(c.program);
    Configure(c.traits);
    std::vector<std::string> lines = {"form SelVar1",    "dblclick List2 " + std::to_string(c.variable),
                                      "click Command1",  "form SELOBS",
                                      "click SubsetNo",  "click Continue",
                                      "form SelvarYInfo"};
    lines = Join(lines, c.expects);
    if (c.continues) {
      lines = Join(lines, {"enabled Command1 1", "click Command1", "form SELTEST1", "click Command2"});
    } else {
      lines = Join(lines, {"enabled Command1 0", "click Command2", "form SelVar1", "click Command2"});
    }
    const auto run = Run(c.program, lines);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), Ended());
  }
}

// The variable selection of a program follows the traits its setup sets,
// whatever the program is called.
TEST_F(SelectionRun, SelectionTraitsComeFromTheProgramsSetup) {
  struct Case {
    const char* what;
    bool crossSection;  // else the quarterly data set
    std::string traits;
    std::string levels;  // Global.var; empty: none, every level switch 0
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"no common observation accepted",
       true,
       "nocommon=1\n",
       "",
       {"dblclick List2 2", "dblclick List2 3", "click Command1", "form SELOBS", "click GoBack"}},
      {"fixed title",
       true,
       "fixedtitle=Select the time series for GARCH modeling\n",
       "",
       {"expect Label0 Select the time series for GARCH modeling"}},
      // Below the multiple-regression level: two variables, and the quarterly
      // data seen as a cross-section.
      {"bivariate at the novice level",
       false,
       "bivariate=1\nmin=1\nmax=3\n",
       "",
       {"expect Label3 Select exactly 2 variables.", "dblclick List2 0", "dblclick List2 1", "click Command1",
        "form SELOBS", "expect List1 First available observation: t = 2 \n", "click GoBack"}},
      {"bivariate trait above the novice level",
       false,
       "bivariate=1\n",
       "0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n",
       {"visible Label3 0", "dblclick List2 0", "dblclick List2 1", "click Command1", "form SELOBS",
        "expect List1 First available observation: t = 2 (=1990.2)", "click GoBack"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.crossSection)
      WriteCrossSection();
    else
      WriteQuarterly();
    Configure(c.traits);
    std::error_code ec;
    fs::remove(work + "/Global.var", ec);
    if (!c.levels.empty()) WriteWholeFile(work + "/Global.var", c.levels);
    std::vector<std::string> lines = Join({"form SelVar1"}, c.lines);
    lines = Join(lines, {"form SelVar1", "click Command2"});
    const auto run = Run("SELTEST", lines);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), Ended());
  }
}

TEST_F(SelectionRun, ADamagedDataSetIsReportedAndTheProgramEndsAsUsual) {
  WriteQuarterly();
  const std::string names = dataFolder + "/INPUT2.RAN";
  std::string bytes = ReadWholeFile(names);
  bytes.resize(bytes.size() - 1);  // the last name record is short
  WriteWholeFile(names, bytes);
  const auto run = Run(
      "SELTEST", {"form MyMessageBoxFrm", "expect Label2 Error encountered while reading file TAVOLIN.DAT/INPUT2.RAN",
                  "expect Label1 Tavolin module SELTEST", "answer 1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Ended());
  EXPECT_EQ(ReadWholeFile(names), bytes);
}

TEST_F(SelectionRun, ABivariateProgramRefusesADataSetOfOneVariable) {
  WriteDataSet(1, 1960, 1, 1, {"Only"}, Eigen::MatrixXd::Constant(5, 1, 1.0));
  Configure("bivariate=1\n");
  const auto run =
      Run("SELTEST", {"form MyMessageBoxFrm", "expect Label2 Not enough variables to conduct bivariate OLS",
                      "expect Label1 Tavolin module SELTEST", "answer 1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Ended());
}

TEST_F(SelectionRun, ProgramsThatNeedNoPausePassOnAtOnce) {
  WriteKinds();
  Install("OPTLIK");
  Configure("yinfoatonce=1\n");
  const auto run = Run("OPTLIK", {"form SelVar1", "dblclick List2 2", "click Command1", "form SELOBS", "click SubsetNo",
                                  "click Continue", "form SELTEST1", "expect Text1 Y = Z", "click Command2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(SelectionRun, AConstantDependentVariableEndsTheProgram) {
  WriteKinds();
  const auto run =
      Run("SELTEST",
          {"form SelVar1", "dblclick List2 4", "click Command1", "form SELOBS", "click SubsetNo", "click Continue",
           "form MyMessageBoxFrm", "expect Label2 Variable \"K\" is constant (5)!",
           "expect Label2 Module SELTEST will be terminated.", "expect Label1 Error in module SELTEST", "answer 1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Ended());
}

}  // namespace
}  // namespace tav::test
