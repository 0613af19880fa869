#include "regression/IVFIT/start_2sls.h"

#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/variable_file.h"
#include "forms/model_forms.h"
#include "forms/selection_forms.h"
#include "regression/linear/regression_session.h"

namespace tav {

void RegisterTwoStageForms() {
  RegisterSelectionForms();
  RegisterModelForms();
  ui::RegisterForm("F2SLS3", MakeF2sls3);
}

void StartTwoStageLeastSquares() {
  StartSingleEquationChain({"Select ALL variables (inclusive instruments) in your 2SLS model",
                            "Selected variables for 2SLS estimation",
                            "Select the dependent (Y) variables in your 2SLS model"});
  ModelSettings& m = ModelSet();
  m.FormAfterConstants = "ModelForY1";
  m.FormAfterModelSummary = "F2SLS3";
  m.InstrumentsMode = 1;
  // The choice window reads X.TMP and Z.TMP (and Y.TMP) moments after the
  // model forms wrote them, and writes files of their columns: it takes the
  // series from memory and their text from the files.
  SetWrittenVariableFileMemory(WrittenFileMemory::kKeepNew);
}

void StartTwoStageSession() { StartRegressionSession(); }

}  // namespace tav
