// RECODE driven through its forms by pointer and keyboard, started as the
// main program's menu starts it, on a real quarterly data set (the input of
// tests/reference/recode/transformations.inp): each button of its menus
// appends its new variable, checked against the stored reference, and a
// failure during the append leaves the old data set whole.
#include <Eigen/Dense>

#include <cmath>
#include <filesystem>

#include "common/dataset_files.h"
#include "common/session.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/read_into.h"
#include "tests/support/reference_tables.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class RecodeRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("RECODE"), "RECODE");
    WriteResearchGlobals();
    const auto cells = ReferenceCells("recode", "transformations_input.csv");
    ASSERT_EQ(cells.size(), 56U);
    input.resize(55, 4);
    for (int t = 0; t < 55; ++t)
      for (int j = 0; j < 4; ++j)
        input(t, j) = ReferenceCellNumber(cells[static_cast<std::size_t>(t) + 1][static_cast<std::size_t>(j)]);
    WriteQuarterly();
  }
  // The four variables, quarterly from 1974.1, without a missing-value code
  // of their own.
  void WriteQuarterly() {
    DataSetHeader h{.dataType = 2, .firstYear = 1974, .firstPeriod = 1, .periodsPerYear = 4, .n = 55, .k = 4};
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, input));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"LRM", "LRY", "IBO", "IDE"}, "Denmark"));
  }
  // Column `name` of a reference file, missing values as kDefaultMissingValueCode.
  static Eigen::VectorXd Column(const char* file, const std::string& name) {
    const auto cells = ReferenceCells("recode", file);
    std::size_t j = 0;
    while (j < cells[0].size() && cells[0][j] != name) ++j;
    EXPECT_LT(j, cells[0].size()) << name;
    Eigen::VectorXd v(55);
    for (int t = 0; t < 55; ++t) {
      const auto& row = cells[static_cast<std::size_t>(t) + 1];
      v(t) = j < row.size() && !row[j].empty() ? ReferenceCellNumber(row[j]) : kDefaultMissingValueCode;
    }
    return v;
  }
  // The reference of the transformations of one variable.
  static Eigen::VectorXd Reference(const std::string& name) { return Column("transformations.csv", name); }
  // The reference of the new variables made from several variables or from
  // the observation index.
  static Eigen::VectorXd Derived(const std::string& name) { return Column("derived_variables.csv", name); }
  Eigen::MatrixXd input;
};

TEST_F(RecodeRun, TheMainMenuStartsRecodeOnTheWorkFolder) {
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  // The main program's own files, which a run from its menu finds.
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  WriteWholeFile(mainFolder + "/COMPDATE.TXT", "2014,2,13\r\n");
  const auto run =
      Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(3)", "equals Label2(2) Input", "mouse-move Label2(2)",
                      "equals Label3(2) Transform variables", "mouse-click Label3(2)"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("RECODE", {work}));
}

