// QUANTILE run whole under a script: the selection and the model, the
// options, the estimation of the median and of the 10 % and 90 % quantiles,
// the error density with its saved picture, and the hand-over to the
// post-estimation menu; the hand-over files are checked against the
// estimator run on the same data.
#include <Eigen/Dense>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/quantile_options_file.h"
#include "num/quantile/regression_quantile_lp.h"
#include "tests/e2e/frame_fixture.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class QuantileRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("QUANTILE"), "QUANTILE");
    WriteResearchGlobals();
    WriteWholeFile(mainFolder + "/POSTFIT", "#!/bin/sh\n");
    fs::permissions(mainFolder + "/POSTFIT", fs::perms::owner_all);
    // Twenty firms: output on labour; the last one's output is unknown.
    data_.resize(20, 2);
    for (int t = 0; t < 20; ++t) {
      const double labour = 1 + (t * 7 % 20) * 0.5;
      data_(t, 1) = labour;
      data_(t, 0) = 2 + 0.8 * labour + ((t * 13) % 9 - 4) * 0.37 + (t % 5 == 0 ? 3.1 : 0);
    }
    data_(19, 0) = kDefaultMissingValueCode;
    ASSERT_TRUE(WriteCrossSection(data_, {"Output", "Labour"}, "QUANTILE test data"));
  }

  // Output on labour and the intercept, through the model summary to the options.
  static std::vector<std::string> Model() {
    return {"form SelVar1",           "equals Label0 Select ALL variables in your quantile regression model",
            "mouse-dblclick List2 0", "mouse-dblclick List2 1",
            "mouse-click Command1",   "form SELOBS",
            "mouse-click SubsetNo",   "mouse-click Continue",
            "form SelVarY1",          "mouse-dblclick List1 0",
            "mouse-click Command1",   "form SelvarYInfo",
            "mouse-click Command1",   "form SelVarX",
            "mouse-click Command1",   "form SelectConstants",
            "mouse-click Command4",   "form ModelForY1",
            "mouse-click Command2",   "form Quantile4",
            "equals Label2 50"};
  }

  // The estimator on the estimation sample, rounded to single precision.
  Eigen::VectorXd Expected(double q) const {
    Eigen::VectorXd y(19);
    Eigen::MatrixXd X(19, 2);
    for (int t = 0; t < 19; ++t) {
      y(t) = static_cast<float>(data_(t, 0));
      X(t, 0) = static_cast<float>(data_(t, 1));
      X(t, 1) = 1;
    }
    const RegressionQuantileResult r = SolveRegressionQuantile(q, y, X);
    EXPECT_EQ(r.status, NumericStatus::Success);
    return r.b;
  }

  void ExpectHandOver(double q, const char* route) {
    const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
    ASSERT_TRUE(wald.ok());
    EXPECT_EQ(wald.value().n, 19);
    EXPECT_EQ(wald.value().estimates, Expected(q));
    EXPECT_EQ(ReadModelRoute(dataFolder + "/ROUTE.TMP").value(), route);
    EXPECT_EQ(ReadWholeFile(dataFolder + "/DG.TMP"), ReadWholeFile(dataFolder + "/X.TMP"));
    EXPECT_FALSE(Exists(dataFolder + "/QUANTB.TMP"));
    const auto options = ReadQuantileOptions(dataFolder + "/QUANTILE.TMP");
    ASSERT_TRUE(options.ok());
    EXPECT_EQ(options.value().q, q);
    const auto u = ReadSingleSeriesFile(dataFolder + "/U.TMP", 20);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->values(19), kDefaultMissingValueCode);
    EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  }

  Eigen::MatrixXd data_;
};

std::vector<std::string> Repeat(const std::string& line, int times) { return std::vector<std::string>(times, line); }

