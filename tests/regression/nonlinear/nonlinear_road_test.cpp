// The nonlinear road without windows: inputs built as a value from a model
// program and the series of a data folder, run to the hand-over files. A
// least-squares estimate writes the files the estimation form wrote (the
// stored copies); a file that cannot be written is named; a failure adds
// its progress to the session text and hands nothing over; an estimate on
// its bound after the iteration limit says both, and has no t-value there.
#include "regression/nonlinear/nonlinear_road.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/model_data.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "tests/regression/handover_kills.h"
#include "tests/support/model_steps.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;

class NonlinearRoad : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeTempFolder("tavolin_nlroad"); }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path File(const std::string& name) const { return fs::path(folder_) / name; }
  std::string Data(const std::string& name) const { return ReadWholeFile(File(name).string()); }
  static std::string Fixture(const std::string& name) {
    return ReadWholeFile(std::string(TAVOLIN_TEST_DATA) + "/nonlinear_results/" + name);
  }

  // Eight observations of Y and one X: the third has no X, the last lies
  // outside the estimation sample; the session so far in MODEL.TMP and
  // OUTPUT.TMP.
  void WriteSeries() {
    const std::vector<double> x = {0.2, 0.5, kDefaultMissingValueCode, 0.9, 1.3, 1.6, 1.8, 2.0};
    const std::vector<double> y = {1.9, 2.2, 2.4, 3.1, 3.6, 4.8, 5.2, 6.0};
    const Eigen::Index n = 8;
    ObservationFlagsFile obs;
    for (Eigen::Index t = 0; t < n; ++t) {
      obs.labels.push_back(std::to_string(t + 1));
      const int8_t a = x[static_cast<size_t>(t)] == kDefaultMissingValueCode ? 0 : 1;
      obs.flags.push_back({a, a, static_cast<int8_t>(a == 1 && t + 1 < n ? 1 : 0)});
    }
    ASSERT_TRUE(WriteVariableFile(File("X.TMP"), {{"Input"}, Eigen::Map<const Eigen::VectorXd>(x.data(), n)}));
    ASSERT_TRUE(WriteVariableFile(File("Y.TMP"), {{"Output"}, Eigen::Map<const Eigen::VectorXd>(y.data(), n)}));
    ASSERT_TRUE(WriteObservationFlagsFile(File("OBS.TMP"), obs));
    WriteWholeFile(File("MODEL.TMP").string(), "CURVFIT model:\r\nModel: g(x,b)\r\n");
    WriteWholeFile(File("OUTPUT.TMP").string(), "Selected: Output on Input\r\n");
  }

  // The inputs of the mode for a model of the initial variables of X.TMP,
  // its data and series read from the folder, and a solution.
  NonlinearRoadInputs Inputs(ObjectiveMode mode, const std::vector<ModelStepSource>& steps, std::vector<double> b,
                             double objective, int initialVariables = 1) {
    NonlinearRoadInputs in;
    PreparedModelProgram p = PrepareModelProgram(steps, initialVariables, {.treatmentAvailable = false});
    EXPECT_EQ(p.status, NumericStatus::Success);
    in.estimate.model.program = p.program;
    const auto data = LoadModelData(File("Y.TMP"), File("X.TMP"), File("OBS.TMP"));
    EXPECT_TRUE(data);
    if (data) in.estimate.model.data = *data;
    in.estimate.model.mode = mode;
    in.estimate.missingCode = kDefaultMissingValueCode;
    in.estimate.b = std::move(b);
    in.estimate.objective = objective;
    in.progressBox = "Iteration results\r\n";
    ReadNonlinearSeries(folder_, in);
    EXPECT_EQ(in.seriesFailure, "");
    return in;
  }

  // The series and, for moments u and u x of u = y - b1 x, X.TMP with
  // X(1) = y, X(2) = x, X(3) = 1 (x missing at one observation).
  void WriteMomentSeries() {
    WriteSeries();
    const std::vector<double> y = {1.9, 2.2, 2.4, 3.1, 3.6, 4.8, 5.2, 6.0};
    const std::vector<double> x = {0.2, 0.5, kDefaultMissingValueCode, 0.9, 1.3, 1.6, 1.8, 2.0};
    SeriesSet xs{{"Output", "Input", "1"}, Eigen::MatrixXd(8, 3)};
    for (size_t t = 0; t < 8; ++t)
      xs.values.row(static_cast<Eigen::Index>(t)) << y[t], x[t],
          x[t] == kDefaultMissingValueCode ? kDefaultMissingValueCode : 1;
    ASSERT_TRUE(WriteVariableFile(File("X.TMP"), xs));
  }
  // The inputs of the moment model above at b1 = b, for a GMM round.
  NonlinearRoadInputs MomentInputs(double b, int gmmRound) {
    NonlinearRoadInputs in = Inputs(
        ObjectiveMode::Moments,
        {test::S({2}, "Linear combination"), test::S({1, 4}, "Subtract"), test::S({5, 3, 2}, "Model")}, {b}, 0.01, 3);
    in.estimate.gmmRound = gmmRound;
    return in;
  }

  // g = b2 exp(b1 x).
  static std::vector<ModelStepSource> Exponential() {
    return {test::S({1}, "Linear combination"), test::S({2}, "EXP(z)"), test::S({3}, "Linear combination"),
            test::S({4}, "Model")};
  }

  std::string folder_;
};

