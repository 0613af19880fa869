// LINFIT run whole under a script: the selection, the model, the estimation,
// the results window and the hand-over to the post-estimation menu; the
// hand-over files it leaves are compared with stored fixtures byte for byte.
#include <Eigen/Dense>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/variable_file.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/selection_script.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class LinfitRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("LINFIT"), "LINFIT");
    // The research level: every block of the results text.
    WriteResearchGlobals();
  }

  // A stand-in post-estimation menu: under a script its start is only logged.
  void InstallPostfit() {
    WriteWholeFile(mainFolder + "/POSTFIT", "#!/bin/sh\n");
    fs::permissions(mainFolder + "/POSTFIT", fs::perms::owner_all);
  }

  void WriteDataSet(int dataType, const std::vector<std::string>& names, const Eigen::MatrixXd& x) {
    ASSERT_TRUE(WriteSeriesDataSet(dataFolder, x, dataType, dataType > 0 ? 1990 : 1, dataType > 0 ? 4 : 1, names,
                                   "LINFIT test data"));
  }

  // Twelve households: spending, income and size; the last one's spending is
  // unknown (a forecast), the third one's income too.
  void WriteHouseholds() {
    Eigen::MatrixXd x(12, 3);
    x << 21.3, 30.1, 2,                     //
        25.8, 36.4, 3,                      //
        19.0, kDefaultMissingValueCode, 1,  //
        30.2, 44.9, 4,                      //
        17.7, 24.0, 1,                      //
        28.4, 41.3, 2,                      //
        33.9, 50.2, 5,                      //
        22.6, 33.3, 2,                      //
        26.1, 38.8, 3,                      //
        24.4, 35.0, 3,                      //
        31.7, 47.5, 4,                      //
        kDefaultMissingValueCode, 40.0, 2;
    WriteDataSet(0, {"Spending", "Income", "Size"}, x);
  }

  std::string Data(const std::string& name) const { return ReadWholeFile(dataFolder + "/" + name); }
  std::string Fixture(const std::string& name) const {
    return ReadWholeFile(std::string(TAVOLIN_TEST_DATA) + "/linfit/" + name);
  }
};

// The whole selection and model for the households: spending on income,
// size and the intercept.
std::vector<std::string> HouseholdModel() {
  return Join(WholeSampleOf({0, 1, 2}), {"form SelVarY1",
                                         "equals Label0 Select the dependent (Y) variable in your OLS model",
                                         "mouse-dblclick List1 0",
                                         "mouse-click Command1",
                                         "form SelvarYInfo",
                                         "mouse-click Command1",
                                         "form SelVarX",
                                         "equals List2 * Income",
                                         "equals List2 * Size",
                                         "mouse-click Command1",
                                         "form SelectConstants",
                                         "equals List1 1",
                                         "mouse-click Command4",
                                         "form ModelForY1",
                                         "equals Text1 X(3) = 1",
                                         "mouse-click Command2",
                                         "form LINFITResults",
                                         "equals Label1 OLS results",
                                         "equals Text1 OLS estimation results",
                                         "equals Text1 Effective sample size (n):                           10",
                                         "enabled Command1 1",
                                         "enabled Command2 1"});
}

