// SHAPECAT run whole under a script after a logit on the labour force
// participation data and a Poisson model of counts: CATFIT estimates, POSTFIT
// offers the ICM test, and SHAPECAT takes its conditioning variables, c and
// the bootstrap size, runs the statistic and the bootstrap from a typed
// seed, and returns to POSTFIT with its report in OUTPUT.TMP. The estimates
// are compared with gretl's, the conditioning variables with an independent
// re-implementation, and the reported statistics and p-values with the
// numerics' own run on the same inputs and seed.
#include <sys/stat.h>
#include <Eigen/Core>
#include <atomic>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/variable_file.h"
#include "num/icm/sicm_test.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"
#include "text/icm/sicm_text.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

// Compared with the menu label before the click, so a menu in another order fails on the text and
// does not open a different test.
constexpr const char* kIcmItem = "Integrated Conditional Moment (ICM) test of model correctness";
// Index of the item's label in POSTFIT's menu: 5 gives MenuLabel1(5).
constexpr int kIcmItemLine = 5;

// Fixture for the chain CATFIT, POSTFIT, SHAPECAT. The programs pass their results on through
// files in the data folder, so the order is fixed: write the data set, estimate, choose the test,
// then run SHAPECAT. Each program's request for the next is checked through Starts(), and the test
// then runs that next program itself. ExpectedRows works out the report's table straight from the
// numerics for comparison.
class ShapecatRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallEstimationProgram("CATFIT");
    for (const char* p : {"POSTFIT", "SHAPECAT"}) InstallProgram(MainFolderProgram(p), p);
  }

  // The reference data set, y first, as the data folder's data set.
  Eigen::MatrixXd WriteData(const std::string& family, const std::string& file, std::vector<std::string> names) {
    // The width comes from names, not from the file: column j gets names[j], and each row must
    // hold at least that many numbers, as rows[t][j] is not range-checked. Three names and 300
    // rows give a 300 x 3 matrix with y in column 0.
    const auto rows = ReferenceNumberRows(family, file);
    Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), static_cast<Eigen::Index>(names.size()));
    for (std::size_t t = 0; t < rows.size(); ++t)
      for (std::size_t j = 0; j < names.size(); ++j)
        x(static_cast<Eigen::Index>(t), static_cast<Eigen::Index>(j)) = rows[t][j];
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(WriteCrossSection(x, names, "SHAPECAT test data"));
    return x;
  }

  // CATFIT's model of y on every other variable and the constant, the
  // model's line in the list picked by its name, then POSTFIT's ICM item.
  void EstimateAndChooseTheTest(int variables, const std::string& model, int line) {
    // variables counts y too: 7 means y on six others, which with the constant makes seven
    // parameters. The model's name is checked in the list and its row is then double-clicked by
    // number, so line must be the row where that name stands. The assertions here leave only this
    // helper; callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    const auto catfit = Run(
        "CATFIT", FirstOnTheOthers(variables, {"form ModelForY1", "mouse-click Command2", "form CATFITMENUS",
                                               "equals List2 " + model, "mouse-dblclick List2 " + std::to_string(line),
                                               "form CATFITMENUS", "enabled Done 1", "mouse-click Done"}));
    ASSERT_EQ(catfit.exitCode, 0) << catfit.err;
    ASSERT_EQ(Starts(), Started("POSTFIT", {work}));
    const std::string label = "MenuLabel1(" + std::to_string(kIcmItemLine) + ")";
    const auto postfit = Run("POSTFIT", {"form FPostfit", "mouse-click Command2", "equals " + label + " " + kIcmItem,
                                         "mouse-click " + label});
    ASSERT_EQ(postfit.exitCode, 0) << postfit.err;
    ASSERT_EQ(Starts(), Started("SHAPECAT", {work}));
  }

  // The table rows of the report, as the numerics give them for the model
  // on these inputs and seed.
  std::string ExpectedRows(const SicmModel& model, const Eigen::VectorXd& y, const Eigen::MatrixXd& Z,
                           const Eigen::VectorXd& b0, const std::vector<double>& grid, int B, uint32_t seed,
                           const std::string& type) {
    // The seed goes in with the data, so the draws repeat those of the program's run only if the
    // model, y, Z, b0, grid, B and seed all agree with what the script typed or the program wrote.
    const SicmBootstrap boot(model, y, Z, b0, grid, seed);
    const SicmBootstrap::Actual actual = boot.ComputeActual();
    EXPECT_TRUE(actual.ok);
    // Results and states are parallel and both have B + 1 entries, 101 for a bootstrap of 100.
    // They are sized here once, as a vector of atomics cannot be resized later.
    std::vector<SicmReplication> out(static_cast<std::size_t>(B) + 1);
    std::vector<std::atomic<int>> state(static_cast<std::size_t>(B) + 1);
    boot.Run(B, nullptr, nullptr, out, state);
    const SicmTally t = TallySicm(actual.S, out, state);
    SicmTableInputs table{grid, {}, {}, type};
    table.S.assign(actual.S.data(), actual.S.data() + actual.S.size());
    // One p-value for each exceedance count, added in the same order, so p stays in step with S
    // and the grid.
    for (std::size_t i = 0; i < t.exceed.size(); ++i) table.p.push_back(t.PValue(static_cast<int>(i)));
    const std::string text = SicmBootstrapText(table, {t.finished, B, 0, 0, t.constant});
    // Keeps only what stands before the footnote, which is the part the tests look for in the
    // report. Without the footnote find gives npos and the whole text is returned.
    return text.substr(0, text.find("(*) This"));
  }
};

