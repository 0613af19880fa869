#pragma once
// Input as a person gives it. Mouse events go to the window under the
// pointer and key events to the window that has the keyboard focus, the way
// the windowing system hands them over: from there the toolkit finds the
// widget under the point (or the focus widget), sends enter and leave, and
// the events pass the suite's routing like any other. A covered, hidden or
// disabled control does not get them, exactly as with a real mouse.
//
// No Qt types cross this header.
#include <string>

#include "platform/ui.h"

namespace tav::ui {

enum class MouseAction { Move, Click, DoubleClick };

// Moves the mouse onto the control's centre (onto item `item` of a list box,
// scrolled into view first) and, for a click or double click, presses and
// releases the left button there. Returns why that is not possible (the
// control hidden, outside its window or covered by another), or the empty
// text once the events went out.
std::string SendMouse(Control& c, MouseAction action, int item = -1);
// What SendMouse would find in the way now; the empty text when nothing is.
std::string MouseTargetProblem(Control& c, int item = -1);

// A key as a script writes it: a key name or one character, after any of
// the modifiers Alt, Ctrl and Shift, joined by "+": "F10", "Alt+F",
// "Shift+Tab", "Enter", "x". Key names: Enter (Return), Escape (Esc), Tab,
// Space, Backspace, Delete, Home, End, PageUp, PageDown, Up, Down, Left,
// Right, F1 to F12.
struct KeyChord {
  int key = 0;        // the toolkit's key code
  int modifiers = 0;  // a sum of ShiftKey, CtrlKey, AltKey
  std::string text;   // what the key types (empty for keys that type nothing)
};
// Empty when spec is a valid key, otherwise what is wrong with it.
std::string ParseKeyChord(const std::string& spec, KeyChord& chord);

// What becomes of a key: pressed and released (a stroke), only pressed,
// one auto-repeat while it is held (a release and a press, both marked as
// the repeat's, as the windowing system gives them), or only released.
enum class KeyAction { Stroke, Down, Repeat, Up };
// Sends the key's events to the window that has the keyboard focus (the
// frame window when none has). Returns why that is not possible, or the
// empty text.
std::string SendKey(const KeyChord& chord, KeyAction action = KeyAction::Stroke);

// Replaces what the focused text box holds by `text`, typed as keys: Ctrl+A,
// then one key a character (Delete when the text is empty). Returns why that
// is not possible, or the empty text.
std::string TypeKeys(const std::string& text);

}  // namespace tav::ui
