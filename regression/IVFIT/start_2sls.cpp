#include "regression/IVFIT/start_2sls.h"

#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/model_forms.h"
#include "forms/selection_forms.h"
#include "regression/linear/regression_session.h"

namespace tav {

void RegisterTwoStageForms() {
  RegisterSelectionForms();
  RegisterModelForms();
  ui::RegisterForm("F2SLS3", MakeF2sls3);
  ui::RegisterForm("F2SLS5", MakeF2sls5);
}

void StartTwoStageLeastSquares() {
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = "Select ALL variables (inclusive instruments) in your 2SLS model";
  sel.SelVarMinimum = 1;
  sel.SelVarMaximum = 0;
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = "Selected variables for 2SLS estimation";
  sel.SelObsNextForm = "SelVarY1";
  sel.YInfoNextForm = "SelVarX";
  ModelSettings& m = ModelSet();
  m.YFormCaption = "Select the dependent (Y) variables in your 2SLS model";
  m.FormAfterY = "SelvarYInfo";
  m.FormAfterX = LagsForTimeSeries(LaggedVariables);
  m.FormAfterLags = "SelectConstants";
  m.FormAfterConstants = "ModelForY1";
  m.FormAfterModelSummary = "F2SLS3";
  m.RefuseYAsX = 1;
  m.InstrumentsMode = 1;
  SV().CurrentY = 0;
  SetRestartHook([] { ResultText().clear(); });
}

void StartTwoStageSession() { StartRegressionSession(); }

}  // namespace tav