TEST_F(NonlinearRoad, LeastSquaresWritesTheFilesOfTheEstimationForm) {
  WriteSeries();
  const NonlinearRoadInputs in = Inputs(ObjectiveMode::SumOfSquares, Exponential(), {0.75, 1.4}, 0.5);
  EXPECT_EQ(in.yName, "Output");
  const NonlinearEstimation e = RunNonlinearEstimation(in);
  ASSERT_TRUE(e.estimated);
  EXPECT_EQ(e.progressBox,
            "Iteration results\r\n\r\nMaking TSS: Done\r\nMaking residuals: Done\r\nMaking derivatives of g: "
            "Done\r\nMaking standard variance matrix: Done\r\nMaking HC variance matrix: Done\r\n"
            "Making output: Done\r\n");
  EXPECT_EQ(e.title, " SIMPLEX procedure successfully completed");
  const NonlinearHandOver h = WriteNonlinearHandOver(folder_, in, e);
  EXPECT_TRUE(h.unwritten.empty());
  for (const char* name : {"DG.TMP", "U.TMP", "G.TMP", "MODEL.TMP", "WALDT.TMP", "OUTPUT.TMP", "ROUTE.TMP"})
    EXPECT_EQ(Data(name), Fixture(name)) << name;
}

TEST_F(NonlinearRoad, AFileThatCannotBeWrittenIsNamedAndNothingIsHandedOver) {
  WriteSeries();
  fs::create_directory(File("WALDT.TMP"));  // a folder where the file belongs
  const NonlinearRoadInputs in = Inputs(ObjectiveMode::SumOfSquares, Exponential(), {0.75, 1.4}, 0.5);
  const NonlinearHandOver h = WriteNonlinearHandOver(folder_, in, RunNonlinearEstimation(in));
  EXPECT_EQ(h.unwritten, std::vector<std::string>{"WALDT.TMP"});
  for (const char* name : {"ROUTE.TMP", "U.TMP", "G.TMP", "DG.TMP"}) EXPECT_FALSE(fs::exists(File(name))) << name;
  EXPECT_EQ(Data("MODEL.TMP"), "CURVFIT model:\r\nModel: g(x,b)\r\n");
  EXPECT_EQ(Data("OUTPUT.TMP"), "Selected: Output on Input\r\n");
}

TEST_F(NonlinearRoad, AFailureAddsItsProgressToTheSessionAndHandsNothingOver) {
  WriteSeries();
  // ln f = b2 x, the variable made last; the step of b1 reaches nothing.
  const NonlinearRoadInputs in = Inputs(
      ObjectiveMode::NegativeLogLikelihood,
      {test::S({1}, "Linear combination"), test::S({1}, "Linear combination"), test::S({2}, "Model")}, {0.5, 2.0}, 3.0);
  const NonlinearEstimation e = RunNonlinearEstimation(in);
  EXPECT_FALSE(e.estimated);
  EXPECT_EQ(e.result.failure, NonlinearEstimateFailure::SingularOuterProduct);
  const NonlinearHandOver h = WriteNonlinearHandOver(folder_, in, e);
  EXPECT_TRUE(h.unwritten.empty());
  const std::string output = Data("OUTPUT.TMP");
  EXPECT_EQ(output.rfind("Selected: Output on Input\r\n\r\nIteration results\r\nDone\r\nMaking derivatives of "
                         "ln[f(z|b)]: Done\r\nMaking variance matrix: Attempt to invert a singular matrix.",
                         0),
            0u)
      << output;
  EXPECT_EQ(h.sessionText, output);
  // The derivatives were made and are handed over; nothing after them.
  EXPECT_TRUE(fs::exists(File("DG.TMP")));
  for (const char* name : {"WALDT.TMP", "ROUTE.TMP"}) EXPECT_FALSE(fs::exists(File(name))) << name;
  EXPECT_EQ(Data("MODEL.TMP"), "CURVFIT model:\r\nModel: g(x,b)\r\n");
}

