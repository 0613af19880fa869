#pragma once
// Small routines of the import programs' intake forms: reaching the
// spreadsheet program with the imported file, and the working-time counters
// shown during long operations. (The data-folder routines and the restart of
// an import live with the installation, data/installation.h.)
#include <cstdint>
#include <string>

#include "platform/ui.h"

namespace tav {

// Opens the file with the desktop's spreadsheet program (the program the
// desktop associates with the file). 1 when that program could be started,
// 0 when not (no such file, no program to open it): the caller shows its
// failure text.
int16_t OpenInExcel(const std::string& path);
// The spreadsheet program runs as a program of its own, which the user
// closes; this only forgets it.
void QuitAutomationObject();

// Working-time counters: mode 1 starts one; any other mode advances it by
// one when a second has passed since its last tick and shows the count.
void ShowWorkingTimeInCaption(int16_t mode);                             // frame caption "Working time = n"
void ShowWorkingTime(ui::Form& form, ui::Control& label, int16_t mode);  // " Working time = n"

}  // namespace tav
