#pragma once
// DESCRIBE's own window and start: summary statistics of the selected
// variables over the chosen observations.
#include <memory>

#include "platform/ui.h"

namespace tav {

void RegisterDescribeForms();
// The selection settings, before the frame loads.
void StartDescribe();

std::unique_ptr<ui::Form> MakeADescribe();

}  // namespace tav
