#include "regression/MOMFIT/start_momfit.h"

#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "forms/model_forms.h"
#include "forms/selection_forms.h"
#include "regression/linear/regression_session.h"

namespace tav {

void RegisterMomfitForms() {
  RegisterSelectionForms();
  RegisterModelForms();
  ui::RegisterForm("SelVarY2", MakeSelVarY2);
  ui::RegisterForm("MOMFIT4", MakeMomfit4);
}

void StartMomfit() {
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = "Select ALL variables in your GMM model";
  sel.SelVarMinimum = 2;
  sel.SelVarMaximum = 0;
  sel.SelVarNextForm = "SelObs";
  sel.SelObsTitle = "Selected variables for GMM estimation";
  sel.SelObsNextForm = "SelvarY2";
  sel.YInfoNextForm = "SelVarX";
  ModelSettings& m = ModelSet();
  m.YFormCaption = "Select the dependent (Y) variables in your GMM model";
  m.FormAfterX = LagsForTimeSeries();
  m.FormAfterLags = "SelectConstants";
  m.FormAfterConstants = "SelModVar";
  m.FormAfterModelVariables = "MOMFIT4";
  m.RefuseYAsX = 0;
  m.InstrumentsMode = 1;
  SV().CurrentY = 0;
}

void StartMomfitSession() { StartRegressionSession(); }

}  // namespace tav
