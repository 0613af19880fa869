// PERSTEST's start: the shared selection of one series and its
// observations, which lead to the main test menu with the chosen values.
#include <cmath>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "common/session_header.h"
#include "forms/selection_forms.h"
#include "forms/unappended_text.h"
#include "timeseries/unitroot/unitroot_forms.h"

namespace tav {

// Whether a result was written before survives the choice of another
// series: the selection's Continue carries it.
void ContinuePerstestWithSeries(bool outputWritten) {
  UnitRootInputs in;
  in.seriesName = SelectedVariableName(1);
  const std::span<const double> column = SelectedDataColumn(1);
  const int first = Sel().FirstChosenObs;
  const int last = Sel().LastChosenObs;
  const double missing = S().MissingValueCode;
  for (int t = first; t <= last; ++t) {
    const double v = column[static_cast<size_t>(t - 1)];
    if (missing != 0 && v == missing) {
      ShowMessage("The series " + in.seriesName +
                      " has a missing value within the chosen observations. The tests need a complete series: "
                      "choose observations without gaps.",
                  48, "Module " + ProgramName());
      ShowMainForm("SELOBS");
      return;
    }
    in.y.push_back(v);
  }
  in.outputWritten = outputWritten;
  ShowUnitRootMenu(in);
}

bool AppendUnitRootText(const std::string& text) {
  const OutputAppend a = AppendSessionText("\r\n" + text + "\r\n");
  SayUnappendedText(a, "The results", "Module " + ProgramName(), 48);
  return a.outcome == OutputAppend::Outcome::Appended;
}

void RegisterPerstestForms() { RegisterSelectionForms(); }

void StartPerstest() {
  SelectionSettings& sel = Sel();
  sel.SelVarMinimum = sel.SelVarMaximum = 1;
  sel.SelVarTitle = "Select a time series to be tested for a unit root";
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = "Selected time series to be tested for a unit root";
  sel.SelObsContinue = [] { ContinuePerstestWithSeries(false); };
  sel.SelObsBack = [] { ShowMainForm("SelVar1"); };
}

void StartPerstestSession() {
  const ReadResult<DataSetHeader> header = ReadDataSetHeader(CurrentValuesFile());
  if (header) KeepAsSessionHeader(*header);
}

}  // namespace tav
