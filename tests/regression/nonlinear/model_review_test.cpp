// The review's own rules: the bounds taken pair by pair, the templates
// numbered and stored, the integration grid chosen in steps.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "files/model_files.h"
#include "regression/nonlinear/bound_entry.h"
#include "regression/nonlinear/integration_grid_choice.h"
#include "regression/nonlinear/model_review_loading.h"
#include "regression/nonlinear/nonlinear_mode.h"
#include "regression/nonlinear/template_store.h"
#include "regression/nonlinear/treatment_routine.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;

TEST(BoundEntry, TakesAPairOnlyWhenTheUpperBoundLiesAbove) {
  BoundEntry e(2);
  EXPECT_EQ(e.current(), 1);
  EXPECT_FALSE(e.previous());
  EXPECT_FALSE(e.enter(1, 1));   // equal: dropped
  EXPECT_FALSE(e.enter(2, -1));  // reversed: dropped
  EXPECT_EQ(e.current(), 1);
  // The dropped pair is still offered as the previous one.
  ASSERT_TRUE(e.previous());
  EXPECT_EQ(*e.previous(), std::make_pair(2.0, -1.0));
  EXPECT_TRUE(e.enter(-10, 10));
  EXPECT_EQ(e.current(), 2);
  EXPECT_FALSE(e.complete());
  EXPECT_TRUE(e.enter(0.5, 1.5));
  EXPECT_TRUE(e.complete());
  EXPECT_EQ(e.lower(), (std::vector<double>{-10, 0.5}));
  EXPECT_EQ(e.upper(), (std::vector<double>{10, 1.5}));
  EXPECT_FALSE(e.enter(0, 1));  // nothing more is asked for
  EXPECT_EQ(e.lower().size(), 2u);
}

TEST(BoundEntry, LinesOfATakenPair) {
  // No zero in front of the decimal mark, "." whatever the locale.
  EXPECT_EQ(BoundLine(0.5, 1, 1.5), ".5 <= b(1) <= 1.5");
  EXPECT_EQ(BoundLine(-1e6, 12, -0.25), "-1000000 <= b(12) <= -.25");
  EXPECT_EQ(ReviewedModelLines("OPTLIK", "Model: ln[f(z|b)], where", {"Z(1)=Y", "-1 <= b(1) <= 1"}),
            (std::vector<std::string>{"OPTLIK model:", "Model: ln[f(z|b)], where", "Z(1)=Y", "-1 <= b(1) <= 1"}));
}

class Templates : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeTempFolder("tavolin_templates"); }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (fs::path(folder_) / name).string(); }
  std::string folder_;
};

TEST_F(Templates, FoundByModeAndNumberedFromTheFirstGap) {
  for (const char* name : {"TEMPLATE_OPTLIK.004", "template_optlik.001", "TEMPLATE_OPTLIK.002", "TEMPLATE_CURVFIT.003",
                           "TEMPLATE_OPTLIK.1000", "TEMPLATE_OPTLIK.", "OPTLIKMOD.TMP"})
    WriteWholeFile(Path(name), "1\r\n1\r\n\"Model\"\r\n");
  const std::vector<std::string> names = TemplateNames(folder_, NonlinearModeOf(NonlinearEstimator::MaximumLikelihood));
  EXPECT_EQ(names, (std::vector<std::string>{"template_optlik.001", "TEMPLATE_OPTLIK.002", "TEMPLATE_OPTLIK.004"}));
  EXPECT_EQ(NextTemplateNumber(names), 3);
  EXPECT_EQ(NextTemplateNumber({}), 1);
  EXPECT_EQ(NextTemplateNumber({"TEMPLATE_OPTLIK.002"}), 1);
  EXPECT_EQ(NextTemplateNumber({"TEMPLATE_OPTLIK.001", "TEMPLATE_OPTLIK.002"}), 3);
}

