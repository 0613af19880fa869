// CATFIT run whole under a script: the selection, the model menu, the
// estimation of a logit, a probit and a Poisson model on the reference data,
// and the hand-over to the post-estimation menu; the estimates handed over
// are compared with statsmodels, and the hand-over files with their layouts.
#include <Eigen/Dense>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/session.h"
#include "files/discrete_choice_files.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/variable_file.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/discrete_references.h"
#include "tests/support/tolerance.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class CatfitRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    // The research level with every switch on: the ICM hand-over is written.
    InstallEstimationProgram("CATFIT");
  }

  // The reference data, y first; with `extra` observations more whose y is
  // missing (outside the estimation sample, their regressors valid).
  void WriteReferenceData(const std::string& input, int extra = 0,
                          const std::function<void(std::vector<double>&)>& change = {}) {
    auto rows = DiscreteReferenceRows(input);
    if (change)
      for (auto& row : rows) change(row);
    Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()) + extra, 3);
    for (size_t t = 0; t < rows.size(); ++t) x.row(static_cast<Eigen::Index>(t)) << rows[t][0], rows[t][1], rows[t][2];
    for (int e = 0; e < extra; ++e)
      x.row(static_cast<Eigen::Index>(rows.size()) + e) << kDefaultMissingValueCode, 0.5 * e, 1.0 - e;
    ASSERT_TRUE(WriteCrossSection(x, {"y", "x1", "x2"}, "CATFIT test data"));
  }
};

// y on x1, x2 and the intercept, up to the model menu.
std::vector<std::string> ModelUpToMenu() {
  return SelectWholeSample(3, {"form SelVarY1", "mouse-dblclick List1 0", "mouse-click Command1", "form SelvarYInfo",
                               "mouse-click Command1", "form SelVarX", "mouse-click Command1", "form SelectConstants",
                               "mouse-click Command4", "form ModelForY1", "mouse-click Command2", "form CATFITMENUS"});
}

TEST_F(CatfitRun, LogitThroughToThePostEstimationMenu) {
  WriteReferenceData("discrete_binary_input.csv", 2);
  const auto run =
      Run("CATFIT",
          Join(ModelUpToMenu(),
               {"equals List2 Logit", "equals List2 Probit", "equals List1 Model: P(Y=1|x) = F(b(1)x(1)+..+b(3)x(3))",
                "shot /tmp/tavolin-catfit-menu.png", "mouse-dblclick List2 0", "form CATFITMENUS",
                "equals Label0  Estimation results:", "equals Label1 Logit model:", "equals Text4 Logit model:",
                "equals Text4 Chosen option: F(u) = 1/[1+EXP(-u)] (Logit model)",
                "equals Text4 Sample size (n):                     500",
                "equals Text4 Hausman test, based on the difference of the ML and NLLS estimators:",
                "equals Text4 Asymptotic null distribution: Chi-square(3)", "enabled Done 1",
                "shot /tmp/tavolin-catfit-results.png", "mouse-click Done"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));

  const auto ref = DiscreteReferenceValues();
  WaldInputs w;
  ASSERT_TRUE(ReadHandedOverWald(3, 500, w));
  for (int i = 0; i < 3; ++i) {
    EXPECT_CLOSE(w.estimates(i), ref.at("logit_b" + std::to_string(i + 1)), Rel(1e-9));
    EXPECT_CLOSE(std::sqrt(w.V(i, i) / 500), ref.at("logit_se" + std::to_string(i + 1)), Rel(1e-9));
  }
  EXPECT_EQ(w.labels[2].substr(0, 4), "b(3)");
  EXPECT_EQ(Data("ROUTE.TMP"), "\"CATFIT\"\r\n");
  EXPECT_EQ(Data("SHAPECAT.TMP"), "\"Logit\"\r\n");
  const std::string model = Data("MODEL.TMP");
  EXPECT_EQ(model.substr(0, 14), "Logit model:\r\n");
  EXPECT_NE(model.find("\r\nNewton iteration successfully completed after"), std::string::npos);
  EXPECT_EQ(Data("OUTPUT.TMP").substr(0, model.size()), model);

  // U.TMP: y - P(y = 1) in the sample, the missing-value code outside it.
  const auto u = ReadSingleSeriesFile(dataFolder + "/U.TMP", 502);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->name, "Logit residuals of y");
  EXPECT_EQ(u->values(500), kDefaultMissingValueCode);
  const auto p = ReadPredictedProbabilities(dataFolder + "/CATFITPROB.TMP", 502);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->names, (std::vector<std::string>{"P[y=0]  (Logit: In-sample)", "P[y=1]  (Logit: In-sample)",
                                                "P[y=0]  (Logit: Out-of-sample)", "P[y=1]  (Logit: Out-of-sample)"}));
  const auto rows = DiscreteReferenceRows("discrete_binary_input.csv");
  EXPECT_CLOSE(p->values(0, 1), ref.at("logit_p1_obs1"), Abs(5.0001e-8));
  EXPECT_CLOSE(u->values(0), rows[0][0] - ref.at("logit_p1_obs1"), Abs(1e-9));
  EXPECT_EQ(p->values(0, 2), kDefaultMissingValueCode);
  EXPECT_EQ(p->values(501, 0), kDefaultMissingValueCode);
  EXPECT_NEAR(p->values(501, 2) + p->values(501, 3), 1.0, 1.1e-7);
}

