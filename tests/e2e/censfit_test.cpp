// CENSFIT run whole under a script: the selection, the estimation form, the
// Tobit estimation on the reference data and the hand-over to the
// post-estimation menu, with the estimates handed over compared with
// AER::tobit; and the ways on after a run that stopped at its limit, a run
// that could not start, a missing post-estimation menu and a refused y.
#include <Eigen/Dense>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/tobit_references.h"
#include "tests/support/tolerance.h"

namespace tav::test {
namespace {

class CensfitRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("CENSFIT"), "CENSFIT");
  }

  // The reference sample (y, x1, x2) and two observations more whose y is
  // missing; change may alter each row first.
  void WriteReferenceData(const std::function<void(std::vector<double>&)>& change = {}) {
    auto rows = TobitInputRows("tobit_input.csv");
    if (change)
      for (auto& row : rows) change(row);
    Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()) + 2, 3);
    for (size_t t = 0; t < rows.size(); ++t) x.row(static_cast<Eigen::Index>(t)) << rows[t][0], rows[t][1], rows[t][2];
    x.row(x.rows() - 2) << kDefaultMissingValueCode, 0.5, -1.0;
    x.row(x.rows() - 1) << kDefaultMissingValueCode, 1.5, 2.0;
    ASSERT_TRUE(WriteCrossSection(x, {"hours", "x1", "x2"}, "CENSFIT test data"));
  }
};

std::vector<std::string> UpToYInfo() {
  return SelectWholeSample(3, {"form SelVarY1", "mouse-dblclick List1 0", "mouse-click Command1", "form SelvarYInfo"});
}

// hours on x1, x2 and the intercept, up to the estimation form.
std::vector<std::string> ModelUpToForm() {
  std::vector<std::string> s = UpToYInfo();
  for (const char* line : {"mouse-click Command1", "form SelVarX", "mouse-click Command1", "form SelectConstants",
                           "mouse-click Command4", "form ModelForY1", "mouse-click Command2", "form CENSFIT4"})
    s.push_back(line);
  return s;
}

