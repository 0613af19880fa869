// The suite's main program. For now it opens the frame with the front page's
// title; the menu of analyses follows.
#include "common/form_display.h"
#include "forms/wallpaper.h"
#include "platform/ui.h"

namespace {

class TavolinFront : public tav::ui::Form {
 public:
  TavolinFront() : Form("TavolinFront") {
    using tav::ui::Kind;
    Title = &add(Kind::Label, "Title", 0, 0, 9480, 300);
    Title->setCaption("Tavolin");
    auto& note = add(Kind::Label, "Label1", 480, 960, 8400, 600);
    note.setCaption("The menu of analyses is not available yet.");
    onActivate = [this] {
      if (tav::FirstActivation()) tav::StyleTitleLabel(*this, *Title);
    };
    onLoad = [this] { tav::ApplyStandardFontToForm(*this); };
  }
  tav::ui::Control* Title;
};

}  // namespace

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "TavolinFront";
  setup.isMainProgram = true;
  setup.registerForms = [] {
    tav::ui::RegisterForm("TavolinFront", [] { return std::make_unique<TavolinFront>(); });
  };
  return tav::RunModule(argc, argv, setup);
}