TEST_F(ShapecatRun, LogitOnTheParticipationDataWithAGridOfC) {
  // y is column 0 and x1 to x6 follow, an order that the matrix X below depends on.
  const Eigen::MatrixXd data =
      WriteData("nonlinear", "probit_participation_input.csv", {"y", "x1", "x2", "x3", "x4", "x5", "x6"});
  ASSERT_NO_FATAL_FAILURE(EstimateAndChooseTheTest(7, "Logit", 0));
  const auto ref = ReferenceValueTable("icm", "sicm_reestimates.csv");
  WaldInputs w;
  // Seven parameters and 753 observations. w.estimates also serves as b0 later, so the expected
  // run starts from the very numbers CATFIT handed over and not from gretl's rounded ones.
  ASSERT_TRUE(ReadHandedOverWald(7, 753, w));
  for (int i = 0; i < 7; ++i) EXPECT_CLOSE(w.estimates(i), ref.at("logit_b" + std::to_string(i + 1)), Rel(1e-8));

  // Rows move up after each removal, so double-clicking row 2 four times takes x3, x4, x5 and x6
  // in turn. The upper bound 1.5 is refused and 3 accepted; with the lower bound 1 and three grid
  // points, c is 1, 2, 3. The size 50 is raised to 100. Those corrected values, with seed 4242,
  // are what ExpectedRows gets below.
  const auto run = Run(
      "SHAPECAT",
      {"form ICMStart",
       "equals Label0  Vanter-Halvic  SICM test of the correctness of conditional distribution "
       "specifications",
       "expect Text1 Logit for Y = y, i.e., Pr[Y=1|X] = F(b'X),", "expect Text1 X(7) = 1",
       "shot /tmp/tavolin-shapecat-start.png", "mouse-click Command1", "form ICMInstr",
       "expect Label1 Double-click the covariates that you want to remove from the list.",
       // x3 to x6 go; x1 and x2 stay.
       "mouse-dblclick List1 2", "mouse-dblclick List1 2", "mouse-dblclick List1 2", "mouse-dblclick List1 2",
       "visible Command2 1", "mouse-click Command4", "visible Frame1 1", "shot /tmp/tavolin-shapecat-instr.png",
       "mouse-click Command5", "mouse-click Command1", "form ICMTOPT", "expect Label1 [-c,c]^3. You can choose",
       "mouse-click Option2", "mouse-click Command2", "keyboard Text3 1", "mouse-click Command6", "keyboard Text4 1.5",
       "mouse-click Command7", "equals Frame1 The upper bound has to be at least 2. Try again.", "keyboard Text4 3",
       "mouse-click Command7", "mouse-click GridUp", "equals GridLabel 3", "mouse-click Command8",
       "expect Text1 c(3) = 3", "keyboard Text5 50", "mouse-click Command5",
       "equals Label11 Bootstrap sample size was too low. Reset to 100.", "mouse-click Command9",
       "shot /tmp/tavolin-shapecat-options.png", "mouse-click Command3", "form SHAPECATTEST",
       "equals Label0  SICM test for the Logit model", "keyboard SeedBox 4242", "mouse-click StartTest",
       "equals Cancel Done", "equals Label0  SICM test results:", "expect Text1 Duration of the bootstrap:",
       "shot /tmp/tavolin-shapecat-test.png", "mouse-click Cancel"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));

  // The conditioning variables, as an independent re-implementation has them.
  const auto z = ReadVariableFile(dataFolder + "/Z_SICM.TMP");
  // Fatal, since z is dereferenced from here on.
  ASSERT_TRUE(z);
  EXPECT_EQ(z->names, (std::vector<std::string>{"G(x1)", "G(x2)"}));
  const auto stats = ReferenceValueTable("icm", "sicm_statistic.csv");
  // Indices count from 0, so (0, 0) is observation 1 of the first variable and (752, 1) is
  // observation 753 of the second. The two opposite corners would show swapped columns or a
  // shifted row.
  EXPECT_CLOSE(z->values(0, 0), stats.at("z1_obs1"), Rel(1e-12));
  EXPECT_CLOSE(z->values(752, 1), stats.at("z2_obs753"), Rel(1e-12));
  // The dependent variable that SHAPECAT writes must be the same, byte for byte, as the one in
  // Y.TMP.
  EXPECT_EQ(Data("YCATFIT.TMP"), Data("Y.TMP"));

  SicmModel model;
  model.model = DiscreteModel::Logit;
  // Starts as all ones and then has its first six columns overwritten with x1 to x6, so the
  // seventh stays the constant. This matches X(7) = 1 on the start form and the order of the
  // estimates.
  model.X = Eigen::MatrixXd::Ones(753, 7);
  model.X.leftCols(6) = data.rightCols(6);
  // Z is taken from the file the program wrote, so a difference in the rows points to the
  // statistic or the bootstrap; the values of Z have their own check above.
  const std::string rows = ExpectedRows(model, data.col(0), z->values, w.estimates, {1, 2, 3}, 100, 4242, "Logit");
  const std::string output = Data("OUTPUT.TMP");
  EXPECT_NE(output.find("Selected conditioning variables:\r\nZ(1) = G(x1)\r\nZ(2) = G(x2)\r\n"), std::string::npos);
  EXPECT_NE(
      output.find("Chosen values of c:\r\nc(1) = 1\r\nc(2) = 2\r\nc(3) = 3\r\n\r\nBootstrap sample size = 100\r\n"),
      std::string::npos);
  // On failure the expected rows are printed, to be laid beside the report.
  EXPECT_NE(output.find(rows), std::string::npos) << rows;
  EXPECT_NE(output.find("Seed of the random numbers = 4242\r\n"), std::string::npos);
}

