#pragma once
// Driving a program without a person. With TAVOLIN_SCRIPT naming a script,
// its lines run inside the program's event loop one at a time:
//
//   timeout S            later waits time out after S seconds (default 10)
//   form NAME            wait until the form is shown
//   click CONTROL        click a button, option, check box, label or picture
//   type CONTROL TEXT    replace a text box's text (firing its change events)
//   select CONTROL I...  select list or combo items by 0-based index
//   pick CONTROL TEXT    select the first item whose trimmed text is TEXT
//   check CONTROL 0|1    set a check box
//   answer N             answer the suite's message box with code N
//   input [TEXT]         answer the input box: OK with TEXT, or Cancel
//   expect CONTROL TEXT  the control's text contains TEXT
//   dblclick CONTROL [I] double-click a control or list item I
//   hover CONTROL        move the mouse onto a control (its mouse-move event)
//   key CONTROL KEY      Enter, Escape, Tab, Up, Down or one character
//   enabled CONTROL 0|1  the control's state is as given
//   visible CONTROL 0|1
//   font CONTROL NAME    the control's font is NAME (any case)
//   shot FILE            save a PNG picture of the frame window
//
// A control of a control array is written Label1(3). Controls belong to the
// form of the last "form" line. A failed line or a wait that times out ends
// the program with exit code 3 and a message on standard error. Program
// starts are written to TAVOLIN_SCRIPT_LOG (standard output when unset) as
// "start NAME ARG..." instead of being spawned.
#include <string>
#include <vector>

namespace tav::ui {

// Reads TAVOLIN_SCRIPT and starts the driver when it is set.
void StartScriptIfRequested();
bool ScriptActive();
void LogProgramStart(const std::string& name, const std::vector<std::string>& args);

// The names of the suite's two modal boxes, which "answer" and "input" wait for.
inline constexpr const char* kMessageBoxForm = "MyMessageBoxFrm";
inline constexpr const char* kInputBoxForm = "MyInputBoxFrm";

}  // namespace tav::ui
