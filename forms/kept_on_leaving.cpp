#include "forms/kept_on_leaving.h"

#include <utility>

namespace tav {

KeptOnLeaving::KeptOnLeaving(ui::Form& form) {
  form.onUnload = [this, before = std::move(form.onUnload)] {
    if (before) before();
    Keep();
  };
}

void KeptOnLeaving::Keep() {
  // Released before the write, so that a write that leaves the form (a
  // message box's wait) cannot make it again.
  const std::function<void()> write = std::exchange(write_, nullptr);
  if (write) write();
}

}  // namespace tav
