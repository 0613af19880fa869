#pragma once
// BOXFIT's forms: the order of integration (ARIMA1), the deterministic
// regressors (ARIMA2), the ARMA lags (ARIMA4), the estimation (ARIMA5) and
// the what-next menu (ARIMAPOSTFIT), after the shared selection of one
// time series and its observations.
#include <string>

#include "platform/ui.h"

namespace tav {

// What the forms hand on to one another during the run.
struct BoxfitState {
  std::string sessionText;
  std::string seriesName;
  int d = 0;                      // the order of integration
  int lastSampleObservation = 0;  // from 1
  bool residualsWritten = false;  // the menu offers the write-back once a run
};
BoxfitState& Boxfit();

// The controls every form of the ARIMA programs builds the same way: a
// button of the standard height, and a locked multi-line text box with a
// vertical scroll bar.
ui::Control& ArimaButton(ui::Form& f, const char* name, const std::string& caption, double left, double top,
                         double width, ui::Control* container = nullptr);
ui::Control& ArimaTextBox(ui::Form& f, const char* name, double left, double top, double width, double height);

void RegisterBoxfitForms();
void StartBoxfit();
void StartBoxfitSession();

}  // namespace tav
