#pragma once
// BOXFIT's forms: the order of integration (ARIMA1), the deterministic
// regressors (ARIMA2), the ARMA lags (ARIMA4), the estimation (ARIMA5) and
// the what-next menu (ARIMAPOSTFIT), after the shared selection of one
// time series and its observations. ARIMA1 gathers the choices of the
// selection into one BoxfitInputs value; every later form receives it from
// the one before and passes it on, the session text grown by what it added.
#include <functional>
#include <string>

#include "num/timeseries/series_preparation.h"
#include "platform/ui.h"

namespace tav {

struct BoxfitInputs {
  std::string sessionText;
  std::string seriesName;
  int d = 0;                       // the order of integration
  int sampleSize = 0;              // m: the chosen observations, the first raised by d
  int season = 1;                  // the periods per year, at least 1
  double missingCode = -99999.99;  // of the data set
  // The series and the chosen sample as ARIMA1 leaves them; ARIMA2 adds the
  // deterministic regressors.
  SeriesPreparationInputs preparation;
  bool residualsWritten = false;  // the menu offers the write-back once a run
  bool writeOutput = true;        // the menu's box: the session text to the output text when done
};

// The controls every form of the ARIMA programs builds the same way: a
// button of the standard height, and a locked multi-line text box with a
// vertical scroll bar.
ui::Control& ArimaButton(ui::Form& f, const char* name, const std::string& caption, double left, double top,
                         double width, ui::Control* container = nullptr);
ui::Control& ArimaTextBox(ui::Form& f, const char* name, double left, double top, double width, double height);

// The four lag groups of the ARMA lag forms (AR, seasonal AR, MA, seasonal
// MA): their labels and candidate lists filled for the sample of the
// inputs, the seasonal groups hidden for a series without seasons.
struct ArimaLagGroupControls {
  ui::Control* caption = nullptr;
  ui::Control* candidates = nullptr;
  ui::Control* chosen = nullptr;  // may be null
};
void FillArimaLagGroups(const ArimaLagGroupControls (&groups)[4], const BoxfitInputs& in);

// The selection, ARIMA1 and ARIMA2, which BOXPICK shares; ARIMA2 goes on
// to the program's own lag form.
void RegisterArimaSpecificationForms(const std::function<void(const BoxfitInputs&)>& showLagForm);
void RegisterBoxfitForms();
void StartBoxfit();
void StartBoxfitSession();

// The what-next menu, from the estimation and back from each of its items.
void ShowArimaPostfit(const BoxfitInputs& in);
// The session text to the output text as the menu's Done writes it, when
// the menu's box says so; an option's form holds it for the frame's close.
void WriteArimaSessionText(const BoxfitInputs& in);

}  // namespace tav
