#pragma once
// Driving a program without a person. With TAVOLIN_SCRIPT naming a script,
// its lines run inside the program's event loop, each as soon as its
// condition holds:
//
//   timeout S            later waits time out after S seconds (default 10; S > 0)
//   wait S               let S seconds pass, the program's timers running
//                        (S below the time-out)
//   form NAME            wait until the form is shown
//   click CONTROL        click a button, option, check box, label or picture
//   type CONTROL [TEXT]  replace a text box's text (firing its change events)
//   select CONTROL I...  select list or combo items by 0-based index
//   pick CONTROL TEXT    select the first item whose trimmed text is TEXT
//   check CONTROL 0|1|2  set a check box (2 greyed)
//   answer N             answer the suite's message box with code N (1 to 7)
//   input [TEXT]         answer the input box: OK with TEXT, or Cancel
//   expect CONTROL TEXT  the control's text contains TEXT
//   equals CONTROL [TEXT] the control's trimmed text is TEXT exactly; where
//                        it holds several lines (a list's items, a multi-line
//                        text box or label), one line, trimmed, is TEXT
//   inview CONTROL TEXT  a line of the text box that shows whole, as the
//                        box is scrolled now, contains TEXT
//   dblclick CONTROL [I] double-click a control or list item I
//   hover CONTROL        move the mouse onto a control (its mouse-move event)
//   key CONTROL KEY      Enter, Escape, Tab, Up, Down or one character
//   enabled CONTROL 0|1  the control's state is as given
//   visible CONTROL 0|1
//   font CONTROL NAME    the control's font is NAME (any case)
//   shot FILE            save a PNG picture of the frame window
//   layout               check the layout of the form of the last "form"
//                        line now, as each form is checked when shown
//                        (platform/layout_check.h): for controls a step has
//                        shown, moved or captioned since
//   leave                end the run here, the program still running (exit
//                        code 3 once the events posted so far have run,
//                        instead of waiting for the program to end)
//   close                close the frame window as its title bar's close
//                        box does (the close event the window manager sends)
//
// The verbs above reach a control directly (a click calls its click, hover
// its mouse-move handler). The next ones act only as a person does, through
// the windowing system's events (platform/real_input.h): the pointer goes to
// the control's centre (or to item I of a list), and whatever lies there
// gets the events, with enter and leave, the routing of the control under
// the pointer and the focus a click gives. They wait until the control is
// visible and not covered (and, for clicks, enabled):
//
//   mouse-move CONTROL [I]     move the pointer onto the control
//   mouse-click CONTROL [I]    move there, press and release the left button
//   mouse-dblclick CONTROL [I] move there and double-click
//   press KEY            press and release a key in the window that has the
//                        keyboard focus: a key name or one character after
//                        any of Alt+, Ctrl+, Shift+ ("F10", "Alt+F",
//                        "Enter", "Escape", "Down", "x"; real_input.h lists
//                        the names); at a message box whose Yes or OK
//                        has not opened yet, Enter, Space and that
//                        button's first letter only once it has
//   key-down KEY         the key goes down and stays down
//   key-repeat KEY       one auto-repeat of a key held down
//   key-up KEY           the key comes up
//   keyboard CONTROL TEXT  click into the text box, select all it holds and
//                        type TEXT one key a character (nothing: Delete), so
//                        that its key and change handlers run for each key
//
// While the suite's message or input box stands, it is modal: a line that
// acts on a control of any other form (every verb above that names a
// control, except the checks expect, equals, enabled, visible and font)
// fails at once, as a person's click or key would not reach it.
//
// Blank lines and lines starting with # are skipped. A control of a control
// array is written Label1(3). Controls belong to the form of the last "form"
// line. Checks (expect, equals, inview, enabled, visible, font) wait until
// they hold.
//
// The whole script is checked before its first line runs: an unknown verb,
// a missing or malformed number, index or answer, a malformed control name
// or a missing text ends the program at once with exit code 3 and a message
// on standard error naming the line. A failed line or a wait that times out
// ends the program with exit code 3 and a message on standard error; so does
// a program that ends, by itself or by handing over to another program,
// before every line has run (the message names the first line left).
//
// Under a script a program that writes a property to a control whose kind
// lacks it (an item added to a label, a value given to a text box) ends
// with exit code 3 and a message naming the form, the control and the
// property; without a script such a write is ignored.
//
// Program starts are written to TAVOLIN_SCRIPT_LOG (standard output when
// unset) instead of being spawned, one line a start:
//
//   start NAME "ARG" "ARG" ...
//
// NAME is the program's file name; every argument follows in double quotes,
// a double quote inside it doubled, so arguments with blanks (or empty ones)
// come back exactly. An argument holding a line break keeps it inside its
// quotes.
#include <string>
#include <vector>

namespace tav::ui {

// Reads TAVOLIN_SCRIPT and starts the driver when it is set.
void StartScriptIfRequested();
bool ScriptActive();
void LogProgramStart(const std::string& name, const std::vector<std::string>& args);

// The log line of a program start, line end included.
std::string FormatProgramStart(const std::string& name, const std::vector<std::string>& args);
// What is wrong with one script line; empty when it is a valid line (or a
// blank or comment line).
std::string ScriptLineProblem(const std::string& line);

// The names of the suite's two modal boxes, which "answer" and "input" wait for.
inline constexpr const char* kMessageBoxForm = "MyMessageBoxFrm";
inline constexpr const char* kInputBoxForm = "MyInputBoxFrm";

}  // namespace tav::ui
