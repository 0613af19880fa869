// BOXPOST run whole under scripts: a least-squares model of a quarterly
// series estimated by LINFIT, the post-estimation menu's item that starts
// BOXPOST, the re-estimation with AR(1) errors and with AR(1) and seasonal
// MA errors, and the way back to the menu with the hand-over files of the
// new model. The estimates are compared with a by-hand minimisation of the
// same conditional sum of squares in R (tests/reference/boxpost/
// boxpost_cls.R). Cancel restores the files of the model without ARMA
// errors, and only the back-ups its own run made.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/tolerance.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::vector<std::string>> Cells(const std::string& name) {
  std::istringstream csv(ReadWholeFile(std::string(TAVOLIN_TEST_REFERENCE) + "/boxpost/" + name));
  std::string line;
  std::getline(csv, line);
  std::vector<std::vector<std::string>> rows;
  while (std::getline(csv, line)) {
    std::vector<std::string> row;
    std::stringstream cells(line);
    for (std::string c; std::getline(cells, c, ',');) row.push_back(c);
    rows.push_back(row);
  }
  return rows;
}

class BoxpostRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    for (const char* p : {"LINFIT", "POSTFIT", "BOXPOST"}) InstallProgram(MainFolderProgram(p), p);
    // The research level without time polynomials: the model forms go
    // straight to the summary.
    std::string global = "3\r\n0\r\n0\r\n";
    for (int i = 4; i <= 23; ++i) global += i == 23 ? "0\r\n" : "1\r\n";
    WriteWholeFile(work + "/Global.var", global);
    // A tight stop rule, so that the estimates meet the by-hand minimum.
    WriteWholeFile(work + "/SIMPLEXSTOP.TXT", "1E-13\r\n30000\r\n");
    const auto input = Cells("boxpost_cls_input.csv");
    Eigen::MatrixXd x(static_cast<Eigen::Index>(input.size()), 2);
    for (size_t t = 0; t < input.size(); ++t)
      x.row(static_cast<Eigen::Index>(t)) << std::stod(input[t][0]), std::stod(input[t][1]);
    DataSetHeader h;
    h.dataType = 2;
    h.firstYear = 1990;
    h.firstPeriod = 1;
    h.periodsPerYear = 4;
    h.n = static_cast<int16_t>(x.rows());
    h.k = 2;
    h.missingCode = -99999.99;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"y", "x"}, "BOXPOST test data"));
  }

  // LINFIT: y on a constant and x; then POSTFIT's item starts BOXPOST.
  void EstimateAndChooseArmaErrors() {
    const auto linfit = Run("LINFIT", LinfitFirstOnSecond());
    ASSERT_EQ(linfit.exitCode, 0) << linfit.err;
    ASSERT_EQ(Starts(), Started("POSTFIT", {work}));
    ASSERT_EQ(ReadModelRoute(dataFolder + "/ROUTE.TMP").value(), "LINFIT");
    const auto postfit = Run("POSTFIT", {"form FPostfit", "mouse-click Command2",
                                         "equals MenuLabel1(7) Re-estimate the model with ARMA errors",
                                         "shot /tmp/tavolin-boxpost-postfit-menu.png", "mouse-click MenuLabel1(7)"});
    ASSERT_EQ(postfit.exitCode, 0) << postfit.err;
    ASSERT_EQ(Starts(), Started("BOXPOST", {work}));
  }

  std::vector<double> Reference(const std::string& model) {
    for (const auto& row : Cells("boxpost_cls.csv"))
      // LINFIT puts the constant last: b(1) is the slope, b(2) the constant.
      if (row[0] == model) return {std::stod(row[2]), std::stod(row[1]), std::stod(row[3]), std::stod(row[4])};
    return {};
  }
};

std::vector<std::string> Estimation(const std::vector<std::string>& lags, const std::string& model,
                                    const std::string& shots) {
  std::vector<std::string> s = {"timeout 300", "form SARMAE1", "equals Text2 None"};
  s.insert(s.end(), lags.begin(), lags.end());
  s.insert(s.end(),
           {"equals Text2 " + model, "shot /tmp/tavolin-boxpost-" + shots + "1.png", "mouse-click Command1",
            "form SARMAE2", "shot /tmp/tavolin-boxpost-" + shots + "2.png", "mouse-click Command1",
            "visible Command3 1", "expect Text1 Objective function (=RSS):",
            "shot /tmp/tavolin-boxpost-" + shots + "3.png", "mouse-click Command3", "equals Command4 Continue",
            "expect Text1 Making output:", "shot /tmp/tavolin-boxpost-" + shots + "4.png", "mouse-click Command4"});
  return s;
}

