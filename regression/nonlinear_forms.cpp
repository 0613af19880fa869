#include "regression/nonlinear_forms.h"

#include "regression/nl_side_forms.h"

namespace tav {

void RegisterEstimationStandIn();
void RegisterModelBuilderForm();
void RegisterModelReviewForm();

void RegisterNonlinearModelForms() {
  RegisterNonlinearSideForms();
  RegisterModelBuilderForm();
  RegisterModelReviewForm();
  RegisterEstimationStandIn();
}

}  // namespace tav
