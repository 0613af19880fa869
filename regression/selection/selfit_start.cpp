#include "common/selection_settings.h"
#include "forms/selection_forms.h"
#include "regression/linear/regression_session.h"
#include "regression/selection/selfit_forms.h"

namespace tav {
void RegisterSelfitForms() {
  RegisterSelectionForms();
  ui::RegisterForm("SELFITVAR", MakeSelfitVar);
}

void StartSelfit() {
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = "Select ALL variables in your sample selection model";
  sel.SelVarMinimum = 3;
  sel.SelVarMaximum = 0;
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = "Selected observations in the sample selection model";
  sel.SelObsNextForm = "SELFITVar";
}

void StartSelfitSession() { StartRegressionSession(); }

}  // namespace tav
