#include "regression/quantile/QUANTILE/start_quantile.h"

#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/model_forms.h"
#include "forms/selection_forms.h"
#include "regression/linear/regression_session.h"

namespace tav {

QuantileState& Quantile() {
  static QuantileState state;
  return state;
}

void RegisterQuantileForms() {
  RegisterSelectionForms();
  RegisterModelForms();
  ui::RegisterForm("Quantile4", MakeQuantile4);
  ui::RegisterForm("Quantile5", MakeQuantile5);
  ui::RegisterForm("Quantile6", MakeQuantile6);
}

void StartQuantile() {
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = "Select ALL variables in your quantile regression model";
  sel.SelVarMinimum = 1;
  sel.SelVarMaximum = 0;
  sel.SelVarNextForm = "SelObs";
  sel.SelObsTitle = "Selected variables for quantile estimation";
  sel.SelObsNextForm = "SelvarY1";
  sel.YInfoNextForm = "SelVarX";
  ModelSettings& m = ModelSet();
  m.YFormCaption = "Select the dependent (Y) variables in your quantile regression model";
  m.FormAfterY = "SelvarYInfo";
  m.FormAfterX = LagsForTimeSeries(LaggedVariables);
  m.FormAfterLags = "SelectConstants";
  m.FormAfterConstants = "ModelForY1";
  m.FormAfterModelSummary = "Quantile4";
  m.RefuseYAsX = 1;
  m.InstrumentsMode = 0;
  SV().CurrentY = 0;
  SetRestartHook([] { ResultText().clear(); });
}

void StartQuantileSession() { StartRegressionSession(); }

}  // namespace tav
