#include "regression/POSTFIT/stub_forms.h"

#include <memory>

#include "common/form_display.h"
#include "regression/POSTFIT/postfit_state.h"

namespace tav::postfit {

PendingWindow::PendingWindow(const std::string& name, const std::string& title) : Form(name) {
  move(0, 0, 9495, 6495);
  setBackColor(kFormBackground);
  Label0 = &add(ui::Kind::Label, "Label0", 0, 0, 9495, 375);
  Label0->setCaption(" " + title);
  Label1 = &add(ui::Kind::Label, "Label1", 120, 600, 9000, 735);
  Label1->setWordWrap(true);
  Label1->setBackColor(kFormBackground);
  Label1->setCaption("This part of the post-estimation menu is not available in this version yet.");
  Command1 = &add(ui::Kind::CommandButton, "Command1", 120, 1440, 2055, 375);
  Command1->setCaption("Back");
  onLoad = [this] {
    ApplyStandardFontToForm(*this);
    show();
  };
  onActivate = [this] {
    if (FirstActivation()) StyleTitleLabel(*this, *Label0);
  };
  Command1->onClick = [] { ShowPostfitMenu(); };
}

void RegisterPendingWindows() {
  const std::pair<const char*, const char*> windows[] = {{"Density", "Kernel estimate of the error density"}};
  for (const auto& [name, title] : windows) {
    const std::string n = name, t = title;
    ui::RegisterForm(n, [n, t] { return std::make_unique<PendingWindow>(n, t); });
  }
}

}  // namespace tav::postfit