TEST_F(RecodeRun, ALogarithmAFormulaAndALagAreAppendedAsTheReferenceHasThem) {
  const auto run = Run(
      "RECODE",
      {// The logarithm of LRY.
       "form IRECODE", "equals Command13 Cancel", "equals List1 IDE", "mouse-click Command3", "form SelVar1",
       "equals Label0 x -> ln(x). Select variables to be transformed.", "mouse-dblclick List2 1",
       "mouse-click Command1", "form IRECODEF", "equals Label0 LOG transformation", "equals List2 LN[LRY]",
       "mouse-click Command1",
       // A formula of IBO: a mistake is shown where it is, then corrected.
       "form IRECODE", "equals Command13 Done", "equals List1 LN[LRY]", "mouse-click Command11", "form IRECODECustom",
       "keyboard Text2 x*x/2(3)", "press Enter",
       "equals Label3 At character 6: An operator is missing before \"(\": write * for a product.",
       "keyboard Text2 x*x/2", "press Enter", "form SelVar1",
       "equals Label0 x -> x*x/2. Select variables to be "
       "transformed.",
       "mouse-dblclick List2 2", "mouse-click Command1", "form IRECODEF", "equals Label0 Transformation: x -> x*x/2",
       "equals List2 x*x/2, x = IBO", "mouse-click Command1",
       // The lag of order 2 of LRM, from the time-series menu.
       "form IRECODE", "mouse-click Command12", "form IRECODETS", "mouse-click Command1", "visible Frame2 1",
       "equals Frame2 Lag m = 1", "enabled mDown 0", "mouse-click mUp", "equals Frame2 Lag m = 2", "enabled Command2 0",
       "mouse-click Command1", "form SelVar1", "equals Label0 x(t) -> x(t-2). Select variables to be transformed.",
       "mouse-dblclick List2 0", "mouse-click Command1", "form IRECODEF",
       "equals Label0 Transformation: LAG2[x(t)] = x(t-2)", "equals List2 LAG2[LRM]", "mouse-click Command1",
       // Its first two quarters are missing: the data set takes a code, asked first.
       "form MyMessageBoxFrm", "answer 6", "form IRECODE", "equals List1 LAG2[LRM]",
       // A formula whose numbers have decimals, as the desktop's decimal
       // comma must not change them.
       "mouse-click Command11", "form IRECODECustom", "keyboard Text2 {x^0.5}*1.5+0.25", "press Enter", "form SelVar1",
       "mouse-dblclick List2 1", "mouse-click Command1", "form IRECODEF", "mouse-click Command1", "form IRECODE",
       "mouse-click Command13"},
      {work}, DesktopCommaEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));

  DataSetHeader h;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(dataFolder + "/INPUT1.RAN"), h));
  EXPECT_EQ(h, (DataSetHeader{.dataType = 2,
                              .firstYear = 1974,
                              .firstPeriod = 1,
                              .periodsPerYear = 4,
                              .n = 55,
                              .k = 8,
                              .missingCode = kDefaultMissingValueCode}));
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(dataFolder + "/INPUT2.RAN", 8), names));
  EXPECT_EQ(names, (std::vector<std::string>{"LRM", "LRY", "IBO", "IDE", "LN[LRY]", "x*x/2, x = IBO", "LAG2[LRM]",
                                             "{x^0.5}*1.5+0.25, x = LRY"}));
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(dataFolder + "/INPUT1.RAN"), x));
  EXPECT_EQ(x.leftCols(4), input);
  EXPECT_EQ(Eigen::VectorXd(x.col(4)), Reference("LN[LRY]"));
  const Eigen::VectorXd half = input.col(2).cwiseProduct(input.col(2)) / 2;
  EXPECT_EQ(Eigen::VectorXd(x.col(5)), half);
  EXPECT_EQ(Eigen::VectorXd(x.col(6)), Reference("LAG2[LRM]"));
  const Eigen::VectorXd decimals = input.col(1).cwiseSqrt() * 1.5 + Eigen::VectorXd::Constant(55, 0.25);
  EXPECT_LT((x.col(7) - decimals).cwiseAbs().maxCoeff(), 1e-15 * decimals.cwiseAbs().maxCoeff()) << x.col(7);
}

// The time-series menu: the moving average of order 4 (the quarterly
// default, which goes no lower than 2), the percentage change and the
// partial sum are appended as gretl has them; the trend and the seasonal
// dummies once only.
TEST_F(RecodeRun, TheTimeSeriesMenuAppendsOrdersAndCalendarVariables) {
  const auto run =
      Run("RECODE",
          {"form IRECODE", "mouse-click Command12", "form IRECODETS", "shot /tmp/recode_ts.png",
           // The moving average starts at m = 4 on quarterly data and goes no lower than 2.
           "mouse-click Command4", "equals Frame2 m = 4", "enabled mDown 1", "mouse-click mDown", "mouse-click mDown",
           "equals Frame2 m = 2", "enabled mDown 0", "mouse-click mUp", "mouse-click mUp", "equals Frame2 m = 4",
           "press Enter", "form SelVar1", "mouse-dblclick List2 3", "mouse-click Command1", "form IRECODEF",
           "equals List2 MA4[IDE]", "mouse-click Command1", "form MyMessageBoxFrm", "answer 6",
           // The percentage change of order 1, and the partial sum.
           "form IRECODE", "mouse-click Command12", "form IRECODETS", "mouse-click Command3", "mouse-click Command3",
           "form SelVar1", "mouse-dblclick List2 3", "mouse-click Command1", "form IRECODEF", "equals List2 %DIF1[IDE]",
           "mouse-click Command1", "form IRECODE", "mouse-click Command12", "form IRECODETS", "mouse-click Command5",
           "form SelVar1", "mouse-dblclick List2 2", "mouse-click Command1", "form IRECODEF", "equals List2 CUM[IBO]",
           "mouse-click Command1",
           // The trend and the seasonal dummies.
           "form IRECODE", "mouse-click Command12", "form IRECODETS", "mouse-click Command6", "enabled Command6 0",
           "mouse-click Command7", "enabled Command7 0", "equals List1 Seasonal dummy 4", "mouse-click Command8",
           "form IRECODE", "mouse-click Command12", "form IRECODETS", "enabled Command6 0", "enabled Command7 0",
           "mouse-click Command8", "form IRECODE", "mouse-click Command13"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(dataFolder + "/INPUT2.RAN", 12), names));
  EXPECT_EQ(names, (std::vector<std::string>{"LRM", "LRY", "IBO", "IDE", "MA4[IDE]", "%DIF1[IDE]", "CUM[IBO]",
                                             "Time trend t (1974.1->t=1)", "Seasonal dummy 1", "Seasonal dummy 2",
                                             "Seasonal dummy 3", "Seasonal dummy 4"}));
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(dataFolder + "/INPUT1.RAN"), x));
  EXPECT_EQ(Eigen::VectorXd(x.col(4)), Reference("MA4[IDE]"));
  EXPECT_EQ(Eigen::VectorXd(x.col(5)), Reference("%DIF1[IDE]"));
  EXPECT_EQ(Eigen::VectorXd(x.col(6)), Reference("CUM[IBO]"));
  EXPECT_EQ(Eigen::VectorXd(x.col(7)), Eigen::VectorXd::LinSpaced(55, 1, 55));
  for (int t = 0; t < 55; ++t) EXPECT_EQ(x(t, 8 + t % 4), 1) << t;
  EXPECT_EQ(x.rightCols(4).sum(), 55);
}