TEST_F(BoxpostRun, LeastSquaresWithAr1ErrorsAndBackToTheMenu) {
  EstimateAndChooseArmaErrors();
  // A restart from the estimates, and the variance matrices asked for.
  std::vector<std::string> script = Estimation(
      {"mouse-dblclick List2 0"}, "[1 - a(1,1)L]u(t) = e(t), with e(t) white noise, and L the lag operator.", "ar1-");
  const auto done = std::find(script.begin(), script.end(), "mouse-click Command3");
  script.insert(done, {"mouse-click Command2", "expect Text1 Improvement of the objective function:",
                       "visible Command3 1", "mouse-click Check2"});
  const auto run = Run("BOXPOST", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  EXPECT_EQ(ReadModelRoute(dataFolder + "/ROUTE.TMP").value(), "LINFIT-ARMA");
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wald.ok());
  ASSERT_EQ(wald.value().k(), 3);
  EXPECT_EQ(wald.value().n, 100);
  const std::vector<double> ref = Reference("ar1");
  for (int j = 0; j < 3; ++j) EXPECT_CLOSE(wald.value().estimates(j), ref[static_cast<size_t>(j)], Rel(1e-6)) << j;
  EXPECT_EQ(wald.value().labels[2].substr(0, 6), "a(1,1)");
  const auto u = ReadSingleSeriesFile(dataFolder + "/U.TMP", 100);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->name, "LINFIT-ARMA residuals of y");
  const auto dg = ReadVariableFile(dataFolder + "/DG.TMP", 100);
  ASSERT_TRUE(dg);
  EXPECT_EQ(dg->names.size(), 3u);
  EXPECT_NE(Data("MODEL.TMP").find("Error specification:"), std::string::npos);
  EXPECT_NE(Data("OUTPUT.TMP").find("Model type: LINFIT with ARMA errors"), std::string::npos);
  EXPECT_EQ(Data("OUTPUT.TMP").find("WARNING"), std::string::npos);
  EXPECT_NE(Data("OUTPUT.TMP").find("conditional variances of the LINFIT-ARMA errors e(t)"), std::string::npos);

  // The menu takes the new model: its ARMA item is gone.
  const auto menu = Run("POSTFIT", {"form FPostfit", "expect Text1 LINFIT with ARMA errors", "mouse-click Command2",
                                    "shot /tmp/tavolin-boxpost-postfit-after.png", "click Command5", "click Command3"});
  ASSERT_EQ(menu.exitCode, 0) << menu.err;
}

// A kill at any rename of the run, from its start to its end: the next
// program finds the model without ARMA errors whole, or the new one whole,
// never the new series and parameters under the old route (POSTFIT would
// show a LINFIT model with the parameters a(1,1) in its Wald form), nor the
// new model's description or session text over the old route.
TEST_F(BoxpostRun, AKillAtAnyRenameLeavesOneModelWhole) {
  EstimateAndChooseArmaErrors();
  const auto script = Estimation({"mouse-dblclick List2 0"},
                                 "[1 - a(1,1)L]u(t) = e(t), with e(t) white noise, and L the lag operator.", "kill-");
  const int kills = RunKilledAtEachRename("BOXPOST", script, [&](const FolderFiles& before, const FolderFiles& after) {
    const FolderFiles now = DataFiles();
    ExpectOneSetWhole(
        now, before, after,
        {"ROUTE.TMP", "WALDT.TMP", "U.TMP", "G.TMP", "DG.TMP", "FORCAST.TMP", "MODEL.TMP", "OUTPUT.TMP", "OBS.TMP"});
    ExpectPostfitShowsOneModel();
  });
  EXPECT_GT(kills, 10);
  EXPECT_EQ(ReadModelRoute(dataFolder + "/ROUTE.TMP").value(), "LINFIT-ARMA");
}

