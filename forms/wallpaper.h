#pragma once
// The frame window of every analysis program and the program's start: the
// frame reads the folders and session files, refuses to run stand-alone or
// beside another active program, shows the first form and records the
// program as the active one. Closing it ends the program.
#include <functional>
#include <string>

#include "common/model_settings.h"
#include "common/selection_settings.h"

namespace tav {

// What a program's main() fills. Where the shared code treats one program
// differently from another, the difference is a trait here, set by the
// program itself; the defaults are the common case. docs/programs.md lists
// the traits each program of the suite sets.
struct ModuleSetup {
  // The program's first form.
  std::string firstForm;
  // Registers the program's own forms (the shared boxes are registered by the frame).
  std::function<void()> registerForms;
  // The program's start routine: runs before the frame loads.
  std::function<void()> start;
  // The rest of the start that needs the session: runs once the frame has
  // entered the start-up folder and read the level switches, just before it
  // shows the first form (reading the data set's header, removing the
  // hand-over files of an earlier session).
  std::function<void()> startInSession;
  // The main program runs without a work folder on its default one, and
  // closing its frame ends the session instead of starting another program.
  bool isMainProgram = false;

  // --- Traits ---
  // How the shared selection forms treat the program.
  SelectionTraits selection;
  // How the shared model forms treat the program.
  ModelTraits model;
  // The guided-tour offer minimizes the suite when the user takes the tour.
  bool minimizeForTour = false;
};

// Runs an analysis program; returns its exit code.
int RunModule(int argc, char** argv, const ModuleSetup& setup);

struct FrameState {
  std::string FrameCaption;
  int FrameReady = 0;
  int TourAvailability = 0;
  std::string FirstForm;         // the program's first form, as its setup names it
  bool MinimizeForTour = false;  // as its setup says
};
FrameState& Frame();

}  // namespace tav
