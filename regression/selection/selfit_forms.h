#pragma once
// The sample selection program's start and its own forms: SELFITVar (the
// dependent pair), SELFITModel (the terms, the sample, the probit and the
// two-step estimates), Simplex (full-information ML by the suite's simplex)
// and SELFITFIML (the results and the hand-over files).
#include <memory>

#include "platform/ui.h"

namespace tav {

void RegisterSelfitForms();
// The chain of the shared forms and the simplex settings, before the frame loads.
void StartSelfit();
// The data set's header and the removal of old hand-over files.
void StartSelfitSession();

std::unique_ptr<ui::Form> MakeSelfitVar();
std::unique_ptr<ui::Form> MakeSelfitModel();
std::unique_ptr<ui::Form> MakeSelfitSimplex();
std::unique_ptr<ui::Form> MakeSelfitFiml();

}  // namespace tav
