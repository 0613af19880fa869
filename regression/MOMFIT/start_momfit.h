#pragma once
// The linear GMM program's start, the state its windows share, and its own
// windows: SelVarY2 (the dependent variables), MOMFIT4 (the equations, their
// exclusions and common parameters) and MOMFIT5 (instruments, options, the
// estimation and the hand-over to the post-estimation menu). Between the
// constant terms and MOMFIT4 the chain shows the shared SelModVar.
#include <memory>
#include <string>
#include <vector>

#include "num/regression/linear_gmm.h"
#include "platform/ui.h"

namespace tav {

void RegisterMomfitForms();
void StartMomfit();
void StartMomfitSession();

std::unique_ptr<ui::Form> MakeSelVarY2();
std::unique_ptr<ui::Form> MakeMomfit4();
// The system as MOMFIT4 leaves it, which MOMFIT5 opens over: that form
// takes it from here, not from the files MOMFIT4 writes beside it.
struct MomfitSystemInputs {
  // Coefficient by coefficient, equation by equation: set to zero.
  std::vector<bool> excluded;
  int commonParameterCount = 0;
  // The model's lines, shown in the results box and handed over as the
  // model description.
  std::vector<std::string> specificationLines;
};
std::unique_ptr<ui::Form> MakeMomfit5(MomfitSystemInputs in);

}  // namespace tav
