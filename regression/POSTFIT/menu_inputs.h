#pragma once
// Gathers what the menu's availability rules look at: the hand-over files
// of the data folder, the route keyword, the switches and the program state.
#include "regression/postfit_menu.h"

namespace tav::postfit {

PostfitAvailabilityInputs GatherAvailabilityInputs();

// Regressors of X.TMP that are not deterministic: names beginning with
// "t (", "Cheb.Pol(" or "Detr.Cheb.Pol(" are, and "1" too when one of those
// occurs. 0 when X.TMP cannot be read.
int StochasticRegressorCount(const std::vector<std::string>& names);

}  // namespace tav::postfit
