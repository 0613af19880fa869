#pragma once
// The order q of the time polynomial forms with its "q down" and "q up"
// buttons, shared by the model forms and the VAR program: q runs between its
// least order (no polynomial at all) and its largest; once "q up" is pressed
// the user has begun to choose, so "Skip this option" goes.
#include <climits>

#include "platform/ui.h"

namespace tav {

class PolynomialOrderButtons {
 public:
  // Wires the two buttons; the buttons and labels belong to the form that
  // holds this value as a member, so they outlive it.
  PolynomialOrderButtons(ui::Control& shown, ui::Control& down, ui::Control& up, ui::Control& skip);
  // q at its least, "q down" off and "q up" on while q is below the largest.
  void Start(int least, int largest = INT_MAX);
  int q() const { return q_; }

 private:
  void Set(int q);

  ui::Control &shown_, &down_, &up_, &skip_;
  int q_ = 0, least_ = 0, largest_ = INT_MAX;
};

}  // namespace tav
