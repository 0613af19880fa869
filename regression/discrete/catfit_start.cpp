/*
 * Registers the limited dependent variable program's forms and starts its variable selection with
 * its own prompts. StartCatfit also names the forms at which the shared chain turns to this
 * program, ending at CATFITMENUS, which RegisterCatfitForms makes known.
 */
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

// The static outlives a single start, so StartCatfit sets it back to 0 through the returned
// reference.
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
  StartSingleEquationChain({"Select ALL variables in your limited dependent variable model",
                            "Selected variables for limited dependent variable estimation",
                            "Select the dependent (Y) variables in your limited dependent variable model"});
  ModelSettings& m = ModelSet();
  m.FormAfterConstants = "ModelForY1";
  m.FormAfterModelSummary = "CATFITMENUS";
}

void StartCatfitSession() { StartRegressionSession(); }

}  // namespace tav
