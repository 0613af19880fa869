#pragma once
// The step after the simplex runs of the estimation form NLMODEL3: Continue
// hands the best run to the results of the running program's mode (maximum
// likelihood, nonlinear least squares or GMM), which show their progress and
// text in the form, write the hand-over files and start the post-estimation
// menu. In CURVMOM's first stage the weight matrix and the first-stage
// estimates are kept instead and the estimation form is shown afresh.
#include <vector>

#include "platform/ui.h"

namespace tav {

// b: the estimates b(1)..b(k); objective: the value the simplex minimised.
void ContinueNonlinearEstimation(ui::Form& estimationForm, const std::vector<double>& b, double objective);

}  // namespace tav
