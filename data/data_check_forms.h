#pragma once
// Intake forms every import program shows before installation:
// "CheckInput" (single entries of the staged data set, the imported file in
// the spreadsheet program; Continue goes to the installation) and
// "AboutOtherTS" (help on the data type "other time series").
namespace tav {

// Registers CheckInput and AboutOtherTS.
void RegisterDataCheckForms();

// The help text of AboutOtherTS.
const char* OtherTimeSeriesHelp();

}  // namespace tav
