#include "num/core/block_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>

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

}  // namespace
}  // namespace tav
