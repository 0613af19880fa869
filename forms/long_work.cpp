#include "forms/long_work.h"

#include "platform/app.h"

namespace tav {

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

// Shared with the calls posted to the window's thread, which may run after
// the runner has gone: they look at `closed` before anything else.
struct LongWorkRunner::State {
  std::atomic<bool> cancel{false};
  std::atomic<bool> running{false};
  std::atomic<bool> closed{false};
  // Tells the beats and the end of one work from those of the next.
  unsigned generation = 0;
  Job job;
  std::vector<std::pair<ui::Control*, bool>> navigating;  // with whether each was enabled
  Clock::time_point lastBeat{};
};

LongWorkRunner::LongWorkRunner() : state_(std::make_shared<State>()) {}

LongWorkRunner::~LongWorkRunner() {
  state_->cancel.store(true);
  if (worker_.joinable()) worker_.join();
  state_->closed.store(true);
}

bool LongWorkRunner::Start(const std::vector<ui::Control*>& navigating, Job job) {
  State& s = *state_;
  if (s.running.load()) return false;
  if (worker_.joinable()) worker_.join();
  // A cancel of the work before must not stop this one at its first look.
  s.cancel.store(false);
  s.running.store(true);
  const unsigned generation = ++s.generation;
  s.navigating.clear();
  for (ui::Control* c : navigating) {
    s.navigating.emplace_back(c, c->enabled());
    c->setEnabled(false);
  }
  std::function<void()> work = std::move(job.work);
  s.job = std::move(job);
  s.lastBeat = Clock::now();
  ScheduleBeat(generation, kLongWorkBeat);
  worker_ = std::thread([this, work = std::move(work), generation] {
    work();
    PostToWindow([this, generation] { Finish(generation); });
  });
  return true;
}

bool LongWorkRunner::Running() const { return state_->running.load(); }
void LongWorkRunner::Cancel() { state_->cancel.store(true); }
bool LongWorkRunner::Cancelled() const { return state_->cancel.load(); }
const std::atomic<bool>& LongWorkRunner::CancelFlag() const { return state_->cancel; }

void LongWorkRunner::PostToWindow(std::function<void()> f) const {
  ui::Post([state = state_, f = std::move(f)] {
    if (!state->closed.load()) f();
  });
}

void LongWorkRunner::ScheduleBeat(unsigned generation, std::chrono::milliseconds wait) {
  ui::After(static_cast<int>(wait.count()), [this, state = state_, generation] {
    if (state->closed.load() || state->generation != generation || !state->running.load()) return;
    // A timer may fire a little early: the beat keeps its distance by the
    // clock, from the end of the last one, so that a slow beat still leaves
    // the window its 50 ms for other events.
    const Clock::duration since = Clock::now() - state->lastBeat;
    if (since < kLongWorkBeat) {
      ScheduleBeat(generation, std::chrono::ceil<std::chrono::milliseconds>(kLongWorkBeat - since));
      return;
    }
    if (state->job.beat) state->job.beat();
    // The beat may have closed the form, and with it this runner.
    if (state->closed.load()) return;
    state->lastBeat = Clock::now();
    ScheduleBeat(generation, kLongWorkBeat);
  });
}

void LongWorkRunner::Finish(unsigned generation) {
  const std::shared_ptr<State> keep = state_;
  State& s = *keep;
  if (s.generation != generation || !s.running.load()) return;
  // The worker has posted this as its last act.
  if (worker_.joinable()) worker_.join();
  // Taken out first: `finished` may start the next work, which sets new ones.
  Job job = std::exchange(s.job, {});
  const auto navigating = std::exchange(s.navigating, {});
  if (job.beat) job.beat();
  if (s.closed.load()) return;
  for (const auto& [control, enabled] : navigating) control->setEnabled(enabled);
  s.running.store(false);
  if (job.finished) job.finished();
}

}  // namespace tav
