#pragma once
// A check of a shown form's layout, made for scripted runs: a text that its
// control cuts off, a list row or a line of a text box of many lines that no
// scrolling shows whole, controls that cover each other where the form does
// not mean them to, and a control that reaches out of the window. The forms were
// laid out for other fonts and another desktop; this finds the places where
// that shows.
//
// Under a script every form is checked each time it is shown, once the
// handlers around the showing have run; a fault ends the program with exit
// code 3 and a message on standard error, as a failed script line does.
// TAVOLIN_LAYOUT_CHECK=0 switches the check off for a run, =warn only
// reports the faults.
#include <string>
#include <vector>

#include "platform/ui.h"

namespace tav::ui {

struct LayoutFault {
  std::string form;
  std::vector<std::string> controls;  // display names: the one control, or the two overlapping controls
  std::string what;                   // in words, with the sizes in twips
};

// Two controls of a form that are meant to overlap. A name without an index
// stands for every member of that control array, a container's name for
// what it holds too; program "*" for any program that shows the form (the
// shared forms).
struct IntendedOverlap {
  const char* program;
  const char* form;
  const char* first;
  const char* second;
  const char* reason;
};
const std::vector<IntendedOverlap>& IntendedOverlaps();

// The faults of the form as it is drawn now: texts measured in the control's
// own font, only the controls that show (visible, inside their containers).
std::vector<LayoutFault> CheckLayout(const Form& form, const std::string& program,
                                     const std::vector<IntendedOverlap>& intended = IntendedOverlaps());
// One fault a line, naming the form and the controls.
std::string DescribeLayoutFaults(const std::vector<LayoutFault>& faults);

enum class LayoutCheckMode { Off, Fail, Warn };
// Fail under a script unless TAVOLIN_LAYOUT_CHECK says 0 (or off, no) or
// warn; off without a script.
LayoutCheckMode CurrentLayoutCheckMode();
// Form::show() calls this: the check runs from the event loop, after the
// handlers that fill the form on showing it.
void CheckLayoutWhenShown(Form& form);
// Checks the form now; a fault is written to standard error and, in the
// Fail mode, ends the program with exit code 3.
void CheckLayoutOrFail(const Form& form, LayoutCheckMode mode = LayoutCheckMode::Fail);

}  // namespace tav::ui
