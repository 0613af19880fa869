#pragma once
// ASSOCTAB's own window and start: the moment, variance and correlation
// matrices of the selected variables with their eigen decompositions.
#include <memory>

#include "platform/ui.h"

namespace tav {

void RegisterAssoctabForms();
// The selection settings, before the frame loads.
void StartAssoctab();

std::unique_ptr<ui::Form> MakeAssoctab2();

}  // namespace tav