// The threshold buttons take a by the keyboard; a name the data set already
// holds is said before anything is computed; going back from the selection
// returns to the menu.
TEST_F(RecodeRun, ThresholdsNamesAndTheWayBack) {
  const auto run = Run("RECODE",
                       {"form IRECODE", "shot /tmp/recode_menu.png", "mouse-click Command7", "visible Text2 1",
                        "equals Label1 Enter a and hit ENTER:", "equals Command8 MIN transformation: x -> Min(x,a)",
                        "keyboard Text2 0,16", "press Enter", "form SelVar1",
                        "equals Label0 x -> MAX(x,.16). Select variables to be transformed.", "mouse-dblclick List2 2",
                        "mouse-click Command1", "form IRECODEF", "equals List2 MAX[IBO,.16]", "mouse-click Command1",
                        // The same again: its name is taken.
                        "form IRECODE", "mouse-click Command7", "keyboard Text2 .16", "press Enter", "form SelVar1",
                        "mouse-dblclick List2 2", "mouse-click Command1", "form IRECODEF",
                        "expect Text3 The data set already holds a variable named MAX[IBO,.16]", "enabled Command1 0",
                        "mouse-click Command2",
                        // Back from the selection.
                        "form IRECODE", "mouse-click Command3", "form SelVar1", "equals Command2 Back",
                        "mouse-click Command2", "form IRECODE", "equals List1 MAX[IBO,.16]", "mouse-click Command13"},
                       {work}, DesktopCommaEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(dataFolder + "/INPUT1.RAN"), x));
  ASSERT_EQ(x.cols(), 5);
  EXPECT_EQ(Eigen::VectorXd(x.col(4)), Eigen::VectorXd(input.col(2).cwiseMax(0.16)));
}

