#include "regression/nonlinear/treatment_routine.h"

#include "num/nonlinear/treatment_duration.h"

namespace tav {

TreatmentRoutine TreatmentRoutineOf(const NonlinearMode& mode) {
  return mode.evaluatesTreatment() ? static_cast<TreatmentRoutine>(&TreatmentDurationProbability) : nullptr;
}

}  // namespace tav
