#pragma once
// A sum over rows 0..n-1 shared out over a pool of threads with the same
// digits on any number of them: the rows go to a fixed number of blocks
// (row i to block i mod blocks, which evens out a triangle's rows), each
// block adds its rows in order into its own cell, and the cells are added in
// block order.
#include <Eigen/Core>
#include <algorithm>
#include <vector>

#include "num/core/block_pool.h"

namespace tav {

template <typename RowSum>
double OrderedBlockSum(Eigen::Index n, BlockPool* pool, const RowSum& rowSum) {
  const int blocks = static_cast<int>(std::clamp<Eigen::Index>(n, 1, 64));
  std::vector<double> partial(static_cast<size_t>(blocks), 0.0);
  const auto work = [&](int block, int /*worker*/) {
    double s = 0;
    for (Eigen::Index i = block; i < n; i += blocks) s += rowSum(i);
    partial[static_cast<size_t>(block)] = s;
  };
  if (pool != nullptr && pool->Workers() > 1) {
    pool->Run(blocks, work);
  } else {
    for (int b = 0; b < blocks; ++b) work(b, 0);
  }
  double total = 0;
  for (const double s : partial) total += s;
  return total;
}

}  // namespace tav
