#include "regression/nonlinear/treatment_routine.h"

#include "num/nonlinear/treatment_duration.h"
#include "regression/nonlinear/nonlinear_session.h"

namespace tav {
namespace {

double OnTheRunsGrid(std::span<const double, 11> values) {
  return TreatmentDurationProbability(values, NLSession().integrationGridSize);
}

}  // namespace

TreatmentRoutine TreatmentRoutineOf(const NonlinearMode& mode) {
  return mode.evaluatesTreatment() ? &OnTheRunsGrid : nullptr;
}

}  // namespace tav
