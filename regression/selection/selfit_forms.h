#pragma once
// The sample selection program's start and its own forms: SELFITVar (the
// dependent pair), SELFITModel (the terms, the sample, the probit and the
// two-step estimates), Simplex (full-information ML by the suite's simplex)
// and SELFITFIML (the results and the hand-over files). SELFITVar gathers
// the selection into one SelfitInputs value; each later form receives it
// from the one before, SELFITFIML with the simplex form's result.
#include <memory>

#include "platform/ui.h"
#include "regression/selection/selfit_road.h"

namespace tav {

void RegisterSelfitForms();
// The chain of the shared forms and the simplex settings, before the frame loads.
void StartSelfit();
// The data set's header and the removal of old hand-over files.
void StartSelfitSession();

std::unique_ptr<ui::Form> MakeSelfitVar();
// Each shown as the main form, made from what the form before it gathered.
void ShowSelfitModel(const SelfitInputs& in);
void ShowSelfitSimplex(const SelfitInputs& in);
void ShowSelfitFiml(const SelfitInputs& in, const SelfitSimplexResult& result);

}  // namespace tav
