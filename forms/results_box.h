#pragma once
// Results boxes: multi-line text boxes that grow by the text each step
// appends. What a step appends is what the user waits for, so it is
// brought into view rather than left below the visible part of the box.
#include <string>
#include <string_view>

#include "platform/ui.h"

namespace tav {

// Where the end of text stands in a text box that holds it: the box keeps
// CR LF as one line end and counts characters, not bytes (letters beyond
// ASCII, as in series names, are below U+10000).
int TextBoxPosition(std::string_view text);

// Scrolls the box so that its text from position `from` on shows: all of
// it where it fits, else its first lines at the top of the box.
void ScrollTextBoxFrom(ui::Control& box, int from);

// Appends text to a results box and scrolls it into view (as
// ScrollTextBoxFrom from where the appended text begins).
void AppendToTextBoxInView(ui::Control& box, std::string_view text);

// The text's lines broken between words, by the box's own font, so that the
// box shows each whole beside its vertical scroll bar, without scrolling
// sideways; every line ends in CR LF.
std::string WrapForTextBox(const ui::Control& box, std::string_view text);

}  // namespace tav
