#include "num/core/block_pool.h"

#include <algorithm>

namespace tav {

BlockPool::BlockPool(int workers) {
  for (int w = 1; w < workers; ++w) helpers_.emplace_back([this, w] { Help(w); });
}

BlockPool::~BlockPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

int BlockPool::DefaultWorkers(int cap) {
  const int hardware = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(hardware, 1, std::max(cap, 1));
}

// Takes blocks until none is left; called with the lock free.
void BlockPool::Take(int worker) {
  for (;;) {
    int block = 0;
    {
      std::lock_guard lock(mutex_);
      if (next_ >= blocks_) return;
      block = next_++;
    }
    (*work_)(block, worker);
    bool last = false;
    {
      std::lock_guard lock(mutex_);
      last = --unfinished_ == 0;
    }
    if (last) done_.notify_all();
  }
}

void BlockPool::Help(int worker) {
  long seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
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
    work_ = &work;
    blocks_ = blocks;
    next_ = 0;
    unfinished_ = blocks;
    ++generation_;
  }
  wake_.notify_all();
  Take(0);
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return unfinished_ == 0; });
  work_ = nullptr;
  blocks_ = 0;
}

}  // namespace tav
