#pragma once
// The seed of a demonstration's draws, shown in a text box of its form so
// that a run can be repeated: each batch of draws starts from a seed, the
// one the user typed into the box when it has been changed, else a fresh
// one from the system's random source, and the box then shows the seed the
// batch used.
#include <cstdint>
#include <string>

#include "platform/ui.h"

namespace tav {

class DemoSeed {
 public:
  // A label "Seed:" and the box SeedBox, on one line from left at top.
  DemoSeed(ui::Form& form, int left, int top, int width);
  // Seeds the next batch of draws (SeedDemoDraws); false, the user told,
  // when the box holds no seed.
  bool Start();
  void setVisible(bool on);

 private:
  ui::Control *label_, *box_;
  std::string shown_;  // what the box showed last
};

}  // namespace tav
