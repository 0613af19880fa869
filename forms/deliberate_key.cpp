#include "forms/deliberate_key.h"

#include "platform/ui.h"

namespace tav {

bool DeliberateKey::repeatPress(const Event& e) const {
  if (e.repeat || held_.count(e.code) != 0) return true;
  const auto last = released_.find(e.code);
  if (e.time == 0 || last == released_.end() || last->second == 0) return false;
  const std::uint64_t apart = e.time >= last->second ? e.time - last->second : last->second - e.time;
  return apart <= kRepeatPairMs;
}

void DeliberateKey::down(const Event& e, ui::Control* target, bool closes) {
  const bool repeat = repeatPress(e);
  held_.insert(e.code);
  if (repeat || (!target && !closes)) return;
  code_ = e.code;
  target_ = target;
  closes_ = closes;
}

bool DeliberateKey::up(const Event& e, ui::Control*& target, bool& closes) {
  // A flagged release is the first half of a repeat: the key stays down.
  if (e.repeat || e.code == 0) return false;
  const bool wasDown = held_.erase(e.code) != 0;
  released_[e.code] = e.time;
  if (!wasDown || e.code != code_) return false;
  code_ = 0;
  target = target_;
  closes = closes_;
  return true;
}

void DeliberateKey::down(int code, ui::Control* target, bool closes) {
  down(Event{code, ui::KeyTime(), ui::KeyAutoRepeat()}, target, closes);
}

bool DeliberateKey::up(int code, ui::Control*& target, bool& closes) {
  return up(Event{code, ui::KeyTime(), ui::KeyAutoRepeat()}, target, closes);
}

}  // namespace tav
