#pragma once
// A dense matrix of double-double numbers, for the few k x k moment matrices
// an estimator keeps in extended precision, and the sums of cross products
// that fill them in one pass over the observations. Counted from 0, stored
// row by row.
#include <Eigen/Core>
#include <cstddef>
#include <vector>

#include "num/core/double_double.h"

namespace tav {

class DoubleDoubleMatrix {
 public:
  DoubleDoubleMatrix() = default;
  DoubleDoubleMatrix(int rows, int cols) : rows_(rows), cols_(cols), a_(static_cast<size_t>(rows) * cols) {}

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  DoubleDouble& operator()(int i, int j) { return a_[static_cast<size_t>(i) * cols_ + j]; }
  const DoubleDouble& operator()(int i, int j) const { return a_[static_cast<size_t>(i) * cols_ + j]; }

  static DoubleDoubleMatrix Identity(int n);
  static DoubleDoubleMatrix FromDouble(const Eigen::Ref<const Eigen::MatrixXd>& m);
  // Each element rounded to the nearest double.
  Eigen::MatrixXd ToDouble() const;

 private:
  int rows_ = 0, cols_ = 0;
  std::vector<DoubleDouble> a_;
};

// Products and sums in double-double, each element summed over the inner
// index in ascending order.
DoubleDoubleMatrix operator*(const DoubleDoubleMatrix& a, const DoubleDoubleMatrix& b);
DoubleDoubleMatrix operator*(const DoubleDouble& s, const DoubleDoubleMatrix& a);
// a transposed times b.
DoubleDoubleMatrix TransposeTimes(const DoubleDoubleMatrix& a, const DoubleDoubleMatrix& b);

// The sums over observations of x(i) x(j), j >= i, for rows x of m values:
// every product is formed exactly and added to a double-double sum, so the
// sums carry no rounding worth speaking of (an error of about n 1e-32 of the
// sum of the magnitudes of the terms). Putting y behind the regressors
// gives X'X, X'y and y'y from one pass.
class CrossProductSums {
 public:
  explicit CrossProductSums(int m);

  int size() const { return m_; }
  void Add(const double* row);
  // Adds the sums of other (of the same size), as if its rows had been
  // added here one by one; what the sums of chunks of rows made apart need.
  void Merge(const CrossProductSums& other);
  // The sum of row(i) row(j) over the rows added, for any i and j.
  DoubleDouble Sum(int i, int j) const;
  // The m x m matrix of sums, both triangles filled.
  DoubleDoubleMatrix Matrix() const;

 private:
  size_t Index(int i, int j) const;

  int m_;
  std::vector<double> hi_, lo_;       // the upper triangle row by row: leading parts, gathered errors
  std::vector<double> highs_, lows_;  // halves of the current row's values (targets without fused multiply-add)
};

// The sum of b(i) x(i) over i for fixed double-double coefficients b and a
// row of doubles x, as a double-double: each product of a leading part is
// formed exactly and summed with its error kept, the low parts' products
// join the error. What the estimators need for residuals from double-double
// estimates, at a fraction of the cost of double-double products.
class ExtendedDot {
 public:
  explicit ExtendedDot(const std::vector<DoubleDouble>& b);
  DoubleDouble operator()(const double* x) const;

 private:
  std::vector<double> hi_, lo_;
  std::vector<dd::Split> split_;  // of the leading parts (targets without fused multiply-add)
};

}  // namespace tav
