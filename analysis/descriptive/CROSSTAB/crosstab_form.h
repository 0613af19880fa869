#pragma once
// CROSSTAB's window: the selected data written to CROSSTAB.TMP (a table),
// SDT_DATA.TMP (a space-delimited data file) and TMP.CSV in the data folder,
// and the one asked for opened in the desktop's program for it.
namespace tav {

void RegisterCrossTabForms();
// The selection settings, before the frame loads.
void StartCrossTab();

}  // namespace tav