// A singular matrix at the solution whose start values gave none (a run
// that stopped on a plateau) is said to be the point's: a parameter is not
// identified there, and other start values may reach the minimum; no other
// model is asked for. Where the start values were singular too, it still is.
TEST_F(NonlinearRoad, ASingularSolutionTheModelAvoidsElsewhereAsksForNoOtherModel) {
  WriteSeries();
  NonlinearRoadInputs in = Inputs(
      ObjectiveMode::NegativeLogLikelihood,
      {test::S({1}, "Linear combination"), test::S({1}, "Linear combination"), test::S({2}, "Model")}, {0.5, 2.0}, 3.0);
  for (const bool hereOnly : {true, false}) {
    SCOPED_TRACE(hereOnly);
    in.simplexRuns = NonlinearRoadInputs::SimplexRuns{IterationEnding::SingularMatrix, 4, 1, {}, {}, hereOnly};
    const NonlinearEstimation e = RunNonlinearEstimation(in);
    EXPECT_FALSE(e.estimated);
    ASSERT_EQ(e.result.failure, NonlinearEstimateFailure::SingularOuterProduct);
    const bool respecify = e.progressBox.find("Respecify your model!") != std::string::npos;
    const bool notIdentified =
        e.progressBox.find(
            "\r\n\r\nThe simplex stopped where a parameter is not identified: the\r\nderivatives of "
            "the model give a singular matrix there, though not at\r\nthe start values. Other start "
            "values, or a Start from another seed,\r\nmay reach the minimum.\r\n") != std::string::npos;
    EXPECT_EQ(respecify, !hereOnly) << e.progressBox;
    EXPECT_EQ(notIdentified, hereOnly) << e.progressBox;
  }
}

TEST_F(NonlinearRoad, AValueOnItsBoundAfterTheIterationLimitSaysBothAndIsNotHandedOn) {
  WriteSeries();
  NonlinearRoadInputs in = Inputs(ObjectiveMode::SumOfSquares, Exponential(), {0.75, 1.4}, 0.5);
  in.estimate.model.lower = {0.0, 0.0};
  in.estimate.model.upper = {0.75, 10.0};
  in.estimate.stop = IterationEnding::IterationLimit;
  in.estimate.converged = false;
  const NonlinearEstimation e = RunNonlinearEstimation(in);
  ASSERT_TRUE(e.estimated);
  EXPECT_EQ(e.title, " WARNING: SIMPLEX procedure exceeds maximum number of iterations. Solution is not optimal");
  ASSERT_TRUE(WriteNonlinearHandOver(folder_, in, e).unwritten.empty());
  const std::string output = Data("OUTPUT.TMP");
  EXPECT_NE(output.find("\r\n\r\nWARNING: the simplex iteration stopped at the maximum number of\r\niterations "
                        "before it converged. The solution below is not optimal.\r\nMoreover, the estimate of b(1) "
                        "lies on its bound, so the solution is not\r\nan interior optimum."),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("\r\n\r\nb(1) lies on its upper bound .75: no t-value or p-value is given, as the\r\n"),
            std::string::npos)
      << output;
  // Short of the optimum no value has a t-value, and none is handed on.
  EXPECT_NE(output.find("\r\nParameters Last values\r\n"), std::string::npos) << output;
  EXPECT_NE(output.find("\r\nb(1)          0.750000\r\n"), std::string::npos);
  EXPECT_NE(output.find("[No t-values or p-values: they hold at the optimum only, which was not reached]"),
            std::string::npos);
  EXPECT_EQ(output.find("9.211"), std::string::npos);
  for (const char* name : {"WALDT.TMP", "ROUTE.TMP", "MODEL.TMP"}) EXPECT_FALSE(fs::exists(File(name))) << name;
}