TEST_F(Templates, EveryTemplateCarriesTheHeader) {
  // The first template too: a template without it would load under any selection.
  const std::string model = "1\r\n1\r\n\"LOG(z) # kept as typed\"\r\n1\r\n4\r\n\"Model\"\r\n";
  WriteWholeFile(Path("OPTLIKMOD.TMP"), model);
  ASSERT_TRUE(StoreTemplate(Path("OPTLIKMOD.TMP"), Path("TEMPLATE_OPTLIK.001"), 3));
  EXPECT_EQ(ReadWholeFile(Path("TEMPLATE_OPTLIK.001")),
            "\"Begin = 3\"\r\n1\r\n1\r\n\"LOG(z)#kept as typed\"\r\n1\r\n4\r\n\"Model\"\r\n");

  // A template reloaded for review and stored again has one header, the new one.
  WriteWholeFile(Path("OPTLIKMOD.TMP"), ReadWholeFile(Path("TEMPLATE_OPTLIK.001")));
  ASSERT_TRUE(StoreTemplate(Path("OPTLIKMOD.TMP"), Path("TEMPLATE_OPTLIK.002"), 5));
  EXPECT_EQ(ReadWholeFile(Path("TEMPLATE_OPTLIK.002")),
            "\"Begin = 5\"\r\n1\r\n1\r\n\"LOG(z)#kept as typed\"\r\n1\r\n4\r\n\"Model\"\r\n");

  EXPECT_FALSE(StoreTemplate(Path("MISSING.TMP"), Path("TEMPLATE_OPTLIK.003"), 3));
  EXPECT_FALSE(fs::exists(Path("TEMPLATE_OPTLIK.003")));
}

TEST_F(Templates, ReviewRefusesAModelThatDoesNotFit) {
  const NonlinearMode ml = NonlinearModeOf(NonlinearEstimator::MaximumLikelihood);
  const std::vector<std::string> names = {"y", "x", "1"};
  // A template built on four initial variables, read with three chosen.
  WriteWholeFile(Path("T4"), "\"Begin = 4\"\r\n2\r\n2\r\n3\r\n\"Linear combination\"\r\n1\r\n5\r\n\"Model\"\r\n");
  ModelLoad load = LoadModelForReview(Path("T4"), ml, names);
  EXPECT_FALSE(load.model);
  EXPECT_EQ(load.message,
            "The initial number of variables, including the constant 1, on which the model was based is  4 while the "
            "current number of initial variables is  3. Therefore, this model is incompatible with the current "
            "selection of initial variables!");
  // Without the header the same steps load, and the counts are those at the model step.
  WriteWholeFile(Path("T"), "2\r\n2\r\n3\r\n\"Linear combination\"\r\n1\r\n4\r\n\"Model\"\r\n");
  load = LoadModelForReview(Path("T"), ml, names);
  ASSERT_TRUE(load.model);
  EXPECT_EQ(load.model->variables, 4);
  EXPECT_EQ(load.model->parameters, 2);
  EXPECT_EQ(load.model->fields,
            (std::vector<std::string>{" 2", " 2", " 3", "Linear combination", " 1", " 4", "Model"}));
  ASSERT_EQ(load.model->lines.size(), 6u);
  EXPECT_EQ(load.model->lines[0], "Z(1)=y");
  EXPECT_EQ(load.model->lines[4], "ln[f(z|b)] = Z(4), where z = (Z(1),..,Z(4))' and b = (b(1),b(2))'");
  EXPECT_EQ(load.model->lines[5], "");
  const ModelLoad ls = LoadModelForReview(Path("T"), NonlinearModeOf(NonlinearEstimator::LeastSquares), names);
  ASSERT_TRUE(ls.model);
  EXPECT_EQ(ls.model->lines[4], "g[x,b] = X(4), where x = (X(1),..,X(4))' and b = (b(1),b(2))'");

  // A combination over more variables than the steps before made available.
  WriteWholeFile(Path("C"), "4\r\n1\r\n2\r\n3\r\n4\r\n\"Multiplicative combination\"\r\n1\r\n5\r\n\"Model\"\r\n");
  load = LoadModelForReview(Path("C"), ml, names);
  EXPECT_FALSE(load.model);
  EXPECT_EQ(load.message, "Attempt to take a multiplicative combination of more variables than available!");
  // Unreadable: refused without a reason of its own.
  WriteWholeFile(Path("D"), "x\r\n");
  load = LoadModelForReview(Path("D"), ml, names);
  EXPECT_FALSE(load.model);
  EXPECT_EQ(load.message, "");
}

