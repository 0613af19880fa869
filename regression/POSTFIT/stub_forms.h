#pragma once
// Windows of POSTFIT whose work is not written yet (the kernel estimate of
// the error density): each says so and goes back to the menu.
#include <string>

#include "platform/ui.h"

namespace tav::postfit {

class PendingWindow : public ui::Form {
 public:
  PendingWindow(const std::string& name, const std::string& title);
  ui::Control *Label0, *Label1, *Command1;
};

void RegisterPendingWindows();

}  // namespace tav::postfit
