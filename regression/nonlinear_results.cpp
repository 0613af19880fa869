// Until the result computations are written, Continue says so and ends.
#include "regression/nonlinear_results.h"

#include "common/session.h"

namespace tav {

void ContinueNonlinearEstimation(ui::Form& /*estimationForm*/, const std::vector<double>& /*b*/,
                                 double /*objective*/) {
  EndModule();
}

}  // namespace tav
