#include "forms/selection_forms.h"

#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/selection_form_support.h"

namespace tav {

namespace selection_forms {

void Guarded(const std::function<void()>& handler) {
  if (!GuardSelection(handler)) EndModule();
}

}  // namespace selection_forms

void RegisterSelectionForms() {
  using namespace selection_forms;
  ui::RegisterForm("SelVar1", MakeSelVar1);
  ui::RegisterForm("SELOBS", MakeSelObs);
  ui::RegisterForm("SELSS1", MakeSelSs1);
  ui::RegisterForm("SelvarYInfo", MakeSelvarYInfo);
}

}  // namespace tav
