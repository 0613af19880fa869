#pragma once
// New orders of the observations of a data set, for the editing of a
// cross-section data set: an order is the list of old rows (from 0) in the
// order they take, order[t] being the row that becomes row t.
#include <Eigen/Core>

#include <span>
#include <vector>

namespace tav {

// The rows in ascending order of x, equal values keeping the order they had,
// so that sorting a data set already sorted, or sorting it twice, changes
// nothing. Every value, a missing-value code included, is compared as the
// number it is.
std::vector<int> AscendingOrder(std::span<const double> x);

// The order that moves the block of observations first to last (counted from
// 1, 1 <= first <= last <= n) behind all the others, which keep their order:
// 1 .. first - 1, then last + 1 .. n, then first .. last. Empty when the
// block does not lie in 1 to n.
std::vector<int> BlockToEndOrder(int n, int first, int last);

// The rows of values in the given order (one entry a row of values).
Eigen::MatrixXd RowsInOrder(const Eigen::Ref<const Eigen::MatrixXd>& values, const std::vector<int>& order);

// The block of observations to be moved and the step of the buttons that
// change its bounds, with the rules of those buttons: the bounds stay in
// 1 <= first <= last <= n and the step in 1 to n (for n >= 1).
struct ObservationBlock {
  int n = 0;
  int first = 1;
  int last = 0;
  int step = 1;

  // The whole data set, step 1: where the choice begins.
  static ObservationBlock Whole(int n) { return {n, 1, n, 1}; }

  ObservationBlock FirstDown() const;
  ObservationBlock FirstUp() const;
  ObservationBlock LastDown() const;
  ObservationBlock LastUp() const;
  ObservationBlock StepTimesTen() const;
  // A tenth of the step rounded to the nearest whole number, halves to the
  // even one (25 and 15 give 2, 35 gives 4), and at least 1.
  ObservationBlock StepOverTen() const;

  bool firstDownEnabled() const { return first > 1; }
  bool firstUpEnabled() const { return first < last; }
  bool lastDownEnabled() const { return first < last; }
  bool lastUpEnabled() const { return last < n; }
  // Moving the whole data set behind itself would change nothing; a block
  // that already ends at n may still be moved (and the order stays).
  bool moveEnabled() const { return n >= 1 && !(first == 1 && last == n); }

  friend bool operator==(const ObservationBlock&, const ObservationBlock&) = default;
};

}  // namespace tav
