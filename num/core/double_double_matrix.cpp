#include "num/core/double_double_matrix.h"

#include <cassert>
#include <cmath>
#include <cstring>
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
namespace {

// One sum: hi + p with its rounding error, and the product's error e, both
// gathered in lo.
template <class T>
inline void Accumulate(T& hi, T& lo, T p, T e) {
  const T s = hi + p;
  const T bb = s - hi;
  lo += ((hi - (s - bb)) + (p - bb)) + e;
  hi = s;
}

#if !defined(__FP_FAST_FMA)
// Two lanes at a time: the compiler's vectorizer leaves this loop alone at
// the build's optimization level, and pairs are what every x86-64 (SSE2)
// and ARM64 processor computes in one instruction.
typedef double Pair __attribute__((vector_size(16)));

inline Pair Load(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }
#endif

}  // namespace

void CrossProductSums::Add(const double* row) {
  double* hi = hi_.data();
  double* lo = lo_.data();
  size_t at = 0;
#if defined(__FP_FAST_FMA)
  for (int i = 0; i < m_; ++i) {
    const double xi = row[i];
    for (int j = i; j < m_; ++j, ++at) {
      const double p = xi * row[j];
      Accumulate(hi[at], lo[at], p, std::fma(xi, row[j], -p));
    }
  }
#else
  double* highs = highs_.data();
  double* lows = lows_.data();
  for (int i = 0; i < m_; ++i) {
    const dd::Split split = dd::SplitOf(row[i]);
    highs[i] = split.high;
    lows[i] = split.low;
  }
  for (int i = 0; i < m_; ++i) {
    const double xi = row[i];
    const double hiI = highs[i];
    const double loI = lows[i];
    int j = i;
    const Pair xi2 = {xi, xi};
    const Pair hiI2 = {hiI, hiI};
    const Pair loI2 = {loI, loI};
    for (; j + 2 <= m_; j += 2, at += 2) {
      const Pair hj = Load(highs + j);
      const Pair lj = Load(lows + j);
      const Pair p = xi2 * Load(row + j);
      const Pair e = ((hiI2 * hj - p) + hiI2 * lj + loI2 * hj) + loI2 * lj;
      Pair h = Load(hi + at);
      Pair l = Load(lo + at);
      Accumulate(h, l, p, e);
      Store(hi + at, h);
      Store(lo + at, l);
    }
    for (; j < m_; ++j, ++at) {
      const double p = xi * row[j];
      const double e = ((hiI * highs[j] - p) + hiI * lows[j] + loI * highs[j]) + loI * lows[j];
      Accumulate(hi[at], lo[at], p, e);
    }
  }
#endif
}

ExtendedDot::ExtendedDot(const std::vector<DoubleDouble>& b) {
  for (const DoubleDouble& v : b) {
    hi_.push_back(v.hi);
    lo_.push_back(v.lo);
#if !defined(__FP_FAST_FMA)
    split_.push_back(dd::SplitOf(v.hi));
#endif
  }
}

DoubleDouble ExtendedDot::operator()(const double* x) const {
  double s = 0;
  double e = 0;
  for (size_t i = 0; i < hi_.size(); ++i) {
#if defined(__FP_FAST_FMA)
    const DoubleDouble p = dd::TwoProduct(hi_[i], x[i]);
#else
    const DoubleDouble p = dd::TwoProduct(hi_[i], split_[i], x[i], dd::SplitOf(x[i]));
#endif
    Accumulate(s, e, p.hi, p.lo + lo_[i] * x[i]);
  }
  return dd::TwoSum(s, e);
}

void CrossProductSums::Merge(const CrossProductSums& other) {
  for (size_t at = 0; at < hi_.size(); ++at) {
    const DoubleDouble s = dd::TwoSum(hi_[at], other.hi_[at]);
    hi_[at] = s.hi;
    lo_[at] += s.lo + other.lo_[at];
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
