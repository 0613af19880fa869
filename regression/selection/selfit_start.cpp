#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/simplex_stopping.h"
#include "forms/selection_forms.h"
#include "forms/simplex_options.h"
#include "forms/simplex_stores.h"
#include "regression/linear/regression_session.h"
#include "regression/selection/selfit_forms.h"
#include "regression/selection/selfit_road.h"

namespace tav {
void RegisterSelfitForms() {
  RegisterSelectionForms();
  ui::RegisterForm("SELFITVAR", MakeSelfitVar);
  ui::RegisterForm("SELFITMODEL", MakeSelfitModel);
  ui::RegisterForm("SIMPLEX", MakeSelfitSimplex);
  ui::RegisterForm("SELFITFIML", MakeSelfitFiml);
}

void StartSelfit() {
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = "Select ALL variables in your sample selection model";
  sel.SelVarMinimum = 3;
  sel.SelVarMaximum = 0;
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = "Selected observations in the sample selection model";
  sel.SelObsNextForm = "SELFITVar";
  SetRestartHook([] {
    Selfit() = SelfitState{};
    SimplexSubs() = SimplexStores{};
  });
}

void StartSelfitSession() { StartRegressionSession(); }

}  // namespace tav
