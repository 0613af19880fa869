// The nonlinear programs' start: the mode each program's main() chooses and
// the settings of the selection and specification flow it implies.
#include <gtest/gtest.h>

#include "common/model_settings.h"
#include "common/selection_settings.h"
#include "common/session.h"
#include "regression/nonlinear/nonlinear_mode.h"
#include "regression/nonlinear/nonlinear_program.h"

namespace tav {
namespace {

// Checks two tables of expectations against the nonlinear programs' configuration. The first test
// turns an estimator into its mode with NonlinearModeOf and compares the result's names, texts and
// letters, needing no session. The second starts a program, which fills the session state reached
// through ModelSet(), Sel() and NL(), then sets the data type and lag switch in S() and reads
// which form follows which. Because that state is shared, the start has to come first in each
// round.
TEST(NonlinearMode, SettingsByMode) {
  using E = NonlinearEstimator;
  struct Case {
    E program;
    const char* name;
    ObjectiveMode objective;
    const char* label;
    bool negated;
    char created, initial;
    const char* selVar;
  };
  const Case cases[] = {
      {E::MaximumLikelihood, "OPTLIK", ObjectiveMode::NegativeLogLikelihood, "Log-Likelihood", true, 'Z', 'Z',
       "Select ALL variables in your maximum likelihood model"},
      // The treatment-duration mode behaves as maximum likelihood.
      {E::Treatment, "TREATMENT", ObjectiveMode::NegativeLogLikelihood, "Log-Likelihood", true, 'Z', 'Z',
       "Select ALL variables in your maximum likelihood model"},
      {E::LeastSquares, "CURVFIT", ObjectiveMode::SumOfSquares, "RSS", false, 'X', 'X',
       "Select ALL variables in your nonlinear regression model"},
      {E::Moments, "CURVMOM", ObjectiveMode::Moments, "GMM objective function", false, 'X', 'X',
       "Select ALL variables (including instrumental variables) in your nonlinear GMM model"},
      {E::Functions, "NLFUNCTIONS", ObjectiveMode::None, "", false, 'X', 'Z', ""},
  };
  for (const Case& c : cases) {
    const NonlinearMode m = NonlinearModeOf(c.program);
    EXPECT_EQ(m.name, c.name);
    EXPECT_EQ(ObjectiveOf(m), c.objective) << c.name;
    EXPECT_EQ(m.objectiveLabel, c.label) << c.name;
    EXPECT_EQ(m.objectiveIsNegated, c.negated) << c.name;
    EXPECT_EQ(m.createdLetter, c.created) << c.name;
    EXPECT_EQ(m.initialLetter, c.initial) << c.name;
    EXPECT_EQ(m.selVarTitle, c.selVar) << c.name;
  }
  // Titles and captions share one pattern and differ in the estimator's phrase, so two programs
  // are enough to show that the phrase follows the mode.
  const NonlinearMode ml = NonlinearModeOf(NonlinearEstimator::MaximumLikelihood);
  EXPECT_EQ(ml.selObsTitle, "Selected variables for maximum likelihood estimation");
  EXPECT_EQ(ml.yFormCaption, "Select the dependent (Y) variable in your maximum likelihood model");
  EXPECT_EQ(ModelFileName(ml), "OPTLIKMOD.TMP");
  // The number is padded with zeros to at least three digits and not cut: 3 gives 003, while 1234
  // keeps its four digits.
  EXPECT_EQ(TemplateName(ml, 3), "TEMPLATE_OPTLIK.003");
  EXPECT_EQ(TemplateName(ml, 1234), "TEMPLATE_OPTLIK.1234");
  const NonlinearMode ls = NonlinearModeOf(NonlinearEstimator::LeastSquares);
  EXPECT_EQ(ls.selObsTitle, "Selected variables for nonlinear regression estimation");
  EXPECT_EQ(ls.yFormCaption, "Select the dependent (Y) variable in your nonlinear regression model");
}

TEST(NonlinearStart, FlowEndsInTheModelBuilder) {
  // Lags: for the likelihood program above the level that allows lagged
  // variables, for nonlinear least squares with every time series.
  using E = NonlinearEstimator;
  struct Case {
    E program;
    const char* name;
    int16_t dataType;
    int16_t lagSwitch;
    const char* afterX;
  };
  // OPTLIK reaches SelectLags only with a data type above 0 and the switch on. CURVFIT does not
  // consult the switch: data type 1 with the switch at 0 still leads to SelectLags, and data type
  // 0 with the switch at 1 does not.
  const Case cases[] = {
      {E::MaximumLikelihood, "OPTLIK", 0, 1, "SelectConstants"}, {E::MaximumLikelihood, "OPTLIK", 2, 1, "SelectLags"},
      {E::MaximumLikelihood, "OPTLIK", 2, 0, "SelectConstants"}, {E::LeastSquares, "CURVFIT", 0, 1, "SelectConstants"},
      {E::LeastSquares, "CURVFIT", 1, 0, "SelectLags"},          {E::LeastSquares, "CURVFIT", 3, 1, "SelectLags"},
  };
  for (const Case& c : cases) {
    StartNonlinearProgram(c.program);
    // Data type and switch are set after the start, so FormAfterX must decide when Resolve() is
    // called; a choice fixed at the start would miss these values.
    S().DataType = c.dataType;
    S().LevelSwitches[LaggedVariables] = c.lagSwitch;
    EXPECT_EQ(ModelSet().FormAfterX.Resolve(), c.afterX) << c.name << " " << c.dataType << " " << c.lagSwitch;
    EXPECT_EQ(ModelSet().FormAfterConstants.Resolve(), "ModelForY1");
    // No form after the summary: the summary hands over to the builder.
    EXPECT_EQ(ModelSet().FormAfterModelSummary.Resolve(), "");
    EXPECT_TRUE(ModelSet().ContinueAfterModelSummary);
    // Together these give the order SELOBS, SelVarY1, SelVarX, then the lags or the constants.
    EXPECT_EQ(Sel().SelVarNextForm, "SELOBS");
    EXPECT_EQ(Sel().SelObsNextForm, "SelVarY1");
    EXPECT_EQ(Sel().YInfoNextForm, "SelVarX");
    EXPECT_EQ(Sel().SelVarMinimum, 1);
    EXPECT_EQ(Sel().SelVarMaximum, 0);
    EXPECT_EQ(NL().name, c.name);
    // The forms' texts must come from the mode just started, not from the program of the previous
    // round.
    EXPECT_EQ(Sel().SelVarTitle, NL().selVarTitle);
    EXPECT_EQ(ModelSet().YFormCaption, NL().yFormCaption);
  }
}

}  // namespace
}  // namespace tav
