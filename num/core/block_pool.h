#pragma once
// A fixed set of threads that share out numbered blocks of work: Run(blocks,
// work) calls work(block, worker) once for every block 0..blocks-1 and
// returns when all have been done. The calling thread works too, as worker
// 0; helpers are workers 1..Workers()-1. Each worker first takes the blocks
// of its own share (an equal run of consecutive blocks, the same in every
// Run of as many blocks), then those left in the others' shares: the data
// of a block stays in the cache of the processor that worked on it last
// time, while a worker that comes late or runs slow still holds nobody up.
// Which worker takes which block still depends on timing, so work that must
// not depend on the machine writes each block's result to the block's own
// place and the caller combines them in block order.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tav {

class BlockPool {
 public:
  // workers >= 1 in all; 1 runs every block on the calling thread.
  explicit BlockPool(int workers);
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  int Workers() const { return static_cast<int>(helpers_.size()) + 1; }
  // Not reentrant: one Run at a time, from one thread.
  void Run(int blocks, const std::function<void(int block, int worker)>& work);

  // Sends the helpers that are looking for the next Run to sleep at once,
  // instead of at the end of their busy wait: for a caller that goes on with
  // another pool, whose threads would otherwise share the processors with
  // these. The next Run wakes them.
  void Rest();

  // The number of workers to use for data-parallel numerics on this
  // machine: the processors this process may run on (fewer than the
  // hardware threads under an affinity mask), at most `cap`, at least 1. Every Run
  // waits for its slowest block, so beyond a few threads the gain is small
  // and, on a machine busy with other work, can turn into a loss.
  static int DefaultWorkers(int cap = 8);

 private:
  void Help(int worker);
  void Take(int worker);

  // One worker's share of the current Run: the end of its blocks (high 32
  // bits) and the next one to hand out (low 32 bits), in one word, so that a
  // thread that comes late to a Run never pairs one Run's end with another's
  // block. A cache line each, so that taking from one share does not slow
  // the others.
  struct alignas(64) Share {
    std::atomic<uint64_t> tickets{0};
  };

  std::vector<std::thread> helpers_;
  std::unique_ptr<Share[]> shares_;
  int shareCount_ = 1;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  int sleepers_ = 0;  // helpers waiting on wake_; under mutex_
  // What the waiting helpers read, written once a Run, on a cache line of
  // its own; the count that the workers write as they finish, on another.
  alignas(64) std::atomic<const std::function<void(int, int)>*> work_{nullptr};
  std::atomic<long> generation_{0};  // one more for every Run
  std::atomic<bool> stopping_{false};
  std::atomic<bool> resting_{false};
  alignas(64) std::atomic<int> unfinished_{0};  // blocks not yet done
};

}  // namespace tav
