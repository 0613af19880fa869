#pragma once
// The Tobit program's start and its own forms: the estimation form CENSFIT4
// at the end of the selection chain, on which the Newton iteration runs, and
// the side form CENSFITINFO that explains a refused dependent variable.
#include <memory>

#include "platform/ui.h"

namespace tav {

void RegisterCensfitForms();
// The chain of the shared forms, before the frame loads.
void StartCensfit();
// The data set's header and the removal of old hand-over files.
void StartCensfitSession();

std::unique_ptr<ui::Form> MakeCensfit4();
std::unique_ptr<ui::Form> MakeCensfitInfo();

}  // namespace tav
