#pragma once
// SERIESVIEW: one to three time series plotted against time in the shared
// plot window, with display options for two or three series.
namespace tav {

void RegisterSeriesviewForms();
// The selection settings and the plot window's hooks, before the frame loads.
void StartSeriesview();

}  // namespace tav
