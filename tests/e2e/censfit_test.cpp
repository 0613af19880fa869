// CENSFIT run whole under a script: the selection, the estimation form, the
// Tobit estimation on the reference data and the hand-over to the
// post-estimation menu, with the estimates handed over compared with
// AER::tobit; the textbook's Tobit of hours worked; and the ways on after a
// run that stopped at its limit, a run that could not start, a missing
// post-estimation menu and a refused y.
#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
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
                                            "equals List1 Newton iteration successfully completed after 7 iterations",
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
                "visible Command6 1", "enabled Command7 0", "mouse-click Command6", "form SelVar1",
                "mouse-click Command2"}));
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
  // One uncensored observation, the one with the largest x1: no maximum.
  double largest = -1e300;
  for (const auto& row : TobitInputRows("tobit_input.csv")) largest = std::max(largest, row[1]);
  WriteReferenceData([largest](std::vector<double>& row) { row[0] = row[1] == largest ? 2.5 : 0; });
  const auto run =
      Run("CENSFIT",
          Join(ModelUpToForm(),
               {"type stop1 0", "mouse-click Command1", "form CENSFIT4",
                "equals Label0  Incorrect stopping rule. Try again", "equals stop1 0.00001", "type MaxIteration 2.5",
                "mouse-click Command1", "form CENSFIT4",
                "equals List1 The censoring leaves too few observations: a combination of the X", "enabled Command1 0",
                "enabled Command7 0", "mouse-click Command6", "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

// The textbook's Tobit of married women's hours of work (whole numbers, 0
// to 4950) as a student exports the data: the whole-numbered y is taken as
// a quantity with a note, and every printed estimate, t-value, s and the
// log-likelihood equal AER::tobit's to their printed digits.
TEST_F(CensfitRun, TheTextbooksTobitOfHoursWorked) {
  const auto rows = ReferenceNumberRows("censored", "tobit_mroz_input.csv");
  ASSERT_EQ(rows.size(), 753u);
  Eigen::MatrixXd x(753, 8);
  for (Eigen::Index t = 0; t < 753; ++t)
    for (Eigen::Index j = 0; j < 8; ++j) x(t, j) = rows[static_cast<size_t>(t)][static_cast<size_t>(j)];
  const std::vector<std::string> names = {"hours", "nwifeinc", "educ", "exper", "expersq", "age", "kidslt6", "kidsge6"};
  ASSERT_TRUE(WriteCrossSection(x, names, "mroz"));
  InstallPostfitStub();
  const auto run = Run("CENSFIT", FirstOnTheOthers(8, {"form ModelForY1", "mouse-click Command2", "form CENSFIT4",
                                                       "mouse-click Command1", "form CENSFIT4",
                                                       "equals Label0  Estimation results:", "mouse-click Command7"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string session = Data("OUTPUT.TMP");
  EXPECT_NE(session.find("  This variable is integer valued, but with 306 different values\r\n"), std::string::npos)
      << session;

  // Each printed number against the reference rounded to the digits it shows.
  const auto ref = ReferenceValueTable("censored", "tobit_mroz.csv");
  const auto printedAs = [](const std::string& text, double expected) {
    const size_t point = text.find('.');
    const size_t end = text.find_first_of("E", point);
    const int decimals = static_cast<int>((end == std::string::npos ? text.size() : end) - point - 1);
    const double value = std::stod(text);
    double unit = std::pow(10.0, -decimals);
    if (end != std::string::npos) unit *= std::pow(10.0, std::stoi(text.substr(end + 1)));
    return std::abs(value - expected) <= 0.5 * unit * (1 + 1e-9) + 1e-12 * std::abs(expected)
               ? ::testing::AssertionSuccess()
               : ::testing::AssertionFailure() << text << " against " << expected;
  };
  std::vector<std::string> lines;
  for (size_t start = 0, end; start < session.size(); start = end + 2) {
    end = session.find("\r\n", start);
    if (end == std::string::npos) end = session.size();
    lines.push_back(session.substr(start, end - start));
  }
  int rowsSeen = 0;
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    std::string label, parameter, estimate, tValue;
    fields >> label >> parameter >> estimate >> tValue;
    std::string key;
    if (line.starts_with("x(") && parameter.starts_with("b(")) {
      const std::string name = label.substr(label.find('=') + 1);
      key = name == "1" ? "const" : name;
      EXPECT_TRUE(printedAs(estimate, ref.at("b_" + key))) << key;
      EXPECT_TRUE(printedAs(tValue.substr(1, tValue.size() - 2), ref.at("b_" + key) / ref.at("se_" + key))) << key;
      ++rowsSeen;
    } else if (line.starts_with("standard error of u")) {
      std::istringstream rest(line.substr(30));
      rest >> parameter >> estimate >> tValue;
      EXPECT_TRUE(printedAs(estimate, ref.at("s")));
      EXPECT_TRUE(printedAs(tValue.substr(1, tValue.size() - 2), ref.at("s") / ref.at("se_s")));
      ++rowsSeen;
    } else if (line.starts_with("Log likelihood:")) {
      EXPECT_TRUE(printedAs(line.substr(20), ref.at("loglik")));
      ++rowsSeen;
    }
  }
  EXPECT_EQ(rowsSeen, 10);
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
