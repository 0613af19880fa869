#include "num/core/block_pool.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "num/core/c_number.h"

namespace tav {
namespace {

// How long an idle thread looks for new work before it sleeps: the calls of
// an iterative method follow one another within microseconds, and waking a
// sleeping thread costs several times a block of work (on a virtual machine
// a halted processor is woken through the host). The look is a busy wait
// with the processor's pause hint, checked against the clock now and then;
// a thread that has waited this long sleeps until the next Run wakes it.
constexpr auto kSpinTime = std::chrono::microseconds(200);
constexpr int kPausesBetweenClockReads = 64;
// After this much of the look, the waiting thread also offers its processor
// to any other thread that is ready to run, at every clock read. With more
// threads ready than processors (other programs' work, a team larger than
// the processors the system gives the process) the thread that the Run is
// waiting for may be the one kept off a processor by the waiting ones; a
// yield with nobody else ready returns at once.
constexpr auto kPauseOnlyTime = std::chrono::microseconds(10);

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Busy-waits until done() or the spin time has passed; true when done().
template <class Done>
bool SpinUntil(const Done& done) {
  const auto start = std::chrono::steady_clock::now();
  const auto yieldFrom = start + kPauseOnlyTime;
  const auto until = start + kSpinTime;
  for (;;) {
    for (int i = 0; i < kPausesBetweenClockReads; ++i) {
      if (done()) return true;
      Pause();
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return done();
    if (now >= yieldFrom) std::this_thread::yield();
  }
}

// The processors' worth of time a cgroup (v2) quota grants the process, or
// 0 when none is set: a container may see every processor and still be
// given the time of one.
int QuotaProcessors() {
  std::ifstream in("/sys/fs/cgroup/cpu.max");
  std::string quota;
  double period = 0;
  if (!(in >> quota >> period) || quota == "max" || !(period > 0)) return 0;
  const double granted = CNumberValue(quota);
  if (!(granted > 0)) return 0;
  return static_cast<int>(std::clamp(std::ceil(granted / period), 1.0, 4096.0));
}

}  // namespace

BlockPool::BlockPool(int workers) : shares_(std::make_unique<Share[]>(static_cast<size_t>(std::max(workers, 1)))) {
  try {
    for (int w = 1; w < workers; ++w) helpers_.emplace_back([this, w] { Help(w); });
  } catch (const std::system_error&) {
    // No more threads to be had: the pool works with those that started.
  }
  shareCount_ = Workers();
}

BlockPool::~BlockPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_.store(true);
  }
  wake_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

int BlockPool::DefaultWorkers(int cap) {
  // A process held to fewer processors than the machine has (taskset, a
  // container's cpuset or quota) gains nothing from more threads than it may
  // run: the extra ones would only take turns on the same processors. On
  // one processor every Run goes inline, with no helper to wait for.
  int processors = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) processors = CPU_COUNT(&allowed);
  if (const int quota = QuotaProcessors(); quota > 0) processors = std::min(processors, quota);
  return std::clamp(processors, 1, std::max(cap, 1));
}

void BlockPool::Take(int worker) {
  // The own share first, then the others' in turn. A share that is seen to
  // be empty is passed by without writing to it, and the blocks done are
  // counted off all at once at the end: the other workers' cache lines are
  // written as seldom as can be.
  const auto empty = [](uint64_t ticket) {
    return static_cast<uint32_t>(ticket) >= static_cast<uint32_t>(ticket >> 32);
  };
  int done = 0;
  for (int i = 0; i < shareCount_; ++i) {
    Share& share = shares_[static_cast<size_t>((worker + i) % shareCount_)];
    if (i > 0 && empty(share.tickets.load(std::memory_order_acquire))) continue;
    for (;;) {
      const uint64_t ticket = share.tickets.fetch_add(1, std::memory_order_acq_rel);
      if (empty(ticket)) break;
      (*work_.load(std::memory_order_acquire))(static_cast<int>(static_cast<uint32_t>(ticket)), worker);
      ++done;
    }
  }
  if (done > 0 && unfinished_.fetch_sub(done, std::memory_order_acq_rel) == done) {
    std::lock_guard lock(mutex_);
    done_.notify_all();
  }
}

void BlockPool::Help(int worker) {
  long seen = 0;
  for (;;) {
    const auto fresh = [&] {
      return stopping_.load(std::memory_order_acquire) || generation_.load(std::memory_order_acquire) != seen;
    };
    if (!SpinUntil([&] { return fresh() || resting_.load(std::memory_order_relaxed); }) || !fresh()) {
      std::unique_lock lock(mutex_);
      ++sleepers_;
      wake_.wait(lock, fresh);
      --sleepers_;
    }
    if (stopping_.load()) return;
    seen = generation_.load(std::memory_order_acquire);
    Take(worker);
  }
}

void BlockPool::Rest() { resting_.store(true, std::memory_order_relaxed); }

void BlockPool::Run(int blocks, const std::function<void(int, int)>& work) {
  if (blocks <= 0) return;
  if (helpers_.empty() || blocks == 1) {
    for (int b = 0; b < blocks; ++b) work(b, 0);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    work_.store(&work, std::memory_order_release);
    unfinished_.store(blocks, std::memory_order_release);
    for (int w = 0; w < shareCount_; ++w) {
      const auto first = static_cast<uint64_t>(static_cast<long>(blocks) * w / shareCount_);
      const auto end = static_cast<uint64_t>(static_cast<long>(blocks) * (w + 1) / shareCount_);
      shares_[static_cast<size_t>(w)].tickets.store(end << 32 | first, std::memory_order_release);
    }
    resting_.store(false, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_acq_rel);
    // The helpers still looking for work see the new generation at once;
    // only those asleep need the system to wake them.
    if (sleepers_ > 0) wake_.notify_all();
  }
  Take(0);
  const auto finished = [&] { return unfinished_.load(std::memory_order_acquire) == 0; };
  if (SpinUntil(finished)) return;
  std::unique_lock lock(mutex_);
  done_.wait(lock, finished);
}

}  // namespace tav
