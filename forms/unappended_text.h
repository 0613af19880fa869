#pragma once
// What a program says when a text could not be appended to the output text:
// why, and where the text is now (UnappendedOutputMessage). A text that went
// into no file at all is shown with the message in a box of its own, for the
// user to copy before the program goes on: every program keeps such a text
// the same way, whether or not one of its forms shows it.
#include <string>
#include <string_view>

#include "common/session_header.h"

namespace tav {

// Says nothing when append did not fail. what: the text as the message names
// it ("The results"); style and title as for ShowMessage. Returns once the
// user has closed the message or the box.
void SayUnappendedText(const OutputAppend& append, std::string_view what, const std::string& title, int style = 0);

}  // namespace tav
