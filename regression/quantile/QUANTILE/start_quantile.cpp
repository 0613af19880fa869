/*
 * Links the quantile program to the shared variable selection: it registers the forms, starts the
 * selection chain with its own prompts and names the forms that follow.
 */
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

// Quantile5 and Quantile6 are not registered because they need arguments; their Show functions
// supply a factory instead.
void RegisterQuantileForms() {
  RegisterSelectionForms();
  RegisterModelForms();
  ui::RegisterForm("Quantile4", MakeQuantile4);
}

void StartQuantile() {
  StartSingleEquationChain({"Select ALL variables in your quantile regression model",
                            "Selected variables for quantile estimation",
                            "Select the dependent (Y) variables in your quantile regression model"});
  ModelSettings& m = ModelSet();
  m.FormAfterConstants = "ModelForY1";
  // Must match the name registered above.
  m.FormAfterModelSummary = "Quantile4";
}

void StartQuantileSession() { StartRegressionSession(); }

}  // namespace tav
