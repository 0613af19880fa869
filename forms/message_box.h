#pragma once
// The suite's own message box and input box: child windows of the frame with
// a blue title bar, a wrapped text and their buttons; the caller waits in the
// event loop until a button has been pressed.
#include <optional>
#include <string>

namespace tav {

// Registers the two boxes with the form registry and makes them the
// program's dialog provider (common/dialogs.h).
void InstallSuiteDialogs();

int SuiteMessageBox(const std::string& text, int style, const std::string& title);
// The typed text after OK; nothing after Cancel, Escape or a close.
std::optional<std::string> SuiteInputBox(const std::string& prompt, const std::string& title,
                                         const std::string& defaultText);

// The button set a style gives: styles above 5 are taken modulo 16.
int ReduceButtonSet(int style);
// The title as the box shows it: cut to 56 characters and ".." when longer
// than 58, then one blank on each side; empty stays empty.
std::string BoxTitleText(const std::string& title);

}  // namespace tav