// Every button of the menus that makes one new variable and that the tests
// above do not drive: each is reached by pointer and keyboard, its variable
// proposed under its name and appended, and compared with gretl's. The
// 1-or-missing thresholds are offered on cross-section data only, so they
// run on the same values as a cross section.
TEST_F(RecodeRun, EachRemainingButtonAppendsItsVariableAsTheReferenceHasIt) {
  struct Case {
    std::vector<std::string> toSelection;  // from the menu to the choice of variables; empty: appended at once
    int variable;                          // the row of the variable chosen
    bool crossSection;
    std::string name;
    const char* file;
    const char* column;
  };
  const auto threshold = [](const char* button, const char* a) {
    return std::vector<std::string>{"mouse-click " + std::string(button), "visible Text2 1",
                                    "keyboard Text2 " + std::string(a), "press Enter"};
  };
  const std::vector<Case> cases = {
      {{"mouse-click Command4"}, 2, false, "EXP[IBO]", "transformations.csv", "EXP[IBO]"},
      {threshold("Command8", "0,16"), 2, false, "MIN[IBO,.16]", "against_constants.csv", "MIN"},
      {threshold("Command9", "5.9"), 1, false, "I[LRY>5.9]", "against_constants.csv", "ABOVE"},
      {threshold("Command10", ".09"), 3, false, "I[IDE<.09]", "against_constants.csv", "BELOW"},
      {threshold("Command14", "0.0955"), 3, false, "I[IDE=.0955]", "against_constants.csv", "EQUAL"},
      {threshold("Command15", "5.9"), 1, true, "1 if LRY>5.9, missing value if not", "against_constants.csv",
       "ONE_ABOVE"},
      {threshold("Command16", ".09"), 3, true, "1 if IDE<.09, missing value if not", "against_constants.csv",
       "ONE_BELOW"},
      {threshold("Command17", ".0955"), 3, true, "1 if IDE=.0955, missing value if not", "against_constants.csv",
       "ONE_EQUAL"},
      {{"mouse-click Command12", "form IRECODETS", "mouse-click Command2", "equals Frame2 Lag m = 1", "mouse-click mUp",
        "mouse-click Command2"},
       0,
       false,
       "DIF2[LRM]",
       "transformations.csv",
       "DIF2[LRM]"},
      {{}, -1, false, "1", "against_constants.csv", "ONE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.crossSection) {
      ASSERT_TRUE(WriteCrossSection(input, {"LRM", "LRY", "IBO", "IDE"}, "Denmark"));
    }
    std::vector<std::string> script = {"form IRECODE"};
    if (c.toSelection.empty()) {
      script.insert(script.end(), {"mouse-click Command5", "form IRECODE", "equals List1 1", "enabled Command5 0"});
    } else {
      script.insert(script.end(), c.toSelection.begin(), c.toSelection.end());
      script.insert(script.end(),
                    {"form SelVar1", "mouse-dblclick List2 " + std::to_string(c.variable), "mouse-click Command1",
                     "form IRECODEF", "equals List2 " + c.name, "mouse-click Command1"});
      // The quarterly data set has no code yet: the first missing value asks
      // for one (the cross-section has its own).
      if (!c.crossSection && (Column(c.file, c.column).array() == kDefaultMissingValueCode).any())
        script.insert(script.end(), {"form MyMessageBoxFrm", "answer 6"});
      script.insert(script.end(), {"form IRECODE", "equals List1 " + c.name});
    }
    script.emplace_back("mouse-click Command13");
    const auto run = Run("RECODE", script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> names;
    ASSERT_TRUE(ReadInto(ReadVariableNames(dataFolder + "/INPUT2.RAN", 5), names));
    EXPECT_EQ(names.back(), c.name);
    Eigen::MatrixXd x;
    ASSERT_TRUE(ReadInto(ReadDataMatrix(dataFolder + "/INPUT1.RAN"), x));
    ASSERT_EQ(x.cols(), 5);
    EXPECT_EQ(x.leftCols(4), input);
    EXPECT_EQ(Eigen::VectorXd(x.col(4)), Column(c.file, c.column));
    // The next button starts from the four variables again.
    WriteQuarterly();
  }
}

// The new names file cannot be put in place (a folder stands where its new
// file is written): the user is told, and the data set is what it was, byte
// for byte, its missing-value code included.
TEST_F(RecodeRun, AnAppendThatFailsLeavesTheOldDataSetWhole) {
  fs::create_directories(dataFolder + "/INPUT2.RAN.NEW/in the way");
  const std::string values = Data("INPUT1.RAN"), names = Data("INPUT2.RAN");
  const auto run = Run("RECODE", {"form IRECODE", "mouse-click Command5", "form MyMessageBoxFrm",
                                  "expect Label2 The merged data could not be written to the data folder", "answer 1",
                                  "form IRECODE", "enabled Command5 0", "equals List1 IDE", "mouse-click Command13"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Data("INPUT1.RAN"), values);
  EXPECT_EQ(Data("INPUT2.RAN"), names);
  EXPECT_FALSE(Exists(dataFolder + "/COMMIT.JNL"));
}

// A lag of LRM up to the box that asks for the missing value code.
std::vector<std::string> LagUpToTheQuestion() {
  return {"form IRECODE",         "mouse-click Command12", "form IRECODETS",         "mouse-click Command1",
          "mouse-click Command1", "form SelVar1",          "mouse-dblclick List2 0", "mouse-click Command1",
          "form IRECODEF",        "mouse-click Command1",  "form MyMessageBoxFrm"};
}

// The data set has no missing-value code: the first new variable with a
// missing value asks before the code is written, a "No" appends nothing, and
// where a value of the data set equals the code the append is refused, so
// that no value the user typed turns into a missing one. The question is
// answered by the pointer or from the keyboard alone, the pointer never on
// the box: Escape, Tab then Enter, "N" and Alt+N append nothing, "Y" appends.
TEST_F(RecodeRun, TheMissingCodeIsWrittenOnlyWhenAskedAndNeverOverAValue) {
  auto lag = LagUpToTheQuestion();
  lag.push_back("expect Label2 The data set has no missing value code yet.");
  const std::string values = Data("INPUT1.RAN"), names = Data("INPUT2.RAN");
  for (const std::vector<std::string>& no :
       std::vector<std::vector<std::string>>{{"answer 7"},
                                             {"press Escape"},
                                             {"press Tab", "shot /tmp/tavolin-recode-box-keys.png", "press Enter"},
                                             {"press Shift+Tab", "press Tab", "press Enter"},
                                             {"press N"},
                                             {"press Alt+N"}}) {
    SCOPED_TRACE(no.back());
    auto lines = lag;
    lines.insert(lines.end(), no.begin(), no.end());
    lines.insert(lines.end(), {"form IRECODE", "equals List1 IDE", "mouse-click Command13"});
    const auto run = Run("RECODE", lines);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Data("INPUT1.RAN"), values);
    EXPECT_EQ(Data("INPUT2.RAN"), names);
  }
  for (const char* yes : {"answer 6", "press Y"}) {
    SCOPED_TRACE(yes);
    WriteQuarterly();
    auto lines = lag;
    lines.insert(lines.end(), {yes, "form IRECODE", "equals List1 LAG1[LRM]", "mouse-click Command13"});
    const auto run = Run("RECODE", lines);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    DataSetHeader h;
    ASSERT_TRUE(ReadInto(ReadDataSetHeader(dataFolder + "/INPUT1.RAN"), h));
    EXPECT_EQ(h.k, 5);
    EXPECT_EQ(h.missingCode, kDefaultMissingValueCode);
  }

  input(7, 0) = kDefaultMissingValueCode;  // a value typed as it stands, not a missing one
  WriteQuarterly();
  const std::string typed = Data("INPUT1.RAN");
  auto refused = LagUpToTheQuestion();
  refused.insert(refused.end(), {"expect Label2 The data set has no missing value code, and the code -99999.99",
                                 "answer 1", "form IRECODE", "equals List1 IDE", "mouse-click Command13"});
  const auto no2 = Run("RECODE", refused);
  ASSERT_EQ(no2.exitCode, 0) << no2.err;
  EXPECT_EQ(Data("INPUT1.RAN"), typed);
}

// The block dummy: the first and the last observation double-clicked in the
// list of quarters, a last one before the first refused, a name the data set
// holds refused, then the dummy for 1975.2 to 1976.2 named by the keyboard
// and confirmed with Enter.
TEST_F(RecodeRun, ABlockDummyIsOneOnTheChosenQuarters) {
  const auto run = Run(
      "RECODE", {"form IRECODE", "mouse-click Command6", "form IRECODEDum",
                 "equals Label1 Double click to choose first observation of the subset", "equals List2 1974.1",
                 "equals List2 1987.3", "visible Command1 0", "mouse-dblclick List2 5", "equals Text2 1975.2 (t=6)",
                 "visible Command1 1", "mouse-click Command1",
                 "equals Label1 Double click to choose the last observation of the subset",
                 // A last observation before the first is refused without a word.
                 "mouse-dblclick List2 2", "equals Text4 1974.3 (t=3)", "mouse-click Command2", "equals Text4",
                 "visible Command3 0", "mouse-dblclick List2 9", "equals Text4 1976.2 (t=10)", "mouse-click Command2",
                 "equals List2 1975.1 = 0", "equals List2 1975.2 = 1", "equals List2 1976.2 = 1",
                 "equals List2 1976.3 = 0", "equals Label1 Enter the name of this dummy variable", "enabled List2 0",
                 // A held name, in another case, then a blank one, then the name with blanks around it.
                 "keyboard Text7 lrm", "press Enter", "expect Label1 A variable named lrm exists already",
                 "keyboard Text7    ", "press Enter", "visible Command5 0", "keyboard Text7  D1 ", "press Enter",
                 "equals Text1 D1 = 1 for t = 6,...,10", "equals Text1 D1 = 0 elsewhere", "shot /tmp/recode_dum.png",
                 "press Enter", "form IRECODE", "equals List1 D1", "equals Command13 Done", "mouse-click Command13"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(dataFolder + "/INPUT2.RAN", 5), names));
  EXPECT_EQ(names.back(), "D1");
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(dataFolder + "/INPUT1.RAN"), x));
  EXPECT_EQ(x.leftCols(4), input);
  EXPECT_EQ(Eigen::VectorXd(x.col(4)), Derived("D"));
}

