#pragma once
// The test both Gauss-Jordan eliminations (num/linalg/matrix_inversion.h in
// decimals, num/regression/moment_inversion.h in double-double) make before
// they bring a lower row in to a pivot: a row brought in would hide that
// the column depends on the columns before it. Where the pivot of a nearly
// dependent column is below 1/100 of an element under it, the sum of the
// two rows has a pivot of about the square root of 1 - R^2, and so has the
// later row's, and both pass the plain test.
#include <cmath>

namespace tav {

// The elimination so far has been plain (no row brought in) on a symmetric
// matrix with pivots of the sign `sign`, so value(a, a) over the diagonal
// element of the matrix as it was given (`diagonal`) is 1 - R^2 of column a
// on the columns before it. True when that share is below `tolerance` and
// every row below pairs with row a as the rows of a semidefinite matrix do
// (its diagonal of the same sign, |W(i, a) W(a, i)| at most
// |W(i, i)| (|W(a, a)| + tolerance |diagonal|)); otherwise the small pivot
// says nothing of the whole matrix (the rows of a saddle) and the row may
// be brought in. value(i, j) is the working element W(i, j) as a double.
template <class Value>
bool DependenceHiddenByRow(const Value& value, int n, int a, int sign, double diagonal, double tolerance) {
  const double own = std::fabs(value(a, a));
  if (!(diagonal * sign > 0) || !(own < tolerance * std::fabs(diagonal))) return false;
  const double bound = own + tolerance * std::fabs(diagonal);
  for (int i = a + 1; i < n; ++i) {
    const double ii = value(i, i);
    if (ii * sign < 0) return false;
    if (std::fabs(value(i, a) * value(a, i)) > std::fabs(ii) * bound) return false;
  }
  return true;
}

}  // namespace tav