// A kill at any rename of the run: the post-estimation menu finds the logit's
// files whole with their route, or none of them, never the residuals and
// parameters without ROUTE.TMP; a set the session's start cleared and the
// kill left without a route is refused (rather than offered as "Model
// type: ." with the logit's items).
TEST_F(CatfitRun, AKillAtAnyRenameLeavesTheModelWholeOrNone) {
  InstallProgram(MainFolderProgram("POSTFIT"), "POSTFIT");
  WriteReferenceData("discrete_binary_input.csv", 2);
  const int kills = RunKilledAtEachRename(
      "CATFIT",
      Join(ModelUpToMenu(), {"mouse-dblclick List2 0", "form CATFITMENUS", "enabled Done 1", "mouse-click Done"}),
      [&](const FolderFiles& before, const FolderFiles& after) {
        ExpectOneSetWhole(DataFiles(), before, after,
                          {"ROUTE.TMP", "WALDT.TMP", "U.TMP", "CATFITPROB.TMP", "SHAPECAT.TMP"},
                          {"MODEL.TMP", "OUTPUT.TMP"});
        if (Exists(dataFolder + "/ROUTE.TMP")) {
          ExpectPostfitShowsOneModel();
          return;
        }
        // Refused for its route, or before that for its session text.
        const ProgramRun postfit =
            Run("POSTFIT", {"form MyMessageBoxFrm", "expect Label2 .TMP is missing", "answer 1"}, {work});
        EXPECT_EQ(postfit.exitCode, 0) << postfit.err;
      });
  EXPECT_GT(kills, 10);
  EXPECT_EQ(Data("ROUTE.TMP"), "\"CATFIT\"\r\n");
}