// An annual data set lists its years; Cancel after the block was marked
// leaves the data set as it was, byte for byte.
TEST_F(RecodeRun, TheBlockDummyCancelledLeavesTheDataSet) {
  DataSetHeader h{.dataType = 1, .firstYear = 1960, .firstPeriod = 1, .periodsPerYear = 1, .n = 55, .k = 4};
  ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, input));
  const std::string values = Data("INPUT1.RAN"), names = Data("INPUT2.RAN");
  const auto run = Run("RECODE", {"form IRECODE", "mouse-click Command6", "form IRECODEDum", "equals List2 1960",
                                  "equals List2 2014", "mouse-dblclick List2 0", "mouse-dblclick List2 54", "layout",
                                  "mouse-click Command2", "equals List2 2014 = 1", "mouse-click Command4",
                                  "form IRECODE", "equals Command13 Done", "mouse-click Command13"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Data("INPUT1.RAN"), values);
  EXPECT_EQ(Data("INPUT2.RAN"), names);
}

// The missing-value dummies of the lag of order 2 of LRM, whose first two
// quarters are missing: the data set takes the suite's missing-value code
// with the lag, the two new variables are as gretl has them; a variable
// without missing values, and the lag chosen again, whose names are held,
// are offered no O.K.
TEST_F(RecodeRun, MissingValueDummiesReplaceTheMissingQuarters) {
  const auto run = Run(
      "RECODE",
      {"form IRECODE", "mouse-click Command12", "form IRECODETS", "mouse-click Command1", "mouse-click mUp",
       "mouse-click Command1", "form SelVar1", "mouse-dblclick List2 0", "mouse-click Command1", "form IRECODEF",
       "mouse-click Command1", "form MyMessageBoxFrm", "answer 6",
       // The dummies of the lag.
       "form IRECODE", "mouse-click Command21", "form SelVar1",
       "equals Label0 x = missing value -> dummy = 0, x = 0. Select a variable to be transformed.",
       "mouse-dblclick List2 4", "mouse-click Command1", "form IRECODEMissing",
       "equals List1 Dummy not missing[LAG2[LRM]]", "equals List1 Missing is zero[LAG2[LRM]]",
       "equals Text1 Dummy not missing[LAG2[LRM]] = 0 if LAG2[LRM] = -99999.99 (=missing value), Dummy not "
       "missing[LAG2[LRM]] = 1 if not.",
       "shot /tmp/recode_missing.png", "mouse-click Command2",
       // A variable without missing values.
       "form IRECODE", "equals List1 Missing is zero[LAG2[LRM]]", "mouse-click Command21", "form SelVar1",
       "mouse-dblclick List2 1", "mouse-click Command1", "form IRECODEMissing",
       "equals List1 Dummy not missing[LRY] (*)",
       "expect Text1 (*) However, LRY has no missing observations, hence these variables are not effective!",
       "enabled Command2 0", "mouse-click Command1",
       // The lag again: its dummies are in the data set already.
       "form IRECODE", "mouse-click Command21", "form SelVar1", "mouse-dblclick List2 4", "mouse-click Command1",
       "form IRECODEMissing", "expect Text1 The data set already holds a variable named Dummy not missing[LAG2[LRM]]",
       "enabled Command2 0", "mouse-click Command1", "form IRECODE", "mouse-click Command13"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  DataSetHeader h;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(dataFolder + "/INPUT1.RAN"), h));
  EXPECT_EQ(h.k, 7);
  EXPECT_EQ(h.missingCode, kDefaultMissingValueCode);
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(dataFolder + "/INPUT2.RAN", 7), names));
  EXPECT_EQ(names[5], "Dummy not missing[LAG2[LRM]]");
  EXPECT_EQ(names[6], "Missing is zero[LAG2[LRM]]");
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(dataFolder + "/INPUT1.RAN"), x));
  EXPECT_EQ(Eigen::VectorXd(x.col(5)), Derived("Dummy not missing"));
  EXPECT_EQ(Eigen::VectorXd(x.col(6)), Derived("Missing is zero"));
}

