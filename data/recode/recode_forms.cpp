/*
 * Moves between RECODE's forms by name: a name becomes a factory holding a copy of the state, and
 * the form it makes becomes the main form. The way through the variable selection leaves limits,
 * title and next form in the shared selection settings, and registers that next form before
 * SelVar1 is shown. The data set's header and names are read here for the forms that list them.
 */
#include "data/recode/recode_forms.h"

#include <utility>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/read_failure.h"
#include "common/selection_settings.h"
#include "forms/selection_forms.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

// The table is matched exactly and in upper case, so the caller converts the name first:
// IRECODECustom is found only as IRECODECUSTOM. A name without an entry keeps the menu's maker.
ui::FormFactory RecodeFormMaker(const std::string& upper, const RecodeState& state) {
  using Maker = std::unique_ptr<ui::Form> (*)(const RecodeState&);
  static const std::pair<const char*, Maker> kForms[] = {
      {"IRECODEF", MakeIrecodeF},
      {"IRECODECUSTOM", MakeIrecodeCustom},
      {"IRECODETS", MakeIrecodeTs},
      {"IRECODEDUM", MakeIrecodeDum},
      {"IRECODEMISSING", MakeIrecodeMissing},
      {"IRECODERAN", MakeIrecodeRan},
      {"IRECODELINCOMB", MakeIrecodeLinComb},
      {"IRECODEMULCOMB", MakeIrecodeMulComb},
  };
  Maker make = MakeIrecode;
  for (const auto& [name, maker] : kForms)
    if (upper == name) make = maker;
  // state is captured by value, so the factory still works when the form that handed it over is
  // gone.
  return [make, state] { return make(state); };
}

}  // namespace

void ShowRecodeForm(const std::string& name, const RecodeState& state) {
  const std::string upper = UpperCase(name);
  ShowMainForm(upper, RecodeFormMaker(upper, state));
}

void ChooseVariables(const RecodeState& state, int minimum, int maximum) {
  ChooseVariables(state, minimum, maximum, SelectionTitleOf(state.choice), "IRECODEF");
}

void ChooseVariables(const RecodeState& state, int minimum, int maximum, const std::string& title,
                     const std::string& nextForm) {
  SelectionSettings& sel = Sel();
  sel.SelVarMinimum = minimum;
  sel.SelVarMaximum = maximum;
  sel.SelVarTitle = title;
  sel.SelVarNextForm = nextForm;
  // The selection knows its next form by name only: the name is made with
  // this state for as long as this selection runs.
  ui::RegisterForm(nextForm, RecodeFormMaker(UpperCase(nextForm), state));
  SetRestartShow([state] { ShowRecodeForm("IRECODE", state); });
  ShowFormByName("SelVar1");
}

DataSetHeader ReadAndKeepCurrentHeader() {
  const auto header = ReadDataSetHeader(CurrentValuesFile());
  if (!header) EndOnReadFailure(header.failure());
  KeepAsSessionHeader(*header);
  return *header;
}

// The names are read before the list is cleared, and are returned in the same order as the list
// shows them.
std::vector<std::string> ListCurrentNames(ui::Control& list, int k) {
  const auto names = ReadVariableNames(CurrentNamesFile(), k);
  if (!names) EndOnReadFailure(names.failure());
  list.clear();
  for (const std::string& name : *names) list.addItem(name);
  return *names;
}

void ShowRecodeHelp(int topic, double missingCode) {
  ShowSideForm("RECODEHelp1", [topic, missingCode] { return MakeRecodeHelp(topic, missingCode); });
}

void RegisterRecodeForms() {
  RegisterSelectionForms();
  // A fresh RecodeState means code -1 and none of the calendar flags set.
  ui::RegisterForm("IRECODE", [] { return MakeIrecode(RecodeState{}); });
  // RECODE's own work files are gone when an append ends, so going back
  // from the selection leaves the other programs' hand-over files alone.
  SetRestartDeletesHandOverFiles(false);
}

}  // namespace tav