TEST_F(CatfitRun, PoissonWithItsOverdispersionTest) {
  WriteReferenceData("discrete_count_input.csv");
  const auto run =
      Run("CATFIT",
          Join(ModelUpToMenu(), {"equals List2 Poisson", "mouse-dblclick List2 0", "form CATFITMENUS",
                                 "equals Label1 Poisson model:", "equals Text4 Cameron-Trivedi test",
                                 "equals Text4 Result: alpha = 0.203915 (t-value = 1.5269)", "mouse-click Done"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  const auto ref = DiscreteReferenceValues();
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wald.ok());
  for (int i = 0; i < 3; ++i)
    EXPECT_CLOSE(wald.value().estimates(i), ref.at("poisson_b" + std::to_string(i + 1)), Rel(1e-9));
  const auto p = ReadPredictedProbabilities(dataFolder + "/CATFITPROB.TMP", 300);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->names, (std::vector<std::string>{"P[y = actual value] (Poisson: In-sample)"}));
  EXPECT_CLOSE(p->values(0, 0), ref.at("poisson_p_obs1"), Abs(5.0001e-8));
}

TEST_F(CatfitRun, IterationLimitIsReportedAndCancelEndsTheProgram) {
  WriteReferenceData("discrete_binary_input.csv");
  const auto run =
      Run("CATFIT",
          Join(ModelUpToMenu(), {"keyboard MaxIteration 1", "mouse-dblclick List2 1", "form CATFITMENUS",
                                 "equals Text4 WARNING:", "equals Text4  Newton iteration aborted after 1 iterations",
                                 "equals Label0  Newton iteration aborted: the maximum was not reached",
                                 "enabled Done 0", "layout", "mouse-click CancelMe"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_NE(Data("OUTPUT.TMP").find("did not converge"), std::string::npos);
  // The last point is no estimate: no variance goes on to the post-estimation tests.
  EXPECT_FALSE(Exists(dataFolder + "/WALDT.TMP"));
  EXPECT_NE(Data("OUTPUT.TXT").find(" Newton iteration aborted after 1 iterations"), std::string::npos);
}

TEST_F(CatfitRun, CountOrderedAndMultinomialModelsHandOverTheirEstimates) {
  struct Case {
    const char* input;
    const char* prefix;
    std::vector<std::string> choose;
    int K;
  } cases[] = {
      {"discrete_count_input.csv",
       "negbin",
       {"mouse-dblclick List2 1", "visible Frame6 1", "mouse-click mup",
        "equals Frame6 Negative binomial (m,p), with m = 2", "mouse-click mOK"},
       3},
      {"discrete_binomial_input.csv", "binomial", {"mouse-dblclick List2 2"}, 3},
      {"discrete_ordered_input.csv", "ordered", {"mouse-dblclick List2 3"}, 5},
      {"discrete_multinomial_input.csv", "multinomial", {"mouse-dblclick List2 4"}, 6},
  };
  const auto ref = DiscreteReferenceValues();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    for (const char* f : {"WALDT.TMP", "ROUTE.TMP", "SHAPECAT.TMP"}) fs::remove(dataFolder + "/" + f);
    WriteReferenceData(c.input);
    // A tight rule, so that the estimates can be set against the references'
    // digits (the ordered logit's steps converge linearly).
    const auto run =
        Run("CATFIT", Join(Join(ModelUpToMenu(), {"keyboard Stop1 0.00000000001"}),
                           Join(c.choose, {"form CATFITMENUS", "equals Label0  Estimation results:", "enabled Done 1",
                                           "mouse-click Done"})));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
    const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
    ASSERT_TRUE(wald.ok());
    ASSERT_EQ(wald.value().k(), c.K);
    const double tol = std::string(c.prefix) == "ordered" ? 1e-8 : 1e-9;
    for (int i = 0; i < c.K; ++i)
      EXPECT_CLOSE(wald.value().estimates(i), ref.at(std::string(c.prefix) + "_b" + std::to_string(i + 1)), Rel(tol));
    EXPECT_EQ(Data("ROUTE.TMP"), "\"CATFIT\"\r\n");
    const std::string prefix = c.prefix;
    const std::string icm = prefix == "negbin"     ? "\"Negative Binomial Logit\"\r\n2\r\n"
                            : prefix == "binomial" ? "\"Binomial Logit\"\r\n"
                                                   : "";
    EXPECT_EQ(Exists(dataFolder + "/SHAPECAT.TMP"), !icm.empty());
    if (!icm.empty()) {
      EXPECT_EQ(Data("SHAPECAT.TMP"), icm);
    }
  }
}

// A count beyond the whole numbers the models count in, or counts too far
// apart, offer no model, and the menu says why.
TEST_F(CatfitRun, CountsBeyondTheWholeNumbersOfferNoModel) {
  const struct {
    const char* what;
    double low, high;
  } cases[] = {{"a count above 2^31", 0, 3e9}, {"counts 4e9 apart", -2e9, 2e9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int row = 0;
    WriteReferenceData("discrete_count_input.csv", 0, [&](std::vector<double>& r) {
      if (row == 0) r[0] = c.low;
      if (row++ == 1) r[0] = c.high;
    });
    // Refused where the variable is described, with no word that a model
    // would suit it.
    const auto run =
        Run("CATFIT",
            SelectWholeSample(3, {"form SelVarY1", "mouse-dblclick List1 0", "mouse-click Command1", "form SelvarYInfo",
                                  "equals List2 Its values are too large for the models: they must lie",
                                  "equals List2 within +/-2147483647 and at most 2147483647 apart.",
                                  "equals List2 Therefore, you cannot continue!", "enabled Command1 0",
                                  "shot /tmp/tavolin-catfit-large-counts.png", "mouse-click Command2", "form SelVar1",
                                  "mouse-click Command2"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("is suitable"), std::string::npos);
    EXPECT_EQ(Data("OUTPUT.TMP").find("2147483648"), std::string::npos);
  }
}

TEST_F(CatfitRun, RefusedMultinomialLogitOffersItsHelpOnce) {
  // x2 constant among the observations with y = 2.
  WriteReferenceData("discrete_multinomial_input.csv", 0, [](std::vector<double>& row) {
    if (row[0] == 2) row[2] = 7.0;
  });
  const auto run = Run(
      "CATFIT", Join(ModelUpToMenu(),
                     {"mouse-dblclick List2 4", "form CATFITMNL1", "shot /tmp/tavolin-catfit-mnl1.png",
                      "mouse-click Command1", "form CATFITMNL2", "equals List1 X(2) and X(5) are constant for Y = 5",
                      "visible Check1 1", "shot /tmp/tavolin-catfit-mnl2.png", "mouse-click Command1",
                      "form CATFITMENUS", "equals List1 X(2) and X(3) are constant for Y = 2",
                      "equals List1 x2 and 1 together predict Y perfectly for 95 of the 300 observations.",
                      "equals List1 Program aborted!", "enabled Done 0", "enabled CancelMe 1",
                      // Every line of the results list is read whole, the longest by the scroll bar.
                      "layout", "mouse-click CancelMe"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  const std::string output = Data("OUTPUT.TXT");
  EXPECT_NE(output.find("What to do if you get the message that some X variables are constant\r\n"), std::string::npos);
  EXPECT_EQ(output.substr(output.size() - 45), " Sample size (n):                    2000\r\n\r\n");
  const std::string session = Data("OUTPUT.TMP");
  EXPECT_NE(session.find("X(2) and X(3) are constant for Y = 2\r\nWARNING:\r\n"), std::string::npos);
  EXPECT_EQ(session.substr(session.size() - 86),
            "The observations predicted perfectly carry no further information.\r\nProgram aborted!\r\n");
  EXPECT_FALSE(Exists(dataFolder + "/WALDT.TMP"));
}

// The binary reference data with a dummy D that is 1 only for ten
// observations with y = 1: the form says separation, names D's estimate as
// infinite, never says the iteration succeeded, and hands nothing over to
// the post-estimation menu; the text goes to the output text.
TEST_F(CatfitRun, SeparationByADummyIsNamedAndNoSuccess) {
  const auto rows = DiscreteReferenceRows("separation_dummy_input.csv");
  Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), 4);
  for (size_t t = 0; t < rows.size(); ++t)
    x.row(static_cast<Eigen::Index>(t)) << rows[t][0], rows[t][1], rows[t][2], rows[t][3];
  ASSERT_TRUE(WriteCrossSection(x, {"y", "x1", "x2", "D"}, "CATFIT separation data"));
  const auto run =
      Run("CATFIT", FirstOnTheOthers(4, {"form ModelForY1", "mouse-click Command2", "form CATFITMENUS",
                                         "mouse-dblclick List2 0", "form CATFITMENUS",
                                         "equals Label0  Separation: the maximum likelihood estimates do not all exist",
                                         "equals Text4 D predicts Y perfectly for 10 of the 500 observations.",
                                         "equals Text4 No finite estimate exists for b(3) (D): it is infinite.",
                                         // The line above the text names the model, not an iteration's last change.
                                         "equals Label1 Logit model:", "enabled Done 0", "enabled CancelMe 1", "layout",
                                         "shot /tmp/tavolin-catfit-separation.png", "mouse-click CancelMe"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string output = Data("OUTPUT.TXT");
  EXPECT_EQ(output.find("successfully completed"), std::string::npos) << output;
  EXPECT_NE(output.find("\r\nb(3)    +infinity        -       - [   -   ] D"), std::string::npos) << output;
  EXPECT_FALSE(Exists(dataFolder + "/WALDT.TMP"));
}

}  // namespace
}  // namespace tav::test
