#pragma once
// A command button of the forms' usual height, 375 twips, with its caption.
#include <string>

#include "platform/ui.h"

namespace tav {

inline ui::Control& AddCommandButton(ui::Form& f, const std::string& name, const std::string& caption, double left,
                                     double top, double width, ui::Control* container = nullptr) {
  ui::Control& b = f.add(ui::Kind::CommandButton, name, left, top, width, 375, container);
  b.setCaption(caption);
  return b;
}

}  // namespace tav
