// The model specification run whole through the test program MODELTEST:
// the selection, the dependent and X variables, lags, constant terms, time
// polynomials and the summary, on small data sets written for each test.
// The hand-over files the forms write are compared, byte for byte, with the
// files the writers make from the model value the test builds directly.
#include <Eigen/Dense>
#include <filesystem>
#include <string>
#include <vector>

#include "common/session.h"
#include "files/model_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "num/regression/model_terms.h"
#include "num/regression/observation_flags.h"
#include "tests/e2e/frame_fixture.h"
#include "text/core/observation_label.h"
#include "text/regression/model_summary_text.h"
#include "text/regression/model_terms_text.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class ModelRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(std::string(TAVOLIN_TEST_BIN) + "/MODELTEST", "MODELTEST");
    // The research level: lags and time polynomials offered.
    WriteResearchGlobals();
    expected = root + "/expected";
    fs::create_directories(expected);
  }

  void Configure(const std::string& lines) { WriteWholeFile(work + "/MODELTEST.CFG", lines); }

  void WriteDataSet(int dataType, const std::vector<std::string>& names, const Eigen::MatrixXd& x) {
    ASSERT_TRUE(WriteSeriesDataSet(dataFolder, x, dataType, dataType > 0 ? 1990 : 1, dataType > 0 ? 4 : 1, names,
                                   "Model test data"));
  }

  // Quarterly from 1990.1, 40 observations of Y, X1 and X2, values with
  // fractions that fifteen digits would not keep.
  Eigen::MatrixXd Quarterly() {
    Eigen::MatrixXd x(40, 3);
    for (int t = 1; t <= 40; ++t)
      x.row(t - 1) << 10 + 0.3 * t + std::sin(t) / 3, 5 + std::cos(0.7 * t) / 7, 0.1 * t * t - std::sqrt(t);
    return x;
  }

  std::string Data(const std::string& name) const { return ReadWholeFile(dataFolder + "/" + name); }
  std::string Expected(const std::string& name) const { return ReadWholeFile(expected + "/" + name); }
  // The hand-over file the forms wrote is the one the writers make.
  void ExpectSameFile(const std::string& name) const {
    ASSERT_TRUE(Exists(dataFolder + "/" + name)) << name;
    EXPECT_EQ(Data(name), Expected(name)) << name;
  }

  // The files the model summary writes, made from the model value itself.
  void WriteExpectedSummaryFiles(const ModelSpec& m, const Eigen::MatrixXd& data, const std::string& modelFile) {
    const std::vector<std::string> names = RegressorNames(m);
    const Eigen::MatrixXd regressors = RegressorMatrix(m, data, kDefaultMissingValueCode);
    ASSERT_TRUE(WriteVariableFile(expected + "/X.TMP", {names, regressors}));
    const ObservationFlagsResult flags =
        ComputeObservationFlags(m, regressors, data.col(m.y[0].position - 1), kDefaultMissingValueCode);
    ObservationFlagsFile obs;
    for (int t = 1; t <= m.observations; ++t) obs.labels.push_back(ObservationLabelOf(t, DatingOf(m)).label);
    obs.flags = flags.flags;
    ASSERT_TRUE(WriteObservationFlagsFile(expected + "/OBS.TMP", obs));
    ASSERT_TRUE(WriteModelDescriptionFile(expected + "/MODEL.TMP", ModelDescriptionLines({}, m.y[0].name, names)));
    ASSERT_TRUE(WriteModelStepList(expected + "/" + modelFile, LinearModelSteps(static_cast<int>(names.size()))));
  }

  std::vector<ProgramStart> Ended() const { return Started("TAVOLIN", {work}); }

  std::string expected;
};

// SelVar1 with the first `count` variables marked, then the whole sample.
std::vector<std::string> SelectAndConfirm(int count) {
  std::vector<std::string> lines = {"form SelVar1"};
  for (int i = 0; i < count; ++i) lines.push_back("dblclick List2 " + std::to_string(i));
  for (const char* l :
       {"mouse-click Command1", "form SELOBS", "mouse-click SubsetNo", "enabled Continue 1", "mouse-click Continue"})
    lines.push_back(l);
  return lines;
}

