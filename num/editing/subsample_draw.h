#pragma once
// A subsample drawn without replacement: every set of s positions out of
// 1..n equally likely (Floyd's method, which keeps only the s positions
// drawn, so a file of many millions of records costs no table of them).
#include <cstdint>
#include <vector>

#include "num/random/uniform_random.h"

namespace tav {

// s distinct positions of 1..n in increasing order; each draw takes two
// numbers of the stream, joined into one uniform number of 48 bits, so that
// every position of a large n can be reached. Empty when s < 0 or s > n.
std::vector<int64_t> DrawSubsample(int64_t n, int64_t s, SeededUniform& uniform);

}  // namespace tav
