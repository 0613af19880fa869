// The constant-mean GARCH program's start: the chain of the shared selection
// forms, and the hook that turns the chosen series into the hand-over files
// of a least-squares fit on a constant.
#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/write_failure.h"
#include "forms/observation_label.h"
#include "forms/selection_forms.h"
#include "forms/simplex_options.h"
#include "timeseries/garch/garch_forms.h"
#include "timeseries/garch/garch_plots.h"

namespace tav {

void LeaveGarchProgram() { EndModule(); }

void RestoreGarchBackupsOrSay(const GarchBackups& backups) {
  const std::vector<std::string> unrestored = RestoreGarchBackups(kDataFolder, backups);
  if (!unrestored.empty()) ShowMessage(UnrestoredBackupsMessage(kDataFolder, unrestored), 0, "Module " + ProgramName());
}

void KeepSessionDataSetHeader() {
  const ReadResult<DataSetHeader> header = ReadDataSetHeader(CurrentValuesFile());
  if (!header) {
    ShowMessage(std::string("Random access input file:\r\nTAVOLIN.DAT/INPUT1.RAN\r\nis corrupt or cannot be found. ") +
                    "Tavolin module " + ProgramName() + " will be aborted!",
                16, "Fatal error in Tavolin module " + ProgramName());
    EndModule();
  }
  KeepAsSessionHeader(*header);
}

namespace {

void ContinueWithSeries() {
  Session& s = S();
  if (s.MissingValueCode == 0) s.MissingValueCode = kDefaultMissingValueCode;
  LagLists lags;
  lags.counts = {1};
  lags.lags = {{0}};
  YLagStore(kReset, lags);
  YLagStore(kSet, lags);

  GarchSeriesChoice c;
  c.name = SelectedVariableName(1);
  const int n = SelectedObservationCount();
  for (int t = 1; t <= n; ++t) {
    c.y.push_back(SelectedDataValue(t, 1));
    c.labels.push_back(ObservationLabel(t));
  }
  c.missingCode = s.MissingValueCode;
  c.timeSeries = s.DataType > 0;
  c.first = Sel().FirstChosenObs;
  c.last = Sel().LastChosenObs;
  switch (WriteConstantMeanModel(kDataFolder, c)) {
    case GarchStartOutcome::Written:
      ShowGarch1(GarchRole::ConstantMean);
      return;
    case GarchStartOutcome::GapInTimeSeries:
      ShowMessage(GarchGapMessage(), 16, "Module " + ProgramName());
      break;
    case GarchStartOutcome::NoObservation:
      ShowMessage("The chosen observations hold no value of the series. Therefore, this module will be aborted.", 16,
                  "Module " + ProgramName());
      break;
    case GarchStartOutcome::WriteFailed:
      ShowMessage("The files of the model could not be written in the folder TAVOLIN.DAT" +
                      WriteFailureSuffix(kDataFolder) + ". Therefore, this module will be aborted.",
                  16, "Module " + ProgramName());
      break;
  }
  EndModule();
}

}  // namespace

void RegisterVolfitForms() {
  RegisterSelectionForms();
  RegisterGarchPlots();
  ui::RegisterForm("GARCH0", MakeGarch0);
}

void StartVolfit() {
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = "Select the time series for GARCH modeling";
  sel.SelVarMinimum = 1;
  sel.SelVarMaximum = 1;
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsContinue = ContinueWithSeries;
  sel.SelObsBack = [] { ShowMainForm("SelVar1"); };
  // "Back" on the variable selection leaves the program: the files of the
  // last regression stay for the programs after it.
  SetRestartHook([] { LeaveGarchProgram(); });
}

void StartVolfitSession() { KeepSessionDataSetHeader(); }

}  // namespace tav
