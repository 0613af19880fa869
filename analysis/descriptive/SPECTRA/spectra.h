#pragma once
// SPECTRA: the periodogram of one time series, listed and plotted with zoom.
namespace tav {

void RegisterSpectraForms();
// The selection settings, before the frame loads.
void StartSpectra();

}  // namespace tav
