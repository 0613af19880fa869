/*
 * Chooses the seed for a batch of draws, typed or fresh, starts the generator from it and shows it
 * in the box.
 */
#include "tools/demos/demo_seed.h"

#include <optional>

#include "common/dialogs.h"
#include "common/random_numbers.h"
#include "tools/demos/demo_normal.h"

namespace tav {

DemoSeed::DemoSeed(ui::Form& form, int left, int top, int width) {
  constexpr int kLabelWidth = 600;
  label_ = &form.add(ui::Kind::Label, "SeedLabel", left, top + 45, kLabelWidth, 285);
  label_->setCaption("Seed:");
  box_ = &form.add(ui::Kind::TextBox, "SeedBox", left + kLabelWidth, top, width - kLabelWidth, 345);
}

bool DemoSeed::Start() {
  uint32_t seed = 0;
  // A text equal to shown_ counts as untouched, even when retyped, and gets a fresh seed; a batch
  // is repeated by typing its seed after another has been shown.
  if (box_->text() == shown_) {
    seed = FreshSeed();
  } else {
    const std::optional<uint32_t> typed = ReadSeedText(box_->text());
    if (!typed) {
      ShowMessage(kSeedRangeMessage, 0, "Oops");
      box_->setFocus();
      return false;
    }
    seed = *typed;
  }
  SeedDemoDraws(seed);
  shown_ = std::to_string(seed);
  box_->setText(shown_);
  return true;
}

void DemoSeed::setVisible(bool on) {
  label_->setVisible(on);
  box_->setVisible(on);
}

}  // namespace tav
