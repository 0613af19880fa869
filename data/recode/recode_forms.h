#pragma once
// RECODE's forms: the menu IRECODE, the executor IRECODEF, the custom
// formula IRECODECustom and the time-series menu IRECODETS. Each is made
// with the program's state and passes it on to the next.
#include <memory>
#include <string>

#include "data/recode/recode_state.h"
#include "platform/ui.h"

namespace tav {

std::unique_ptr<ui::Form> MakeIrecode(const RecodeState& state);
std::unique_ptr<ui::Form> MakeIrecodeF(const RecodeState& state);
std::unique_ptr<ui::Form> MakeIrecodeCustom(const RecodeState& state);
std::unique_ptr<ui::Form> MakeIrecodeTs(const RecodeState& state);

// Shows the form of that name (IRECODE, IRECODEF, IRECODECUSTOM, IRECODETS)
// as the main form, made with state.
void ShowRecodeForm(const std::string& name, const RecodeState& state);

// Hands state on to the variable selection: its title from the choice, the
// least and most variables to choose, and the executor as its next form;
// the selection's Back returns to the menu with state.
void ChooseVariables(const RecodeState& state, int minimum, int maximum);

// The message of a menu button whose form this version does not have.
void SayNotAvailable(const std::string& what);

// Registers the forms (the menu with the state of a program start) and sets
// how the variable selection hands back.
void RegisterRecodeForms();

}  // namespace tav
