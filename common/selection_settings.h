#pragma once
// How a program runs the shared selection of variables and observations:
// the titles, limits and successors its start routine sets, the ranges the
// selection forms choose, the summary they leave, and the few routines a
// program supplies where the shared forms hand over to it. Forms differ
// between programs only through these values and the traits the program
// sets in its setup, never by comparing program names.
#include <functional>
#include <string>

#include "text/descriptive/y_information.h"

namespace tav {

struct SelectionSettings {
  // Variable selection (SelVar1).
  std::string SelVarTitle;
  std::string SelVarNextForm;
  int SelVarMinimum = 0;  // 0 or less: no limit
  int SelVarMaximum = 0;
  // Observation range (SELOBS); an empty next form runs ContinueAfterSelection.
  std::string SelObsTitle;
  std::string SelObsNextForm;
  // Dependent-variable information (SelvarYInfo).
  std::string YInfoTitle;
  std::string YInfoNextForm;

  // Observation numbers from 1; 0 stands for none.
  int FirstAvailableObs = 0;
  int LastAvailableObs = 0;
  int FirstChosenObs = 0;
  int LastChosenObs = 0;
  int MissingInBetweenCount = 0;

  // The selection as text lines ending in CR LF, for the program's own forms.
  std::string SelectionSummary;

  // How often the Tobit program refused its dependent variable since it
  // started or restarted the selection (the program resets it).
  int TobitRefusalCount = 0;

  // --- Routines the program supplies ---
  // Runs when SELOBS continues with an empty SelObsNextForm; unset, every
  // selected variable becomes a dependent variable (SelectAllAsDependent).
  std::function<void()> ContinueAfterSelection;
  // Replace SELOBS's Continue after the summary is kept (the GARCH program
  // writes its constant-mean model here and shows its own form), and its Back.
  std::function<void()> SelObsContinue;
  std::function<void()> SelObsBack;
  // Runs when the Tobit program refuses an integer-valued dependent variable
  // with minimum 0 for the first time (it explains why in a side form).
  std::function<void()> TobitRefusalInfo;
};

// The running program's selection settings.
SelectionSettings& Sel();

// How the shared selection forms adapt to a program of the suite.
struct SelectionTraits {
  // Below the multiple-regression level the least-squares program takes
  // exactly two variables and treats every data set as cross-section data.
  bool bivariateAtNoviceLevel = false;
  // Programs that work on incomplete variables accept a selection without a
  // common complete observation.
  bool acceptsNoCommonObservation = false;
  // A title that replaces SelVarTitle, when not empty.
  std::string fixedSelVarTitle;
  // Shows a waiting title while the selection is read.
  bool waitTitleWhileLoading = false;
  // Advice and refusals of the dependent-variable information.
  YAdvice yAdvice = YAdvice::General;
  // The dependent-variable information passes on at once.
  bool acceptYInfoAtOnce = false;
};

// The traits of the running program, as its setup gave them (the plain
// traits until then).
const SelectionTraits& CurrentTraits();
void SetCurrentTraits(const SelectionTraits& traits);
// Whether the running program takes exactly two variables and sees cross-
// section data: bivariateAtNoviceLevel, below the multiple-regression level.
bool BivariateAtThisLevel();

// Makes every selected variable a dependent variable, in selection order,
// and shows SelvarYInfo.
void SelectAllAsDependent();

}  // namespace tav
