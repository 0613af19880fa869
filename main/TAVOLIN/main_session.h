#pragma once
// The main program's state for the whole run and the routines that act on
// the session: the start-up folder and data check, the menu refresh, the
// launcher, the hand-over to the text viewer ABOUT, the level choices and the
// end of the session.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/TAVOLIN/main_routines.h"
#include "main/TAVOLIN/menu_availability.h"
#include "main/TAVOLIN/menu_tree.h"

namespace tav {

struct MainState {
  MenuTree tree;
  std::vector<FlatMenuEntry> flat;        // what the drawn menu shows
  std::vector<std::string> miscPrograms;  // program of Miscellaneous entry k at k - 1
  DataFolderState folder;
  int16_t DataSetPresent = 0;
  int variableCount = 0;
  int16_t ReloadFlag = 0;
  int16_t LaunchInProgress = 0;
  int16_t StartUpInProgress = 0;
  int16_t LastWindowState = 0;
  double ScreenScale = 1;
  ReleaseDate release;
  std::string homeAddress;
  int16_t databaseMode = 0;
  // The texts for ABOUT (the hidden caption label and text box of the frame).
  std::string aboutCaption;
  std::string aboutText;
  // Rebuilds the drawn menu after the tree changed (set by the front page).
  std::function<void()> rebuildMenu;
};
MainState& M();

// STARTDIR read or defaulted, the start-up folder made current.
void SetStartFolder();
// SetStartFolder, then the data folder scanned into M().folder.
void CheckDataFolder();
// Recomputes the availability of every item and flattens the tree.
void SetMenuAvailability();

// The level commands.
void SetNoviceLevel(int subLevel);
void SetIntermediateLevel();
void SetAdvancedLevel();
void SetResearchLevel();

// Starts the program at path with the work folder and ends the main program.
// Returns false, after the "not found" message, when the file is missing
// (or empty); returns only then.
bool LaunchProgram(const std::string& path);
// Saves the window state, removes the session files and ends.
[[noreturn]] void ExitSession();
// Removes ACTIVEMODULE.TXT and ends, starting nothing.
[[noreturn]] void EndMainProgram();

void WriteFullSize(int flag);
void WriteAboutTextFont(int flag);
// Hands M().aboutCaption and M().aboutText to ABOUT and launches it; returns
// only when ABOUT is missing.
void ShowTextInAbout(int removeFlag);
void ShowCurrentInputFile(int removeFlag);

// Start the updaters; return (with their item disabled) only when they cannot.
void RunSuiteUpdater();
void RunToursUpdater();

// The no-data question of the start-up, on the data folder as
// SetMenuAvailability last found it.
void ShowNoDataMessage();

}  // namespace tav
