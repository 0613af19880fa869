#pragma once
// The linear GMM program's start, the state its windows share, and its own
// windows: SelVarY2 (the dependent variables), MOMFIT4 (the equations, their
// exclusions and common parameters) and MOMFIT5 (instruments, options, the
// estimation and the hand-over to the post-estimation menu). Between the
// constant terms and MOMFIT4 the chain shows the shared SelModVar.
#include <memory>

#include "num/regression/linear_gmm.h"
#include "platform/ui.h"

namespace tav {

void RegisterMomfitForms();
void StartMomfit();
void StartMomfitSession();

std::unique_ptr<ui::Form> MakeSelVarY2();
std::unique_ptr<ui::Form> MakeMomfit4();
std::unique_ptr<ui::Form> MakeMomfit5();

}  // namespace tav