TEST_F(Templates, TreatmentStepOnlyWhereItIsEvaluated) {
  // Eleven initial variables handed to the treatment step, whose value is the model.
  std::string file = "11\r\n";
  std::vector<std::string> names;
  for (int i = 1; i <= 11; ++i) {
    file += std::to_string(i) + "\r\n";
    names.push_back("v" + std::to_string(i));
  }
  file += "\"Prob_T_s_T_c(s1,s2,c1,c2,x1,x2,x3,a,L1,L2,W)\"\r\n1\r\n12\r\n\"LOG(z)\"\r\n";
  file += "1\r\n13\r\n\"Model\"\r\n";
  WriteWholeFile(Path("T"), file);
  const ModelLoad ml = LoadModelForReview(Path("T"), NonlinearModeOf(NonlinearEstimator::MaximumLikelihood), names);
  ASSERT_TRUE(ml.model) << ml.message;
  EXPECT_TRUE(ml.model->hasIntegral);
  EXPECT_NE(TreatmentRoutineOf(NonlinearModeOf(NonlinearEstimator::MaximumLikelihood)), nullptr);
  // Nonlinear least squares has no treatment routine: refused, with a reason.
  const ModelLoad ls = LoadModelForReview(Path("T"), NonlinearModeOf(NonlinearEstimator::LeastSquares), names);
  EXPECT_FALSE(ls.model);
  EXPECT_FALSE(ls.message.empty());
  EXPECT_EQ(TreatmentRoutineOf(NonlinearModeOf(NonlinearEstimator::LeastSquares)), nullptr);
  // The routine runs on the grid it is given.
  const double v[11] = {1, 0, 2, 0, 0.8, 0.5, 0.5, 1.7, 1, 1.5, 1};
  EXPECT_DOUBLE_EQ(
      TreatmentRoutineOf(NonlinearModeOf(NonlinearEstimator::Treatment))(std::span<const double, 11>(v), 500),
      std::pow(1 + 0.8 + 0.5 * std::pow(2.0, 1.5), -1.7));
}

TEST(IntegrationGridChoice, StepsOfAHundredNeverBelowAHundred) {
  IntegrationGridChoice c;
  EXPECT_FALSE(c.resetEnabled());
  EXPECT_FALSE(c.defaultOffered());
  for (int i = 0; i < 4; ++i) c.down();
  EXPECT_EQ(c.m, 100);
  EXPECT_FALSE(c.downEnabled());
  c.down();
  EXPECT_EQ(c.m, 100);
  c.reset();
  EXPECT_EQ(c.m, 500);
  EXPECT_TRUE(c.downEnabled());
  c.up();
  EXPECT_EQ(c.m, 600);
  EXPECT_TRUE(c.resetEnabled());
  EXPECT_TRUE(c.defaultOffered());
  EXPECT_EQ(c.defaultCaption(), "Make m = 600 the default value");
  EXPECT_EQ(c.chooseCaption(), "Choose m = 600");
  c.m = 150;  // a value read from the file, off the grid
  c.down();
  EXPECT_EQ(c.m, 100);
  c.m = 32700;
  c.up();
  EXPECT_EQ(c.m, 32700);  // the 16-bit count keeps its last step
}

TEST(IntegrationGridChoice, ExplanationNamesTheCurrentValue) {
  const std::string at500 = IntegrationExplanation(500);
  EXPECT_NE(at500.find("The default value of m is: m = 500, which is the current value. You may change"),
            std::string::npos);
  EXPECT_NE(at500.find("     u(j) =  (j- 0.5)/m.\r\n"), std::string::npos);
  EXPECT_NE(IntegrationExplanation(700).find("m = 500, but the current value is 700. You may"), std::string::npos);
  EXPECT_EQ(at500.substr(at500.size() - 2), "\r\n");
}

}  // namespace
}  // namespace tav
