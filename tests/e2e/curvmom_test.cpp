// The nonlinear GMM program's road to the estimation: the selection of all
// variables, the moment model they make (every selected variable and the
// constant 1 as initial variables), a moment function built in the model
// builder, its instruments chosen in CURVMOM1, the review and the bounds.
// The model file is compared byte for byte with a fixture, and the moments
// of the model the review prepared are compared with R's.
#include <Eigen/Dense>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/model_data.h"
#include "files/model_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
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

class CurvmomRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("CURVMOM"), "CURVMOM");
  }

  // y, x and z of the reference's input; z is missing at observation 5.
  Eigen::MatrixXd WriteReferenceData() {
    const auto input = ReferenceRows("gmm_moments_input.csv");
    Eigen::MatrixXd x(static_cast<Eigen::Index>(input.size()), 3);
    for (size_t t = 0; t < input.size(); ++t)
      for (int j = 0; j < 3; ++j) {
        const std::string& field = input[t].at(static_cast<size_t>(j));
        x(static_cast<Eigen::Index>(t), j) = field == "NA" ? kDefaultMissingValueCode : ReferenceNumber(field);
      }
    WriteData(x, 0);
    return x;
  }

  void WriteData(const Eigen::MatrixXd& x, int16_t dataType) {
    DataSetHeader h;
    h.dataType = dataType;
    h.firstYear = dataType > 0 ? 1990 : 1;
    h.firstPeriod = 1;
    h.periodsPerYear = dataType == 2 ? 4 : 1;
    h.n = static_cast<int16_t>(x.rows());
    h.k = 3;
    h.missingCode = kDefaultMissingValueCode;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"y", "x", "z"}, "GMM test data"));
  }

  std::string Data(const std::string& name) const { return ReadWholeFile(dataFolder + "/" + name); }
};

// y, x and z chosen, the whole sample: the builder opens on X(1) to X(4).
std::vector<std::string> ToTheBuilder() {
  return {"form SelVar1",
          "equals Label0 Select ALL variables (including instrumental variables) in your nonlinear GMM model",
          // Two variables at least.
          "mouse-dblclick List2 0", "enabled Command1 0", "expect Label3 Select at least 2 variables.",
          "mouse-dblclick List2 1", "enabled Command1 1", "mouse-dblclick List2 2", "mouse-click Command1",
          "form SELOBS", "equals Label1 Selected variables for nonlinear GMM estimation", "mouse-click SubsetNo",
          "mouse-click Continue", "form NLMODEL1", "equals Label0 Specification of conditional moment equations",
          "equals List1 X(1)=y", "equals List1 X(3)=z", "equals List1 X(4)=1"};
}

// X(5) = b(1) x + b(2), then the moment function X(6) = y - X(5). The note
// on the candidates comes until the user asks for no more.
std::vector<std::string> BuildTheMomentFunction(bool noteComes = true) {
  std::vector<std::string> lines = {"dblclick List1 1", "dblclick List1 3", "click Command1",
                                    "pick List2 Linear combination", "dblclick List2"};
  if (noteComes)
    lines = Join(lines, {"form NLLastTransformation",
                         "expect Text1 This X variable is a potential candidate for the conditional moment "
                         "restriction E[X(5)|b,Z(5)] = 0",
                         "check Check1 1", "click Command1", "form NLMODEL1"});
  return Join(lines, {"click Command6", "dblclick List1 0", "dblclick List1 4", "click Command1", "pick List2 Subtract",
                      "dblclick List2", "click Command6", "equals List1 X(5)=b(1).X(2)+b(2)",
                      "equals List1 X(6)=X(1)-X(5)", "equals Command10 Select the moments", "click Command10"});
}

