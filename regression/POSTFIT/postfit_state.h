#pragma once
// What POSTFIT keeps while it runs, across the showings of its windows: the
// route keyword of the last model, the header of the data set, whether this
// run wrote the residuals or the GARCH variances, and the item last chosen.
// Every start of the program (also a return from another program) begins
// with it reset.
#include <string>
#include <vector>

#include "common/dataset_files.h"

namespace tav::postfit {

struct PostfitState {
  std::string route;  // trimmed, upper case; empty until read
  DataSetHeader header;
  bool residualsWritten = false;
  bool garchVariancesWritten = false;
  std::string chosenCaption;
};
PostfitState& P();

// The data folder, relative to the start-up folder (the current folder).
std::string DataFolder();
// A file of the data folder, in its spelling on disk when it exists.
std::string DataFile(const std::string& name);

// Shows the menu window afresh (every other window returns through it).
void ShowPostfitMenu();

}  // namespace tav::postfit
