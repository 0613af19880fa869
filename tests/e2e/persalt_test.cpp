// PERSALT run whole under a script on the log of the monthly airline
// passengers (tests/reference/unitroot/complex): from TAVOLIN's menu, the
// selection, the introduction, the periodogram on both grids, the plot with
// its read-out and a cycle marked by a double click, the cycles typed into
// their side form, the complex unit root test and the AR(p) tests, numbers
// against the references, and what a missing table does.
#include <Eigen/Dense>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "files/complex_root_table.h"
#include "num/distributions/distributions.h"
#include "num/unitroot/complex_unit_root.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/reference_tables.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

class PersaltRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("PERSALT"), "PERSALT");
    WriteResearchGlobals();
    for (const char* file : {kComplexRootTableFile, "PERSALT1.BMP", "PERSALT2.BMP", "PERSALT3.BMP", "PERSALT4.BMP"})
      fs::copy_file(MainFolderProgram(file), fs::path(mainFolder) / file, fs::copy_options::overwrite_existing);
    std::vector<double> y;
    for (const auto& row : ReferenceCells("unitroot/complex", "complex_series.csv"))
      if (row.size() == 2 && row[0] != "obs") y.push_back(ReferenceCellNumber(row[1]));
    Eigen::MatrixXd x(static_cast<Eigen::Index>(y.size()), 1);
    for (Eigen::Index t = 0; t < x.rows(); ++t) x(t, 0) = y[static_cast<size_t>(t)];
    DataSetHeader h;
    h.dataType = 3;
    h.firstYear = 1949;
    h.firstPeriod = 1;
    h.periodsPerYear = 12;
    h.n = static_cast<int16_t>(x.rows());
    h.k = 1;
    h.missingCode = -99999.99;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"lg"}, "airline passengers"));
  }
  std::string Output() const { return ReadWholeFile(dataFolder + "/OUTPUT.TXT"); }
};

// rho hat / n of the reference at a period.
double RhoOverN(double period) {
  for (const auto& row : ReferenceNumberRows("unitroot/complex", "complex_statistic.csv"))
    if (row[1] == period) return row[2];
  ADD_FAILURE() << "no reference at " << period;
  return 0;
}

std::vector<std::string> ToInfo() {
  return {"form SelVar1",         "mouse-click Command1", "form SELOBS",
          "mouse-click SubsetNo", "mouse-click Continue", "form PersaltInfo"};
}

TEST_F(PersaltRun, StartsFromTheMainMenu) {
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  WriteWholeFile(mainFolder + "/COMPDATE.TXT", "2014,2,13\r\n");
  const auto run = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(4)",
                                   "expect Label3(12) Vanter's test for complex unit roots", "enabled Label3(12) 1",
                                   "mouse-click Label3(12)"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("PERSALT", {work}));
}

