#pragma once
// The two forms of SPURIOUS: the choice of the sample size, and the
// demonstration for that size, which the choice makes with the size.
#include <memory>

#include "platform/ui.h"

namespace tav {

std::unique_ptr<ui::Form> MakeSampleSizeChoice();

}  // namespace tav
