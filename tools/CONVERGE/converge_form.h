#pragma once
// The one form of CONVERGE, "Convergence".
#include <memory>

#include "platform/ui.h"

namespace tav {

std::unique_ptr<ui::Form> MakeConvergenceForm();

}  // namespace tav
