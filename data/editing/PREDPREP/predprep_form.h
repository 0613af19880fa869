#pragma once
// PREDPREP's one form: the missing values at the end of each variable, the
// number of periods to append or remove, and the data set rewritten with it.
#include <memory>

#include "platform/ui.h"

namespace tav {

std::unique_ptr<ui::Form> MakePredprep();

}  // namespace tav
