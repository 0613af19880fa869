/*
 * Builds orders as lists of row indices and applies them by copying rows, while the block steppers
 * return a changed copy and leave their own object as it was. A stepper clamps the bound it moves
 * against the other bound or the end of the data, so a valid block stays valid. BlockToEndOrder
 * reports a bad block by an empty order, which RowsInOrder would turn into a matrix without rows,
 * so check for it in between.
 */
#include "num/editing/observation_order.h"

#include <algorithm>
#include <numeric>

namespace tav {

std::vector<int> AscendingOrder(std::span<const double> x) {
  std::vector<int> order(x.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return x[a] < x[b]; });
  return order;
}

std::vector<int> BlockToEndOrder(int n, int first, int last) {
  if (first < 1 || first > last || last > n) return {};
  std::vector<int> order;
  order.reserve(n);
  // With n = 5, first = 2 and last = 3 the three loops give 0, 3, 4, 1, 2.
  for (int t = 1; t < first; ++t) order.push_back(t - 1);
  for (int t = last + 1; t <= n; ++t) order.push_back(t - 1);
  for (int t = first; t <= last; ++t) order.push_back(t - 1);
  return order;
}

Eigen::MatrixXd RowsInOrder(const Eigen::Ref<const Eigen::MatrixXd>& values, const std::vector<int>& order) {
  Eigen::MatrixXd out(static_cast<Eigen::Index>(order.size()), values.cols());
  for (Eigen::Index j = 0; j < values.cols(); ++j)
    for (Eigen::Index t = 0; t < out.rows(); ++t) out(t, j) = values(order[t], j);
  return out;
}

ObservationBlock ObservationBlock::FirstDown() const {
  ObservationBlock b = *this;
  b.first = std::max(first - step, 1);
  return b;
}

ObservationBlock ObservationBlock::FirstUp() const {
  ObservationBlock b = *this;
  b.first = std::min(first + step, last);
  return b;
}

ObservationBlock ObservationBlock::LastDown() const {
  ObservationBlock b = *this;
  b.last = std::max(last - step, first);
  return b;
}

ObservationBlock ObservationBlock::LastUp() const {
  ObservationBlock b = *this;
  b.last = std::min(last + step, n);
  return b;
}

// The lower bound is applied last, so that n = 0 still gives a step of 1.
ObservationBlock ObservationBlock::StepTimesTen() const {
  ObservationBlock b = *this;
  // In 64 bits: ten steps of a large data set pass the 16-bit range.
  b.step = static_cast<int>(std::max<long long>(std::min<long long>(10LL * step, n), 1));
  return b;
}

ObservationBlock ObservationBlock::StepOverTen() const {
  ObservationBlock b = *this;
  int tenth = step / 10;
  const int rest = step % 10;
  // 45 leaves tenth at 4, which is even and stays; 55 leaves 5, which becomes 6.
  if (rest > 5 || (rest == 5 && tenth % 2 == 1)) ++tenth;
  b.step = std::max(tenth, 1);
  return b;
}

}  // namespace tav