// Random variates: a uniform one under its proposed name, its name again
// refused (also in another case) until the form starts afresh, and a normal
// one under a name typed with blanks around it. Adding them leaves the
// menu's exit button as it was.
TEST_F(RecodeRun, RandomVariatesAreAddedOneAfterAnother) {
  const auto run =
      Run("RECODE",
          {"form IRECODE", "mouse-click AddRandom", "form IRECODERAN", "visible Frame3 0", "enabled Command1 0",
           "mouse-click Option1", "equals Text1 U[0,1] variate", "mouse-click Command3",
           "equals Label3 Add independent random drawings from the uniform [0,1] distribution to the data",
           "mouse-click Command1", "form IRECODERAN", "equals List1 U[0,1] variate", "visible Option1 1",
           // The same name again, then in other letters.
           "mouse-click Option1", "mouse-click Command3", "expect Label3 Variable U[0,1] variate already exists!",
           "layout", "enabled Command1 0", "equals Command4 Oops", "mouse-click Command4", "form IRECODERAN",
           "mouse-click Option2", "equals Text1 N[0,1] variate", "mouse-click Option1", "keyboard Text1 u[0,1] VARIATE",
           "mouse-click Command3", "equals Command4 Oops", "mouse-click Command4", "form IRECODERAN",
           // A blank name gives the proposal back; the name typed is kept without its blanks.
           "mouse-click Option2", "keyboard Text1    ", "mouse-click Command3", "equals Text1 N[0,1] variate",
           "keyboard Text1  eps ", "mouse-click Command3", "shot /tmp/recode_ran.png", "mouse-click Command1",
           "form IRECODERAN", "equals List1 eps", "mouse-click Command4", "form IRECODE", "equals Command13 Cancel",
           "mouse-click Command13"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(dataFolder + "/INPUT2.RAN", 6), names));
  EXPECT_EQ(names[4], "U[0,1] variate");
  EXPECT_EQ(names[5], "eps");
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(dataFolder + "/INPUT1.RAN"), x));
  ASSERT_EQ(x.cols(), 6);
  EXPECT_EQ(x.leftCols(4), input);
  for (int t = 0; t < 55; ++t) {
    EXPECT_TRUE(x(t, 4) >= 0 && x(t, 4) < 1) << x(t, 4);
    EXPECT_TRUE(std::isfinite(x(t, 5)));
    // Drawn in single precision.
    EXPECT_EQ(static_cast<double>(static_cast<float>(x(t, 4))), x(t, 4));
    EXPECT_EQ(static_cast<double>(static_cast<float>(x(t, 5))), x(t, 5));
  }
  // Not a constant, nor the uniform drawings again.
  EXPECT_GT(x.col(5).maxCoeff() - x.col(5).minCoeff(), 1);
}

