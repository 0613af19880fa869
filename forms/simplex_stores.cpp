#include "forms/simplex_stores.h"

#include <algorithm>
#include <limits>

namespace tav {

void SimplexBoundsStore::Set(std::vector<double> lower, std::vector<double> upper) {
  const size_t n = std::min(lower.size(), upper.size());
  lower.resize(n);
  upper.resize(n);
  lower_ = std::move(lower);
  upper_ = std::move(upper);
}

SimplexStores& SimplexSubs() {
  static SimplexStores stores;
  return stores;
}

double SimplexBound(const SimplexBoundsStore& store, int i, SimplexBoundSide side) {
  if (i < 1 || i > store.Count()) {
    const double inf = std::numeric_limits<double>::infinity();
    return side == SimplexBoundSide::Lower ? -inf : inf;
  }
  const auto k = static_cast<size_t>(i - 1);
  return side == SimplexBoundSide::Lower ? store.Lower()[k] : store.Upper()[k];
}

double SimplexBound(int i, SimplexBoundSide side) { return SimplexBound(SimplexSubs().bounds, i, side); }

}  // namespace tav
