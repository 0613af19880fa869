#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/simplex_stopping.h"
#include "forms/selection_forms.h"
#include "forms/simplex_options.h"
#include "regression/linear/regression_session.h"
#include "regression/selection/selfit_forms.h"

namespace tav {
namespace {

// The simplex maximises the log-likelihood; the options form words its
// explanation so and offers no random start values.
void SetSimplexTraits() {
  Simplex().maximize = 1;
  Simplex().randomStart = 0;
}

}  // namespace

void RegisterSelfitForms() {
  RegisterSelectionForms();
  RegisterSimplexOptionsForm();
  ui::RegisterForm("SELFITVAR", MakeSelfitVar);
}

void StartSelfit() {
  SetSimplexTraits();
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = "Select ALL variables in your sample selection model";
  sel.SelVarMinimum = 3;
  sel.SelVarMaximum = 0;
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = "Selected observations in the sample selection model";
  sel.SelObsNextForm = "SELFITVar";
  SetRestartHook([] { SetSimplexTraits(); });
}

void StartSelfitSession() { StartRegressionSession(); }

}  // namespace tav