// The linear and the multiplicative combination of the four variables,
// their entries typed and taken with Enter, named by the keyboard or as
// proposed, are as gretl has them, and their definitions follow in the
// output text; a power beyond what the combination takes refuses the
// combination and adds nothing.
TEST_F(RecodeRun, CombinationsAreAppendedAndTheirDefinitionsNoted) {
  const std::vector<std::string> allFour = {"mouse-dblclick List2 0", "mouse-dblclick List2 1",
                                            "mouse-dblclick List2 2", "mouse-dblclick List2 3", "mouse-click Command1"};
  std::vector<std::string> script = {"form IRECODE", "mouse-click Command1", "form SelVar1",
                                     "equals Label0 Select variables in the linear combination"};
  script.insert(script.end(), allFour.begin(), allFour.end());
  for (const char* line : {"form IRECODELinComb",
                           "equals List1 Variables in the linear combination:",
                           "equals List4 LRM",
                           "keyboard Text1 2",
                           "press Enter",
                           "equals List2 2xLRM",
                           "equals List1 Linear combination:",
                           "equals List4 LRY",
                           "keyboard Text1 1",
                           "press Enter",
                           "keyboard Text1 -1",
                           "press Enter",
                           "keyboard Text1 -3",
                           "press Enter",
                           "equals Text3 2xLRM+LRY-IBO-3xIDE",
                           "equals List3 Enter or edit the name of this linear combination",
                           "equals List2 -3xIDE",
                           "shot /tmp/recode_lincomb.png",
                           "keyboard Text3 Z  ",
                           "press Enter",
                           "form IRECODE",
                           "equals List1 Z",
                           "mouse-click Command2",
                           "form SelVar1",
                           "equals Label0 Select variables in the multiplicative combination"})
    script.emplace_back(line);
  script.insert(script.end(), allFour.begin(), allFour.end());
  for (const char* line :
       {"form IRECODEMulComb", "equals List3 Enter the power of the following variable:", "keyboard Text1 2",
        "press Enter", "keyboard Text1 1", "press Enter", "keyboard Text1 -1", "press Enter", "keyboard Text1 0,5",
        "press Enter", "equals Text3 LRM^2 x LRY x IBO^-1 x IDE^.5", "press Enter",
        // A power of LRM beyond 16 bits.
        "form IRECODE", "mouse-click Command2", "form SelVar1", "mouse-dblclick List2 0", "mouse-click Command1",
        "form IRECODEMulComb", "keyboard Text1 40000", "press Enter", "press Enter",
        "equals Text3 Attempt to take power of zero or negative or too big a number!", "visible Command3 0",
        "mouse-click Command2", "form IRECODE", "mouse-click Command13"})
    script.emplace_back(line);
  const auto run = Run("RECODE", script, {work}, DesktopCommaEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(dataFolder + "/INPUT2.RAN", 6), names));
  EXPECT_EQ(names[4], "Z");
  EXPECT_EQ(names[5], "LRM^2 x LRY x IBO^-1 x IDE^.5");
  Eigen::MatrixXd x;
  ASSERT_TRUE(ReadInto(ReadDataMatrix(dataFolder + "/INPUT1.RAN"), x));
  ASSERT_EQ(x.cols(), 6);
  EXPECT_EQ(Eigen::VectorXd(x.col(4)), Derived("LIN"));
  EXPECT_EQ(Eigen::VectorXd(x.col(5)), Derived("MUL"));
  EXPECT_EQ(Data("OUTPUT.TXT"),
            "\r\nNew variable:\r\nZ =\r\n2xLRM\r\n+LRY\r\n-IBO\r\n-3xIDE\r\n"
            "\r\nNew variable:\r\nLRM^2 x LRY x IBO^-1 x IDE^.5 =\r\nLRM^2\r\n x LRY\r\n x IBO^-1\r\n x IDE^.5\r\n");
  // The scratch file keeps the refused definition.
  EXPECT_EQ(Data("RECODECOMB.TMP"), "\r\nNew variable:\r\nLRM^40000 =\r\nLRM^40000\r\n");
}

