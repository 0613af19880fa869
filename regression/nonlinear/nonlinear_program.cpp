#include "regression/nonlinear/nonlinear_program.h"

#include <filesystem>

#include "common/dataset_files.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/read_failure.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "files/variable_file.h"
#include "forms/model_forms.h"
#include "forms/selection_forms.h"
#include "forms/simplex_options.h"
#include "platform/files.h"
#include "regression/nonlinear/nonlinear_forms.h"
#include "regression/nonlinear/nonlinear_mode.h"
#include "regression/nonlinear/template_store.h"

namespace tav {
namespace {

// The data set must be readable before anything of the session is cleared.
void CheckDataSetAndClearHandoverFiles() {
  const auto values = DataFolderFile("INPUT1.RAN");
  if (const auto header = ReadDataSetHeader(values); !header) EndOnReadFailure(header.failure());
  DeleteHandOverFiles();
}

}  // namespace

void StartNonlinearProgram(NonlinearEstimator estimator) {
  NonlinearMode& mode = NL();
  mode = NonlinearModeOf(estimator);

  SelectionSettings& sel = Sel();
  sel.SelVarTitle = mode.selVarTitle;
  sel.SelVarMinimum = 1;
  sel.SelVarMaximum = 0;
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = mode.selObsTitle;
  sel.SelObsNextForm = "SelVarY1";
  sel.YInfoNextForm = "SelVarX";

  ModelSettings& m = ModelSet();
  m.YFormCaption = mode.yFormCaption;
  m.FormAfterY = "SelvarYInfo";
  // The likelihood program offers lags above the level that allows lagged
  // variables; nonlinear least squares offers them for every time series.
  m.FormAfterX = mode.likelihood() ? LagsForTimeSeries(LaggedVariables) : LagsForTimeSeries();
  m.FormAfterLags = "SelectConstants";
  m.FormAfterConstants = "ModelForY1";
  m.FormAfterPolynomials = "ModelForY1";
  m.FormAfterModelSummary = {};
  m.ContinueAfterModelSummary = [](ui::Control&) { OpenModelBuilder(); };
  m.RefuseYAsX = 1;
  m.InstrumentsMode = 0;
  m.MinXCount = 0;
  m.MaxXCount = 0;
  SV().CurrentY = 0;
  // The model review reads Y.TMP and X.TMP moments after the selection
  // forms wrote them: it takes the series from memory while the files are
  // as written.
  SetWrittenVariableFileMemory(WrittenFileMemory::kKeepNew);
}

void RegisterNonlinearForms() {
  RegisterSelectionForms();
  RegisterModelForms();
  RegisterNonlinearModelForms();
}

ModuleSetup NonlinearProgramSetup(NonlinearEstimator estimator) {
  ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = [] { RegisterNonlinearForms(); };
  setup.start = [estimator] { StartNonlinearProgram(estimator); };
  setup.startInSession = [] { CheckDataSetAndClearHandoverFiles(); };
  return setup;
}

void OpenModelBuilder() {
  const NonlinearMode& mode = NL();
  if (TemplateNames(kDataFolder, mode).empty()) {
    ShowFormByName("NLMODEL1");
    return;
  }
  // The provisional linear model of the variable-selection forms goes: the review
  // then starts from the templates.
  std::error_code ec;
  std::filesystem::remove(DataFolderFile(ModelFileName(mode)), ec);
  ShowFormByName("NLMODEL2");
}

}  // namespace tav
