/*
 * Prepares the Tobit program: its forms are registered by name, and the shared selection chain is
 * then told which of them to open and when. The names set in StartCensfit must match registered
 * ones.
 */
#include "common/form_display.h"
#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "forms/model_forms.h"
#include "forms/selection_forms.h"
#include "regression/censored/censfit_forms.h"
#include "regression/linear/regression_session.h"

namespace tav {

void RegisterCensfitForms() {
  RegisterSelectionForms();
  RegisterModelForms();
  ui::RegisterForm("CENSFIT4", MakeCensfit4);
  ui::RegisterForm("CENSFITINFO", MakeCensfitInfo);
}

void StartCensfit() {
  StartSingleEquationChain({"Select ALL variables in your Tobit regression model",
                            "Selected variables for Tobit estimation",
                            "Select the dependent (Y) variables in your Tobit regression model"});
  ModelSettings& m = ModelSet();
  m.FormAfterConstants = "ModelForY1";
  m.FormAfterModelSummary = "CENSFIT4";
  SelectionSettings& sel = Sel();
  sel.TobitRefusalCount = 0;
  // This only stores a callback; the form is looked up by name when a refusal calls it, so
  // CENSFITINFO must be registered by then.
  sel.TobitRefusalInfo = [] { ShowSideFormByName("CENSFITINFO"); };
  // A restart may show the explanation once more.
  SetRestartHook([] { Sel().TobitRefusalCount = 0; });
}

void StartCensfitSession() { StartRegressionSession(); }

}  // namespace tav
