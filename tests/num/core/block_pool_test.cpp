#include "num/core/block_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace tav {
namespace {

// Under an affinity mask of one processor (taskset -c 0, a container's
// cpuset) the pool takes no helpers that could only take turns with it.
TEST(BlockPool, DefaultWorkersCountOnlyTheProcessorsTheProcessMayUse) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &saved)) {
      CPU_SET(cpu, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int pinned = BlockPool::DefaultWorkers(8);
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
  EXPECT_EQ(pinned, 1);
  EXPECT_EQ(BlockPool::DefaultWorkers(8), std::min(CPU_COUNT(&saved), 8));
  EXPECT_EQ(BlockPool::DefaultWorkers(0), 1);
}

// Every block runs exactly once per Run, whatever the number of blocks
// beside the workers' shares (fewer blocks than workers, shares of unequal
// length) and however closely the Runs follow one another, so that a helper
// still looking for work from one Run never takes a block twice or out of
// another Run; also when the helpers were sent to sleep between Runs, or
// fell asleep waiting, and have to be woken.
TEST(BlockPool, EveryBlockRunsOnceInEveryRun) {
  BlockPool pool(4);
  for (int round = 0; round < 300; ++round) {
    if (round % 3 == 1) pool.Rest();
    if (round % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (const int blocks : {1, 2, 3, 5, 17, 32, 129}) {
      std::vector<std::atomic<int>> runs(static_cast<size_t>(blocks));
      std::atomic<int> badWorker{0};
      pool.Run(blocks, [&](int block, int worker) {
        runs[static_cast<size_t>(block)].fetch_add(1);
        if (worker < 0 || worker >= pool.Workers()) badWorker.fetch_add(1);
      });
      for (int b = 0; b < blocks; ++b)
        ASSERT_EQ(runs[static_cast<size_t>(b)].load(), 1) << blocks << " blocks, block " << b;
      ASSERT_EQ(badWorker.load(), 0);
    }
  }
}

}  // namespace
}  // namespace tav
