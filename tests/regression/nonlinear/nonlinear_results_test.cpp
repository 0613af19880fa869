// Continue on the estimation form, driven on a form that carries the
// estimation form's controls: a least-squares run leaves its hand-over files
// (compared byte for byte with stored copies) and its title, a file that
// cannot be written is reported instead of the post-estimation menu's
// start, a maximum likelihood run
// whose parameter does not enter the model ends in the failure display
// without any hand-over, and the first GMM stage keeps its weight matrix and
// estimates and shows the estimation form again.
#include "regression/nonlinear/nonlinear_results.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/dialogs.h"
#include "common/nonlinear_run.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/handover_lines.h"
#include "files/model_data.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "regression/nonlinear/nonlinear_mode.h"
#include "tests/support/model_steps.h"
#include "tests/support/run_program.h"
#include "tests/support/window_app.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;
using ui::Kind;

class EstimationFormControls : public ui::Form {
 public:
  EstimationFormControls() : Form("NLMODEL3Test") {
    move(0, 0, 9480, 6495);
    add(Kind::Label, "Label0", 0, 0, 9480, 375);
    add(Kind::TextBox, "Text1", 120, 720, 4500, 4000).setMultiLine(true);
    add(Kind::Label, "Label2", 4800, 480, 4500, 600);
    add(Kind::Label, "Label4", 4800, 1200, 4500, 300);
    add(Kind::TextBox, "Text4", 4800, 1560, 4500, 3000).setMultiLine(true);
    add(Kind::ListBox, "List2", 0, 0, 100, 100).setVisible(false);
    add(Kind::CheckBox, "Check2", 120, 4800, 4500, 300).setVisible(false);
    add(Kind::CheckBox, "Check5", 120, 5160, 4500, 300).setVisible(false);
    add(Kind::CommandButton, "Command3", 7800, 5640, 1335, 375).setVisible(false);
    add(Kind::CommandButton, "Command4", 6300, 5640, 1335, 375);
    add(Kind::CommandButton, "Command9", 120, 6000, 3000, 375).setVisible(false);
    add(Kind::CommandButton, "Command10", 3300, 6000, 3000, 375).setVisible(false);
  }
};

class RecordedMessages : public DialogProvider {
 public:
  int messageBox(const std::string& text, int, const std::string&) override {
    texts.push_back(text);
    return kOK;
  }
  std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::vector<std::string> texts;
};

class ContinueNonlinear : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureWindowApp(); }
  void SetUp() override {
    folder_ = test::MakeTempFolder("tavolin_nlresults");
    previous_ = fs::current_path();
    fs::current_path(folder_);
    fs::create_directory("TAVOLIN.DAT");
    S().MainFolder = folder_;  // no POSTFIT there: the start is reported and the form stays
    S().TestRun = 1;
    S().MissingValueCode = kDefaultMissingValueCode;
    S().DataType = 0;
    previousProvider_ = SetDialogProvider(&messages_);
  }
  void TearDown() override {
    SetDialogProvider(previousProvider_);
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  // Eight observations of Y and one X: the third has no X, the last lies
  // outside the estimation sample.
  void WriteData(const std::vector<double>& x, const std::vector<double>& y) {
    const Eigen::Index n = static_cast<Eigen::Index>(x.size());
    SeriesSet xs{{"Input"}, Eigen::Map<const Eigen::VectorXd>(x.data(), n)};
    SeriesSet ys{{"Output"}, Eigen::Map<const Eigen::VectorXd>(y.data(), n)};
    ObservationFlagsFile obs;
    for (Eigen::Index t = 0; t < n; ++t) {
      obs.labels.push_back(std::to_string(t + 1));
      const int8_t a = x[static_cast<size_t>(t)] == kDefaultMissingValueCode ? 0 : 1;
      const int8_t b = a == 1 && y[static_cast<size_t>(t)] != kDefaultMissingValueCode ? 1 : 0;
      obs.flags.push_back({a, b, static_cast<int8_t>(b == 1 && t + 1 < n ? 1 : 0)});
    }
    ASSERT_TRUE(WriteVariableFile("TAVOLIN.DAT/X.TMP", xs));
    ASSERT_TRUE(WriteVariableFile("TAVOLIN.DAT/Y.TMP", ys));
    ASSERT_TRUE(WriteObservationFlagsFile("TAVOLIN.DAT/OBS.TMP", obs));
    WriteWholeFile("TAVOLIN.DAT/MODEL.TMP", "CURVFIT model:\r\nModel: g(x,b)\r\n");
    WriteWholeFile("TAVOLIN.DAT/OUTPUT.TMP", "Selected: Output on Input\r\n");
  }

  void Prepare(const std::vector<ModelStepSource>& steps, int initialVariables) {
    PreparedModelProgram p = PrepareModelProgram(steps, initialVariables, {.treatmentAvailable = false});
    ASSERT_EQ(p.status, NumericStatus::Success);
    run_.program = p.program;
    const auto data = LoadModelData();
    ASSERT_TRUE(data);
    run_.data = *data;
    run_.parameterCount = p.program.parameterCount;
  }

  // Continue on the run, with no second GMM stage expected.
  void Continue(ui::Form& form, const SimplexSolution& solution) {
    ContinueNonlinearEstimation(form, run_, solution, [](NonlinearRunState) { ADD_FAILURE() << "second stage"; });
  }

  std::string Data(const std::string& name) const { return ReadWholeFile(folder_ + "/TAVOLIN.DAT/" + name); }
  static std::string Fixture(const std::string& name) {
    return ReadWholeFile(std::string(TAVOLIN_TEST_DATA) + "/nonlinear_results/" + name);
  }

  NonlinearRunState run_;
  std::string folder_;
  fs::path previous_;
  RecordedMessages messages_;
  DialogProvider* previousProvider_ = nullptr;
};

