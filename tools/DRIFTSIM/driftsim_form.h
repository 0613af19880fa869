#pragma once
// The one form of DRIFTSIM, "DriftSim1".
#include <memory>

#include "platform/ui.h"

namespace tav {

std::unique_ptr<ui::Form> MakeWienerPathForm();

}  // namespace tav
