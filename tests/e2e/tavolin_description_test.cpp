// "Show current input file": the main program describes the current data set
// and hands the text to ABOUT. It writes the numbers of the description in
// its general form, so a missing-value code of 0.00001 reads 1E-05 and one of
// 1E+20 reads 1E+20, where the import programs write plain digits.
//
// Drawn menu rows: Label1(2) File; Label2(2) Current data; under it
// Label3(4) Show current input file.
#include "tests/e2e/main_fixture.h"

namespace tav::test {
namespace {

class MainDescriptionRun : public MainProgramRun {
 protected:
  void SetUp() override {
    MainProgramRun::SetUp();
    InstallProgram(MainFolderProgram("ABOUT"), "ABOUT");
  }
  // The description's hand-over: the caption line, then the text.
  std::string Expected(const std::string& text) const {
    return "Current input file in folder " + dataFolder + "\r\n" + text + "\r\n";
  }
  static std::vector<std::string> ShowCurrentInputFile() {
    return {"form TavolinFront", "mouse-click Label1(2)", "mouse-move Label2(2)",
            "equals Label3(4) Show current input file", "mouse-click Label3(4)"};
  }
};

TEST_F(MainDescriptionRun, SmallCodeIsWrittenInExponentForm) {
  DataSetHeader h;
  h.dataType = 0;
  h.firstYear = 1;
  h.firstPeriod = 1;
  h.periodsPerYear = 1;
  h.n = 4;
  h.k = 2;
  h.missingCode = 0.00001;
  Eigen::MatrixXd x(4, 2);
  x << 0.00001, 1, 1e20, 2, 0.00001, 3, 2, 4;
  WriteDataSet(h, x, {"BIG", "SMALL"}, "Test data");

  auto run = RunMain(ShowCurrentInputFile());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("ABOUT", {work}));
  EXPECT_EQ(ReadWholeFile(work + "/ABOUT.TMP"), Expected("Data type: Cross-Section {usable observations} \r\n"
                                                         "Missing value code: 1E-05\r\n"
                                                         "BIG    {t = 2 -> 4 minus 1 missing values in between}\r\n"
                                                         "SMALL    {t = 1 -> 4}\r\n"
                                                         "\r\n\r\nComments on the input file: \r\n\r\nTest data"));

  // What the user reads in ABOUT, which the main program has handed it to.
  run = Run("ABOUT", {"form TavolinAbout", "equals Text1 Missing value code: 1E-05",
                      "equals Text1 BIG    {t = 2 -> 4 minus 1 missing values in between}", "click ClearText"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(MainDescriptionRun, LargeCodeIsWrittenInExponentFormBesideWholeNumbers) {
  DataSetHeader h;
  h.dataType = 4;
  h.firstYear = 1;
  h.firstPeriod = 1;
  h.periodsPerYear = 5;
  h.n = 6;
  h.k = 1;
  h.missingCode = 1e20;
  Eigen::MatrixXd x(6, 1);
  x << 1e20, 3, 1e20, 4, 5, 1e20;
  WriteDataSet(h, x, {"DAILY"}, "Weekdays");

  auto run = RunMain(ShowCurrentInputFile());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("ABOUT", {work}));
  EXPECT_EQ(ReadWholeFile(work + "/ABOUT.TMP"),
            Expected("Data type: Time series with 5 observations per year {usable observations} \r\n"
                     "Missing value code: 1E+20\r\n"
                     "DAILY    {t = 2(=1.2) -> 5(=1.5) minus 1 missing values in between}\r\n"
                     "\r\nWARNING: For time series data missing values are only allowed at the begin and end of "
                     "the data file. \r\n\r\nComments on the input file: \r\n\r\nWeekdays"));

  run = Run("ABOUT", {"form TavolinAbout", "equals Text1 Missing value code: 1E+20", "click ClearText"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace tav::test