const std::vector<double> kX = {0.2, 0.5, kDefaultMissingValueCode, 0.9, 1.3, 1.6, 1.8, 2.0};
const std::vector<double> kY = {1.9, 2.2, 2.4, 3.1, 3.6, 4.8, 5.2, 6.0};

TEST_F(ContinueNonlinear, LeastSquaresHandsOverItsFiles) {
  NL() = NonlinearModeOf(NonlinearEstimator::LeastSquares);
  WriteData(kX, kY);
  // g = b2 exp(b1 x)
  Prepare({test::S({1}, "Linear combination"), test::S({2}, "EXP(z)"), test::S({3}, "Linear combination"),
           test::S({4}, "Model")},
          1);
  EstimationFormControls form;
  form["Text1"].setText("Iteration results\r\n");
  Continue(form, {{0.75, 1.4}, 0.5});

  EXPECT_EQ(form["Text1"].text(),
            "Iteration results\r\n\r\nMaking TSS: Done\r\nMaking residuals: Done\r\nMaking derivatives of g: "
            "Done\r\nMaking standard variance matrix: Done\r\nMaking HC variance matrix: Done\r\n"
            "Making output: Done\r\n");
  // The stored copies' responses, residuals and both variance matrices were
  // checked against the same formulas in R (to 1e-8, the accuracy of the
  // numerical derivatives) before they were stored.
  for (const char* name : {"DG.TMP", "U.TMP", "G.TMP", "MODEL.TMP", "WALDT.TMP", "OUTPUT.TMP", "ROUTE.TMP"})
    EXPECT_EQ(Data(name), Fixture(name)) << name;
  // The post-estimation menu was asked for; it is missing here.
  ASSERT_EQ(messages_.texts.size(), 1u);
  EXPECT_NE(messages_.texts[0].find("POSTFIT"), std::string::npos);
  EXPECT_FALSE(form["Command3"].enabled());
  EXPECT_EQ(form["Label0"].caption(), " SIMPLEX procedure successfully completed");
}

// The model review keeps the files it read when the bounds were accepted;
// the results take the series from them, and the files they hand over are
// those made from the files read again.
TEST_F(ContinueNonlinear, TheSeriesKeptByTheModelReviewGiveTheSameFiles) {
  NL() = NonlinearModeOf(NonlinearEstimator::LeastSquares);
  WriteData(kX, kY);
  Prepare({test::S({1}, "Linear combination"), test::S({2}, "EXP(z)"), test::S({3}, "Linear combination"),
           test::S({4}, "Model")},
          1);
  auto files = ReadModelDataFiles();
  ASSERT_TRUE(files);
  EXPECT_EQ(ModelDataOf(*files), run_.data);
  run_.files = std::move(*files);
  for (const char* name : {"X.TMP", "Y.TMP", "OBS.TMP"}) fs::remove(fs::path("TAVOLIN.DAT") / name);
  EstimationFormControls form;
  form["Text1"].setText("Iteration results\r\n");
  Continue(form, {{0.75, 1.4}, 0.5});
  for (const char* name : {"DG.TMP", "U.TMP", "G.TMP", "MODEL.TMP", "WALDT.TMP", "OUTPUT.TMP", "ROUTE.TMP"})
    EXPECT_EQ(Data(name), Fixture(name)) << name;
  EXPECT_EQ(form["Label0"].caption(), " SIMPLEX procedure successfully completed");
}