TEST_F(CurvmomRun, MomentsAndInstrumentsReachTheModelFileOnce) {
  const Eigen::MatrixXd x = WriteReferenceData();
  WriteWholeFile(dataFolder + "/OLD.TMP", "x\r\n");
  std::vector<std::string> script = Join(ToTheBuilder(), BuildTheMomentFunction());
  script = Join(script,
                {"form CURVMOM1", "visible Frame1 1", "visible Frame2 0", "enabled Command1 0",
                 "expect Label1 conditional moment restrictions E[X(j)|b,Z(j)] = 0, for j > 4.", "equals List1 X(2)=x",
                 "equals List1 X(6)=X(1)-X(5)",
                 // An initial variable is no moment function.
                 "dblclick List1 1", "equals List1 X(2)=x", "enabled Command1 0",
                 // Two moment functions marked, one unmarked again, then marked anew.
                 "dblclick List1 4", "dblclick List1 5", "equals List1 * X(6)=X(1)-X(5)", "equals MomentList 6",
                 "dblclick List1 5", "enabled Command1 1", "dblclick List1 5", "equals List3 X(6)=X(1)-X(5)",
                 "shot /tmp/tavolin-curvmom1-moments.png", "click Command1",
                 // The first restriction, on X(5), with the instrument 1.
                 "visible Frame2 1", "equals Text1 E[X(5)|b,Z] = 0", "equals List2 Z(3)=z", "enabled Command3 0",
                 "dblclick List2 3", "equals List2 * Z(4)=1", "enabled Command3 1", "click Command3",
                 // The second, on X(6): no instrument chosen yet.
                 "equals Text1 E[X(6)|b,Z] = 0", "equals MomentCount 1", "enabled Command3 0",
                 "equals List3 Conditional moment restriction 1:", "equals List3 Z(1)=X(4)=1",
                 // Back to the start of the choice: only X(6) this time, with z and 1.
                 "click Command4", "visible Frame1 1", "equals MomentCount 0", "enabled Command1 0", "dblclick List1 5",
                 "click Command1", "equals Text1 E[X(6)|b,Z] = 0", "dblclick List2 2", "dblclick List2 3",
                 "dblclick List2 0", "dblclick List2 0", "shot /tmp/tavolin-curvmom1-instruments.png", "click Command3",
                 // The review lists the restriction and its unconditional moments.
                 "form NLMODEL2", "equals Label0 Nonlinear GMM model", "equals List2 E[X(6)|b,Z] = 0,",
                 "equals List2 Z(1)=X(3)", "equals List2 Z(2)=X(4)", "equals List2 E[X(7)] = 0, where X(7)=X(6)*X(3)",
                 "equals List2 E[X(8)] = 0, where X(8)=X(6)*X(4)", "click Command8", "click Command1",
                 "keyboard Text3 -10", "click Command3", "keyboard Text4 10", "click Command4", "click PreviousBounds",
                 "click Command5", "form NLMODEL3", "equals Text2 6", "equals Text3 2", "click Command4"});
  const auto run = Run("CURVMOM", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_FALSE(Exists(dataFolder + "/OLD.TMP"));
  // One record for the one restriction confirmed after "Back".
  EXPECT_EQ(Data("CURVMOMMOD.TMP"), Fixture("CURVMOMMOD.TMP"));
  EXPECT_EQ(Data("CURVMOMPARBOUND.TMP"), "-10,10\r\n-10,10\r\n");
  // The names the GMM results give to the moment series.
  EXPECT_EQ(Data("CURVMOM_M1.TMP"), "\"Estimated X(6) in conditional moment restriction E[X(6)|b,X(3),X(4)] = 0\"\r\n");
  EXPECT_EQ(Data("CURVMOM_M2.TMP"),
            "\"Estimated X(7)=X(6)*X(3) in unconditional moment restriction E[X(7)] = 0\"\r\n"
            "\"Estimated X(8)=X(6)*X(4) in unconditional moment restriction E[X(8)] = 0\"\r\n");
  // The model's summary heads the session text.
  const std::string summary =
      "Nonlinear GMM\r\nGMM model variables, including instrumental variables:\r\nX(1) = y\r\nX(2) = x\r\n"
      "X(3) = z\r\nX(4) = 1\r\n\r\n\r\nFirst available observation: t = 1 \r\nLast available observation: t = 12 "
      "\r\nNumber of missing variables in between:  1\r\n= chosen\r\n\r\n";
  EXPECT_EQ(Data("OUTPUT.TMP").substr(0, summary.size()), summary);

  // The hand-over files of the moment model: Y is the first variable, the
  // initial variables all three and the constant, and observation 5 (z
  // missing) outside the sample.
  const auto y = ReadVariableFile(dataFolder + "/Y.TMP", 12);
  ASSERT_TRUE(y);
  EXPECT_EQ(y->names, std::vector<std::string>{"y"});
  EXPECT_TRUE(y->values.col(0) == x.col(0));
  const auto regressors = ReadVariableFile(dataFolder + "/X.TMP", 12);
  ASSERT_TRUE(regressors);
  EXPECT_EQ(regressors->names, (std::vector<std::string>{"y", "x", "z", "1"}));
  EXPECT_TRUE(regressors->values.leftCols(3) == x);
  EXPECT_TRUE(regressors->values.col(3) == Eigen::VectorXd::Ones(12));
  const auto obs = ReadObservationFlagsFile(dataFolder + "/OBS.TMP");
  ASSERT_TRUE(obs);
  ASSERT_EQ(obs->labels.size(), 12u);
  for (int t = 1; t <= 12; ++t) {
    EXPECT_EQ(obs->labels[size_t(t - 1)], std::to_string(t));
    const int8_t f = t == 5 ? 0 : 1;
    EXPECT_EQ(obs->flags[size_t(t - 1)], (ObservationFlag{f, f, f})) << t;
  }

  // The moments of the model file on the estimation data, averaged over the
  // sample, are R's at R's parameters.
  const auto content = ReadModelFileContent(dataFolder + "/CURVMOMMOD.TMP");
  ASSERT_TRUE(content);
  const ModelStepSources sources = StepSourcesOf(*content);
  ASSERT_TRUE(sources.ok);
  const PreparedModelProgram prepared = PrepareModelProgram(sources.steps, 4, {});
  ASSERT_EQ(prepared.status, NumericStatus::Success);
  ASSERT_EQ(prepared.program.momentCount, 2);
  const auto data = LoadModelData(dataFolder + "/Y.TMP", dataFolder + "/X.TMP", dataFolder + "/OBS.TMP");
  ASSERT_TRUE(data);
  ASSERT_EQ((*data).rows(), 11);
  ModelWorkspace ws(prepared.program);
  int checked = 0;
  for (const auto& row : ReferenceRows("gmm_moments.csv")) {
    const std::vector<double> b = {ReferenceNumber(row.at(0)), ReferenceNumber(row.at(1))};
    double sums[2] = {0, 0};
    for (int r = 1; r <= (*data).rows(); ++r) {
      double m[2] = {0, 0};
      const ModelValueResult v = EvaluateModelRecords(prepared.program, *data, r, b, true, m, {}, ws);
      ASSERT_EQ(v.status, NumericStatus::Success);
      sums[0] += m[0];
      sums[1] += m[1];
    }
    EXPECT_CLOSE(sums[0] / 11, ReferenceNumber(row.at(2)), Rel(1e-12));
    EXPECT_CLOSE(sums[1] / 11, ReferenceNumber(row.at(3)), Rel(1e-12));
    ++checked;
  }
  EXPECT_EQ(checked, 3);
}

// A dated series is treated as cross-section data in the model dialogue:
// observation numbers as labels, the dating only in the summary; the help
// tells why no lags could be chosen. "Back" from the choice of moments
// writes the model's files again and starts the builder afresh.
TEST_F(CurvmomRun, TimeSeriesAreTreatedAsCrossSectionData) {
  Eigen::MatrixXd x(8, 3);
  for (int t = 0; t < 8; ++t) x.row(t) << 1 + 0.5 * t, std::sin(t), std::cos(t);
  WriteData(x, 2);
  std::vector<std::string> script =
      Join(ToTheBuilder(), {"click Command8", "form CURVMOMHelp", "equals Label0 Building nonlinear moment conditions",
                            "expect Text1 Note that you have not been able to choose lagged variables.",
                            "shot /tmp/tavolin-curvmomhelp.png", "click Command1", "form NLMODEL1"});
  script = Join(script, BuildTheMomentFunction());
  script =
      Join(script, {"form CURVMOM1", "click Command2", "form NLMODEL1", "equals List1 X(4)=1", "visible Command10 0"});
  script = Join(script, BuildTheMomentFunction(false));
  script = Join(script, {"form CURVMOM1", "dblclick List1 5", "click Command1", "dblclick List2 2", "dblclick List2 3",
                         "click Command3", "form NLMODEL2", "click Command8", "click Command1", "type Text3 0",
                         "click Command3", "type Text4 1", "click Command4", "click PreviousBounds", "click Command5",
                         "form NLMODEL3", "click Command4"});
  const auto run = Run("CURVMOM", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_EQ(Data("CURVMOMMOD.TMP"),
            "2\r\n2\r\n4\r\n\"Linear combination\"\r\n2\r\n1\r\n5\r\n\"Subtract\"\r\n"
            "3\r\n6\r\n3\r\n4\r\n\"Model\"\r\n");
  const std::string summary = "Last available observation: t = 8 (=1991.4)\r\n= chosen\r\n";
  EXPECT_NE(Data("OUTPUT.TMP").find("First available observation: t = 1 (=1990.1)\r\n" + summary), std::string::npos)
      << Data("OUTPUT.TMP");
  const auto obs = ReadObservationFlagsFile(dataFolder + "/OBS.TMP");
  ASSERT_TRUE(obs);
  ASSERT_EQ(obs->labels.size(), 8u);
  for (int t = 1; t <= 8; ++t) EXPECT_EQ(obs->labels[size_t(t - 1)], std::to_string(t));
}

// The two-stage GMM estimation of E[y - exp(b x) | z, 1] = 0 on the data of
// tests/reference/nonlinear/gmm_two_stage.R: stage 1 with W = I, Continue
// shows the estimation form afresh from the first-stage estimate, stage 2
// with W = A^-1, and Continue makes the results and hands over to POSTFIT.
// A tight stopping rule pins the estimates down to about 1e-6 (the flat
// first-stage objective lets them wander that far from run to run), so that
// the J statistic, the estimate and its variance are R's to that accuracy.
TEST_F(CurvmomRun, TwoStagesEstimatedAndHandedOverToPostEstimation) {
  InstallProgram(MainFolderProgram("POSTFIT"), "POSTFIT");
  WriteWholeFile(work + "/SIMPLEXSTOP.TXT", "1E-13\r\n10000\r\n");
  const auto input = ReferenceRows("gmm_two_stage_input.csv");
  Eigen::MatrixXd x(static_cast<Eigen::Index>(input.size()), 3);
  for (size_t t = 0; t < input.size(); ++t)
    for (int j = 0; j < 3; ++j)
      x(static_cast<Eigen::Index>(t), j) = ReferenceNumber(input[t].at(static_cast<size_t>(j)));
  WriteData(x, 0);
  const std::vector<std::string> build = {
      // X(5) = b(1) x, X(6) = EXP(X(5)), X(7) = y - X(6).
      "dblclick List1 1", "click Command1", "pick List2 Linear combination", "dblclick List2",
      "form NLLastTransformation", "check Check1 1", "click Command1", "form NLMODEL1", "click Command6",
      "dblclick List1 4", "click Command1", "pick List2 EXP(z)", "dblclick List2", "click Command6", "dblclick List1 0",
      "dblclick List1 5", "click Command1", "pick List2 Subtract", "dblclick List2", "click Command6",
      "equals List1 X(7)=X(1)-X(6)", "click Command10",
      // E[X(7) | z, 1] = 0; b(1) in [-2, 2].
      "form CURVMOM1", "dblclick List1 6", "click Command1", "equals Text1 E[X(7)|b,Z] = 0", "dblclick List2 2",
      "dblclick List2 3", "click Command3", "form NLMODEL2", "click Command8", "click Command1", "type Text3 -2",
      "click Command3", "type Text4 2", "click Command4", "visible Command5 1", "click Command5",
      // Stage 1 from b(1) = 0.3.
      "form NLMODEL3", "timeout 120", "type Text4 0.3", "click Command1", "visible Command2 1", "click Command2",
      "visible Command3 1", "click Command3",
      // Stage 2 from the first-stage estimate.
      "expect Label2 previous GMM parameter estimates", "equals Command1 Start", "visible Command2 0",
      "expect Text4 .444", "shot /tmp/tavolin-nlmodel3-gmm2.png", "click Command1", "visible Command2 1",
      "click Command2", "visible Command3 1", "click Command3"};
  const auto run = Run("CURVMOM", Join(ToTheBuilder(), build));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  std::map<std::string, double> r;
  for (const auto& row : ReferenceRows("gmm_two_stage.csv")) r[row.at(0)] = ReferenceNumber(row.at(1));

  EXPECT_EQ(Data("ROUTE.TMP"), "CURVMOM\r\n");
  const ReadResult<WaldInputs> wald = ReadWaldInputs(dataFolder + "/" + kWaldFileName);
  ASSERT_TRUE(wald.ok());
  const WaldInputs& w = wald.value();
  EXPECT_EQ(w.n, 50);
  ASSERT_EQ(w.k(), 1);
  EXPECT_CLOSE(w.estimates(0), r.at("b2"), Rel(1e-5));
  EXPECT_CLOSE(w.V(0, 0), r.at("V"), Rel(1e-4));

  // J = n times the second-stage objective, chi-square(2 - 1).
  const std::string output = Data("OUTPUT.TMP");
  EXPECT_NE(output.find("Chi-square(1) distributed:"), std::string::npos) << output;
  const size_t j = output.find("Test statistic = ");
  ASSERT_NE(j, std::string::npos) << output;
  // The second stage started from the first-stage estimate. J depends on it
  // through W (dJ/db = -29 here), so J agrees to what 1e-5 in that estimate allows.
  EXPECT_CLOSE(std::stod(Data("STARTVAL.TMP")), r.at("b1"), Rel(1e-5));
  EXPECT_NEAR(std::stod(output.substr(j + 17, 20)), r.at("J"), 2e-4);

  // The moment series under the names the model's loading gave them; the
  // name files have served their turn.
  const auto u = ReadVariableFile(dataFolder + "/U.TMP", 50);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->names,
            (std::vector<std::string>{"Estimated X(7) in conditional moment restriction E[X(7)|b,X(3),X(4)] = 0",
                                      "Estimated X(8)=X(7)*X(3) in unconditional moment restriction E[X(8)] = 0",
                                      "Estimated X(9)=X(7)*X(4) in unconditional moment restriction E[X(9)] = 0"}));
  ASSERT_EQ(u->values.cols(), 3);
  for (Eigen::Index t = 0; t < 50; ++t) {
    const double residual = x(t, 0) - std::exp(r.at("b2") * x(t, 1));
    EXPECT_NEAR(u->values(t, 0), residual, 1e-4) << t;
    EXPECT_NEAR(u->values(t, 1), residual * x(t, 2), 1e-4) << t;
    EXPECT_NEAR(u->values(t, 2), residual, 1e-4) << t;
  }
  EXPECT_FALSE(Exists(dataFolder + "/CURVMOM_M1.TMP"));
  EXPECT_FALSE(Exists(dataFolder + "/CURVMOM_M2.TMP"));
}

}  // namespace
}  // namespace tav::test