// Option 1 by pointer and keyboard: the listing, the plot, a double click
// that chooses a cycle, the cycles 12, 6 and 4 typed in, the test with the
// shipped table, and the AR(p) tests for p = 0, 1, 2.
TEST_F(PersaltRun, CycleGridTestAndArTests) {
  const auto column = ReadComplexRootColumn(fs::path(mainFolder) / kComplexRootTableFile, 3);
  ASSERT_TRUE(column);
  const std::vector<double> periods{12, 6, 4};
  float largest = 0;
  std::vector<std::string> cycleLines;
  for (double p : periods) {
    const auto r = static_cast<float>(RhoOverN(p));
    largest = std::max(largest, r);
    cycleLines.push_back("equals Text1 " + LeftTrimmed(FormatNum(2 * 3.14159265358979323846 / p, "#######0.00000")) +
                         PadLeft(FormatNum(p, "##########0.00"), 20) +
                         PadLeft("[" + FormatNum(r, "#######0.00000"), 20) + "]");
  }
  const float critical10 = ComplexRootCritical(*column, 10), critical5 = ComplexRootCritical(*column, 5);
  const std::vector<std::string> testLines = {
      "equals Text1 " + PadRight("Test statistic = maximum of rho hat/n:", 40) +
          PadLeft(FormatNum(largest, "#######0.00000"), 20),
      "equals Text1 " + PadRight("10% critical region:", 40) +
          PadLeft("<" + FormatNum(critical10, "#######0.00000"), 20) + (largest <= critical10 ? " (*)" : ""),
      "equals Text1 " + PadRight(" 5% critical region:", 40) +
          PadLeft("<" + FormatNum(critical5, "#######0.00000"), 20) + (largest <= critical5 ? " (**)" : ""),
      "equals Text1 " + PadRight("p-value:", 40) +
          PadLeft(FormatNum(ComplexRootProbability(*column, largest), "0.00000"), 20)};
  // The joint statistics for p = 0, 1, 2 and the separate ones, from gretl's fits.
  const auto ar = ReferenceNumberRows("unitroot/complex", "complex_ar_tests.csv");
  const auto stat = [](double v) { return LeftTrimmed(FormatNum(v, "##############0.00")); };
  std::vector<std::string> arLines = {"equals Text2 Null distribution: chi-square(6)"};
  for (int p = 0; p <= 2; ++p) {
    const auto& row = ar[static_cast<size_t>(p)];
    arLines.push_back("equals Text2 " + std::to_string(p) + PadLeft(stat(row[9]), 15) +
                      PadLeft("[" + FormatNum(ChiSquareUpperP(row[9], 6), "0.00000") + "]", 10));
    for (size_t j = 10; j <= 12; ++j) arLines.push_back("expect Text2 " + stat(row[j]));
  }
  std::vector<std::string> script =
      Join(ToInfo(), {"shot /tmp/tavolin-persalt-info.png",
                      "mouse-click Command1",
                      "form PersaltOptions",
                      "shot /tmp/tavolin-persalt-options.png",
                      "mouse-click Command1",
                      "form PERSALT1",
                      "enabled Command1 1",
                      "equals Text1 for t=1(=1949.01) to 144(=1960.12)",
                      "equals Text1 12 " + PadLeft(FormatNum(2 * 3.14159265358979323846 / 12, "########0.00000"), 20) +
                          PadLeft(FormatNum(RhoOverN(12) * 144, "########0.00000"), 20),
                      "shot /tmp/tavolin-persalt-listing.png",
                      "mouse-click Command4",
                      "enabled Command4 0",
                      "mouse-click Command1",
                      "form PERSALT2",
                      "enabled Command5 0",
                      "mouse-move Picture1",
                      "expect Label0 Mousepointer: Radius=",
                      "shot /tmp/tavolin-persalt-plot.png",
                      "mouse-dblclick Picture1",
                      "form PERSALT3",
                      "keyboard Text1 12",
                      "press Enter",
                      "press 6",
                      "press Enter",
                      "press 4",
                      "shot /tmp/tavolin-persalt-cycles.png",
                      "mouse-click Command1",
                      "form PERSALT2",
                      "enabled Command5 1",
                      "shot /tmp/tavolin-persalt-marked.png",
                      "mouse-click Command5",
                      "visible Text1 1",
                      "equals Text1 Y(t) has exactly 3 pairs of different complex-conjugate unit roots,"});
  script = Join(script, cycleLines);
  script = Join(script, testLines);
  script = Join(script, {"shot /tmp/tavolin-persalt-test.png", "mouse-click Command5", "form PERSALT4",
                         "equals p_label 1", "mouse-click Command1", "equals p_label 2",
                         "shot /tmp/tavolin-persalt-ar.png", "mouse-click Command4", "visible Text2 1"});
  script = Join(script, arLines);
  script = Join(script, {"shot /tmp/tavolin-persalt-ar-results.png", "equals Command3 Done", "mouse-click Command3",
                         "form SelVar1", "mouse-click Command2"});
  const auto run = Run("PERSALT", script, {work}, DesktopCommaEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// Option 2 on 500 frequencies: the grid's help picture, the listing with its
// cycle column, the plot's read-out, a choice thrown away in the side form,
// the picture saved, and a test without TAVOLIN.DB4, which is not conducted
// and writes nothing.
TEST_F(PersaltRun, FrequencyGridAndAMissingTable) {
  fs::remove(fs::path(mainFolder) / kComplexRootTableFile);
  const auto grid = ReferenceNumberRows("unitroot/complex", "complex_periodogram_grid.csv");
  const auto& row16 = grid[15];
  const auto run = Run(
      "PERSALT",
      Join(ToInfo(),
           {"mouse-click Command1",
            "form PersaltOptions",
            "mouse-click Option2",
            "mouse-click Command1",
            "form PERSALT12",
            "shot /tmp/tavolin-persalt-grid.png",
            "mouse-click Command2",
            "enabled Command1 1",
            "equals Text1 rho hat' = standardized periodogram, k = 1,..,500, where k is the gridpoint index.",
            "equals Text1 16 " + PadLeft(FormatNum(row16[1], "########0.00000"), 20) +
                PadLeft(FormatNum(row16[2], "########0.00"), 20) + PadLeft(FormatNum(row16[3], "########0.00000"), 20),
            "mouse-click Command1",
            "form PERSALT22",
            "mouse-move Picture1",
            "expect Label0 Mousepointer: Radius=",
            "mouse-dblclick Picture1",
            "form PERSALT3",
            "mouse-click Command2",
            "form PERSALT22",
            "mouse-click Command5",
            "enabled Command5 0",
            "shot /tmp/tavolin-persalt-grid-plot.png",
            "mouse-click Command1",
            "expect Label0 Plot saved as TAVOLIN.DAT/PG000001.BMP",
            "enabled Command1 0",
            "mouse-dblclick Picture1",
            "form PERSALT3",
            "mouse-click Command1",
            "form PERSALT22",
            "mouse-click Command5",
            "form MyMessageBoxFrm",
            "expect Label2 TAVOLIN.DB4 has been damaged or is",
            "answer 1",
            "form PERSALT22",
            "visible Text1 0",
            "visible Picture1 1",
            "mouse-click Command2",
            "form SelVar1",
            "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Output().find("Test for complex unit roots"), std::string::npos);
  EXPECT_NE(Output().find("Insert picture file TAVOLIN.DAT\\PG000001.BMP"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(dataFolder + "/PG000001.BMP"));
  ExpectClearOfTheRightEdge(dataFolder + "/PG000001.BMP");
  EXPECT_FALSE(fs::exists(dataFolder + "/PERSALTC.TMP"));
}

// Cycles typed beyond what the table holds: the test is refused with a
// message and the plot stays as it was; the list keeps the typed periods.
TEST_F(PersaltRun, MoreThanTwentyCyclesAreRefused) {
  // The same period 21 times counts 21 times.
  std::vector<std::string> typing = {"keyboard Text1 7"};
  for (int line = 2; line <= 21; ++line) typing.insert(typing.end(), {"press Enter", "press 7"});
  const auto run =
      Run("PERSALT",
          Join(Join(ToInfo(), {"mouse-click Command1", "form PersaltOptions", "mouse-click Command1", "form PERSALT1",
                               "enabled Command1 1", "mouse-click Command1", "form PERSALT2", "mouse-move Picture1",
                               "mouse-dblclick Picture1", "form PERSALT3"}),
               Join(typing, {"mouse-click Command1", "form PERSALT2", "mouse-click Command5", "form MyMessageBoxFrm",
                             "expect Label2 chosen 21 cycles", "answer 1", "form PERSALT2", "visible Text1 0",
                             "visible Picture1 1", "mouse-click Command2", "form SelVar1", "mouse-click Command2"})));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Output().find("Test for complex unit roots"), std::string::npos);
}

}  // namespace
}  // namespace tav::test
