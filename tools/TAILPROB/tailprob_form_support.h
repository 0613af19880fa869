#pragma once
// The parts TAILPROB's result forms are built of, each made in one place:
// the form with its title, the prompt, the red explanation, the result
// boxes, the buttons of the bottom rows, and the rows of the degrees of
// freedom with their up and down buttons.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "tools/TAILPROB/tailprob_forms.h"

namespace tav {

inline constexpr const char* kLevelPrompt =
    "Enter the significance level (%) and click 'OK' when done, or hit the enter key:";

// Sizes and colours the form and adds its title Label0 across the top with
// caption, styled when the form is first activated (the form's onActivate).
ui::Control& StartResultForm(ui::Form& form, const std::string& caption);
// The prompt Label2 above the box typed into, with caption unless it is null.
ui::Control& AddPrompt(ui::Form& form, const char* caption);
// The explanation Label3, in red, at top.
ui::Control& AddExplanation(ui::Form& form, double top, double height);
// A result box of that name: several lines, with scrollBars.
ui::Control& AddResultBox(ui::Form& form, const std::string& name, double top, double height, int scrollBars);

// The buttons: Schrijf writes the result to the output text, Schrijf2 opens
// the table in the text editor, Command2 is OK (the default button), Oops
// starts the form afresh, Command1 cancels back to the menu with session.
ui::Control& AddWriteButton(ui::Form& form);
ui::Control& AddEditorButton(ui::Form& form, double left);
ui::Control& AddOkButton(ui::Form& form);
ui::Control& AddOopsButton(ui::Form& form);
ui::Control& AddCancelButton(ui::Form& form, const TailProbSession& session);

// The degrees of freedom k (row 1) and m (row 2): each row a caption, its
// value from 1 up, and its up and down buttons (df1txt, df1value, df1up,
// df1down; df2... for m). Above 100 a row with a note stays at 100 and says
// the note; one without goes up to 32767, the largest the files hold.
class DegreeRows {
 public:
  struct Note {
    const char* message;
    const char* title;
  };

  static const Note kStudentT, kChiSquare, kF;

  // Adds the row at top; stepped is called after each step of it.
  void Add(ui::Form& form, int which, double top, const Note* note = nullptr, std::function<void()> stepped = {});
  ui::Control& Value(int which) const;
  ui::Control& Down(int which) const;
  int Degrees(int which) const;
  // Every control of the rows, k's first.
  const std::vector<ui::Control*>& Controls() const { return controls_; }
  void SetVisible(bool visible) const;
  // Steps row which up (by +1) or down (-1).
  void Step(int which, int by);

 private:
  struct Row {
    const Note* note = nullptr;
    std::function<void()> stepped;
  };
  Row rows_[2];
  std::vector<ui::Control*> controls_;  // k: text, value, up, down; then m's
};

}  // namespace tav
