/*
 * Builds the controls that result forms share, at set positions, and runs the stepping of the
 * degrees of freedom. The Add functions create a control on the form they are given and return it,
 * so that the caller can set it up further. In DegreeRows a click goes through Step, which reads
 * the value label, limits the new number, writes it back and then calls the row's callback.
 */
#include "tools/TAILPROB/tailprob_form_support.h"

#include <algorithm>
#include <utility>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "text/distributions/tailprob_text.h"

namespace tav {

using ui::Kind;

ui::Control& StartResultForm(ui::Form& form, const std::string& caption) {
  form.move(15, -90, 9480, 6525);
  form.setBackColor(kFormBackground);
  ui::Control& title = form.add(Kind::Label, "Label0", 0, 0, 9480, 255);
  title.setCaption(caption);
  // The handler is stored in the form and runs after this function has returned, so it refers to
  // the form and its title themselves and not to anything local.
  form.onActivate = [&form, &title] {
    if (FirstActivation()) StyleTitleLabel(form, title);
  };
  return title;
}

ui::Control& AddPrompt(ui::Form& form, const char* caption) {
  ui::Control& prompt = form.add(Kind::Label, "Label2", 120, 480, 9135, 495);
  prompt.setWordWrap(true);
  if (caption != nullptr) prompt.setCaption(caption);
  return prompt;
}

ui::Control& AddExplanation(ui::Form& form, double top, double height) {
  ui::Control& label = form.add(Kind::Label, "Label3", 120, top, 9135, height);
  label.setWordWrap(true);
  label.setForeColor(kTextRed);
  return label;
}

ui::Control& AddResultBox(ui::Form& form, const std::string& name, double top, double height, int scrollBars) {
  ui::Control& box = form.add(Kind::TextBox, name, 120, top, 9135, height);
  box.setMultiLine(true);
  box.setScrollBars(scrollBars);
  return box;
}

ui::Control& AddWriteButton(ui::Form& form) {
  ui::Control& button = form.add(Kind::CommandButton, "Schrijf", 120, 5400, 4500, 375);
  button.setCaption("Write this text to TAVOLIN.DAT/OUTPUT.TXT");
  return button;
}

ui::Control& AddEditorButton(ui::Form& form, double left) {
  ui::Control& button = form.add(Kind::CommandButton, "Schrijf2", left, 5400, 4500, 375);
  button.setCaption("Open this text in a text editor");
  return button;
}

ui::Control& AddOkButton(ui::Form& form) {
  ui::Control& button = form.add(Kind::CommandButton, "Command2", 4920, 5880, 2055, 375);
  button.setCaption("OK");
  button.setDefault(true);
  return button;
}

ui::Control& AddOopsButton(ui::Form& form) {
  ui::Control& button = form.add(Kind::CommandButton, "Oops", 4920, 5880, 2055, 375);
  button.setCaption("Oops!");
  return button;
}

ui::Control& AddCancelButton(ui::Form& form, const TailProbSession& session) {
  ui::Control& button = form.add(Kind::CommandButton, "Command1", 7200, 5880, 2055, 375);
  button.setCaption("Cancel");
  // The session is captured by copy, since the caller's object may be gone when the button is
  // clicked.
  button.onClick = [session] { ShowTailProbForm("TailProbMenu", session); };
  return button;
}

const DegreeRows::Note DegreeRows::kStudentT = {"For k > 100, use the N(0,1) approximation of the t distribution",
                                                "Student t distribution"};
const DegreeRows::Note DegreeRows::kChiSquare = {
    "For k > 100, use the normal approximation of the chi-square distribution: (chi-square(k) - k) / sqrt(2k) is "
    "about N(0,1)",
    "Chi-square distribution"};
const DegreeRows::Note DegreeRows::kF = {
    "For m > 100, use the chi-square approximation of the F distribution: F ~ chi-square(k)/k", "F distribution"};

// Row 1 has to be added before row 2, because Value and Down find their controls by position in
// controls_. The click handlers hold this, so the object must neither move nor end while the
// buttons can be clicked.
void DegreeRows::Add(ui::Form& form, int which, double top, const Note* note, std::function<void()> stepped) {
  const std::string p = which == 1 ? "df1" : "df2";
  ui::Control* txt = &form.add(Kind::Label, p + "txt", 120, top + 60, 600, 255);
  txt->setCaption(which == 1 ? "k =" : "m =");
  ui::Control* value = &form.add(Kind::Label, p + "value", 720, top + 60, 1000, 255);
  value->setCaption("1");
  ui::Control* up = &form.add(Kind::CommandButton, p + "up", 1800, top, 1500, 375);
  up->setCaption(which == 1 ? "k up" : "m up");
  ui::Control* down = &form.add(Kind::CommandButton, p + "down", 3480, top, 1500, 375);
  down->setCaption(which == 1 ? "k down" : "m down");
  up->onClick = [this, which] { Step(which, +1); };
  down->onClick = [this, which] { Step(which, -1); };
  rows_[which - 1] = {note, std::move(stepped)};
  controls_.insert(controls_.end(), {txt, value, up, down});
}

// Each row puts four controls in the list, k's at 0 to 3 and m's at 4 to 7, so the values are at 1
// and 5 and the down buttons at 3 and 7.
ui::Control& DegreeRows::Value(int which) const { return *controls_[static_cast<size_t>(which == 1 ? 1 : 5)]; }
ui::Control& DegreeRows::Down(int which) const { return *controls_[static_cast<size_t>(which == 1 ? 3 : 7)]; }
int DegreeRows::Degrees(int which) const { return static_cast<int>(TypedNumber(Value(which))); }

void DegreeRows::SetVisible(bool visible) const {
  for (ui::Control* c : controls_) c->setVisible(visible);
}

// An up step from 100 in a row with a note gives 101, goes back to 100 and shows the note; without
// a note, 32767 + 1 is held at 32767. A down step from 2 gives 1 and disables the down button,
// which the next up step enables again.
void DegreeRows::Step(int which, int by) {
  constexpr int kLargest = 32767;  // the degrees of freedom are 16-bit numbers
  const Row& row = rows_[which - 1];
  int v = Degrees(which) + by;
  if (by > 0) {
    if (row.note != nullptr && v > 100) {
      v = 100;
      ShowMessage(row.note->message, 64, row.note->title);
    }
    v = std::min(v, kLargest);
    Down(which).setEnabled(true);
  } else if (v <= 1) {
    v = 1;
    Down(which).setEnabled(false);
  }
  Value(which).setCaption(PlainNumber(v));
  // Called after the label is written, so a callback that asks for Degrees gets the new number; it
  // also runs when a limit left the number unchanged.
  if (row.stepped) row.stepped();
}

}  // namespace tav
