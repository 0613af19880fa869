#pragma once
// The forms of the nonlinear model builder, shared by the maximum likelihood
// and nonlinear least-squares programs: the builder NLMODEL1, the review
// NLMODEL2, the estimation NLMODEL3, and the side forms NLCommentLine,
// NLIntegration and NLLastTransformation.
#include "common/nonlinear_run.h"

namespace tav {

void RegisterNonlinearModelForms();

// The estimation form on the run the review prepared (or, in CURVMOM's
// second stage, the run with the first stage's weights and estimates).
void ShowEstimationForm(NonlinearRunState run);

}  // namespace tav
