/*
 * Gathers the registration of the side, builder and review forms into the one call
 * RegisterNonlinearForms makes.
 */
#include "regression/nonlinear/nonlinear_forms.h"

#include "regression/nonlinear/nl_side_forms.h"

namespace tav {

void RegisterModelBuilderForm();
void RegisterModelReviewForm();

void RegisterNonlinearModelForms() {
  RegisterNonlinearSideForms();
  RegisterModelBuilderForm();
  RegisterModelReviewForm();
}

}  // namespace tav
