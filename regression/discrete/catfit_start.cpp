#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/model_forms.h"
#include "forms/selection_forms.h"
#include "regression/discrete/catfit_forms.h"
#include "regression/linear/regression_session.h"

namespace tav {

int& HelpTextWritten() {
  static int written = 0;
  return written;
}

void RegisterCatfitForms() {
  RegisterSelectionForms();
  RegisterModelForms();
  ui::RegisterForm("CATFITMENUS", MakeCatfitMenus);
  ui::RegisterForm("CATFITMNL1", MakeCatfitMnl1);
  ui::RegisterForm("CATFITMNL2", MakeCatfitMnl2);
}

void StartCatfit() {
  HelpTextWritten() = 0;
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = "Select ALL variables in your limited dependent variable model";
  sel.SelVarMinimum = 1;
  sel.SelVarMaximum = 0;
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = "Selected variables for limited dependent variable estimation";
  sel.SelObsNextForm = "SelVarY1";
  sel.YInfoNextForm = "SelVarX";
  ModelSettings& m = ModelSet();
  m.YFormCaption = "Select the dependent (Y) variables in your limited dependent variable model";
  m.FormAfterY = "SelvarYInfo";
  m.FormAfterX = LagsForTimeSeries(LaggedVariables);
  m.FormAfterLags = "SelectConstants";
  m.FormAfterConstants = "ModelForY1";
  m.FormAfterModelSummary = "CATFITMENUS";
  m.RefuseYAsX = 1;
  m.InstrumentsMode = 0;
  SV().CurrentY = 0;
  SetRestartHook([] { ResultText().clear(); });
}

void StartCatfitSession() { StartRegressionSession(); }

}  // namespace tav
