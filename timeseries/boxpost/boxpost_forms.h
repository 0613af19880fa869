#pragma once
// BOXPOST: the lag form SARMAE1 and the estimation form SARMAE2 of the
// re-estimation of the last regression with seasonal ARMA errors, started
// from the post-estimation menu and returning to it. SARMAE1 makes the
// back-ups that a cancelled run restores and hands them to SARMAE2.
#include <memory>

#include "platform/ui.h"

namespace tav {

void RegisterBoxpostForms();
// The program returns to the post-estimation menu.
void StartBoxpost();
// The data set's header and the session text the menu left.
void StartBoxpostSession();

std::unique_ptr<ui::Form> MakeSarmae1();

}  // namespace tav
