#include "regression/nonlinear_forms.h"

#include "regression/nl_side_forms.h"

namespace tav {

void RegisterEstimationForm();
void RegisterModelBuilderForm();
void RegisterModelReviewForm();

void RegisterNonlinearModelForms() {
  RegisterNonlinearSideForms();
  RegisterModelBuilderForm();
  RegisterModelReviewForm();
  RegisterEstimationForm();
}

}  // namespace tav
