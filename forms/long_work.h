#pragma once
// Long work of a form, off the window's thread: the one way the suite keeps
// a window answering while it computes (an estimation, a search over
// models, a bootstrap).
//
// Start runs the computation on a thread of its own and returns at once.
// Meanwhile the form's navigating controls (those that lead on: Continue,
// Done, Start, a model list) are disabled, and given back as they were just
// before the result is delivered; the form's cancel button stays enabled
// and calls Cancel, which raises a flag the computation reads (`cancelled`,
// or `cancelFlag` for numerics that poll an atomic themselves).
//
// Everything the form sees runs on the window's thread, from its event
// loop:
//   - progress: the latest note the computation reported, at most every
//     50 ms (notes reported in between are passed over: a Newton step or a
//     simplex iteration may take less than a millisecond, drawing its line
//     far more);
//   - beat: every 50 ms, for progress the form reads itself from counters
//     the computation shares (a bootstrap's finished samples);
//   - the calls the computation hands over with `post`, each of them, in
//     order: milestones that must all be shown (a model finished, a run
//     started), not progress;
//   - finished: the result, after the last progress and beat (so the window
//     ends showing the computation's last state) and after the calls
//     posted.
// The form's handlers never run the event loop themselves and never wait
// for the work. A form that goes away while its work runs (the LongWork
// member is destroyed first: declare it last) cancels it and waits for it;
// nothing is delivered then.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ui.h"

namespace tav {

inline constexpr std::chrono::milliseconds kLongWorkBeat{50};

// The thread, the beat and the controls of one long work at a time, without
// the types of its notes and result (LongWork below adds those).
class LongWorkRunner {
 public:
  struct Job {
    std::function<void()> work;      // on the worker
    std::function<void()> beat;      // on the window's thread: every beat, and once after the work
    std::function<void()> finished;  // on the window's thread, last
  };

  LongWorkRunner();
  ~LongWorkRunner();  // cancels work still running and waits for it
  LongWorkRunner(const LongWorkRunner&) = delete;
  LongWorkRunner& operator=(const LongWorkRunner&) = delete;

  // False while a work runs (until its `finished` is called; from inside
  // `finished` the next work may start).
  bool Start(const std::vector<ui::Control*>& navigating, Job job);
  bool Running() const;
  void Cancel();
  bool Cancelled() const;
  const std::atomic<bool>& CancelFlag() const;
  // Runs f on the window's thread after the calls posted before it, unless
  // the runner has gone by then. Safe from any thread.
  void PostToWindow(std::function<void()> f) const;

 private:
  struct State;
  void Finish(unsigned generation);
  void ScheduleBeat(unsigned generation, std::chrono::milliseconds wait);

  std::shared_ptr<State> state_;
  std::thread worker_;
};

// What the computation sees of its long work.
template <class Note>
class LongWorkTask {
 public:
  explicit LongWorkTask(const LongWorkRunner& runner) : runner_(runner) {}

  bool cancelled() const { return runner_.CancelFlag().load(); }
  const std::atomic<bool>* cancelFlag() const { return &runner_.CancelFlag(); }
  // Keeps the note for the next beat, in place of one not yet shown.
  void report(Note note) {
    const std::lock_guard<std::mutex> g(lock_);
    latest_ = std::move(note);
  }
  // Hands a call to the window's thread (from any thread of the work).
  void post(std::function<void()> f) const { runner_.PostToWindow(std::move(f)); }

  // The note reported since the last call, if any (the window's side).
  std::optional<Note> take() {
    const std::lock_guard<std::mutex> g(lock_);
    return std::exchange(latest_, std::nullopt);
  }

 private:
  const LongWorkRunner& runner_;
  std::mutex lock_;
  std::optional<Note> latest_;
};

template <class Result, class Note = std::monostate>
class LongWork {
 public:
  using Task = LongWorkTask<Note>;
  struct Events {
    std::function<void(const Note&)> progress;
    std::function<void()> beat;
    std::function<void(Result&&)> finished;
  };

  bool Start(const std::vector<ui::Control*>& navigating, std::function<Result(Task&)> work, Events events) {
    if (runner_.Running()) return false;
    auto run = std::make_shared<Run>(runner_);
    LongWorkRunner::Job job;
    job.work = [run, work = std::move(work)] { run->result.emplace(work(run->task)); };
    job.beat = [run, progress = std::move(events.progress), beat = std::move(events.beat)] {
      if (std::optional<Note> note = run->task.take(); note && progress) progress(*note);
      if (beat) beat();
    };
    job.finished = [run, finished = std::move(events.finished)] {
      if (finished) finished(std::move(*run->result));
    };
    return runner_.Start(navigating, std::move(job));
  }
  bool Running() const { return runner_.Running(); }
  void Cancel() { runner_.Cancel(); }
  bool Cancelled() const { return runner_.Cancelled(); }

 private:
  struct Run {
    explicit Run(const LongWorkRunner& runner) : task(runner) {}
    Task task;
    std::optional<Result> result;
  };
  LongWorkRunner runner_;
};

}  // namespace tav
