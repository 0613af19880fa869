/*
 * Makes the menu, with the state given, for both combination forms, and no form for the help.
 */
#include "data/recode/recode_forms.h"
namespace tav {
std::unique_ptr<ui::Form> MakeIrecodeLinComb(const RecodeState& state) { return MakeIrecode(state); }
std::unique_ptr<ui::Form> MakeIrecodeMulComb(const RecodeState& state) { return MakeIrecode(state); }
std::unique_ptr<ui::Form> MakeRecodeHelp(int, double) { return nullptr; }
}  // namespace tav