// Every objective of the simplex road (least squares, the second GMM
// round) and every way a sequence ends short of convergence: the values
// alone, with no variance matrix, t-value or test in the text though the
// user asked for the variance, and no file for a later program, an earlier
// estimate's included.
TEST_F(NonlinearRoad, EveryUnfinishedEndingHandsNothingOn) {
  const IterationEnding endings[] = {IterationEnding::IterationLimit, IterationEnding::Flat,
                                     IterationEnding::Interrupted, IterationEnding::StillImproving};
  for (const bool moments : {false, true}) {
    for (const IterationEnding ending : endings) {
      SCOPED_TRACE(std::string(moments ? "GMM " : "NLLS ") + std::to_string(static_cast<int>(ending)));
      if (moments)
        WriteMomentSeries();
      else
        WriteSeries();
      for (const char* name : {"WALDT.TMP", "ROUTE.TMP", "U.TMP"}) WriteWholeFile(File(name).string(), "earlier");
      NonlinearRoadInputs in =
          moments ? MomentInputs(1.5, 2) : Inputs(ObjectiveMode::SumOfSquares, Exponential(), {0.75, 1.4}, 0.5);
      in.estimate.stop = ending;
      in.estimate.converged = false;
      in.text.showVariance = true;
      const NonlinearEstimation e = RunNonlinearEstimation(in);
      ASSERT_TRUE(e.estimated);
      EXPECT_EQ(e.text.find("variance matrix"), std::string::npos) << e.text;
      EXPECT_EQ(e.text.find("t-value("), std::string::npos);
      EXPECT_EQ(e.text.find("Test statistic"), std::string::npos);
      EXPECT_NE(e.text.find("Last values"), std::string::npos);
      ASSERT_TRUE(WriteNonlinearHandOver(folder_, in, e).unwritten.empty());
      for (const char* name : {"WALDT.TMP", "ROUTE.TMP", "U.TMP", "G.TMP", "DG.TMP"})
        EXPECT_FALSE(fs::exists(File(name))) << name;
      EXPECT_EQ(Data("MODEL.TMP").find("Last values"), std::string::npos);
      EXPECT_NE(Data("OUTPUT.TMP").find("Last values"), std::string::npos);
    }
  }
}

// Runs confirmed by a restart, but at a point on a bound: the minimum
// within the bounds, which neither the title nor the session text calls a
// success. Inside the bounds the same runs are a converged estimate.
TEST_F(NonlinearRoad, ConfirmedRunsOnABoundAreNoInteriorOptimum) {
  WriteSeries();
  NonlinearRoadInputs in = Inputs(ObjectiveMode::SumOfSquares, Exponential(), {0.75, 1.4}, 0.5);
  in.estimate.model.lower = {0.0, 0.0};
  in.estimate.model.upper = {0.75, 10.0};
  in.simplexRuns = NonlinearRoadInputs::SimplexRuns{IterationEnding::Converged, 3, 1285};
  const NonlinearEstimation onBound = RunNonlinearEstimation(in);
  EXPECT_EQ(onBound.title, " WARNING: SIMPLEX procedure ended on a bound. Solution is not an interior optimum");
  EXPECT_NE(onBound.text.find("Simplex: stopped on a bound of b(1) (a restart from the solution lowered the "
                              "objective by less than the stopping rule). Solution is not an interior optimum; "
                              "3 runs, seed 1285\r\n"),
            std::string::npos)
      << onBound.text;
  in.estimate.model.upper = {2.0, 10.0};
  const NonlinearEstimation inside = RunNonlinearEstimation(in);
  EXPECT_EQ(inside.title, " SIMPLEX procedure successfully completed");
  EXPECT_NE(inside.text.find("Simplex: converged (a restart from the solution lowered the objective by less than "
                             "the stopping rule); 3 runs, seed 1285\r\n"),
            std::string::npos)
      << inside.text;
}

// Runs that met the stopping rule where the objective does not move in a
// parameter: neither the title nor the session text calls the solution an
// estimate, and the line names the parameter.
TEST_F(NonlinearRoad, RunsOnAPlateauAreNoEstimate) {
  WriteSeries();
  NonlinearRoadInputs in = Inputs(ObjectiveMode::SumOfSquares, Exponential(), {0.75, 1.4}, 0.5);
  in.estimate.model.upper = {2.0, 10.0};
  in.estimate.stop = IterationEnding::FlatDirection;
  in.estimate.converged = false;
  in.simplexRuns = NonlinearRoadInputs::SimplexRuns{IterationEnding::FlatDirection, 6, 1, {}, {0}};
  const NonlinearEstimation e = RunNonlinearEstimation(in);
  ASSERT_TRUE(e.estimated);
  EXPECT_EQ(e.title,
            " WARNING: SIMPLEX procedure stopped where a parameter does not move the objective function. Solution is "
            "not an estimate of it");
  EXPECT_NE(e.text.find("Simplex: stopped without convergence (the runs met the stopping rule where the objective "
                        "function does not move in b(1), which is not identified there). Solution is not optimal; 6 "
                        "runs, seed 1\r\n"),
            std::string::npos)
      << e.text;
}