TEST_F(CensfitRun, TobitThroughToThePostEstimationMenu) {
  WriteReferenceData();
  InstallPostfitStub();
  const auto run =
      Run("CENSFIT", Join(ModelUpToForm(), {"equals List1 Tobit model:",
                                            "equals List1 Frequency of Y = 0: 39.50%",
                                            "equals List1 (79 out of 200)",
                                            "equals MaxIteration 30",
                                            "equals stop1 0.0001",
                                            "enabled Command7 0",
                                            "shot /tmp/tavolin-censfit-form.png",
                                            "type stop1 0.0000000001",
                                            "mouse-click Command1",
                                            "form CENSFIT4",
                                            "equals Label0  Estimation results:",
                                            "equals Label1 Tobit model:",
                                            "equals List1 Newton iteration successfully completed after 6 iterations",
                                            "equals List1 Tobit model: Y = max(Y*,0), with",
                                            "equals List1 Sample size (n):                     200",
                                            "enabled Command1 0",
                                            "enabled Command6 1",
                                            "enabled Command7 1",
                                            "shot /tmp/tavolin-censfit-results.png",
                                            "mouse-click Command7"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));

  const auto ref = TobitReferenceValues();
  WaldInputs w;
  ASSERT_TRUE(ReadHandedOverWald(3, 200, w));
  // The model form puts the intercept last; the reference has it first.
  const int refIndex[3] = {2, 3, 1};
  for (int j = 0; j < 3; ++j) {
    const std::string i = std::to_string(refIndex[j]);
    EXPECT_CLOSE(w.estimates(j), ref.at("main_b" + i), Rel(1e-10));
    EXPECT_CLOSE(std::sqrt(w.V(j, j) / 200), ref.at("main_se" + i), Rel(1e-10));
  }
  EXPECT_EQ(w.labels[0].substr(0, 10), "x(1)=x1   ");
  EXPECT_EQ(Data("ROUTE.TMP"), "\"CENSFIT\"\r\n");
  EXPECT_EQ(Data("DG.TMP"), Data("X.TMP"));
  const std::string session = Data("OUTPUT.TMP");
  EXPECT_NE(session.find("\r\nNewton iteration successfully completed after"), std::string::npos);
  EXPECT_NE(session.find("\r\nstandard error of u "), std::string::npos);
  const auto u = ReadSingleSeriesFile(dataFolder + "/U.TMP", 202);
  const auto g = ReadSingleSeriesFile(dataFolder + "/G.TMP", 202);
  ASSERT_TRUE(u && g);
  EXPECT_EQ(u->name, "Tobit residuals of Y = hours (= y-E(y|x))");
  EXPECT_EQ(u->values(201), kDefaultMissingValueCode);
  EXPECT_EQ(g->values(200), kDefaultMissingValueCode);
  EXPECT_CLOSE(u->values(1) + g->values(1), TobitInputRows("tobit_input.csv")[1][0], Rel(1e-14));
}

TEST_F(CensfitRun, MissingPostEstimationMenuKeepsTheResults) {
  WriteReferenceData();
  const auto run =
      Run("CENSFIT",
          Join(ModelUpToForm(), {"mouse-click Command1", "form CENSFIT4", "mouse-click Command7",
                                 "form MyMessageBoxFrm", "expect Label2 Program " + mainFolder + "/POSTFIT not found!",
                                 "answer 1", "form CENSFIT4", "enabled Command7 1", "enabled Command6 1",
                                 "equals Label1 Tobit model:", "equals List1 Tobit model: Y = max(Y*,0), with",
                                 "equals List1 Sample size (n):                     200", "mouse-click Command6",
                                 "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

TEST_F(CensfitRun, IterationLimitIsNoSuccessAndCancelStillWorks) {
  WriteReferenceData();
  const auto run =
      Run("CENSFIT",
          Join(ModelUpToForm(),
               {"type MaxIteration 1", "mouse-click Command1", "form CENSFIT4",
                "equals Label0  Estimation results (the Newton iteration did NOT converge):", "equals List1 WARNING:",
                "equals List1 Newton iteration aborted after 1 iterations",
                "equals List1 WARNING: the Newton iteration did not converge; these are the estimates of its last "
                "iteration.",
                "visible Command6 1", "mouse-click Command6", "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

TEST_F(CensfitRun, CancelDuringTheRunStopsItAndRestartsTheSelection) {
  WriteReferenceData();
  InstallPostfitStub();
  // The script's next line runs while the iteration lets window events in
  // (the run is short, so it may also land after it): either way Cancel
  // leads back to the selection and no estimation file is left.
  const auto run =
      Run("CENSFIT", Join(ModelUpToForm(), {"type stop1 0.000000000000001", "mouse-click Command1",
                                            "mouse-click Command6", "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_FALSE(Exists(dataFolder + "/ROUTE.TMP"));
  EXPECT_FALSE(Exists(dataFolder + "/WALDT.TMP"));
}

TEST_F(CensfitRun, RunThatCannotStartLeavesCancel) {
  // Every positive y on one line: the least-squares start has no scale.
  WriteReferenceData([](std::vector<double>& row) {
    if (row[0] > 0) row[0] = 20 + 0.5 * row[1] + row[2];
  });
  const auto run =
      Run("CENSFIT", Join(ModelUpToForm(),
                          {"type stop1 0", "mouse-click Command1", "form CENSFIT4",
                           "equals Label0  Incorrect stopping rule. Try again", "equals stop1 0.00001",
                           "type MaxIteration 2.5", "mouse-click Command1", "form CENSFIT4",
                           "equals List1 The least-squares start values fit the positive values of Y exactly (s = 0),",
                           "enabled Command1 0", "enabled Command7 0", "mouse-click Command6", "form SelVar1",
                           "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

TEST_F(CensfitRun, RefusedWholeNumberYKeepsTheTourAnswer) {
  // "Never" to the tour: the marker stays though the explanation is offered.
  WriteWholeFile(work + "/CENSFIT.NOT", "never\r\n");
  WriteReferenceData([](std::vector<double>& row) { row[0] = std::round(row[0]); });
  const auto run =
      Run("CENSFIT", Join(UpToYInfo(), {"enabled Command1 0", "form CENSFITINFO", "shot /tmp/tavolin-censfitinfo.png",
                                        "mouse-click Command2", "form SelvarYInfo", "mouse-click Command2",
                                        "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Exists(work + "/CENSFIT.NOT"));
}

}  // namespace
}  // namespace tav::test
