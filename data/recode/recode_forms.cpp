#include "data/recode/recode_forms.h"

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "forms/selection_forms.h"
#include "text/core/numtext.h"

namespace tav {

void ShowRecodeForm(const std::string& name, const RecodeState& state) {
  const std::string upper = UpperCase(name);
  ui::FormFactory make;
  if (upper == "IRECODEF")
    make = [state] { return MakeIrecodeF(state); };
  else if (upper == "IRECODECUSTOM")
    make = [state] { return MakeIrecodeCustom(state); };
  else if (upper == "IRECODETS")
    make = [state] { return MakeIrecodeTs(state); };
  else
    make = [state] { return MakeIrecode(state); };
  ShowMainForm(upper, make);
}

void ChooseVariables(const RecodeState& state, int minimum, int maximum) {
  SelectionSettings& sel = Sel();
  sel.SelVarMinimum = minimum;
  sel.SelVarMaximum = maximum;
  sel.SelVarTitle = SelectionTitleOf(state.choice);
  sel.SelVarNextForm = "IRECODEF";
  // The selection knows its next form by name only: the name is made with
  // this state for as long as this selection runs.
  ui::RegisterForm("IRECODEF", [state] { return MakeIrecodeF(state); });
  SetRestartShow([state] { ShowRecodeForm("IRECODE", state); });
  ShowFormByName("SelVar1");
}

void SayNotAvailable(const std::string& what) {
  ShowMessage(what + " is not available in this version yet.", 64, "Tavolin module RECODE");
}

void RegisterRecodeForms() {
  RegisterSelectionForms();
  ui::RegisterForm("IRECODE", [] { return MakeIrecode(RecodeState{}); });
  // RECODE's own work files are gone when an append ends, so going back
  // from the selection leaves the other programs' hand-over files alone.
  SetRestartDeletesHandOverFiles(false);
}

}  // namespace tav
