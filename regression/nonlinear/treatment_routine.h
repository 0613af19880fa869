#pragma once
// The treatment-duration routine the estimation hands to the evaluator:
// the likelihood modes carry it, on the grid the evaluation options name;
// the others have none, so that a model holding the step is refused when it
// is loaded.
#include <span>

#include "regression/nonlinear/nonlinear_mode.h"

namespace tav {

using TreatmentRoutine = double (*)(std::span<const double, 11> values, int gridSize);

TreatmentRoutine TreatmentRoutineOf(const NonlinearMode& mode);

}  // namespace tav
