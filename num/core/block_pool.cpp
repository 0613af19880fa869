#include "num/core/block_pool.h"

#include <sched.h>

#include <algorithm>
#include <system_error>

namespace tav {
namespace {

// How long an idle thread looks for new work before it sleeps: the calls of
// an iterative method follow one another within microseconds, and waking a
// sleeping thread costs about as long as a block of work.
constexpr int kSpinRounds = 2000;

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
  // container's cpuset) gains nothing from more threads than it may run: the
  // extra ones would only take turns on the same processors.
  int processors = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) processors = CPU_COUNT(&allowed);
  return std::clamp(processors, 1, std::max(cap, 1));
}

void BlockPool::Take(int worker) {
  // The own share first, then the others' in turn.
  for (int i = 0; i < shareCount_; ++i) {
    Share& share = shares_[static_cast<size_t>((worker + i) % shareCount_)];
    for (;;) {
      const uint64_t ticket = share.tickets.fetch_add(1, std::memory_order_acq_rel);
      const auto block = static_cast<uint32_t>(ticket);
      if (block >= static_cast<uint32_t>(ticket >> 32)) break;
      (*work_.load(std::memory_order_acquire))(static_cast<int>(block), worker);
      if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::lock_guard lock(mutex_);
        done_.notify_all();
      }
    }
  }
}

void BlockPool::Help(int worker) {
  long seen = 0;
  for (;;) {
    for (int i = 0; i < kSpinRounds && generation_.load(std::memory_order_acquire) == seen && !stopping_.load(); ++i)
      std::this_thread::yield();
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_.load() || generation_.load() != seen; });
      if (stopping_.load()) return;
      seen = generation_.load();
    }
    Take(worker);
  }
}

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
    generation_.fetch_add(1, std::memory_order_acq_rel);
  }
  wake_.notify_all();
  Take(0);
  for (int i = 0; i < kSpinRounds && unfinished_.load(std::memory_order_acquire) != 0; ++i) std::this_thread::yield();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return unfinished_.load(std::memory_order_acquire) == 0; });
}

}  // namespace tav
