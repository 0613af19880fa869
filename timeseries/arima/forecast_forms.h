#pragma once
// The forecast chains of BOXFIT's what-next menu and its plot of the fit:
// the one-step forecasts (table STEP1FORC1, scatter STEP1FORC2, time plot
// STEP1FORC3), the recursive forecasts (table RECURSIVEFORC1, scatter
// RECURSIVEFORC2, time plot RECURSIVEFORC3), which for a differenced series
// go on to the level forecasts, and FPLOTFIT. Every chain ends in the menu.
namespace tav {

// Which forecasts the scatter and time plot of the recursive chain show:
// 0 the forecasts of the modelled series (FORCASTR.TMP), -1 the one-step
// and 1 the recursive level forecasts of a differenced series (FORCAST2.TMP).
int& ForecastPlotMode();

void RegisterArimaForecastForms();

// The menu's items.
void OpenOneStepForecasts();
void OpenRecursiveForecasts();
void OpenFitPlot();

}  // namespace tav
