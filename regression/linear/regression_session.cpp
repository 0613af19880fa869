#include "regression/linear/regression_session.h"

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"

namespace tav {

std::string& ResultText() {
  static std::string text;
  return text;
}

void StartRegressionSession() {
  const auto header = ReadDataSetHeader(CurrentValuesFile());
  if (!header) {
    ShowMessage("Error encountered while reading file TAVOLIN.DAT\\INPUT1.RAN", 0, "Tavolin module " + ProgramName());
    EndModule();
  }
  KeepAsSessionHeader(*header);
  DeleteHandOverFiles();
}

void StartSingleEquationChain(const SingleEquationChain& chain) {
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = chain.variablesTitle;
  sel.SelVarMinimum = 1;
  sel.SelVarMaximum = 0;
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = chain.observationsTitle;
  sel.SelObsNextForm = "SelVarY1";
  sel.YInfoNextForm = "SelVarX";
  ModelSettings& m = ModelSet();
  m.YFormCaption = chain.yCaption;
  m.FormAfterY = "SelvarYInfo";
  m.FormAfterX = LagsForTimeSeries(LaggedVariables);
  m.FormAfterLags = "SelectConstants";
  m.RefuseYAsX = 1;
  m.InstrumentsMode = 0;
  SV().CurrentY = 0;
  SetRestartHook([] { ResultText().clear(); });
}

}  // namespace tav
