#pragma once
// FREQSHIFT's conversion form: the series chosen in SelVar1, one of five
// rules, and a save button for each of the two quarterly files
// (data/quarterly_files.h), which is then opened for the user.
namespace tav {

void RegisterFreqShiftForms();
// The selection settings, before the frame loads.
void StartFreqShift();
// Ends the program with a message when the current data set is not monthly.
void RefuseDataSetNotMonthly();

}  // namespace tav
