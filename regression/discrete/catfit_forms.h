#pragma once
// The discrete dependent variable program's start and its own forms: the
// model menu CATFITMENUS, on which the estimation runs, and the two help
// forms that follow a multinomial logit refused for constant regressors.
#include <memory>

#include "platform/ui.h"

namespace tav {

void RegisterCatfitForms();
// The chain of the shared forms, before the frame loads.
void StartCatfit();
// The data set's header and the removal of old hand-over files.
void StartCatfitSession();

std::unique_ptr<ui::Form> MakeCatfitMenus();
std::unique_ptr<ui::Form> MakeCatfitMnl1();
std::unique_ptr<ui::Form> MakeCatfitMnl2();

// Whether the multinomial help text went to the output text in this run.
int& HelpTextWritten();

}  // namespace tav
