#pragma once
// The forms of TAILPROB. Each form is shown afresh by name; what lives
// beside them, the option chosen last on the menu and the Dickey-Fuller
// case of the menu's button, travels from form to form in the session
// value below.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui.h"

namespace tav {

struct TailProbSession {
  std::filesystem::path workFolder;
  std::filesystem::path mainFolder;  // where TAVOLIN.DB3 is
  // 0 before the first choice, 1 distribution function and p-value, 2
  // critical value: the menu shows the option chosen last.
  int computationKind = 0;
  // 1 to 3 tau 1 to 3, 4 to 6 rho 1 to 3, as the menu's button set it.
  int dickeyFullerCase = 0;
};

// The form of that name (the menu "TailProbMenu", the distribution-function
// forms "TailProbN_form" ... "TailProbDF1", the critical-value forms
// "CVN_form" ... "CVF_form"), made with the session; nullptr for another
// name.
std::unique_ptr<ui::Form> MakeTailProbForm(const std::string& name, const TailProbSession& session);
// Shows it as the main form, every other form unloaded.
void ShowTailProbForm(const std::string& name, const TailProbSession& session);
// Shows the explanation of the Dickey-Fuller distributions beside the menu.
void ShowAboutDickeyFuller(const TailProbSession& session);

// The names the registry knows, in the program's upper-case spelling.
const std::vector<std::string>& TailProbFormNames();

// --- What the result forms share -----------------------------------------------------

// Lines up the buttons of a result form: the explanation label Label3 takes
// the width of the result box Text3, and every button whose caption holds
// neither " up" nor " down" and does not begin with "k " or "m " moves so
// that the right edge of the right-most button meets Text3's right edge.
void AlignFormButtons(ui::Form& form);

// The number typed into a box; a Cancel of the dialogue for a text that is
// no number ends the program.
double TypedNumber(ui::Control& box);

// The write button: appends the box's text to the output text and disables
// itself; a failure is said and the text kept for the next append.
void WriteResultToOutputText(ui::Control& button, const ui::Control& box);
// The editor button: writes the table to the file in the work folder, opens
// it in the text editor and disables itself; a failure to write or to open
// is said.
void OpenTableInEditor(ui::Control& button, const std::filesystem::path& workFolder, const char* file,
                       const std::string& text);
// Whether the write button is offered: a current data set in the start-up
// folder.
bool OutputTextOffered();
// Hides the write button when there is no current data set and then
// stretches the box down to the button's bottom edge. True when it is shown.
bool ShowWriteButtonOrStretch(ui::Control& button, ui::Control& box);

// Says that a tail probability could not be computed (a special function
// that failed, so the search had no tail to narrow on).
void SayNoProbability(const std::string& title);

}  // namespace tav
