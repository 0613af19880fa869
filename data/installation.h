#pragma once
// Installing a staged data set: the road every import program (SHEETLOAD,
// TEXTLOAD, MOCKGEN, DATABASE) ends on.
//
// An import writes its new data set into the work folder (INPUT1.RAN,
// INPUT2.RAN, see StagedValuesFile), then shows the form "AboutStartFolder"
// (BeginInstallation). From there the user picks a start-up folder
// ("StartupDir"); a folder without a data set gets the new one at once, a
// folder with one goes on to "DCurrent" and "DMergeO" (overwrite or merge).
// Every successful installation writes STARTDIR, replaces TAVOLIN.DAT's
// INPUT1.RAN and INPUT2.RAN together, writes INPUT.CSV, removes the staged
// files, updates HISTORY.TXT and ends the program (EndModule starts the main
// program). A failure is reported, keeps the installed data set as it was and
// keeps the staged data set in the work folder.
//
// A program that installs data sets:
//   setup.registerForms = [] { RegisterInstallationForms(); /* own forms */ };
//   setup.start = [] { SetInstallationRestart([] { /* show own start form */ }); };
// and, after the frame has entered the start-up folder (first form's load),
// RememberInitialStartFolder() once.
#include <filesystem>
#include <functional>
#include <string>

namespace tav {

// --- Program hooks -----------------------------------------------------------

// Registers AboutStartFolder, StartupDir, DCurrent, DMergeO and FindFile.
void RegisterInstallationForms();

// What "Cancel" on the installation forms does after STARTDIR has been put
// back: the program's RestartModule (SHEETLOAD shows CSV0 again). Without a
// hook Cancel ends the program.
void SetInstallationRestart(std::function<void()> restartModule);

// The start-up folder the program began with; every Cancel returns to it.
// RememberInitialStartFolder takes S().StartFolder; it keeps the first value.
void RememberInitialStartFolder();
void SetInitialStartFolder(const std::string& folder);
const std::string& InitialStartFolder();

// Shows "AboutStartFolder": the staged data set is complete.
void BeginInstallation();

// --- Files -------------------------------------------------------------------

// The staged data set in the work folder.
std::filesystem::path StagedValuesFile();
std::filesystem::path StagedNamesFile();
std::filesystem::path StagedCsvFile();

// The CSV copy of a new pair, begun on a thread of its own once the pair's
// files are complete, so that it is made while the pair is staged and the
// installation forms are shown, and the installation finds it made (the
// same bytes it would make). It is read from the files themselves, whatever
// names they come to bear, and kept in a file without a name in the work
// folder until the installation names it, so that a program that ends first
// leaves nothing behind. The installation makes the copy itself when none
// was begun, or the pair staged is not the one copied. DropCsvCopy waits
// for it and drops it.
void BeginCsvCopy(const std::filesystem::path& values, const std::filesystem::path& names);
void DropCsvCopy();

// 1 when TAVOLIN.DAT of the current folder holds INPUT1.RAN and INPUT2.RAN.
int CurrentDataSetExists();
// Makes TAVOLIN.DAT in the current folder unless it is there; false when it
// is not there afterwards.
bool MakeDataFolder();

// --- The steps, without forms (the forms call these; tests too) ---------------

struct InstallOutcome {
  bool ok = false;
  std::string message;  // the user's message when not ok
};

// Installs the staged data set into TAVOLIN.DAT of the current folder (made
// when missing): both files replaced together, then INPUT.CSV written. The
// staged files are not removed here.
InstallOutcome InstallStagedDataSet();

// The successful end of every installation road: staged files removed,
// HISTORY.TXT updated, the program ended (main program started).
[[noreturn]] void FinishInstallation();

// Cancel on any installation form: STARTDIR names InitialStartFolder again,
// which becomes the current folder; then the program's restart hook.
void CancelInstallation();

}  // namespace tav