TEST_F(NonlinearRoad, TheFirstGmmStageMakesTheWeightMatrixOnly) {
  ASSERT_NO_FATAL_FAILURE(WriteMomentSeries());
  const NonlinearRoadInputs in = MomentInputs(2.5, 1);
  const NonlinearEstimation e = RunNonlinearEstimation(in);
  EXPECT_TRUE(e.weightMatrixMade);
  EXPECT_FALSE(e.estimated);
  EXPECT_EQ(e.result.weight.rows(), 2);
  EXPECT_EQ(e.progressBox, "Iteration results\r\n\r\nMaking GMM weight matrix W = A^-1: Done\r\n");
  EXPECT_TRUE(WriteNonlinearHandOver(folder_, in, e).unwritten.empty());
  EXPECT_EQ(Data("OUTPUT.TMP"), "Selected: Output on Input\r\n");
  EXPECT_FALSE(fs::exists(File("ROUTE.TMP")));
}

// A second GMM estimation killed at each step of its hand-over: the moment
// series, the results and the removal of the two files that named the
// moments reach POSTFIT all together or not at all.
TEST_F(NonlinearRoad, AKillAtAnyStepOfAGmmHandOverLeavesTheEarlierFilesOrTheLater) {
  ASSERT_NO_FATAL_FAILURE(WriteMomentSeries());
  const auto gmm = [&](double b) {
    NonlinearRoadInputs in = MomentInputs(b, 1);
    const NonlinearEstimation first = RunNonlinearEstimation(in);
    EXPECT_TRUE(first.weightMatrixMade);
    in.estimate.model.weight = first.result.weight;
    in.estimate.gmmRound = 2;
    const NonlinearEstimation e = RunNonlinearEstimation(in);
    EXPECT_TRUE(e.estimated && e.result.momentSeriesMade);
    return std::pair{in, e};
  };
  const auto writeMomentNames = [&] {
    WriteWholeFile(File("CURVMOM_M1.TMP").string(), "\"u\"\r\n");
    WriteWholeFile(File("CURVMOM_M2.TMP").string(), "\"u\"\r\n\"u x\"\r\n");
  };
  const std::vector<std::string> set = {"DG.TMP",     "U.TMP",     "MODEL.TMP",      "WALDT.TMP",
                                        "OUTPUT.TMP", "ROUTE.TMP", "CURVMOM_M1.TMP", "CURVMOM_M2.TMP"};
  const auto [earlierIn, earlier] = gmm(2.5);
  const auto [laterIn, later] = gmm(2.6);
  writeMomentNames();
  ASSERT_TRUE(WriteNonlinearHandOver(folder_, earlierIn, earlier).unwritten.empty());
  writeMomentNames();  // as the model's loading leaves them for the later estimation
  const test::HandOverFiles old = test::ReadHandOverFiles(folder_, set);
  const test::PostfitView oldView = test::ReadPostfitView(folder_);
  ASSERT_TRUE(WriteNonlinearHandOver(folder_, laterIn, later).unwritten.empty());
  const test::HandOverFiles now = test::ReadHandOverFiles(folder_, set);
  const test::PostfitView newView = test::ReadPostfitView(folder_);
  ASSERT_EQ(newView.route, "CURVMOM");
  ASSERT_NE(oldView, newView);
  ASSERT_FALSE(now.at("CURVMOM_M1.TMP"));

  const int kills = test::KillAtEachHandOverStep(
      folder_, [&] { test::RestoreHandOverFiles(folder_, old); },
      [&] { (void)WriteNonlinearHandOver(folder_, laterIn, later); },
      [&](int step) {
        const test::HandOverFiles files = test::ReadHandOverFiles(folder_, set);
        EXPECT_TRUE(files == old || files == now) << "killed at step " << step;
        EXPECT_TRUE(test::ReadPostfitView(folder_) == (files == now ? newView : oldView)) << "killed at step " << step;
      });
  EXPECT_GE(kills, 8);  // the six renames and the two removals at least
}

}  // namespace
}  // namespace tav
