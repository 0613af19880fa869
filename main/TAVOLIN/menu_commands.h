#pragma once
// The commands behind the menu captions.
#include <string>

#include "main/TAVOLIN/menu_dispatch.h"

namespace tav {

// Runs the command of the first item whose caption equals chosen; then
// closes the drawn menu's columns and rebuilds it (M().rebuildMenu). A
// command that starts another program does not return. False when no item
// carries the caption: nothing runs.
bool DispatchMenuCaption(const std::string& chosen);

void RunMenuCommand(const DispatchRow& row);

// The text of " About running Tavolin from CD or USB drive".
std::string StandAloneText();

}  // namespace tav
