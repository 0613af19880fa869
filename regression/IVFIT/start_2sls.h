#pragma once
// The two-stage least-squares program's start and its own windows: F2SLS3,
// the choice of endogenous regressors and excluded instruments, and F2SLS5,
// the estimation and its results.
#include <memory>

#include "platform/ui.h"

namespace tav {

void RegisterTwoStageForms();
void StartTwoStageLeastSquares();
void StartTwoStageSession();

std::unique_ptr<ui::Form> MakeF2sls3();
std::unique_ptr<ui::Form> MakeF2sls5();

}  // namespace tav
