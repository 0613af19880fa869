// The maximum likelihood program's model builder run whole: the selection
// and specification forms on a small cross-section data set, a model built
// step by step in NLMODEL1 (a comment, a constant, the notes on the final
// model), then NLMODEL2 storing it as a template and taking the bounds. The
// model file is compared byte for byte with a fixture.
#include <Eigen/Dense>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "files/estimation_handover.h"
#include "files/model_files.h"
#include "num/nonlinear/model_evaluation.h"
#include "num/nonlinear/model_program.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/num/nonlinear/nonlinear_reference.h"
#include "tests/support/tolerance.h"
#include "text/nonlinear/model_listing.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
  // Beside this file, found from the test data folder whatever the folder the test runs in.
  return ReadWholeFile((fs::path(TAVOLIN_TEST_DATA).parent_path() / "e2e" / "fixtures" / name).string());
}

class NonlinearBuilderRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("OPTLIK"), "OPTLIK");
    // Twenty observations of a 0/1 outcome y and a regressor x.
    Eigen::MatrixXd x(20, 2);
    for (int t = 0; t < 20; ++t) x.row(t) << (t % 3 == 0 ? 1 : 0), 0.25 * t - 2;
    DataSetHeader h;
    h.dataType = 0;
    h.firstYear = 1;
    h.firstPeriod = 1;
    h.periodsPerYear = 1;
    h.n = 20;
    h.k = 2;
    h.missingCode = -99999.99;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"y", "x"}, "Probit test data"));
  }

  std::string Data(const std::string& name) const { return ReadWholeFile(dataFolder + "/" + name); }
};

// Through the selection and specification forms to the builder: y and x
// chosen, the whole sample, the intercept.
std::vector<std::string> ToTheBuilder() {
  return {"form SelVar1",           "equals Label0 Select ALL variables in your maximum likelihood model",
          "mouse-dblclick List2 0", "mouse-dblclick List2 1",
          "mouse-click Command1",   "form SELOBS",
          "mouse-click SubsetNo",   "mouse-click Continue",
          "form SelVarX",           "mouse-click Command1",
          "form SelectConstants",   "equals List1 1",
          "mouse-click Command4",   "form ModelForY1",
          "mouse-click Command2"};
}