TEST_F(ContinueNonlinear, AFileThatCannotBeWrittenKeepsThePostEstimationMenuAway) {
  NL() = NonlinearModeOf(NonlinearEstimator::LeastSquares);
  WriteData(kX, kY);
  fs::create_directory("TAVOLIN.DAT/ROUTE.TMP");  // a folder where the file belongs
  Prepare({test::S({1}, "Linear combination"), test::S({2}, "EXP(z)"), test::S({3}, "Linear combination"),
           test::S({4}, "Model")},
          1);
  EstimationFormControls form;
  form["Command3"].setVisible(true);
  Continue(form, {{0.75, 1.4}, 0.5, IterationEnding::Interrupted, false});
  ASSERT_EQ(messages_.texts.size(), 1u);
  EXPECT_NE(messages_.texts[0].find("ROUTE.TMP could not be written"), std::string::npos) << messages_.texts[0];
  EXPECT_EQ(messages_.texts[0].find("POSTFIT"), std::string::npos);
  EXPECT_FALSE(form["Command3"].visible());
  EXPECT_TRUE(form["Command4"].visible());
  EXPECT_EQ(form["Label0"].caption(),
            " WARNING: SIMPLEX procedure interrupted before convergence. Solution is not optimal");
  // Nothing of the estimation is handed over, its session text neither: the
  // results stay on the form.
  EXPECT_EQ(Data("OUTPUT.TMP").find("WARNING: the simplex iteration was interrupted before it converged."),
            std::string::npos);
  EXPECT_FALSE(fs::exists("TAVOLIN.DAT/WALDT.TMP"));
}

