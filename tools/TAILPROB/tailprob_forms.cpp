/*
 * Turns a form name into the form that belongs to it and holds the helpers the result forms share.
 * The Show functions give the display code a maker with its own copy of the session, which is how
 * choices travel from one form to the next. Results leave a form in two ways: appended to the
 * output text, or written as a table file and opened in the text editor.
 */
#include "tools/TAILPROB/tailprob_forms.h"

#include <algorithm>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/session.h"
#include "common/session_header.h"
#include "data/installation.h"
#include "files/output_text_file.h"
#include "files/table_text_files.h"
#include "forms/model_form_support.h"
#include "forms/unappended_text.h"
#include "platform/process.h"
#include "text/core/numtext.h"
#include "tools/tailprob/tailprob_rules.h"

namespace tav {

std::unique_ptr<ui::Form> MakeTailProbMenu(const TailProbSession& session);
std::unique_ptr<ui::Form> MakeDistributionForm(const std::string& name, const TailProbSession& session);
std::unique_ptr<ui::Form> MakeOneLevelForm(const std::string& name, const TailProbSession& session);
std::unique_ptr<ui::Form> MakeLevelTableForm(const std::string& name, const TailProbSession& session);
std::unique_ptr<ui::Form> MakeFCriticalForm(const TailProbSession& session);
std::unique_ptr<ui::Form> MakeAboutDickeyFuller(const TailProbSession& session);

const std::vector<std::string>& TailProbFormNames() {
  static const std::vector<std::string> names = {
      "ABOUTDF",        "CVC_FORM",     "CVC2_FORM",       "CVDF1",           "CVF_FORM",
      "CVN_FORM",       "CVT_FORM",     "TAILPROBC1_FORM", "TAILPROBC2_FORM", "TAILPROBDF1",
      "TAILPROBF_FORM", "TAILPROBMENU", "TAILPROBN_FORM",  "TAILPROBT_FORM"};
  return names;
}

// The name is compared in upper case, so callers may spell it in either case. The menu has to be
// tested before the prefix, because TAILPROBMENU also begins with TAILPROB and would go to
// MakeDistributionForm.
std::unique_ptr<ui::Form> MakeTailProbForm(const std::string& name, const TailProbSession& session) {
  const std::string upper = UpperCase(name);
  if (upper == "TAILPROBMENU") return MakeTailProbMenu(session);
  if (upper.rfind("TAILPROB", 0) == 0) return MakeDistributionForm(upper, session);
  if (upper == "CVN_FORM" || upper == "CVC_FORM" || upper == "CVDF1") return MakeOneLevelForm(upper, session);
  if (upper == "CVC2_FORM" || upper == "CVT_FORM") return MakeLevelTableForm(upper, session);
  if (upper == "CVF_FORM") return MakeFCriticalForm(session);
  if (upper == "ABOUTDF") return MakeAboutDickeyFuller(session);
  return nullptr;
}

void ShowTailProbForm(const std::string& name, const TailProbSession& session) {
  // Name and session are captured by copy, so the maker does not depend on the caller's objects,
  // which may belong to a form being unloaded.
  ShowMainForm(name, [name, session] { return MakeTailProbForm(name, session); });
}

void ShowAboutDickeyFuller(const TailProbSession& session) {
  ShowSideForm("AboutDF", [session] { return MakeAboutDickeyFuller(session); });
}

void AlignFormButtons(ui::Form& form) {
  ui::Control* box = form.find("Text3");
  if (box == nullptr) return;
  if (ui::Control* label = form.find("Label3")) label->setWidth(box->width());
  const double right = box->left() + box->width();
  double rightMost = 0;
  std::vector<ui::Control*> moving;
  for (ui::Control* c : form.controls()) {
    if (c->kind() != ui::Kind::CommandButton) continue;
    // Buttons that stay in place count here too, so the shift is measured from the right-most
    // button of all. With Text3 at 120 and 9135 wide the target edge is 9255; a right-most button
    // at 7200, 2055 wide, ends there and nothing moves. A box 8000 wide would shift the movable
    // buttons by 8120 - 9255 = -1135.
    rightMost = std::max(rightMost, c->left() + c->width());
    const std::string caption = c->caption();
    const bool stays = caption.find(" up") != std::string::npos || caption.find(" down") != std::string::npos ||
                       caption.rfind("k ", 0) == 0 || caption.rfind("m ", 0) == 0;
    if (!stays) moving.push_back(c);
  }
  for (ui::Control* c : moving) c->setLeft(c->left() + right - rightMost);
}

double TypedNumber(ui::Control& box) {
  std::string text = box.text();
  const NumberEntry e = TextToNum(text);
  if (e.cancelled) EndModule();
  return e.value;
}

void WriteResultToOutputText(ui::Control& button, const ui::Control& box) {
  const OutputAppend appended = AppendOutputText(OutputTextPath(), OutputTextBytes(box.text()));
  SayUnappendedText(appended, "The text", "Module " + ProgramName());
  button.setEnabled(false);
}

void OpenTableInEditor(ui::Control& button, const std::filesystem::path& workFolder, const char* file,
                       const std::string& text) {
  const std::filesystem::path path = workFolder / file;
  std::string cause;
  // A failed write returns before the button is handed to ShowInTextEditor, so the button is left
  // as it was and can be clicked again.
  if (!WriteTableTextFile(workFolder, file, text, &cause)) {
    ShowMessage("The table could not be written to " + path.string() + ": " + cause, 16, "Text editor");
    return;
  }
  // Held until the editor has ended, so that the table opens once at a time.
  ShowInTextEditor(path.string(), &button);
}

bool OutputTextOffered() { return CurrentDataSetExists() == 1; }

bool ShowWriteButtonOrStretch(ui::Control& button, ui::Control& box) {
  if (OutputTextOffered()) {
    button.setVisible(true);
    return true;
  }
  button.setVisible(false);
  // The new height is the button's bottom edge less the box's top: for a button at 5400, 375 high,
  // and a box at 1500 it becomes 4275.
  box.setHeight(button.top() + button.height() - box.top());
  return false;
}

void SayNoProbability(const std::string& title) {
  ShowMessage("The tail probability could not be computed at these degrees of freedom. No value is shown.", 16, title);
}

}  // namespace tav
