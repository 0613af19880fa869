/*
 * Makes the shared selection forms available by name and gives them two common helpers. Guarded
 * runs a form's handler and ends the module when GuardSelection returns false. ShowSelectionLimits
 * words the permitted number of variables into a label beside a list.
 */
#include "forms/selection_forms.h"

#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/selection_form_support.h"
#include "text/core/numtext.h"

namespace tav {

namespace selection_forms {

void Guarded(const std::function<void()>& handler) {
  if (!GuardSelection(handler)) EndModule();
}

void ShowSelectionLimits(ui::Control& label, ui::Control& list, int minimum, int maximum) {
  auto ending = [](int n) { return std::string(" variable") + (n == 1 ? "." : "s."); };
  if (minimum <= 0 && maximum <= 0) {
    // Without any limit the list grows down to the label's bottom edge, so no gap is left.
    label.setVisible(false);
    list.setHeight(label.top() + label.height() - list.top());
    return;
  }
  std::string text;
  // Minimum 2 with maximum -1 reaches the last branch: "Select at least 2 variables."
  if (minimum <= 0)
    text = "Select no more than" + NumToText(maximum) + ending(maximum);
  else if (minimum == maximum)
    text = "Select exactly" + NumToText(minimum) + ending(minimum);
  else if (minimum < maximum)
    text = "Select at least" + NumToText(minimum) + " and at most" + NumToText(maximum) + " variables.";
  else
    text = "Select at least" + NumToText(minimum) + ending(minimum);
  label.setCaption(text);
  label.setVisible(true);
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