TEST_F(ContinueNonlinear, AParameterOutsideTheModelEndsInTheFailureDisplay) {
  NL() = NonlinearModeOf(NonlinearEstimator::MaximumLikelihood);
  WriteData(kX, kY);
  // ln f = b2 x, the variable made last; the step of b1 reaches nothing.
  Prepare({test::S({1}, "Linear combination"), test::S({1}, "Linear combination"), test::S({2}, "Model")}, 1);
  EstimationFormControls form;
  form["Command3"].setVisible(true);
  form["Check2"].setVisible(true);
  Continue(form, {{0.5, 2.0}, 3.0});

  const std::string progress =
      "Done\r\nMaking derivatives of ln[f(z|b)]: Done\r\nMaking variance matrix: Attempt to invert a singular "
      "matrix. Respecify your model!\r\nSingular matrix:\r\n";
  const std::string output = Data("OUTPUT.TMP");
  EXPECT_EQ(output.rfind("Selected: Output on Input\r\n\r\n" + progress, 0), 0u) << output;
  EXPECT_NE(output.find("corresponding to\r\nparameter b(1). "), std::string::npos) << output;
  // The session text replaces the progress box; only Cancel and the text's buttons remain.
  EXPECT_EQ(form["Text4"].text(), output);
  EXPECT_TRUE(form["Text4"].visible());
  EXPECT_FALSE(form["Text1"].visible());
  EXPECT_FALSE(form["Command3"].visible());
  EXPECT_TRUE(form["Command4"].visible());
  EXPECT_TRUE(form["Command9"].visible());
  EXPECT_TRUE(form["Command10"].visible());
  EXPECT_FALSE(form["Check2"].visible());
  EXPECT_EQ(form["Label0"].caption(), " OOPS!");
  for (const char* name : {"WALDT.TMP", "ROUTE.TMP"}) EXPECT_FALSE(fs::exists("TAVOLIN.DAT/" + std::string(name)));
  EXPECT_EQ(Data("MODEL.TMP"), "CURVFIT model:\r\nModel: g(x,b)\r\n");
  EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(ContinueNonlinear, TheFirstGmmStageKeepsItsWeightMatrixAndStartsAgain) {
  NL() = NonlinearModeOf(NonlinearEstimator::Moments);
  // Moments u and u x of u = y - b1 x: X(1) = y, X(2) = x, X(3) = 1.
  const std::vector<double> y = {1.9, 2.2, 2.4, 3.1, 3.6, 4.8, 5.2, 6.0};
  const std::vector<double> x = {0.2, 0.5, 0.7, 0.9, 1.3, 1.6, 1.8, 2.0};
  WriteData(x, y);
  SeriesSet xs{{"Output", "Input", "1"}, Eigen::MatrixXd(8, 3)};
  for (int t = 0; t < 8; ++t) xs.values.row(t) << y[static_cast<size_t>(t)], x[static_cast<size_t>(t)], 1;
  ASSERT_TRUE(WriteVariableFile("TAVOLIN.DAT/X.TMP", xs));
  Prepare({test::S({2}, "Linear combination"), test::S({1, 4}, "Subtract"), test::S({5, 3, 2}, "Model")}, 3);
  int shown = 0;
  NonlinearRunState run;
  EstimationFormControls form;
  ContinueNonlinearEstimation(form, run_, {{2.5}, 0.01}, [&](NonlinearRunState next) {
    ++shown;
    run = std::move(next);
  });
  EXPECT_EQ(run.gmmRound, 2);
  EXPECT_EQ(run.startValues, std::vector<double>{2.5});
  ASSERT_EQ(run.gmmWeight.rows(), 2);
  // W = A^-1, A the average of g g' with g = (u, u x).
  Eigen::Matrix2d A = Eigen::Matrix2d::Zero();
  for (int t = 0; t < 7; ++t) {
    const double u = y[static_cast<size_t>(t)] - 2.5 * x[static_cast<size_t>(t)];
    const Eigen::Vector2d g(u, u * x[static_cast<size_t>(t)]);
    A += g * g.transpose() / 7.0;
  }
  EXPECT_LT((run.gmmWeight * A - Eigen::Matrix2d::Identity()).cwiseAbs().maxCoeff(), 1e-9);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(fs::exists("TAVOLIN.DAT/WALDT.TMP"));
  EXPECT_EQ(Data("OUTPUT.TMP"), "Selected: Output on Input\r\n");
}

TEST_F(ContinueNonlinear, TheSecondGmmStageHandsOverTheMomentSeries) {
  NL() = NonlinearModeOf(NonlinearEstimator::Moments);
  // Moments u, u x and u x^2 of u = y - b1 x: X(1) = y, X(2) = x, X(3) = 1,
  // X(4) = x^2; the third observation has no X values.
  const std::vector<double> y = {1.9, 2.2, 2.4, 3.1, 3.6, 4.8, 5.2, 6.0};
  const std::vector<double> x = {0.2, 0.5, kDefaultMissingValueCode, 0.9, 1.3, 1.6, 1.8, 2.0};
  WriteData(x, y);
  SeriesSet xs{{"Output", "Input", "1", "Input^2"}, Eigen::MatrixXd(8, 4)};
  for (int t = 0; t < 8; ++t) {
    const double v = x[static_cast<size_t>(t)];
    xs.values.row(t) << y[static_cast<size_t>(t)], v, v == kDefaultMissingValueCode ? kDefaultMissingValueCode : 1,
        v == kDefaultMissingValueCode ? kDefaultMissingValueCode : v * v;
  }
  ASSERT_TRUE(WriteVariableFile("TAVOLIN.DAT/X.TMP", xs));
  Prepare({test::S({2}, "Linear combination"), test::S({1, 5}, "Subtract"), test::S({6, 3, 2, 4}, "Model")}, 4);
  run_.gmmRound = 2;
  run_.gmmWeight = Eigen::Matrix3d{{4, 1, 0}, {1, 3, 1}, {0, 1, 2}};
  EstimationFormControls form;
  Continue(form, {{2.6}, 0.02});

  EXPECT_NE(form["Text1"].text().find("Making variance matrix: Done\r\n\r\nVariance matrix\r\n"), std::string::npos)
      << form["Text1"].text();
  EXPECT_EQ(Data("ROUTE.TMP"), "CURVMOM\r\n");
  // Six observations in the sample: J = 6 x 0.02 with 3 - 1 degrees of freedom.
  EXPECT_NE(Data("OUTPUT.TMP").find("Chi-square(2) distributed:\r\nTest statistic = 0.120000\r\n"), std::string::npos);
  const auto wald = ReadWaldInputs(DataFolderFile("WALDT.TMP"));
  ASSERT_TRUE(wald);
  EXPECT_EQ(wald.value().n, 6);
  EXPECT_FALSE(wald.value().W.has_value());
  EXPECT_EQ(wald.value().labels.at(0).rfind("b(1) ", 0), 0u);
  // U.TMP: the moment function, then the three moments, at every observation
  // with valid X (the last one too, outside the sample).
  const auto u = ReadVariableFile("TAVOLIN.DAT/U.TMP", 8);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->names, (std::vector<std::string>{"Moment function 1", "Moment 1", "Moment 2", "Moment 3"}));
  EXPECT_TRUE((u->values.row(2).array() == kDefaultMissingValueCode).all());
  const double u8 = 6.0 - 2.6 * 2.0;
  EXPECT_NEAR(u->values(7, 0), u8, 1e-12);
  EXPECT_NEAR(u->values(7, 3), u8 * 4.0, 1e-12);
}

}  // namespace
}  // namespace tav