TEST_F(LinfitRun, ContinueHandsTheModelToThePostEstimationMenu) {
  WriteHouseholds();
  InstallPostfit();
  const auto run = Run("LINFIT", Join(HouseholdModel(), {"shot /tmp/tavolin-linfit-results.png", "click Command1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  for (const char* name : {"MODEL.TMP", "WALDT.TMP", "U.TMP", "G.TMP", "x1xinv.tmp", "ROUTE.TMP", "OUTPUT.TMP", "X.TMP",
                           "Y.TMP", "OBS.TMP", "CURVFITMOD.TMP"})
    EXPECT_EQ(Data(name), Fixture(name)) << name;
  EXPECT_EQ(Data("DG.TMP"), Data("X.TMP"));
  // Cross-section data without time polynomials: no trend.
  EXPECT_FALSE(Exists(dataFolder + "/NLTREND.TMP"));
}

TEST_F(LinfitRun, DoneReturnsToTheMainProgramAndKeepsTheFiles) {
  WriteHouseholds();
  InstallPostfit();
  // A file of an earlier session is removed when LINFIT starts.
  WriteWholeFile(dataFolder + "/NLTREND.TMP", "\"old\"\r\n");
  const auto run = Run("LINFIT", Join(HouseholdModel(), {"click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_EQ(Data("OUTPUT.TMP"), Fixture("OUTPUT.TMP"));
  EXPECT_FALSE(Exists(dataFolder + "/NLTREND.TMP"));
}

TEST_F(LinfitRun, MissingPostEstimationMenuIsReportedAndLeavesAWayBack) {
  WriteHouseholds();
  const auto run =
      Run("LINFIT",
          Join(HouseholdModel(), {"click Command1", "form MyMessageBoxFrm", "equals Label1 Error in module LINFIT",
                                  "expect Label2 Program " + mainFolder + "/POSTFIT not found!", "answer 1",
                                  "form LINFITResults", "enabled Command2 1", "enabled Command1 1", "click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

// On a full data folder every box that names a file that could not be
// written says the system's cause, never a folder to check for permissions;
// the user goes on from each.
TEST_F(LinfitRun, OnAFullDataFolderTheBoxesSayTheDiskIsFull) {
  if (geteuid() != 0) GTEST_SKIP() << "mounts a small file system";
  WriteHouseholds();
  InstallPostfit();
  std::vector<std::string> script = HouseholdModel();
  script.resize(12);  // up to the choice of the dependent variable
  script.insert(script.end(), {"form MyMessageBoxFrm",
                               "expect Label2 TAVOLIN.DAT/Y.TMP could not be written (No space left on device).",
                               "answer 1", "leave"});
  const auto run = RunOnFullDataFolder("LINFIT", script, root + "/after", {}, 0);
  if (run.exitCode == 90) GTEST_SKIP() << "no private mount: " << run.err;
  ASSERT_NE(run.err.find("the program left running"), std::string::npos) << run.err;
}

// A hand-over file that cannot be written (a folder of its name with a file
// inside, which the session's start leaves) is named, and nothing of the
// estimation is handed over: POSTFIT would otherwise find a route and
// residuals without the estimates they belong to.
TEST_F(LinfitRun, AHandOverFileThatCannotBeWrittenIsNamedAndNothingIsHandedOver) {
  WriteHouseholds();
  InstallPostfit();
  fs::create_directory(dataFolder + "/WALDT.TMP");
  WriteWholeFile(dataFolder + "/WALDT.TMP/keep", "x");
  std::vector<std::string> script = HouseholdModel();
  const auto results = std::find(script.begin(), script.end(), "form LINFITResults");
  script.insert(results,
                {"form MyMessageBoxFrm", "equals Label1 Module LINFIT",
                 "expect Label2 TAVOLIN.DAT/WALDT.TMP could not be written (cannot read",
                 "expect Label2 a folder, not a file).", "shot /tmp/tavolin-linfit-unwritten.png", "answer 1"});
  // Continue would start the post-estimation menu on the files of the
  // estimation before.
  script.emplace_back("visible Command1 0");
  script.emplace_back("click Command2");
  const auto run = Run("LINFIT", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  for (const char* name : {"ROUTE.TMP", "U.TMP", "G.TMP", "DG.TMP", "x1xinv.tmp", "OUTPUT.TMP"})
    EXPECT_FALSE(Exists(dataFolder + "/" + name)) << name;
}

TEST_F(LinfitRun, WithoutTheLagFormATimeSeriesXVariableEntersAsItIs) {
  // Multiple regression on, lagged variables (item 7) and time polynomials
  // (item 23) off: the X form goes straight to the constant terms. A chosen
  // X variable of a time series then enters at lag 0; it must not drop out
  // of the model and leave the intercept alone.
  std::string global = "3\r\n0\r\n0\r\n";
  for (int i = 4; i <= 23; ++i) global += (i == 7 || i == 23) ? "0\r\n" : "1\r\n";
  WriteWholeFile(work + "/Global.var", global);
  Eigen::MatrixXd x(8, 2);
  x << 4.0, 1.5,  //
      6.5, 2.0,   //
      5.0, 2.5,   //
      7.5, 3.5,   //
      6.0, 3.0,   //
      8.5, 4.5,   //
      7.0, 4.0,   //
      9.5, 5.5;
  WriteDataSet(2, {"Sales", "Adverts"}, x);
  InstallPostfit();
  const auto run =
      Run("LINFIT", {"form SelVar1",     "dblclick List2 0",       "dblclick List2 1", "click Command1",
                     "form SELOBS",      "click SubsetNo",         "click Continue",   "form SelVarY1",
                     "dblclick List1 0", "click Command1",         "form SelvarYInfo", "click Command1",
                     "form SelVarX",     "equals List2 * Adverts", "click Command1",   "form SelectConstants",
                     "click Command4",   "form ModelForY1",        "click Command2",   "form LINFITResults",
                     "click Command1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  // Sales on Adverts and the intercept, in that order.
  Eigen::MatrixXd design(8, 2);
  design << x.col(1), Eigen::VectorXd::Ones(8);
  const Eigen::VectorXd b = design.colPivHouseholderQr().solve(x.col(0));
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wald.ok());
  EXPECT_EQ(wald.value().n, 8);
  ASSERT_EQ(wald.value().k(), 2);
  EXPECT_NEAR(wald.value().estimates(0), b(0), 1e-12);
  EXPECT_NEAR(wald.value().estimates(1), b(1), 1e-12);
  const auto regressors = ReadVariableFile(dataFolder + "/X.TMP", 8);
  ASSERT_TRUE(regressors);
  EXPECT_EQ(regressors->names, (std::vector<std::string>{"Adverts", "1"}));
}

}  // namespace
}  // namespace tav::test
