#pragma once
// The number a form keeps in one of its controls (a label's caption or a
// text box's text) between clicks, read back at every click.
#include "platform/ui.h"

namespace tav {

// A text that is no number brings up the suite's Retry/Cancel dialogue;
// the text typed in its place replaces the control's, and a Cancel ends the
// program. An empty text reads as 0.
double ControlNumber(ui::Control& control);

}  // namespace tav