TEST_F(ModelRun, QuarterlyModelWithLagsConstantsAndTimePolynomials) {
  const Eigen::MatrixXd data = Quarterly();
  WriteDataSet(2, {"Y", "X1", "X2"}, data);
  Configure("switches=1\n");  // as the least-squares program
  const auto run = Run(
      "MODELTEST",
      Join(
          SelectAndConfirm(3),
          {"form SelVarY1", "equals Label0 Select the dependent (Y) variable in your OLS model", "enabled Command1 0",
           "font List1 Courier New", "dblclick List1 1", "dblclick List1 0", "equals List1 * Y", "equals List1 X1",
           "enabled Command1 1", "shot /tmp/tavolin-selvary1.png", "click Command1", "form SelvarYInfo",
           "click Command1",
           // The X form: every variable but Y chosen, in list order.
           "form SelVarX", "equals Label0 Select the independent (X) variables (no lagged variables or Y variables)",
           "equals List2 Y (Y variable)", "equals List2 * X1", "equals List2 * X2", "dblclick List2 0",
           "equals List2 Y (Y variable)", "visible Label3 0", "shot /tmp/tavolin-selvarx.png", "click Command1",
           // Lags: eight offered (40 / 5); none for Y, 0 to 2 for each X.
           "form SelectLags", "equals Label0 Select lagged dependent Y variables as X variables", "visible Label2 0",
           "equals List1 LAG8[Y]", "enabled Command1 0", "enabled Command4 1", "click Command4",
           "equals Label0 Select (lagged) independent X variables", "equals List1 X1", "equals List1 LAG8[X1]",
           "expect Label2 no variables of the type X1 will be included.", "dblclick List1 0", "dblclick List1 1",
           "dblclick List1 2", "enabled Command4 0", "equals List1 * LAG2[X1]", "shot /tmp/tavolin-selectlags.png",
           "click Command1", "equals List1 X2", "dblclick List1 2", "dblclick List1 1", "dblclick List1 0",
           "click Command1",
           // Constant terms: the intercept is there at once; trend and three dummies.
           "form SelectConstants", "equals Label0 Select deterministic X variables", "equals List2 Y", "equals List1 1",
           "equals Command1 No intercept", "click Command2", "equals List1 t (1990.1 = 1)", "click Command6",
           "equals List1 Seasonal dummy 3", "equals Command6 No seasonal dummies",
           "equals Label1 Independent (X) variables, including the constant 1 for the intercept, the time trend t, "
           "and seasonal dummy variables:",
           "shot /tmp/tavolin-selectconstants.png", "click Command4",
           // Time polynomials: detrended beside the trend, q from 1 up; Oops starts over.
           "form ChebishevPol", "equals qval 1", "enabled qdown 0", "equals Text1 X(7) = t (1990.1 = 1)", "click qup",
           "click qup", "equals qval 3", "visible Command3 0", "click qdown", "equals qval 2", "click Klaar",
           "expect Text1 X will be augmented with one detrended Chebyshev time polynomial, Detr.Cheb.Pol(k), of "
           "order k = 2",
           "visible Command1 1", "click Command1", "form ChebishevPol", "equals qval 1", "visible Command3 1",
           "click qup", "equals qval 2", "click Klaar", "visible Klaar 0", "shot /tmp/tavolin-chebishevpol.png",
           "click Command2",
           // The summary: twelve regressors on the 38 observations from 1990.3.
           "form ModelForY1", "equals Text1 Y = Y", "equals Text1 X variables:", "equals Text1 X(1) = X1",
           "equals Text1 X(6) = LAG2[X2]", "equals Text1 X(7) = 1", "equals Text1 X(8) = t (1990.1=1)",
           "equals Text1 X(11) = Seasonal dummy 3", "equals Text1 X(12) = Detr.Cheb.Pol(2)",
           "equals Text1 The model has been augmented with 1 detrended Chebyshev time polynomial,",
           "equals Text1 WARNING: The effective degrees of freedom is only 26.", "visible Check1 1", "visible Check2 1",
           "check Check2 0", "shot /tmp/tavolin-modelfory1.png", "click Command2", "form MODELTEST1",
           "equals Text2 regressors=12", "equals Text2 no variance matrices=0", "equals Text2 constants=6",
           "equals Text2 estimation first=3", "expect Text1 Detr.Cheb.Pol(2)", "click Command1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Ended());

  // The same model, built here as a value.
  ModelSpec m;
  m.dataType = 2;
  m.firstYear = 1990;
  m.firstPeriod = 1;
  m.periodsPerYear = 4;
  m.observations = 40;
  m.sampleFirst = 1;
  m.sampleLast = 40;
  m.y = {{1, "Y", {}}};
  m.x = {{2, "X1", {0, 1, 2}}, {3, "X2", {0, 1, 2}}};
  m.constantChoice = {true, true, 3};
  m.polynomials = {true, 2, true};
  m.constants = {{ConstantKind::Intercept, 0, "1"},
                 {ConstantKind::Trend, 0, "t (1990.1=1)"},
                 {ConstantKind::SeasonalDummy, 1, "Seasonal dummy 1"},
                 {ConstantKind::SeasonalDummy, 2, "Seasonal dummy 2"},
                 {ConstantKind::SeasonalDummy, 3, "Seasonal dummy 3"},
                 {ConstantKind::TimePolynomial, 2, "Detr.Cheb.Pol(2)"}};
  ASSERT_TRUE(WriteVariableFile(expected + "/Y.TMP", {{"Y"}, data.col(0)}));
  ASSERT_TRUE(WriteVariableFile(expected + "/Z.TMP", {{"Y", "X1", "X2"}, data}));
  WriteExpectedSummaryFiles(m, data, "MODELTESTMOD.TMP");
  for (const char* name : {"Y.TMP", "Z.TMP", "X.TMP", "OBS.TMP", "MODEL.TMP", "MODELTESTMOD.TMP"}) ExpectSameFile(name);
  EXPECT_FALSE(Exists(dataFolder + "/LAGY.TMP"));
  EXPECT_FALSE(Exists(dataFolder + "/LAGX.TMP"));
  // The polynomial covers the estimation range 3..40 and nothing else.
  const auto x = ReadVariableFile(dataFolder + "/X.TMP", 40);
  ASSERT_TRUE(x);
  EXPECT_EQ(x->values(1, 11), kDefaultMissingValueCode);
  EXPECT_EQ(x->values(2, 11), DetrChebPolValue(1, 2, 38, 2));
}

TEST_F(ModelRun, SkippingAfterOopsLeavesNoPolynomialInTheModel) {
  // No intercept and no trend: the regular polynomials, which bring the
  // intercept with them. After Oops and Skip neither is in the model.
  const Eigen::MatrixXd data = Quarterly();
  WriteDataSet(2, {"Y", "X1", "X2"}, data);
  Configure("");
  std::vector<std::string> lines = SelectAndConfirm(2);
  for (const char* l :
       {"form SelVarY1",
        "dblclick List1 0",
        "click Command1",
        "form SelvarYInfo",
        "click Command1",
        "form SelVarX",
        "click Command1",
        "form SelectLags",
        "click Command4",
        "dblclick List1 0",
        "click Command1",
        "form SelectConstants",
        "click Command1",
        "equals Command1 Intercept",
        "click Command4",
        "form ChebishevPol",
        "equals qval 0",
        "expect Label2 you can augment X with regular Chebyshev polynomials",
        "click qup",
        "click qup",
        "click Klaar",
        "expect Text1 X will be augmented with 2 Chebyshev time polynomials, Cheb.Pol(k), of orders k = 1, 2",
        "shot /tmp/tavolin-chebishevpol-regular.png",
        "click Command1",
        "form ChebishevPol",
        "click Command3",
        "form ModelForY1",
        "equals Text1 X(1) = X1",
        "click Command2",
        "form MODELTEST1",
        "equals Text2 regressors=1",
        "equals Text2 constants=0",
        "click Command1"})
    lines.push_back(l);
  const auto run = Run("MODELTEST", lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Data("MODEL.TMP"), "Dependent (Y) variable:\r\nY = Y\r\nX variables:\r\nX(1) = X1\r\n");
  const auto x = ReadVariableFile(dataFolder + "/X.TMP", 40);
  ASSERT_TRUE(x);
  EXPECT_EQ(x->names, (std::vector<std::string>{"X1"}));
}

TEST_F(ModelRun, CrossSectionDegreesOfFreedomCountUsableObservations) {
  // 31 observations, Y missing at 7, the intercept alone: the range holds 31
  // observations but only 30 can be used, so 29 degrees of freedom remain.
  Eigen::MatrixXd data(31, 2);
  for (int t = 1; t <= 31; ++t) data.row(t - 1) << 2.5 * t - 0.01 * t * t, t % 3;
  data(6, 0) = kDefaultMissingValueCode;
  WriteDataSet(0, {"Y", "A"}, data);
  Configure("");
  const auto run =
      Run("MODELTEST", Join(SelectAndConfirm(2), {"form SelVarY1",
                                                  "dblclick List1 0",
                                                  "click Command1",
                                                  "form SelvarYInfo",
                                                  "click Command1",
                                                  "form SelVarX",
                                                  "equals Label0 Select the independent (X) variables (no Y variables)",
                                                  "dblclick List2 1",
                                                  "equals List2 A",
                                                  "click Command1",
                                                  "form SelectConstants",
                                                  "enabled Command2 0",
                                                  "enabled Command6 0",
                                                  "equals List1 1",
                                                  "click Command4",
                                                  "form ModelForY1",
                                                  "equals Text1 X(1) = 1",
                                                  "equals Text1 WARNING: The effective degrees of freedom is only 29.",
                                                  "click Command2",
                                                  "form MODELTEST1",
                                                  "click Command1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Cross-section data: Z.TMP is the X form's X.TMP, here without series.
  EXPECT_EQ(Data("Z.TMP"), "0\r\n");
  ModelSpec m;
  m.observations = 31;
  m.firstYear = 1;
  m.sampleFirst = 1;
  m.sampleLast = 31;
  m.y = {{1, "Y", {}}};
  m.constants = {{ConstantKind::Intercept, 0, "1"}};
  WriteExpectedSummaryFiles(m, data, "MODELTESTMOD.TMP");
  for (const char* name : {"X.TMP", "OBS.TMP", "MODEL.TMP", "MODELTESTMOD.TMP"}) ExpectSameFile(name);
  const auto obs = ReadObservationFlagsFile(dataFolder + "/OBS.TMP");
  ASSERT_TRUE(obs);
  EXPECT_EQ(obs->flags[6], (ObservationFlag{1, 0, 0}));
}

TEST_F(ModelRun, TraitsOfTheMaximumLikelihoodProgram) {
  // The first variable is the dependent one without asking; every variable
  // is a model variable, Z(1), Z(2), ...; the intercept cannot be removed.
  Eigen::MatrixXd data(12, 3);
  for (int t = 1; t <= 12; ++t) data.row(t - 1) << 1.5 * t, t % 4, std::sqrt(t);
  WriteDataSet(0, {"Y", "A", "B"}, data);
  Configure(
      "likelihood=1\ninterceptalways=1\nycaption=Select the dependent (Y) variable in your maximum likelihood model\n");
  const auto run = Run("MODELTEST", Join(SelectAndConfirm(3),
                                         {"form SelvarYInfo",
                                          "equals List1 Y",
                                          "click Command1",
                                          "form SelVarX",
                                          "equals Label0 Variables in the maximum likelihood model",
                                          "equals List2 * Y",
                                          "equals List2 * B",
                                          "click Command1",
                                          "form SelectConstants",
                                          "equals Label0 Select deterministic variables",
                                          "visible List2 0",
                                          "visible Label2 0",
                                          "equals Label1 Model variables, including the constant 1 for the intercept:",
                                          "enabled Command1 0",
                                          "shot /tmp/tavolin-selectconstants-ml.png",
                                          "click Command4",
                                          "form ModelForY1",
                                          "equals Text1 Model variables:",
                                          "equals Text1 Z(4) = 1",
                                          "visible Check1 0",
                                          "click Command2",
                                          "form MODELTEST1",
                                          "click Command1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Data("MODEL.TMP"), "Model variables:\r\nZ(1) = Y\r\nZ(2) = A\r\nZ(3) = B\r\nZ(4) = 1\r\n");
  EXPECT_EQ(Data("Y.TMP").substr(0, 8), "1\r\n\"Y\"\r\n");
  EXPECT_TRUE(Exists(dataFolder + "/MODELTESTMOD.TMP"));
}

TEST_F(ModelRun, InstrumentsAndAModelFileOfAnotherName) {
  const Eigen::MatrixXd data = Quarterly();
  WriteDataSet(2, {"Y", "X1", "X2"}, data);
  Configure("instruments=1\nmodelfile=CURVFITMOD.TMP\nafterx=SelectConstants\nafterconstants=ModelForY1\n");
  const auto run = Run(
      "MODELTEST",
      Join(SelectAndConfirm(3),
           {"form SelVarY1", "dblclick List1 0", "click Command1", "form SelvarYInfo", "click Command1", "form SelVarX",
            "equals Label0 Select the independent (X) and instrumental (Z) variables (no lagged variables or Y "
            "variables) and instruments",
            "shot /tmp/tavolin-selvarx-iv.png", "click Command1", "form SelectConstants",
            "equals Label0 Select deterministic X variables and instruments",
            "equals Label1 Independent (X) variables, including the constant 1 for the intercept:",
            // No lag form follows: the X variables of a time series enter as they are.
            "equals List1 X1", "equals List1 X2", "equals List1 1", "click Command4", "form ModelForY1",
            "equals Text1 X variables, including instrumental variables:", "equals Text1 X(1) = X1",
            "equals Text1 X(2) = X2", "equals Text1 X(3) = 1", "click Command2", "form MODELTEST1", "click Command1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Data("CURVFITMOD.TMP"), "3\r\n1\r\n2\r\n3\r\n\"Linear combination\"\r\n1\r\n4\r\n\"Model\"\r\n");
  EXPECT_FALSE(Exists(dataFolder + "/MODELTESTMOD.TMP"));
  // Z.TMP of a time series: Y.TMP's series, then X.TMP's (as the X form wrote it).
  const auto z = ReadVariableFile(dataFolder + "/Z.TMP", 40);
  ASSERT_TRUE(z);
  EXPECT_EQ(z->names, (std::vector<std::string>{"Y", "X1", "X2"}));
  EXPECT_TRUE((z->values.array() == data.array()).all());
}

TEST_F(ModelRun, OopsStartsTheLagsOverAndBackStartsTheSelectionOver) {
  const Eigen::MatrixXd data = Quarterly();
  WriteDataSet(2, {"Y", "X1", "X2"}, data);
  WriteWholeFile(dataFolder + "/OLD.TMP", "hand-over");
  Configure("");
  const auto run = Run(
      "MODELTEST", Join(SelectAndConfirm(2),
                        {"form SelVarY1", "dblclick List1 0", "click Command1", "form SelvarYInfo", "click Command1",
                         "form SelVarX", "click Command1", "form SelectLags", "dblclick List1 0", "click Command1",
                         "equals Label0 Select (lagged) independent X variables", "click Command2", "form SelectLags",
                         "equals Label0 Select lagged dependent Y variables as X variables", "equals List1 LAG1[Y]",
                         "click Command3", "form SelVar1", "equals List2 Y", "click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Ended());
  // Back left no hand-over file behind, old or new.
  for (const char* name : {"OLD.TMP", "Y.TMP", "X.TMP", "Z.TMP", "LAGY.TMP", "LAGX.TMP"})
    EXPECT_FALSE(Exists(dataFolder + "/" + name)) << name;
}

}  // namespace
}  // namespace tav::test
