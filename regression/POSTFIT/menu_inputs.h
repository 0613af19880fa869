#pragma once
// Gathers what the menu's availability rules look at: the hand-over files
// of the data folder, the route keyword, the switches and the program state.
#include "regression/postfit/postfit_menu.h"

namespace tav::postfit {

PostfitAvailabilityInputs GatherAvailabilityInputs();

}  // namespace tav::postfit
