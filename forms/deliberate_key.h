#pragma once
// Which key of a box is meant for it. The windowing system's auto-repeat of
// a held key does not always say so: an X server repeats a key as a release
// and a press of it a millisecond apart, and the toolkit flags only the
// pairs it happens to see whole. A key answers only when the box saw it go
// down after it was shown (while the button it names is open), saw no
// release of it first, and nothing tells its press for a repeat: the flag,
// a press close behind a release of the same key, or a press of a key the
// box already holds as down. The answer is given when that key comes up.
#include <cstdint>
#include <map>
#include <set>

namespace tav {

namespace ui {
class Control;
}

class DeliberateKey {
 public:
  // One key event as the box sees it: its key code, the windowing system's
  // time stamp in milliseconds (0 where the event carries none) and the
  // toolkit's auto-repeat flag.
  struct Event {
    int code = 0;
    std::uint64_t time = 0;
    bool repeat = false;
  };
  // A repeat's press follows its release within this many milliseconds; a
  // person's next press of the same key takes several times as long.
  static constexpr std::uint64_t kRepeatPairMs = 15;

  // The key event being handled now went down: target is the open button it
  // answers with (nullptr where it names none that is open), closes an end
  // without an answer.
  void down(int code, ui::Control* target, bool closes);
  // The key event being handled now came up: true when it ends a press kept
  // by down(), with what that press answers.
  bool up(int code, ui::Control*& target, bool& closes);

  // The same for events given whole.
  void down(const Event& e, ui::Control* target, bool closes);
  bool up(const Event& e, ui::Control*& target, bool& closes);

 private:
  bool repeatPress(const Event& e) const;

  std::set<int> held_;                     // keys seen going down and not yet up
  std::map<int, std::uint64_t> released_;  // each key's last release
  int code_ = 0;                           // the kept press's key
  ui::Control* target_ = nullptr;
  bool closes_ = false;
};

}  // namespace tav
