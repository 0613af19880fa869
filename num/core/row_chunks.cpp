#include "num/core/row_chunks.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace tav {

void RunChunks(int count, const std::function<void(int)>& job) {
  constexpr int kThreads = 4;
  if (count <= 1) {
    if (count == 1) job(0);
    return;
  }
  std::atomic<int> next{0};
  const auto work = [&] {
    for (int c = next++; c < count; c = next++) job(c);
  };
  std::vector<std::thread> threads;
  try {
    for (int t = 1; t < std::min(count, kThreads); ++t) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer helpers: the jobs are shared among those that started.
  }
  work();
  for (std::thread& t : threads) t.join();
}

}  // namespace tav
