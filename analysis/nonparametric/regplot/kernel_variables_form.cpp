/*
 * Builds a fixed layout once in the constructor and fills it on load from a content record
 * returned by the caller's first function. The form computes no statistics itself: it turns the
 * record into captions, list rows and text, and enables Continue according to it. Continue hands
 * control to the caller's second function, while Cancel restarts the variable selection.
 */
#include "analysis/nonparametric/regplot/kernel_variables_form.h"

#include <utility>

#include "common/form_display.h"
#include "common/program_hooks.h"

namespace tav {

using ui::Kind;

KernelVariablesForm::KernelVariablesForm(std::function<KernelVariablesContent()> load, std::function<void()> next)
    : Form("KREGVAR"), load_(std::move(load)), next_(std::move(next)) {
  move(0, 0, 9480, 6480);
  setBackColor(kFormBackground);
  Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
  Label0->setCaption(" Variables in the nonparametric regression");
  add(Kind::Label, "Label1", 120, 600, 2535, 255).setCaption("Dependent (Y) variable:");
  Label4 = &add(Kind::Label, "Label4", 2760, 540, 6255, 375);
  Label4->setBorderStyle(1);
  Label2 = &add(Kind::Label, "Label2", 120, 1080, 2535, 255);
  List2 = &add(Kind::ListBox, "List2", 120, 1380, 2535, 1035);
  Label3 = &add(Kind::Label, "Label3", 2760, 1080, 6255, 255);
  Text1 = &add(Kind::TextBox, "Text1", 2760, 1380, 6255, 4095);
  Text1->setMultiLine(true);
  Text1->setLocked(true);
  Text1->setScrollBars(2);
  Command1 = &add(Kind::CommandButton, "Command1", 120, 5640, 1575, 375);
  Command1->setCaption("Cancel");
  Command2 = &add(Kind::CommandButton, "Command2", 7440, 5640, 1575, 375);
  Command2->setCaption("Continue");
  Command2->setDefault(true);
  // The handlers capture this, so the form must stay at the same address while they can fire.
  onLoad = [this] { Load(); };
  onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  Command1->onClick = [] { RestartVariableSelection(); };
  Command2->onClick = [this] { next_(); };
}

void KernelVariablesForm::Load() {
  ApplyStandardFontToForm(*this);
  for (ui::Control* c : {Text1, List2, Label4}) ApplyListFont(*c);
  const KernelVariablesContent content = load_();
  Label4->setCaption(content.yName);
  List2->clear();
  // canContinue is not consulted on this path, so its default of true cannot enable Continue.
  if (content.xNames.empty()) {
    List2->addItem("NONE");
    Label3->setCaption("");
    Text1->setText("No X variables have been chosen.");
    Command2->setEnabled(false);
    return;
  }
  // One name gives "variable:", two or more give "variables:".
  const std::string plural = content.xNames.size() > 1 ? "s:" : ":";
  Label2->setCaption("Independent (X) variable" + plural);
  Label3->setCaption("Summary statistics of X variable" + plural);
  for (const std::string& x : content.xNames) List2->addItem(x);
  Text1->setText(content.summary);
  // Set for true as well as false, so a button disabled by an earlier load comes back.
  Command2->setEnabled(content.canContinue);
  if (content.canContinue) Command2->setFocus();
}

}  // namespace tav
