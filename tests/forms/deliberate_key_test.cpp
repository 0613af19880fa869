// The rule that tells a box's deliberate key from a held one, over the
// events as the windowing systems give them.
#include "forms/deliberate_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

// One event: a key going down (with whether the button it names is open
// then) or coming up, at a time stamp, with or without the repeat flag.
struct Key {
  bool down;
  int code;
  std::uint64_t time;
  bool flagged = false;
  bool open = true;
};
Key Down(int code, std::uint64_t time, bool open = true) { return {true, code, time, false, open}; }
Key Up(int code, std::uint64_t time) { return {false, code, time}; }
Key FlaggedDown(int code, std::uint64_t time) { return {true, code, time, true}; }
Key FlaggedUp(int code, std::uint64_t time) { return {false, code, time, true}; }

// An X server's repeats of a held key, unflagged: a release and a press a
// millisecond apart, every 40 ms from `from` for `count` times.
void AddServerRepeats(std::vector<Key>& keys, int code, std::uint64_t from, int count, bool open = true) {
  for (int i = 0; i < count; ++i) {
    const std::uint64_t t = from + 40 * static_cast<std::uint64_t>(i);
    keys.push_back(Up(code, t));
    keys.push_back(Down(code, t + 1, open));
  }
}

// The index of each event that answered.
std::vector<int> Answers(const std::vector<Key>& keys) {
  DeliberateKey rule;
  std::vector<int> answered;
  ui::Control* target = nullptr;
  bool closes = false;
  for (size_t i = 0; i < keys.size(); ++i) {
    const Key& k = keys[i];
    const DeliberateKey::Event e{k.code, k.time, k.flagged};
    if (k.down)
      rule.down(e, nullptr, k.open);  // "closes" stands for an open button here
    else if (rule.up(e, target, closes))
      answered.push_back(static_cast<int>(i));
  }
  return answered;
}

TEST(DeliberateKey, OnlyAKeySeenGoingDownAndUpWithoutARepeatAnswers) {
  constexpr int kY = 'Y', kEnter = 13, kSpace = 32;
  struct Case {
    std::string what;
    std::vector<Key> keys;
    std::vector<int> answers;
  };
  std::vector<Case> cases;
  cases.push_back({"a fresh stroke", {Down(kY, 1000), Up(kY, 1090)}, {1}});
  cases.push_back({"strokes without time stamps, as a script gives them",
                   {Down(kY, 0), Up(kY, 0), Down(kY, 0), Up(kY, 0)},
                   {1, 3}});
  cases.push_back({"a release typed ahead, then a fresh stroke", {Up(kY, 900), Down(kY, 1200), Up(kY, 1280)}, {2}});
  {
    // Held from before the box: the toolkit flags the pairs it sees whole.
    Case c{"held from before, flagged repeats", {}, {}};
    for (std::uint64_t t = 100; t < 2000; t += 40) {
      c.keys.push_back(FlaggedUp(kSpace, t));
      c.keys.push_back(FlaggedDown(kSpace, t));
    }
    c.keys.push_back(Up(kSpace, 2010));
    cases.push_back(c);
  }
  {
    Case c{"held from before, unflagged server repeats", {}, {}};
    AddServerRepeats(c.keys, kEnter, 100, 60);
    c.keys.push_back(Up(kEnter, 2500));
    cases.push_back(c);
  }
  {
    // Pressed while its button waits for the pause, then repeated after it.
    Case c{"pressed in the pause, repeats after it", {Down(kY, 300, false)}, {}};
    AddServerRepeats(c.keys, kY, 960, 10, false);
    AddServerRepeats(c.keys, kY, 1360, 30);
    c.keys.push_back(Up(kY, 2700));
    cases.push_back(c);
  }
  {
    Case c{"pressed in the pause, released after it", {Down(kEnter, 300, false), Up(kEnter, 1800)}, {}};
    cases.push_back(c);
  }
  {
    // A server that repeats only presses (detectable auto-repeat).
    Case c{"repeated presses of a key held down", {Down(kSpace, 200, false)}, {}};
    for (std::uint64_t t = 860; t < 2500; t += 40) c.keys.push_back(Down(kSpace, t));
    c.keys.push_back(Up(kSpace, 2510));
    cases.push_back(c);
  }
  {
    // After the held key's own release, a fresh press of it answers.
    Case c{"a fresh press after a hold ends", {}, {}};
    AddServerRepeats(c.keys, kY, 100, 50);
    c.keys.push_back(Up(kY, 2200));
    c.keys.push_back(Down(kY, 2450));
    c.keys.push_back(Up(kY, 2530));
    c.answers = {static_cast<int>(c.keys.size()) - 1};
    cases.push_back(c);
  }
  {
    // Another key's stroke during a hold answers; the held key does not.
    Case c{"a stroke of another key during a hold", {}, {}};
    AddServerRepeats(c.keys, kEnter, 100, 10);
    c.keys.push_back(Down('N', 520));
    c.keys.push_back(Up('N', 600));
    c.answers = {static_cast<int>(c.keys.size()) - 1};
    AddServerRepeats(c.keys, kEnter, 620, 10);
    cases.push_back(c);
  }
  for (const Case& c : cases) EXPECT_EQ(Answers(c.keys), c.answers) << c.what;
}

}  // namespace
}  // namespace tav