TEST_F(NonlinearBuilderRun, BuildsStoresAndBoundsAModel) {
  // A provisional model file and an old session file, which the start clears.
  WriteWholeFile(dataFolder + "/OLD.TMP", "x\r\n");
  const auto run =
      Run("OPTLIK",
          Join(ToTheBuilder(),
               {"form NLMODEL1", "equals Label0 Specification of the log-likelihood", "equals List1 Z(1)=y",
                "equals List1 Z(3)=1", "visible Command10 0", "enabled Command1 0",
                // Z(4) = b(1) x + b(2), with a comment; x chosen twice counts once.
                "dblclick List1 1", "dblclick List1 2", "dblclick List1 1", "equals List3 Z(2)=x", "enabled Command1 1",
                "click Command1", "visible Frame2 1", "equals List2 Linear combination",
                "pick List2 Linear combination", "dblclick List2", "enabled Command6 1", "form NLLastTransformation",
                "expect Text1 potential candidate for the final model: log[f(z,b)] = Z(4).", "click Command1",
                "form NLMODEL1", "click Command4", "form NLCommentLine", "visible Label3 0", "type Text2 index",
                "shot /tmp/tavolin-nlcommentline.png", "click Command1", "form NLMODEL1", "equals CommentTxt index",
                "shot /tmp/tavolin-nlmodel1-chosen.png", "click Command6", "visible Frame1 1", "visible Command10 1",
                "enabled Command10 1", "equals Text1 2",
                // Z(5) = Probit[Z(4)]; no more notes on the candidate.
                "dblclick List1 3", "click Command1", "pick List2 Probit: c.d.f. of N(0,1)", "dblclick List2",
                "form NLLastTransformation", "check Check1 1", "shot /tmp/tavolin-nllasttransformation.png",
                "click Command1", "form NLMODEL1", "click Command6",
                // Z(6) = LOG[Z(5)], then Z(7) = .5 Z(6): the constant asked for.
                "dblclick List1 4", "click Command1", "pick List2 LOG(z)", "dblclick List2", "click Command6",
                "dblclick List1 5", "click Command1", "pick List2 c*z, with c a constant", "dblclick List2",
                "visible Frame4 1", "enabled Command6 0", "type Text3 0,5", "shot /tmp/tavolin-nlmodel1-constant.png",
                "key Text3 Enter", "visible Frame5 1", "equals Text3 .5", "equals Text5 c*z, with c = .5",
                "click Command6", "equals List1 Z(7)=.5*Z(6)", "shot /tmp/tavolin-nlmodel1.png", "click Command10",
                // The review: stored as the first template, then the bounds.
                "form NLMODEL2", "equals Label0 Log-likelihood model", "equals Label1 Model: ln[f(z|b)], where",
                "equals List2 Z(2)=x", "equals List2 ln[f(z|b)] = Z(7), where z = (Z(1),..,Z(7))' and b = (b(1),b(2))'",
                "visible Command7 1", "visible Check1 0", "shot /tmp/tavolin-nlmodel2.png", "click Command7",
                "equals List3 TEMPLATE_OPTLIK.001", "visible Frame3 0", "click Command1", "visible Frame2 1",
                "equals Label2 Enter lowerbound for b(1):", "visible PreviousBounds 0", "type Text3 -5",
                "click Command3", "equals Label3 Enter upperbound for b(1):", "type Text4 -6", "click Command4",
                // Not above the lower bound: asked again, the pair offered as the previous one.
                "equals Label2 Enter lowerbound for b(1):", "visible PreviousBounds 1", "type Text3 -10",
                "click Command3", "type Text4 1e1", "click Command4", "equals List2 -10 <= b(1) <= 10",
                "equals Label2 Enter lowerbound for b(2):", "shot /tmp/tavolin-nlmodel2-bounds.png",
                "click PreviousBounds", "equals List2 -10 <= b(2) <= 10", "visible Command5 1", "visible Command6 1",
                "visible Text3 0", "click Command5", "form NLMODEL3", "click Command4"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_FALSE(Exists(dataFolder + "/OLD.TMP"));
  EXPECT_EQ(Data("OPTLIKMOD.TMP"), Fixture("OPTLIKMOD.TMP"));
  EXPECT_EQ(Data("TEMPLATE_OPTLIK.001"), "\"Begin = 3\"\r\n" + Fixture("OPTLIKMOD.TMP"));
  EXPECT_EQ(Data("OPTLIKDIM.TMP"), "7\r\n2\r\n");
  EXPECT_EQ(Data("OPTLIKPARBOUND.TMP"), "-10,10\r\n-10,10\r\n");
  const std::string model = Data("MODEL.TMP");
  EXPECT_EQ(model.substr(0, 53), "OPTLIK model:\r\nModel: ln[f(z|b)], where\r\nZ(1)=y\r\nZ(2)");
  EXPECT_NE(model.find("\r\n-10 <= b(2) <= 10\r\n"), std::string::npos);
  EXPECT_NE(Data("DEBUG.TMP").find("\"Z(1)=y\"\r\n"), std::string::npos);
}

TEST_F(NonlinearBuilderRun, TemplatesAreReviewedFromTheLastThatFits) {
  WriteWholeFile(dataFolder + "/TEMPLATE_OPTLIK.001", Fixture("OPTLIKMOD.TMP"));
  // Built on four initial variables: passed over without a word.
  WriteWholeFile(dataFolder + "/TEMPLATE_OPTLIK.002", "\"Begin = 4\"\r\n" + Fixture("OPTLIKMOD.TMP"));
  const auto run =
      Run("OPTLIK",
          Join(ToTheBuilder(),
               {"form NLMODEL2", "visible Check1 1", "visible Command7 0", "visible Frame3 1",
                "expect Label5 The initial model is the one in template file TEMPLATE_OPTLIK.001.",
                "equals List2 Z(5)=Probit[Z(4)]", "shot /tmp/tavolin-nlmodel2-templates.png",
                // The unfit template chosen: refused, the model stays.
                "select List3 1", "dblclick List3", "answer 1", "answer 1", "form NLMODEL2",
                "expect Label5 TEMPLATE_OPTLIK.001", "check Check1 1", "select List3 0", "dblclick List3", "answer 6",
                // Deleted; the template left does not fit, so the builder starts afresh.
                "form NLMODEL1", "click Command7", "form SelVar1", "click Command2"}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(Exists(dataFolder + "/TEMPLATE_OPTLIK.001"));
  EXPECT_TRUE(Exists(dataFolder + "/TEMPLATE_OPTLIK.002"));
}

TEST_F(NonlinearBuilderRun, LeastSquaresBuildsAResponseFunctionOfY) {
  InstallProgram(MainFolderProgram("CURVFIT"), "CURVFIT");
  const auto run = Run("CURVFIT", {"form SelVar1",
                                   "equals Label0 Select ALL variables in your nonlinear regression model",
                                   "dblclick List2 0",
                                   "dblclick List2 1",
                                   "click Command1",
                                   "form SELOBS",
                                   "equals Label1 Selected variables for nonlinear regression estimation",
                                   "click SubsetNo",
                                   "click Continue",
                                   "form SelVarY1",
                                   "equals Label0 Select the dependent (Y) variable in your nonlinear regression model",
                                   "dblclick List1 0",
                                   "click Command1",
                                   "form SelvarYInfo",
                                   "click Command1",
                                   "form SelVarX",
                                   "click Command1",
                                   "form SelectConstants",
                                   "click Command4",
                                   "form ModelForY1",
                                   "click Command2",
                                   "form NLMODEL1",
                                   "equals Label0 Specification of the response function g(x,b) of y",
                                   "equals List1 X(1)=x",
                                   "equals List1 X(2)=1",
                                   "dblclick List1 0",
                                   "dblclick List1 1",
                                   "click Command1",
                                   "pick List2 Multiplicative combination",
                                   "dblclick List2",
                                   "form NLLastTransformation",
                                   "expect Text1 potential candidate for the final model: g[x,b] = X(3).",
                                   "click Command1",
                                   "form NLMODEL1",
                                   "click Command6",
                                   "click Command10",
                                   "form NLMODEL2",
                                   "equals Label0 Nonlinear regression model",
                                   "equals Frame1 Nonlinear regression model for y",
                                   "equals Label1 Model: y = g[x,b]  + u, where",
                                   "click Command9",
                                   "form SelVar1",
                                   "click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Cancel restarted the selection: the session files are gone.
  EXPECT_FALSE(Exists(dataFolder + "/CURVFITMOD.TMP"));
  EXPECT_FALSE(Exists(dataFolder + "/X.TMP"));
}

TEST_F(NonlinearBuilderRun, AnUnreadableDataSetEndsTheStartBeforeAnythingIsCleared) {
  WriteWholeFile(dataFolder + "/INPUT1.RAN", "short");
  WriteWholeFile(dataFolder + "/OLD.TMP", "x\r\n");
  const auto run = Run("OPTLIK", {"answer 1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_TRUE(Exists(dataFolder + "/OLD.TMP"));
}

TEST_F(NonlinearBuilderRun, AModelWithANumericalIntegralOffersTheGridSize) {
  // A template whose model integrates exp[-c (ln 1/x)^d] over (a, b).
  WriteWholeFile(dataFolder + "/TEMPLATE_OPTLIK.001",
                 "\"Begin = 3\"\r\n2\r\n2\r\n3\r\n\"Linear combination\"\r\n4\r\n3\r\n4\r\n3\r\n3\r\n"
                 "\"Integral(exp[-c.(ln(1/x))^d]dx|a<x<b)(a,b,c,d)\"\r\n1\r\n5\r\n\"Model\"\r\n");
  const auto run = Run(
      "OPTLIK", Join(ToTheBuilder(), {"form NLMODEL2",
                                      "click Command1",
                                      "type Text3 0",
                                      "click Command3",
                                      "type Text4 1",
                                      "click Command4",
                                      "click PreviousBounds",
                                      "click Command5",
                                      "form NLIntegration",
                                      "equals Label0 Numerical integration",
                                      "equals mlabel 500",
                                      "enabled Command4 0",
                                      "visible Check1 0",
                                      "expect Text1 The default value of m is: m = 500, which is the current value.",
                                      "click Command3",
                                      "equals mlabel 400",
                                      "click Command2",
                                      "click Command2",
                                      "click Command2",
                                      "equals mlabel 700",
                                      "enabled Command4 1",
                                      "visible Check1 1",
                                      "equals Check1 Make m = 700 the default value",
                                      "equals Command1 Choose m = 700",
                                      "check Check1 1",
                                      "shot /tmp/tavolin-nlintegration.png",
                                      "click Command1",
                                      "form NLMODEL3",
                                      "click Command4"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(work + "/INTEGRATION.TXT"), "700\r\n");
  // The next run starts from the kept value.
  const auto again =
      Run("OPTLIK", Join(ToTheBuilder(),
                         {"form NLMODEL2", "click Command1", "type Text3 0", "click Command3", "type Text4 1",
                          "click Command4", "click PreviousBounds", "click Command5", "form NLIntegration",
                          "equals mlabel 700", "expect Text1 m = 500, but the current value is 700. You may",
                          "click Command4", "visible Check1 0", "click Command1", "form NLMODEL3", "click Command4"}));
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(ReadWholeFile(work + "/INTEGRATION.TXT"), "700\r\n");
}

// One step as a user takes it: the variables double-clicked (0-based list
// positions), the transformation picked and confirmed.
std::vector<std::string> BuilderStep(const std::vector<int>& variables, const std::string& entry) {
  std::vector<std::string> lines;
  for (int v : variables) lines.push_back("dblclick List1 " + std::to_string(v));
  for (const std::string& l : {std::string("click Command1"), "pick List2 " + entry, std::string("dblclick List2")})
    lines.push_back(l);
  return lines;
}

// y and x of the probit reference (tests/reference/nonlinear/probit_model.R).
Eigen::MatrixXd WriteProbitData(const std::string& dataFolder) {
  const auto input = ReferenceRows("probit_model_input.csv");
  Eigen::MatrixXd x(static_cast<Eigen::Index>(input.size()), 2);
  for (size_t t = 0; t < input.size(); ++t)
    x.row(static_cast<Eigen::Index>(t)) << ReferenceNumber(input[t].at(0)), ReferenceNumber(input[t].at(1));
  DataSetHeader h;
  h.periodsPerYear = 1;
  h.firstYear = 1;
  h.firstPeriod = 1;
  h.n = static_cast<int16_t>(x.rows());
  h.k = 2;
  h.missingCode = -99999.99;
  EXPECT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
  return x;
}

// Z(1) = y, Z(2) = x, Z(3) = 1; the builder's steps to
// Z(13) = y ln p + (1 - y) ln(1 - p), p = Phi(b(1) x + b(2)).
std::vector<std::string> BuildTheProbitLogLikelihood() {
  std::vector<std::string> build = Join(ToTheBuilder(), {"form NLMODEL1"});
  build = Join(build, BuilderStep({1, 2}, "Linear combination"));  // Z(4)
  build =
      Join(build, {"form NLLastTransformation", "check Check1 1", "click Command1", "form NLMODEL1", "click Command6"});
  const std::vector<std::pair<std::vector<int>, std::string>> steps = {
      {{3}, "Probit: c.d.f. of N(0,1)"},  // Z(5) = p
      {{4}, "LOG(z)"},                    // Z(6)
      {{4}, "Negative: -z"},              // Z(7)
      {{6, 2}, "Add up"},                 // Z(8) = 1 - p
      {{7}, "LOG(z)"},                    // Z(9)
      {{0, 5}, "Multiply"},               // Z(10)
      {{2, 0}, "Subtract"},               // Z(11) = 1 - y
      {{10, 8}, "Multiply"},              // Z(12)
      {{9, 11}, "Add up"},                // Z(13)
  };
  for (const auto& [variables, entry] : steps)
    build = Join(Join(build, BuilderStep(variables, entry)), {"click Command6"});
  return Join(build, {"equals List1 Z(13)=Z(10)+Z(12)", "click Command10", "form NLMODEL2"});
}

// The probit log-likelihood sum y ln p + (1 - y) ln(1 - p), p = Phi(b1 x + b2),
// on the data of the reference in tests/reference/nonlinear/: built in
// OPTLIK's builder and stored as a template, then, in a second run, taken up
// from the template and given its bounds. The model the review leaves for
// the estimation, evaluated here, gives R's value at R's parameters.
TEST_F(NonlinearBuilderRun, ProbitLogLikelihoodBuiltStoredReloadedAndBounded) {
  const Eigen::MatrixXd x = WriteProbitData(dataFolder);
  const std::vector<std::string> build =
      Join(BuildTheProbitLogLikelihood(),
           {"click Command7", "equals List3 TEMPLATE_OPTLIK.001", "click Command9", "form SelVar1", "click Command2"});
  const auto first = Run("OPTLIK", build);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_TRUE(Exists(dataFolder + "/TEMPLATE_OPTLIK.001"));
  EXPECT_FALSE(Exists(dataFolder + "/OPTLIKMOD.TMP"));

  const auto second =
      Run("OPTLIK",
          Join(ToTheBuilder(), {"form NLMODEL2", "expect Label5 TEMPLATE_OPTLIK.001", "equals List2 Z(13)=Z(10)+Z(12)",
                                "click Command1", "type Text3 -5", "click Command3", "type Text4 5", "click Command4",
                                "click PreviousBounds", "click Command5", "form NLMODEL3", "equals Text2 13",
                                "equals Text3 2", "equals List2 -5", "click Command4"}));
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // The prepared program is the one evaluated below, on the data the review loaded.
  EXPECT_EQ(Data("OPTLIKPARBOUND.TMP"), "-5,5\r\n-5,5\r\n");
  EXPECT_EQ(Data("OPTLIKDIM.TMP"), "13\r\n2\r\n");

  const auto file = ReadModelFile(dataFolder + "/OPTLIKMOD.TMP");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->initialVariables, 3);
  ModelFileContent content;
  for (const ModelStep& step : file->steps) content.steps.push_back({step.arguments, StepText(step)});
  const ModelStepSources sources = StepSourcesOf(content);
  ASSERT_TRUE(sources.ok);
  const PreparedModelProgram prepared = PrepareModelProgram(sources.steps, 3, {});
  ASSERT_EQ(prepared.status, NumericStatus::Success);
  // The evaluation's data: Y first (unused by a log-likelihood), then Z(1..3).
  Eigen::MatrixXd data(x.rows(), 4);
  data << Eigen::VectorXd::Zero(x.rows()), x, Eigen::VectorXd::Ones(x.rows());
  ModelWorkspace ws(prepared.program);
  int checked = 0;
  for (const auto& row : ReferenceRows("probit_model.csv")) {
    const std::vector<double> b = {ReferenceNumber(row.at(0)), ReferenceNumber(row.at(1))};
    const ModelValueResult r = EvaluateObjective(prepared.program, data, b, ObjectiveKind::SumOfValues, {}, ws);
    ASSERT_EQ(r.status, NumericStatus::Success);
    EXPECT_CLOSE(r.value, ReferenceNumber(row.at(2)), Rel(1e-12));
    ++checked;
  }
  EXPECT_EQ(checked, 3);
}

// The reference's name,value rows as a map.
std::map<std::string, double> NamedReference(const std::string& name) {
  std::map<std::string, double> values;
  for (const auto& row : ReferenceRows(name)) values[row.at(0)] = ReferenceNumber(row.at(1));
  return values;
}

// The probit log-likelihood estimated whole: built, bounded, maximised by
// the simplex from b(1) = 1 typed (b(2) keeps its random draw), the run taken
// with Done and the results made by Continue, which hands over to POSTFIT.
// The default stopping rule r = 0.001 leaves the estimates only about a
// decimal from the maximum here, so a tight rule is set: then the estimates,
// their variance matrix and the log-likelihood are those of glm's probit fit
// (tests/reference/nonlinear/ml_probit_results.R).
TEST_F(NonlinearBuilderRun, ProbitEstimatedAndHandedOverToPostEstimation) {
  InstallProgram(MainFolderProgram("POSTFIT"), "POSTFIT");
  WriteWholeFile(work + "/SIMPLEXSTOP.TXT", "1E-13\r\n10000\r\n");
  WriteProbitData(dataFolder);
  const auto run = Run(
      "OPTLIK", Join(BuildTheProbitLogLikelihood(),
                     {"click Command1", "type Text3 -5", "click Command3", "type Text4 5", "click Command4",
                      "click PreviousBounds", "click Command5", "form NLMODEL3", "timeout 120", "type Text4 1",
                      "click Command1", "visible Command2 1", "equals Label0 SIMPLEX procedure successfully completed",
                      "click Command2", "equals Label0 SIMPLEX ITERATION RESULTS", "visible Command3 1",
                      "shot /tmp/tavolin-optlik-done.png", "click Command3"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  const std::map<std::string, double> r = NamedReference("ml_probit_results.csv");

  const ReadResult<WaldInputs> wald = ReadWaldInputs(dataFolder + "/" + kWaldFileName);
  ASSERT_TRUE(wald.ok());
  const WaldInputs& w = wald.value();
  EXPECT_EQ(w.n, 40);
  ASSERT_EQ(w.k(), 2);
  EXPECT_NEAR(w.estimates(0), r.at("b1"), 5e-6);
  EXPECT_NEAR(w.estimates(1), r.at("b2"), 5e-6);
  EXPECT_FALSE(w.W.has_value());
  // The inverse of the average outer product of the scores.
  EXPECT_CLOSE(w.V(0, 0), r.at("V11"), Rel(1e-4));
  EXPECT_CLOSE(w.V(0, 1), r.at("V12"), Rel(1e-4));
  EXPECT_CLOSE(w.V(1, 1), r.at("V22"), Rel(1e-4));
  EXPECT_DOUBLE_EQ(w.V(0, 1), w.V(1, 0));

  EXPECT_EQ(Data("ROUTE.TMP"), "OPTLIK\r\n");
  // The results text goes to the session text, the estimates table to MODEL.TMP.
  const std::string output = Data("OUTPUT.TMP");
  for (const char* piece : {"Estimation results:", "ML estimate", "Log-Likelihood:", "Information criteria:"})
    EXPECT_NE(output.find(piece), std::string::npos) << piece;
  const size_t ll = output.find("Log-Likelihood:");
  ASSERT_NE(ll, std::string::npos);
  EXPECT_NEAR(std::stod(output.substr(ll + 15, 25)), r.at("loglik"), 1e-6);  // six decimals shown
  const std::string model = Data("MODEL.TMP");
  EXPECT_NE(model.find("OPTLIK model:"), std::string::npos);
  // The estimates table comes last, after the model and its bounds.
  const size_t b1 = model.rfind("b(1)");
  ASSERT_NE(b1, std::string::npos);
  EXPECT_NEAR(std::stod(model.substr(b1 + 4, 20)), r.at("b1"), 5e-6);
}

}  // namespace
}  // namespace tav::test