TEST_F(ShapecatRun, PoissonWithAFixedCAfterACancelThatKeepsNothing) {
  const Eigen::MatrixXd data = WriteData("discrete", "discrete_count_input.csv", {"y", "x1", "x2"});
  ASSERT_NO_FATAL_FAILURE(EstimateAndChooseTheTest(3, "Poisson", 0));
  const auto ref = ReferenceValueTable("icm", "sicm_reestimates.csv");
  WaldInputs w;
  ASSERT_TRUE(ReadHandedOverWald(3, 300, w));
  for (int i = 0; i < 3; ++i) EXPECT_CLOSE(w.estimates(i), ref.at("poisson_b" + std::to_string(i + 1)), Rel(1e-8));
  // The report as it stands before SHAPECAT runs; both the cancelled and the full run are measured
  // against it.
  const std::string before = Data("OUTPUT.TMP");

  // The script up to the start of the test. No covariate is removed, so both x1 and x2 condition.
  // For c, abc is refused, while 1,54 is accepted with the comma as decimal point and brought to
  // one decimal, 1.5. No bootstrap size is typed, and the expected run below uses 500.
  const std::vector<std::string> toTheTest{"form ICMStart",
                                           "expect Text1 Poisson(exp(b'X)) model for Y = y",
                                           "mouse-click Command1",
                                           "form ICMInstr",
                                           "expect Label1 Double-click the covariate that you want",
                                           "mouse-click Command1",
                                           "form ICMTOPT",
                                           "mouse-click Command2",
                                           "keyboard Text2 abc",
                                           "mouse-click Command4",
                                           "equals Frame1 This c is not a valid number. Try again.",
                                           "keyboard Text2 1,54",
                                           "mouse-click Command4",
                                           "expect Text1 Chosen option: Fixed c = 1.5",
                                           "mouse-click Command9",
                                           "mouse-click Command3",
                                           "form SHAPECATTEST",
                                           "keyboard SeedBox 77",
                                           "mouse-click StartTest"};
  // Cancel before the test: nothing is written, and POSTFIT starts again.
  const auto cancelled = Run("SHAPECAT", {"form ICMStart", "mouse-click Command1", "form ICMInstr",
                                          "mouse-click Command1", "form ICMTOPT", "mouse-click Command1"});
  // The full run below starts from the same hand-over files, so a cancel must leave these usable
  // as well as the report untouched.
  ASSERT_EQ(cancelled.exitCode, 0) << cancelled.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  EXPECT_EQ(Data("OUTPUT.TMP"), before);

  // A copy, to which the closing steps are added: wait for Cancel to read Done, then leave by it.
  std::vector<std::string> whole = toTheTest;
  for (const char* l : {"equals Cancel Done", "shot /tmp/tavolin-shapecat-poisson.png", "mouse-click Cancel"})
    whole.push_back(l);
  const auto run = Run("SHAPECAT", whole);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  SicmModel model;
  model.model = DiscreteModel::Poisson;
  // Ones first, then x1 and x2 over the left two columns, which leaves the constant last, as in
  // the logit case.
  model.X = Eigen::MatrixXd::Ones(300, 3);
  model.X.leftCols(2) = data.rightCols(2);
  const auto z = ReadVariableFile(dataFolder + "/Z_SICM.TMP");
  ASSERT_TRUE(z);
  // The grid holds 1.5 and not 1.54: the rows agree only if the program computed with the value it
  // displayed.
  const std::string rows = ExpectedRows(model, data.col(0), z->values, w.estimates, {1.5}, 500, 77, "Poisson");
  const std::string output = Data("OUTPUT.TMP");
  // The report is added after the earlier text. Should the output be shorter than before, substr
  // returns less and the comparison fails.
  EXPECT_EQ(output.substr(0, before.size()), before);
  EXPECT_NE(output.find(rows), std::string::npos) << rows;
  EXPECT_NE(output.find("Bootstrap p-value (*)"), std::string::npos);
}