TEST_F(BoxpostRun, SeasonalMovingAverageErrors) {
  EstimateAndChooseArmaErrors();
  const auto run = Run("BOXPOST", Estimation({"mouse-dblclick List8 0", "mouse-dblclick List2 0"},
                                             "[1 - a(1,1)L]u(t) = [1 - c(2,1)L^4]e(t), with e(t) white noise, and L "
                                             "the lag operator.",
                                             "sma-"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wald.ok());
  ASSERT_EQ(wald.value().k(), 4);
  const std::vector<double> ref = Reference("seasonal");
  for (int j = 0; j < 4; ++j) EXPECT_CLOSE(wald.value().estimates(j), ref[static_cast<size_t>(j)], Rel(1e-6)) << j;
  EXPECT_EQ(wald.value().labels[3].substr(0, 6), "c(2,1)");
}

TEST_F(BoxpostRun, CancelRestoresTheModelWithoutArmaErrors) {
  EstimateAndChooseArmaErrors();
  // A back-up that an earlier run left of a file this model does not have.
  fs::remove(dataFolder + "/G.TMP");
  WriteWholeFile(dataFolder + "/GTMP.TMP", "1\r\n\"Response of an older model\"\r\n1\r\n");
  const std::string u = Data("U.TMP"), wald = Data("WALDT.TMP"), dg = Data("DG.TMP");
  const auto cancelled =
      Run("BOXPOST", {"timeout 300", "form SARMAE1", "mouse-dblclick List2 0", "mouse-click Command1", "form SARMAE2",
                      "mouse-click Command1", "mouse-click Command4"});
  ASSERT_EQ(cancelled.exitCode, 0) << cancelled.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  EXPECT_EQ(Data("U.TMP"), u);
  EXPECT_EQ(Data("WALDT.TMP"), wald);
  EXPECT_EQ(Data("DG.TMP"), dg);
  EXPECT_EQ(ReadModelRoute(dataFolder + "/ROUTE.TMP").value(), "LINFIT");
  EXPECT_FALSE(fs::exists(dataFolder + "/G.TMP"));
}

// The hand-over files of a model whose sample holds no observation.
void WriteEmptySampleModel(const std::string& dataFolder) {
  ObservationFlagsFile obs;
  for (int t = 0; t < 100; ++t) {
    obs.labels.push_back(std::to_string(1990 + t / 4) + "." + std::to_string(t % 4 + 1));
    obs.flags.push_back({1, 1, 0});
  }
  ASSERT_TRUE(WriteObservationFlagsFile(dataFolder + "/OBS.TMP", obs));
  ASSERT_TRUE(WriteSingleSeriesFile(dataFolder + "/U.TMP", {"OLS residuals of y", Eigen::VectorXd::Zero(100)}));
  WaldInputs w;
  w.labels = {"b(1)"};
  w.estimates = Eigen::VectorXd::Ones(1);
  w.V = Eigen::MatrixXd::Ones(1, 1);
  ASSERT_TRUE(WriteWaldInputs(dataFolder + "/WALDT.TMP", w));
  WriteWholeFile(dataFolder + "/CURVFITMOD.TMP", "1\r\n1\r\n\"Linear combination\"\r\n1\r\n2\r\n\"Model\"\r\n");
  WriteWholeFile(dataFolder + "/OUTPUT.TMP", "OLS estimation results\r\n");
}

TEST_F(BoxpostRun, AnEmptySampleIsRefusedAfterTheSmallSampleWarning) {
  WriteEmptySampleModel(dataFolder);
  const std::string u = Data("U.TMP");
  const auto run =
      Run("BOXPOST",
          {"form MyMessageBoxFrm", "expect Label2 The effective sample size (= 0) is actually too small", "answer 6",
           "form MyMessageBoxFrm", "expect Label2 The estimation sample holds no observation", "answer 1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  EXPECT_EQ(Data("U.TMP"), u);
}

// Escape at "Do you want to continue?" is its No: back to POSTFIT at once,
// the model's hand-over files as they were.
TEST_F(BoxpostRun, EscapeAtTheSmallSampleQuestionGoesBack) {
  WriteEmptySampleModel(dataFolder);
  const FolderFiles before = DataFiles();
  const auto run = Run("BOXPOST", {"form MyMessageBoxFrm", "expect Label2 is actually too small", "press Escape"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  const FolderFiles after = DataFiles();
  for (const auto& [name, bytes] : before) {
    ASSERT_TRUE(after.contains(name)) << name;
    EXPECT_EQ(after.at(name), bytes) << name;
  }
}

}  // namespace
}  // namespace tav::test
