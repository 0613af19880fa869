/*
 * Hands numbered jobs to a block pool of at most count workers, or runs a lone job directly.
 */
#include "num/core/row_chunks.h"

#include <algorithm>

#include "num/core/block_pool.h"

namespace tav {

void RunChunks(int count, const std::function<void(int)>& job) {
  if (count <= 1) {
    if (count == 1) job(0);
    return;
  }
  BlockPool pool(std::min(count, BlockPool::DefaultWorkers()));
  pool.Run(count, [&](int chunk, int) { job(chunk); });
}

}  // namespace tav