// Without CATFIT's hand-over files the test cannot start; Cancel returns to
// POSTFIT and writes nothing.
TEST_F(ShapecatRun, MissingHandOverFilesAreSaidAndNothingIsWritten) {
  // Only the data set is written. CATFIT is not run, so none of its hand-over files exist.
  WriteData("discrete", "discrete_count_input.csv", {"y", "x1", "x2"});
  // Noted beforehand, so the check below asks for no change and does not assume that the file is
  // absent.
  const bool hadOutput = Exists(dataFolder + "/OUTPUT.TMP");
  const auto run =
      Run("SHAPECAT",
          {"form ICMStart", "equals Text1 Tavolin is unable to conduct the SICM test due to missing input files!",
           "visible Command1 0", "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  EXPECT_EQ(Exists(dataFolder + "/OUTPUT.TMP"), hadOutput);
  EXPECT_FALSE(Exists(dataFolder + "/YCATFIT.TMP"));
}

// A hand-over file that is missing, cut short, not a regular file, too
// large or not in its layout stops the test before it starts with the file
// named and what is wrong with it; the data set is left as it was.
TEST_F(ShapecatRun, UnreadableHandOverFilesAreNamedWithTheirCause) {
  WriteData("discrete", "discrete_count_input.csv", {"y", "x1", "x2"});
  const std::string values = Data("INPUT1.RAN");
  const std::string model = dataFolder + "/SHAPECAT.TMP", wald = dataFolder + "/WALDT.TMP";
  // Each case makes its own damage and names the cause and file to be reported. The model file
  // comes before the Wald file: with both absent only SHAPECAT.TMP is named, so the Wald cases
  // first write a good model file to get past it.
  const struct {
    const char* what;
    // Called in the loop and not while the table is built, so each damage is done to a folder
    // cleared of the previous case's files.
    std::function<void()> damage;
    std::string lead, refusal;
  } cases[] = {
      {"no model file", [] {}, "due to missing input files!", "File TAVOLIN.DAT/SHAPECAT.TMP is missing."},
      {"model file cut", [&] { WriteWholeFile(model, "Poisson"); }, "due to a damaged input file!",
       "File TAVOLIN.DAT/SHAPECAT.TMP cannot be used (the file is cut short)."},
      {"model file a FIFO", [&] { ASSERT_EQ(::mkfifo(model.c_str(), 0600), 0); }, "due to a damaged input file!",
       "File TAVOLIN.DAT/SHAPECAT.TMP cannot be used (not a regular file)."},
      {"model file huge",
       [&] {
         WriteWholeFile(model, "Poisson\r\n");
         // 65 << 20 is 68157440 bytes, 1 MB above the limit of 64 MB. resize_file extends the file
         // with zero bytes after a valid first line, so the size is the reason to refuse it.
         fs::resize_file(model, std::uintmax_t{65} << 20);
       },
       "due to a damaged input file!", "File TAVOLIN.DAT/SHAPECAT.TMP cannot be used (the file is larger than 64 MB)."},
      {"no Wald file", [&] { WriteWholeFile(model, "Poisson\r\n"); }, "due to missing input files!",
       "File TAVOLIN.DAT/WALDT.TMP is missing."},
      {"Wald file binary",
       [&] {
         WriteWholeFile(model, "Poisson\r\n");
         // The length 6 is given because the text holds a zero byte; without it the string would
         // end after two bytes.
         WriteWholeFile(wald, std::string("\x01\xfe\0\x7f\r\n", 6));
       },
       "due to a damaged input file!",
       "File TAVOLIN.DAT/WALDT.TMP cannot be used (line 1 does not hold the sample size and the number of "
       "parameters)."},
      {"Wald file cut",
       [&] {
         WriteWholeFile(model, "Poisson\r\n");
         // The first line announces 300 observations and 3 parameters, but the file ends after a
         // single further line.
         WriteWholeFile(wald, "300,3\r\nb1\r\n");
       },
       "due to a damaged input file!", "File TAVOLIN.DAT/WALDT.TMP cannot be used (the file is cut short)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files go before each case, or a FIFO or an oversized file would carry over to the next
    // one. fs::remove does not mind a file that is not there.
    fs::remove(model);
    fs::remove(wald);
    c.damage();
    // A plain open of a FIFO that nobody writes to would wait without end, so in that case the
    // program has to refuse the file without waiting for data.
    const auto run = Run(
        "SHAPECAT", {"timeout 20", "form ICMStart", "expect Text1 Tavolin is unable to conduct the SICM test " + c.lead,
                     "expect Text1 " + c.refusal, "visible Command1 0", "mouse-click Command2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Whatever the damage, the values file stays byte for byte the same and no YCATFIT.TMP
    // appears, so the refusal comes before SHAPECAT writes its own files.
    EXPECT_EQ(Data("INPUT1.RAN"), values);
    EXPECT_FALSE(Exists(dataFolder + "/YCATFIT.TMP"));
  }
}

}  // namespace
}  // namespace tav::test
