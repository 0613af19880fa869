#include "regression/linear/regression_session.h"

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/variable_file.h"

namespace tav {

void StartRegressionSession() {
  const auto header = ReadDataSetHeader(CurrentValuesFile());
  if (!header) {
    ShowMessage("Error encountered while reading file TAVOLIN.DAT/INPUT1.RAN", 0, "Tavolin module " + ProgramName());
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
  // The forms read back the files the forms before them have just written
  // (the X form Y.TMP; the summary writes the series of Z.TMP again), and the
  // estimations of several programs the summary's files: they take the
  // series from memory and their text from the files while the files are
  // as written.
  SetWrittenVariableFileMemory(WrittenFileMemory::kKeepNew);
}

}  // namespace tav
