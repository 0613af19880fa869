#include "num/editing/subsample_draw.h"

#include <algorithm>
#include <unordered_set>

namespace tav {

std::vector<int64_t> DrawSubsample(int64_t n, int64_t s, SeededUniform& uniform) {
  std::vector<int64_t> drawn;
  if (s < 0 || s > n) return drawn;
  std::unordered_set<int64_t> taken;
  taken.reserve(static_cast<std::size_t>(s) * 2);
  drawn.reserve(static_cast<std::size_t>(s));
  for (int64_t j = n - s + 1; j <= n; ++j) {
    // Both draws are whole multiples of 2^-24 below 1, so u is one of 2^48
    // evenly spaced numbers in [0, 1).
    const double high = static_cast<double>(uniform());
    const double low = static_cast<double>(uniform());
    const double u = high + low / 16777216.0;
    const int64_t t = std::min<int64_t>(static_cast<int64_t>(u * static_cast<double>(j)), j - 1) + 1;
    const int64_t chosen = taken.count(t) == 0 ? t : j;
    taken.insert(chosen);
    drawn.push_back(chosen);
  }
  std::sort(drawn.begin(), drawn.end());
  return drawn;
}

}  // namespace tav
