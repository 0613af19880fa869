#pragma once
// A result a form shows whose write waits for a later step (a Done, a
// choice, a form further on) is still kept when the user leaves the form
// another way: back to the selection, Cancel, or the frame's close, which
// unloads every form. The form holds the write while the result stands and
// releases it where its road on writes or carries the result itself; the
// form's unload makes a held write, so it is made once.
#include <functional>

#include "platform/ui.h"

namespace tav {

class KeptOnLeaving {
 public:
  // The form's unload makes the held write (after any unload handler the
  // form set before).
  explicit KeptOnLeaving(ui::Form& form);
  KeptOnLeaving(const KeptOnLeaving&) = delete;
  KeptOnLeaving& operator=(const KeptOnLeaving&) = delete;

  // The write of the result now shown, in place of any held before.
  void Hold(std::function<void()> write) { write_ = std::move(write); }
  // The road on writes or carries the result: nothing is held.
  void Release() { write_ = nullptr; }
  // Makes the held write now, once.
  void Keep();

 private:
  std::function<void()> write_;
};

}  // namespace tav
