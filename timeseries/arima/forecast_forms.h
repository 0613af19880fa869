#pragma once
// The forecast chains of BOXFIT's what-next menu and its plot of the fit:
// the one-step forecasts (table STEP1FORC1, scatter STEP1FORC2, time plot
// STEP1FORC3), the recursive forecasts (table RECURSIVEFORC1, scatter
// RECURSIVEFORC2, time plot RECURSIVEFORC3), which for a differenced series
// go on to the level forecasts, and FPLOTFIT. Each form takes the menu's
// inputs from the one before, and every chain ends in the menu with them.
#include "timeseries/arima/boxfit_forms.h"

namespace tav {

// The menu's items.
void OpenOneStepForecasts(const BoxfitInputs& in);
void OpenRecursiveForecasts(const BoxfitInputs& in);
void OpenFitPlot(const BoxfitInputs& in);

}  // namespace tav