// The journal of the data set's commit cannot be written: the user is told,
// the old data set is what it was, byte for byte, and the output text gets
// no definition of a variable that is not there.
TEST_F(RecodeRun, ACombinationWhoseCommitFailsLeavesTheDataSetAndTheOutputText) {
  const std::string values = Data("INPUT1.RAN"), names = Data("INPUT2.RAN");
  const auto run =
      Run("RECODE",
          {"form IRECODE", "mouse-click Command1", "form SelVar1", "mouse-dblclick List2 0", "mouse-click Command1",
           "form IRECODELinComb", "keyboard Text1 2", "press Enter", "equals Text3 2xLRM", "press Enter",
           "form MyMessageBoxFrm", "expect Label2 The merged data could not be written to the data folder", "answer 1",
           "form IRECODE", "mouse-click Command13"},
          {work}, {{"TAVOLIN_SCRIPT_RECODE_FAIL_COMMIT_STEP", "journal"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Data("INPUT1.RAN"), values);
  EXPECT_EQ(Data("INPUT2.RAN"), names);
  EXPECT_FALSE(Exists(dataFolder + "/OUTPUT.TXT"));
  EXPECT_FALSE(Exists(dataFolder + "/COMMIT.JNL"));
}

// The help beside the menu on each kind of topic, with the data set's
// missing-value code; it covers none of the menu's buttons, so the other help
// buttons, the time-series menu and the exit are clicked while it shows;
// "Clear" closes it and leaves the menu as it was.
TEST_F(RecodeRun, TheMenusHelpIsShownBesideIt) {
  const auto run = Run("RECODE", {"form IRECODE",
                                  "mouse-click Command18",
                                  "form RECODEHelp1",
                                  "equals Label0 About 1 if x > a, missing value if not",
                                  "expect Text1 Transformation z = 1 if x > a, z = missing value (=-99999.99) if not.",
                                  "expect Text1 only available for cross-section data!",
                                  "shot /tmp/recode_help.png",
                                  "form IRECODE",
                                  "mouse-click Command19",
                                  "form RECODEHelp1",
                                  "equals Label0 About 1 if x < a, missing value if not",
                                  "form IRECODE",
                                  "mouse-click Command22",
                                  "form RECODEHelp1",
                                  "equals Label0 About x = missing value -> dummy = 0, x = 0",
                                  "expect Text1 (2) Missing is zero[X]: Missing values of X are replaced by 0.",
                                  "form IRECODE",
                                  "mouse-move Command12",
                                  "mouse-move Command21",
                                  "form RECODEHelp1",
                                  "mouse-click Command1",
                                  "form IRECODE",
                                  "mouse-click Command20",
                                  "form RECODEHelp1",
                                  "equals Label0 About 1 if x = a, missing value if not",
                                  "form IRECODE",
                                  "equals Command13 Cancel",
                                  "mouse-click Command13"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// In a frame at the design size and in frames the user has made larger, on
// a screen larger still, the help lies whole inside the window, its text
// box with its scroll bar and its button: the layout check of each form
// shown finds nothing that reaches out of the window.
TEST_F(RecodeRun, TheMenusHelpLiesInsideTheWindowAtEverySize) {
  const std::string screen = root + "/screen.json";
  WriteWholeFile(screen,
                 "{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": 1200, \"height\": 900, "
                 "\"logicalDpi\": 96}]}\n");
  // Twips: the design size, 840 x 600 and 1024 x 740 pixels.
  for (const auto& [width, height] : {std::pair{9600, 7200}, std::pair{12600, 9000}, std::pair{15360, 11100}}) {
    SCOPED_TRACE(width);
    WriteWholeFile(work + "/FRAMESIZE.TXT", std::to_string(width) + "\r\n" + std::to_string(height) + "\r\n");
    const auto run = Run("RECODE",
                         {"form IRECODE", "mouse-click Command18", "form RECODEHelp1", "mouse-click Command1",
                          "form IRECODE", "mouse-click Command22", "form RECODEHelp1", "leave"},
                         {work}, {{"QT_QPA_PLATFORM", "offscreen:configfile=" + screen}});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("script ended, the program left running"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("layout check"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace tav::test