TEST_F(QuantileRun, MedianThroughTheDensityToThePostEstimationMenu) {
  const auto run = Run("QUANTILE", Join(Model(), {"shot /tmp/tavolin-quantile4.png",
                                                  "mouse-click Command3",
                                                  "form Quantile5",
                                                  "equals Label0 Median regression results",
                                                  "equals Text1 where: P[u < 0|X(1),X(2)] = 0.50",
                                                  "mouse-click Command1",
                                                  "equals Text1 Median regression results:",
                                                  "equals Text1 n = 19",
                                                  "visible Command4 1",
                                                  "equals Command4 Continue",
                                                  "layout",
                                                  "shot /tmp/tavolin-quantile5.png",
                                                  "mouse-click Command4",
                                                  "form Quantile6",
                                                  "expect Label4 s = ",
                                                  "enabled Command5 1",
                                                  "shot /tmp/tavolin-quantile6.png",
                                                  "mouse-click Command5",
                                                  "equals Label0 Picture saved as TAVOLIN.DAT/KDE00001.BMP",
                                                  "enabled Command5 0",
                                                  "mouse-click Command3"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectHandOver(0.5, "MEDIAN");
  EXPECT_TRUE(Exists(dataFolder + "/KDE00001.BMP"));
  const std::string output = ReadWholeFile(dataFolder + "/OUTPUT.TMP");
  EXPECT_EQ(output.rfind("\r\nMethod:", 0), 0u);
  EXPECT_NE(output.find("\r\n\r\nInsert picture file TAVOLIN.DAT\\KDE00001.BMP\r\n"), std::string::npos);
}

// An estimation that cannot go on ends its stage's caption and leaves only
// Cancel, with why it stopped at the end of the text, in view.
TEST_F(QuantileRun, AnEstimationThatCannotGoOnSaysWhyAndEndsItsCaption) {
  const struct {
    const char* what;
    std::function<void(Eigen::MatrixXd&)> change;
    const char* message;
  } cases[] = {
      {"labour constant, so X'X is singular", [](Eigen::MatrixXd& d) { d.col(1).setConstant(3.0); },
       "be computed! Consequently, Tavolin cannot continue."},
      {"output exactly linear in labour, so s = 0",
       [](Eigen::MatrixXd& d) { d.col(0) = (2 + 0.5 * d.col(1).array()).matrix(); },
       "All residuals are equal, so s = 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Eigen::MatrixXd data = data_;
    c.change(data);
    ASSERT_TRUE(WriteCrossSection(data, {"Output", "Labour"}, "QUANTILE test data"));
    const auto run = Run("QUANTILE", Join(Model(), {"mouse-click Command3", "form Quantile5", "mouse-click Command1",
                                                    "visible Command4 1", "equals Command4 Cancel",
                                                    std::string("expect Text1 ") + c.message, "equals Label3",
                                                    "shot /tmp/tavolin-quantile-cannot-go-on.png",
                                                    "mouse-click Command4", "form SelVar1", "mouse-click Command2"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
}

// A hand-over file that cannot be written is named, and Continue no longer
// leads to the post-estimation menu, which would work on the files of the
// estimation before: it leads back to the selection, as after a failed run.
TEST_F(QuantileRun, AHandOverSetNotInPlaceLeadsBackInsteadOfOnToThePostEstimationMenu) {
  fs::create_directory(dataFolder + "/WALDT.TMP");
  WriteWholeFile(dataFolder + "/WALDT.TMP/keep", "x");
  const auto run =
      Run("QUANTILE", Join(Model(), {"mouse-click Command3", "form Quantile5", "mouse-click Command1",
                                     "form MyMessageBoxFrm", "expect Label2 TAVOLIN.DAT/WALDT.TMP could not be written",
                                     "answer 1", "form Quantile5", "visible Command4 1", "equals Command4 Cancel",
                                     "mouse-click Command4", "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const ProgramStart& start : Starts()) EXPECT_NE(start.name, "POSTFIT");
  EXPECT_FALSE(Exists(dataFolder + "/ROUTE.TMP"));
}

TEST_F(QuantileRun, TailQuantilesAskBeyondTheirLimits) {
  // 10 %: forty steps down without a question, the next one asks (No keeps 10).
  auto script = Join(Model(), Repeat("mouse-click Command2", 40));
  script = Join(script, {"equals Label2 10", "mouse-click Command2", "form MyMessageBoxFrm", "answer 7",
                         "form Quantile4", "equals Label2 10", "mouse-click Command3", "form Quantile5",
                         "equals Label0 10% Quantile regression results", "mouse-click Command1", "visible Command4 1",
                         "equals Text1 10% Quantile regression results", "mouse-click Command4", "form Quantile6",
                         "mouse-click Command3"});
  auto run = Run("QUANTILE", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectHandOver(0.1, "QUANTILE");
}

TEST_F(QuantileRun, NinetyPercentAndReestimatedVariances) {
  auto script = Join(Model(), Repeat("mouse-click Command1", 40));
  script = Join(script, {"equals Label2 90", "mouse-click Command3", "form Quantile5", "mouse-click Command1",
                         "visible Command4 1", "mouse-click Command4", "form Quantile6", "keyboard Text1 2",
                         "mouse-click Command2", "form Quantile5", "equals Label0 90% Quantile regression results",
                         "mouse-click Command1", "visible Command4 1", "mouse-click Command4", "form Quantile6",
                         "mouse-click Command3"});
  const auto run = Run("QUANTILE", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectHandOver(0.9, "QUANTILE");
  EXPECT_EQ(ReadQuantileOptions(dataFolder + "/QUANTILE.TMP").value().c, 2);
  // The second estimation, with c = 2 and the stored coefficients, is the session text.
  const std::string output = ReadWholeFile(dataFolder + "/OUTPUT.TMP");
  EXPECT_NE(output.find("\r\nc = 2 and s = "), std::string::npos) << output;
  EXPECT_EQ(output.find("Working"), std::string::npos);
}

// Cancel pressed while the linear program runs: the run stops at its next
// progress call, the selection restarts, and the data set stays as it was
// while no result file is written. The sample is large enough that the
// estimation is still running when the click arrives; were it not, Cancel
// would be hidden behind Continue and the script would fail.
TEST_F(QuantileRun, CancelDuringTheEstimationStopsTheRunAndKeepsTheFiles) {
  constexpr int n = 32000, k = 10;
  Eigen::MatrixXd data(n, k);
  unsigned state = 12345;
  const auto uniform = [&state] {
    state = state * 1103515245u + 12345u;
    return ((state >> 8) & 0xFFFF) / 65536.0;
  };
  for (int t = 0; t < n; ++t) {
    double y = 1;
    for (int j = 1; j < k; ++j) {
      data(t, j) = 10 * uniform();
      y += 0.5 * j * data(t, j);
    }
    data(t, 0) = y + 4 * (uniform() - 0.5);
  }
  DataSetHeader h;
  h.dataType = 0;
  h.firstYear = 1;
  h.firstPeriod = 1;
  h.periodsPerYear = 1;
  h.n = n;
  h.k = k;
  h.missingCode = kDefaultMissingValueCode;
  ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, data));
  ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN",
                                 {"Y", "X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8", "X9"}, "Large sample"));
  const std::string dataSet = ReadWholeFile(dataFolder + "/INPUT1.RAN");
  const std::string names = ReadWholeFile(dataFolder + "/INPUT2.RAN");

  std::vector<std::string> script = {"form SelVar1"};
  for (int j = 0; j < k; ++j) script.push_back("mouse-dblclick List2 " + std::to_string(j));
  script = Join(script, {"mouse-click Command1", "form SELOBS",          "mouse-click SubsetNo",
                         "mouse-click Continue", "form SelVarY1",        "mouse-dblclick List1 0",
                         "mouse-click Command1", "form SelvarYInfo",     "mouse-click Command1",
                         "form SelVarX",         "mouse-click Command1", "form SelectConstants",
                         "mouse-click Command4", "form ModelForY1",      "mouse-click Command2",
                         "form Quantile4",       "mouse-click Command3", "form Quantile5",
                         "mouse-click Command1", "mouse-click Command2", "form SelVar1",
                         "mouse-click Command2"});
  const auto run = Run("QUANTILE", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_EQ(ReadWholeFile(dataFolder + "/INPUT1.RAN"), dataSet);
  EXPECT_EQ(ReadWholeFile(dataFolder + "/INPUT2.RAN"), names);
  for (const char* file : {"U.TMP", "WALDT.TMP", "ROUTE.TMP", "G.TMP", "QUANTB.TMP", "OUTPUT.TMP"})
    EXPECT_FALSE(Exists(dataFolder + "/" + file)) << file;
}

}  // namespace
}  // namespace tav::test
