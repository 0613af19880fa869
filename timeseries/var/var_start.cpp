// The VAR program's start: the chain of the shared selection forms, and the
// hook that gathers the chosen series and sample into the model value the
// specification forms pass on. Every chosen series is a dependent variable;
// their characteristics are shown before d(t), and the description they
// leave opens the model text.
#include <algorithm>
#include <cmath>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/observation_label.h"
#include "forms/selection_forms.h"
#include "timeseries/var/var_forms.h"

namespace tav {

void ContinueVarWithSeries() {
  const Session& s = S();
  VarModel model;
  const int m = SelectedVariableCount();
  const int n = SelectedObservationCount();
  model.data.resize(n, m);
  for (int j = 1; j <= m; ++j) {
    model.seriesNames.push_back(SelectedVariableName(j));
    const std::span<const double> column = SelectedDataColumn(j);
    for (int t = 0; t < n; ++t) model.data(t, j - 1) = column[static_cast<size_t>(t)];
  }
  model.first = Sel().FirstChosenObs;
  model.last = Sel().LastChosenObs;
  const double missing = s.MissingValueCode;
  for (int j = 0; j < m; ++j)
    for (int t = model.first; t <= model.last; ++t)
      if (missing != 0 && model.data(t - 1, j) == missing) {
        ShowMessage("The series " + model.seriesNames[static_cast<size_t>(j)] +
                        " has a missing value within the chosen sample. A VAR needs complete series: choose a "
                        "sample without gaps.",
                    48, "Module " + ProgramName());
        ShowMainForm("SELOBS");
        return;
      }
  model.calendar = {std::max<int>(1, s.PeriodsPerYear), s.FirstPeriod};
  model.dataType = s.DataType;
  model.firstLabel = ObservationLabel(1);
  RegisterVarDeterminAfterSelection(model);
  SelectAllAsDependent();
}

void RegisterMultidynForms() { RegisterSelectionForms(); }

void StartMultidyn() {
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = "Select the time series for the VAR";
  sel.SelVarMinimum = 2;
  sel.SelVarMaximum = 0;
  sel.SelVarNextForm = "SELOBS";
  sel.YInfoNextForm = "VARDetermin";
  sel.SelObsContinue = ContinueVarWithSeries;
  sel.SelObsBack = [] { ShowMainForm("SelVar1"); };
}

void StartMultidynSession() {
  const ReadResult<DataSetHeader> header = ReadDataSetHeader(CurrentValuesFile());
  if (header) KeepAsSessionHeader(*header);
}

}  // namespace tav
