#pragma once
// The proportional hazard programs' forms. HAZFITB (interval-censored
// durations given as bracket dummies) goes SelVar1, SELOBS, SelVarY2,
// SelvarYInfo, SurvivalModelVar, HazardOptions, SurvivalOptions (the
// unobserved heterogeneity), then SurvivalParameters and MLSimplex once for
// the first stage (the betas, the alphas held at their defaults) and once
// for the final stage (betas and alphas), and on to POSTFIT. HAZFITA (a
// right-censored duration T with its censoring dummy C) goes SelVar1,
// SELOBS, SelVarSurvivalTime, HazardOptions, SurvivalOptions and then the
// same two stages. The forms after the selection are one set for both
// programs. SurvivalModelVar and SelVarSurvivalTime gather the data from
// the selection into one HazardInputs value, which every later form
// receives from the one before and passes on (with the stage's parameters,
// and after the first stage's run its solution).
#include <memory>
#include <vector>

#include "platform/ui.h"
#include "regression/duration/hazard_road.h"

namespace tav {

// The chosen observations (numbers from 1) without a missing value in any
// selected variable, and the selected variables at those observations as
// the inputs' Y (yColumns) and X (covariateColumns), positions from 1.
std::vector<int> CompleteChosenObservations();
void TakeSurvivalData(HazardInputs& in, const std::vector<int>& rows, const std::vector<int>& yColumns,
                      const std::vector<int>& covariateColumns);

void RegisterHazardForms();
void StartHazfitB();
void StartHazfitA();
void StartHazardSession();

std::unique_ptr<ui::Form> MakeSurvivalSelVarY2();
std::unique_ptr<ui::Form> MakeSelVarSurvivalTime();
std::unique_ptr<ui::Form> MakeSurvivalModelVar();
std::unique_ptr<ui::Form> MakeSurvivalHelp();

// The forms that take what the form before gathered, each shown as the main
// form made from it. batchMode: the simplex runs both stages up to the final
// solution without a click.
void ShowHazardOptions(const HazardInputs& in);
void ShowSurvivalOptions(const HazardInputs& in);
void ShowSurvivalParameters(const HazardInputs& in, const HazardStage& stage, bool batchMode);
void ShowMLSimplex(const HazardInputs& in, const HazardStage& stage, bool batchMode);

// The picture of an option's baseline hazard shape, drawn into the box.
void DrawHazardPicture(ui::Control& picture, HazardOption option);

}  // namespace tav
