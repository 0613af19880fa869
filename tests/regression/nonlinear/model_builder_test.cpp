// The model builder's value, step by step, without the form: the menu for a
// selection, the constants, the steps and counts it makes, and the notes on
// the candidates for the final model.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/model_files.h"
#include "regression/nonlinear/model_builder.h"
#include "regression/nonlinear/nonlinear_mode.h"

namespace tav {
namespace {

bool Offers(const std::vector<std::string>& menu, const std::string& entry) {
  return std::find(menu.begin(), menu.end(), entry) != menu.end();
}

TEST(ModelBuilder, MenuFollowsTheSelection) {
  ModelBuilder cross(NonlinearModeOf(NonlinearEstimator::MaximumLikelihood), {"y", "x", "1"}, 0);
  EXPECT_EQ(cross.variableLines(), (std::vector<std::string>{"Z(1)=y", "Z(2)=x", "Z(3)=1"}));
  EXPECT_TRUE(cross.menu().empty());
  EXPECT_TRUE(cross.select(2));
  EXPECT_FALSE(cross.select(2));  // chosen once only
  EXPECT_FALSE(cross.select(4));  // no such variable yet
  std::vector<std::string> one = cross.menu();
  EXPECT_TRUE(Offers(one, "Sample mean"));
  EXPECT_FALSE(Offers(one, "Add up"));
  EXPECT_TRUE(cross.select(1));
  EXPECT_EQ(cross.selection(), (std::vector<int>{2, 1}));
  EXPECT_EQ(cross.selectedLines(), (std::vector<std::string>{"Z(2)=x", "Z(1)=y"}));
  const std::vector<std::string> two = cross.menu();
  EXPECT_TRUE(Offers(two, "Subtract"));
  EXPECT_TRUE(Offers(two, "Ratio"));
  EXPECT_FALSE(Offers(two, "Sample mean"));
  // The last five entries ask for a constant, whatever the menu's length.
  const int n = static_cast<int>(two.size());
  EXPECT_EQ(two[static_cast<size_t>(n - 1)], "z^c, with c a constant");
  EXPECT_TRUE(cross.asksForConstant(n - 5));
  EXPECT_FALSE(cross.asksForConstant(n - 6));
  EXPECT_FALSE(cross.asksForConstant(n));

  ModelBuilder series(NonlinearModeOf(NonlinearEstimator::LeastSquares), {"y", "x"}, 2);
  EXPECT_EQ(series.variableLines().front(), "X(1)=y");
  ASSERT_TRUE(series.select(1));
  EXPECT_FALSE(Offers(series.menu(), "Sample mean"));
  EXPECT_FALSE(Offers(series.menu(), "Sample sum"));
}

TEST(ModelBuilder, ConstantsAreWrittenIntoTheStepText) {
  EXPECT_EQ(ModelBuilder::StepTextOf("z^c, with c a constant", 2), "z^c, with c = 2");
  EXPECT_EQ(ModelBuilder::StepTextOf("c*z, with c a constant", 0.5), "c*z, with c = .5");
  EXPECT_EQ(ModelBuilder::StepTextOf("Dummy z>c, with c a constant", -1.5), "Dummy z>c, with c = -1.5");
  EXPECT_EQ(ModelBuilder::StepTextOf("LOG(z)", 7), "LOG(z)");
}

// A probit log-likelihood y ln Phi(xb) + (1 - y) ln Phi(-xb), built as a user
// builds it, on Z(1) = y, Z(2) = x, Z(3) = 1.
TEST(ModelBuilder, BuildsAProbitLogLikelihoodStepByStep) {
  ModelBuilder b(NonlinearModeOf(NonlinearEstimator::MaximumLikelihood), {"y", "x", "1"}, 0);
  struct Step {
    std::vector<int> selected;
    std::string text;
    std::string comment;
    int parametersAfter;
    int variablesAfter;
  };
  const std::vector<Step> steps = {
      {{2, 3}, "Linear combination", "index", 2, 4},  // Z(4) = b(1) x + b(2)
      {{4}, "Probit: c.d.f. of N(0,1)", "", 2, 5},
      {{5}, "LOG(z)", "", 2, 6},
      {{4}, "Negative: -z", "", 2, 7},
      {{7}, "Probit: c.d.f. of N(0,1)", "", 2, 8},
      {{8}, "LOG(z)", "", 2, 9},
      {{1, 6}, "Multiply", "", 2, 10},
      {{1}, ModelBuilder::StepTextOf("c*z, with c a constant", -1), "", 2, 11},
      {{11, 3}, "Add up", "1 - y", 2, 12},
      {{12, 9}, "Multiply", "", 2, 13},
      {{10, 13}, "Add up", "log-likelihood", 2, 14},
  };
  std::vector<ModelStep> made;
  EXPECT_FALSE(b.finalModelOffered());
  for (const Step& s : steps) {
    for (int v : s.selected) ASSERT_TRUE(b.select(v));
    const StepPreview preview = b.preview(s.text);
    EXPECT_EQ(preview.parameters, s.parametersAfter) << s.text;
    EXPECT_EQ(preview.variables, s.variablesAfter) << s.text;
    made.push_back(b.confirm(s.text, "  " + s.comment + " "));
    EXPECT_TRUE(b.selection().empty());
    EXPECT_EQ(b.parameterCount(), s.parametersAfter);
    EXPECT_EQ(b.variableCount(), s.variablesAfter);
    EXPECT_TRUE(b.variableLines().back().starts_with("Z(" + std::to_string(s.variablesAfter) + ")="))
        << b.variableLines().back();
    EXPECT_TRUE(b.finalModelOffered());
  }
  EXPECT_EQ(b.stepCount(), 11);
  EXPECT_EQ(made[0], (ModelStep{{2, 3}, "Linear combination", "index"}));
  EXPECT_EQ(made[7], (ModelStep{{1}, "c*z, with c = -1", ""}));
  EXPECT_EQ(made[8].comment, "1 - y");
  EXPECT_EQ(b.finalStep(), (ModelStep{{14}, "Model", ""}));
}

TEST(ModelBuilder, AnElementwiseStepMakesOneVariablePerArgument) {
  ModelBuilder b(NonlinearModeOf(NonlinearEstimator::LeastSquares), {"y", "x1", "x2", "1"}, 0);
  ASSERT_TRUE(b.select(2));
  ASSERT_TRUE(b.select(3));
  const ModelStep logs = b.confirm("LOG(z)", "");
  EXPECT_EQ(logs.arguments, (std::vector<int>{2, 3}));
  EXPECT_EQ(b.variableCount(), 6);
  EXPECT_EQ(b.parameterCount(), 0);
  // No parameter yet: no final model, and no note on a candidate.
  EXPECT_FALSE(b.finalModelOffered());
  ASSERT_TRUE(b.select(5));
  EXPECT_EQ(b.candidateNote(b.preview("EXP(z)")), "");
  b.clearSelection();
  // A model of functions may close without parameters.
  ModelBuilder f(NonlinearModeOf(NonlinearEstimator::Functions), {"y"}, 0);
  EXPECT_TRUE(f.finalModelOffered());
}

TEST(ModelBuilder, NotesOnTheCandidateForTheFinalModel) {
  ModelBuilder ml(NonlinearModeOf(NonlinearEstimator::MaximumLikelihood), {"y", "x", "1"}, 0);
  ASSERT_TRUE(ml.select(2));
  ASSERT_TRUE(ml.select(3));
  EXPECT_EQ(ml.candidateNote(ml.preview("Linear combination")),
            "The last created new Z variable is a potential candidate for the final model: log[f(z,b)] = Z(4). "
            "However, before you choose the final model, check whether all the parameters b(.) are used!");
  ModelBuilder ls(NonlinearModeOf(NonlinearEstimator::LeastSquares), {"y", "x", "1"}, 0);
  ASSERT_TRUE(ls.select(2));
  ASSERT_TRUE(ls.select(3));
  EXPECT_EQ(ls.candidateNote(ls.preview("Multiplicative combination")),
            "The last created new X variable is a potential candidate for the final model: g[x,b] = X(4). "
            "However, before you choose the final model, check whether all the parameters b(.) are used!");

  // The moment program names one moment, or the range of several.
  ModelBuilder gmm(NonlinearModeOf(NonlinearEstimator::Moments), {"a", "b", "c", "d", "e"}, 0);
  for (int v : {1, 2, 3, 4, 5}) ASSERT_TRUE(gmm.select(v));
  (void)gmm.confirm("Linear combination", "");  // X(6), five parameters
  const std::string these =
      "These X variables are potential candidates for the conditional moment restrictions E[X(j)|b,Z(j)] = 0, j=";
  const std::string tail = " where the Z(j)'s are vectors of instrumental variables and b is the parameter vector. ";
  struct Case {
    std::vector<int> selected;
    std::string note;
  };
  const std::vector<Case> cases = {
      {{6},
       "This X variable is a potential candidate for the conditional moment restriction E[X(7)|b,Z(7)] = 0, where "
       "Z(7) is a vector of instrumental variables. "},
      {{6, 1}, these + "7,8," + tail},
      {{6, 1, 2}, these + "7,8,9," + tail},
      {{6, 1, 2, 3}, these + "7,...,10," + tail},
  };
  for (const Case& c : cases) {
    for (int v : c.selected) ASSERT_TRUE(gmm.select(v));
    EXPECT_EQ(gmm.candidateNote(gmm.preview("EXP(z)")), c.note) << c.selected.size();
    gmm.clearSelection();
  }
}

}  // namespace
}  // namespace tav
