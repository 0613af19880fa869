/*
 * Holds q between two bounds: Start and both click handlers change it through Set, which also
 * redraws the caption and re-decides "q up", while "q down" is left to the callers.
 */
#include "forms/polynomial_order_buttons.h"

#include <algorithm>
#include <string>

#include "text/core/numtext.h"

namespace tav {

PolynomialOrderButtons::PolynomialOrderButtons(ui::Control& shown, ui::Control& down, ui::Control& up,
                                               ui::Control& skip)
    : shown_(shown), down_(down), up_(up), skip_(skip) {
  // Both handlers capture this, so the object must stay at its address.
  up_.onClick = [this] {
    skip_.setVisible(false);
    Set(q_ + 1);
    down_.setEnabled(true);
  };
  down_.onClick = [this] {
    Set(std::max(least_, q_ - 1));
    down_.setEnabled(q_ > least_);
  };
}

void PolynomialOrderButtons::Start(int least, int largest) {
  least_ = least;
  largest_ = largest;
  down_.setEnabled(false);
  Set(least);
}

void PolynomialOrderButtons::Set(int q) {
  q_ = q;
  shown_.setCaption(std::string(TrimBlanks(NumToText(q))));
  up_.setEnabled(q_ < largest_);
}

}  // namespace tav
