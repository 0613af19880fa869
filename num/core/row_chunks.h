#pragma once
// Long data summed in chunks of rows side by side. The chunks are fixed by
// the number of rows alone, and their results are combined in chunk order,
// so what an estimator computes never depends on how many threads ran it.
#include <Eigen/Core>
#include <algorithm>
#include <functional>

namespace tav {

// Rows a chunk holds; data of this length or less are one chunk.
inline constexpr Eigen::Index kChunkRows = 4096;

inline int ChunkCount(Eigen::Index rows) {
  return rows <= kChunkRows ? 1 : static_cast<int>((rows + kChunkRows - 1) / kChunkRows);
}

// Rows [first, last) of chunk c.
inline Eigen::Index ChunkFirstRow(int c) { return static_cast<Eigen::Index>(c) * kChunkRows; }
inline Eigen::Index ChunkEndRow(int c, Eigen::Index rows) {
  return ChunkCount(rows) == 1 ? rows : std::min(rows, ChunkFirstRow(c + 1));
}

// Runs job(0) .. job(count - 1) on a pool of threads made for the call
// (num/core/block_pool.h; this thread among them); jobs must touch nothing
// the others touch.
void RunChunks(int count, const std::function<void(int)>& job);

}  // namespace tav
