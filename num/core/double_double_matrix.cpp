#include "num/core/double_double_matrix.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace tav {

DoubleDoubleMatrix DoubleDoubleMatrix::Identity(int n) {
  DoubleDoubleMatrix m(n, n);
  for (int i = 0; i < n; ++i) m(i, i) = 1.0;
  return m;
}

DoubleDoubleMatrix DoubleDoubleMatrix::FromDouble(const Eigen::Ref<const Eigen::MatrixXd>& m) {
  DoubleDoubleMatrix r(static_cast<int>(m.rows()), static_cast<int>(m.cols()));
  for (int i = 0; i < r.rows(); ++i)
    for (int j = 0; j < r.cols(); ++j) r(i, j) = m(i, j);
  return r;
}

Eigen::MatrixXd DoubleDoubleMatrix::ToDouble() const {
  Eigen::MatrixXd m(rows_, cols_);
  for (int i = 0; i < rows_; ++i)
    for (int j = 0; j < cols_; ++j) m(i, j) = (*this)(i, j).value();
  return m;
}

DoubleDoubleMatrix operator*(const DoubleDoubleMatrix& a, const DoubleDoubleMatrix& b) {
  assert(a.cols() == b.rows());
  DoubleDoubleMatrix c(a.rows(), b.cols());
  for (int i = 0; i < a.rows(); ++i)
    for (int j = 0; j < b.cols(); ++j) {
      DoubleDouble s;
      for (int k = 0; k < a.cols(); ++k) s += a(i, k) * b(k, j);
      c(i, j) = s;
    }
  return c;
}

DoubleDoubleMatrix operator*(const DoubleDouble& s, const DoubleDoubleMatrix& a) {
  DoubleDoubleMatrix c(a.rows(), a.cols());
  for (int i = 0; i < a.rows(); ++i)
    for (int j = 0; j < a.cols(); ++j) c(i, j) = s * a(i, j);
  return c;
}

DoubleDoubleMatrix TransposeTimes(const DoubleDoubleMatrix& a, const DoubleDoubleMatrix& b) {
  assert(a.rows() == b.rows());
  DoubleDoubleMatrix c(a.cols(), b.cols());
  for (int i = 0; i < a.cols(); ++i)
    for (int j = 0; j < b.cols(); ++j) {
      DoubleDouble s;
      for (int k = 0; k < a.rows(); ++k) s += a(k, i) * b(k, j);
      c(i, j) = s;
    }
  return c;
}

CrossProductSums::CrossProductSums(int m)
    : m_(m),
      hi_(static_cast<size_t>(m) * (m + 1) / 2),
      lo_(hi_.size()),
      highs_(static_cast<size_t>(m)),
      lows_(static_cast<size_t>(m)) {}

size_t CrossProductSums::Index(int i, int j) const {
  if (i > j) std::swap(i, j);
  // Rows 0..i-1 of the upper triangle hold m + (m - 1) + ... + (m - i + 1) elements.
  return static_cast<size_t>(i) * m_ - static_cast<size_t>(i) * (i - 1) / 2 + (j - i);
}

// The inner loop is the whole cost of an estimation on long data: a two-sum
// into the leading part, the product's error and the sum's error gathered in
// the second part, which is folded in only when a sum is read. The gathered
// errors are themselves rounded, but at the level of 1e-16 of 1e-16.
void CrossProductSums::Add(const double* row) {
  double* hi = hi_.data();
  double* lo = lo_.data();
#if !defined(__FP_FAST_FMA)
  for (int i = 0; i < m_; ++i) {
    const dd::Split s = dd::SplitOf(row[i]);
    highs_[static_cast<size_t>(i)] = s.high;
    lows_[static_cast<size_t>(i)] = s.low;
  }
  const double* highs = highs_.data();
  const double* lows = lows_.data();
#endif
  size_t at = 0;
  for (int i = 0; i < m_; ++i) {
    const double xi = row[i];
#if !defined(__FP_FAST_FMA)
    const double hiI = highs[i];
    const double loI = lows[i];
#endif
    for (int j = i; j < m_; ++j, ++at) {
      const double xj = row[j];
      const double p = xi * xj;
#if defined(__FP_FAST_FMA)
      const double e = std::fma(xi, xj, -p);
#else
      const double e = ((hiI * highs[j] - p) + hiI * lows[j] + loI * highs[j]) + loI * lows[j];
#endif
      const double s = hi[at] + p;
      const double bb = s - hi[at];
      const double t = (hi[at] - (s - bb)) + (p - bb);
      hi[at] = s;
      lo[at] += t + e;
    }
  }
}

DoubleDouble CrossProductSums::Sum(int i, int j) const {
  const size_t at = Index(i, j);
  return dd::TwoSum(hi_[at], lo_[at]);
}

DoubleDoubleMatrix CrossProductSums::Matrix() const {
  DoubleDoubleMatrix r(m_, m_);
  for (int i = 0; i < m_; ++i)
    for (int j = i; j < m_; ++j) r(i, j) = r(j, i) = Sum(i, j);
  return r;
}

}  // namespace tav
