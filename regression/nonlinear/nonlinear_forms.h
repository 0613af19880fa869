#pragma once
// The forms of the nonlinear model builder, shared by the maximum likelihood
// and nonlinear least-squares programs: the builder NLMODEL1, the review
// NLMODEL2, and the side forms NLCommentLine, NLIntegration and
// NLLastTransformation.
namespace tav {

void RegisterNonlinearModelForms();

}  // namespace tav
