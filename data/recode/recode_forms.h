#pragma once
// RECODE's forms: the menu IRECODE, the executor IRECODEF, the custom
// formula IRECODECustom, the time-series menu IRECODETS, the block dummy
// IRECODEDum, the missing-value dummies IRECODEMissing, the random variates
// IRECODERAN, the combinations IRECODELinComb and IRECODEMulComb, and the
// menu's help RECODEHelp1. Each is made with the program's state and passes
// it on to the next.
#include <memory>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "data/recode/recode_state.h"
#include "platform/ui.h"

namespace tav {

std::unique_ptr<ui::Form> MakeIrecode(const RecodeState& state);
std::unique_ptr<ui::Form> MakeIrecodeF(const RecodeState& state);
std::unique_ptr<ui::Form> MakeIrecodeCustom(const RecodeState& state);
std::unique_ptr<ui::Form> MakeIrecodeTs(const RecodeState& state);
std::unique_ptr<ui::Form> MakeIrecodeDum(const RecodeState& state);
std::unique_ptr<ui::Form> MakeIrecodeMissing(const RecodeState& state);
std::unique_ptr<ui::Form> MakeIrecodeRan(const RecodeState& state);
std::unique_ptr<ui::Form> MakeIrecodeLinComb(const RecodeState& state);
std::unique_ptr<ui::Form> MakeIrecodeMulComb(const RecodeState& state);
// The help on topic 1 to 3 (the 1-or-missing transformations) or 4 (the
// missing-value dummies), with the data set's missing-value code.
std::unique_ptr<ui::Form> MakeRecodeHelp(int topic, double missingCode);

// Shows the form of that name (any of the forms above but the help) as the
// main form, made with state; an unknown name shows the menu.
void ShowRecodeForm(const std::string& name, const RecodeState& state);

// Hands state on to the variable selection: its title from the choice, the
// least and most variables to choose, and the executor as its next form;
// the selection's Back returns to the menu with state.
void ChooseVariables(const RecodeState& state, int minimum, int maximum);
// The same with the selection's title and its next form given.
void ChooseVariables(const RecodeState& state, int minimum, int maximum, const std::string& title,
                     const std::string& nextForm);

// The current data set's header, kept as the session's header; a header
// that cannot be read ends the program, since no form here works without.
DataSetHeader ReadAndKeepCurrentHeader();
// The current data set's k variable names, put in list (emptied first); names
// that cannot be read end the program.
std::vector<std::string> ListCurrentNames(ui::Control& list, int k);

// Shows the help on topic beside the menu.
void ShowRecodeHelp(int topic, double missingCode);

// Registers the forms (the menu with the state of a program start) and sets
// how the variable selection hands back.
void RegisterRecodeForms();

}  // namespace tav
