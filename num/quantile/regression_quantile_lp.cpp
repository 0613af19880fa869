#include "num/quantile/regression_quantile_lp.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tav {
namespace {

constexpr double kTolerance = 1e-8;
constexpr double kBig = 1e37;

// +1 for a label >= 0 (the orientation the label records), -1 otherwise.
double Orientation(double label) { return label >= 0 ? 1.0 : -1.0; }

// The condensed tableau, row-major so that a row operation runs over
// neighbouring entries. Rows 0..n-1 are the observations, then the marginal
// costs d, their part e that does not depend on q, their part f that is
// multiplied by q, and the column labels. Columns 0..k-1 stand for the
// coefficients (later for whichever variable the label names), then the
// right-hand side and the row labels.
class Tableau {
 public:
  Tableau(Eigen::Index n, Eigen::Index k) : n_(n), k_(k), width_(k + 2), w_(static_cast<size_t>((n + 4) * (k + 2))) {}
  double* row(Eigen::Index i) { return w_.data() + i * width_; }
  double& at(Eigen::Index i, Eigen::Index j) { return w_[static_cast<size_t>(i * width_ + j)]; }
  Eigen::Index D() const { return n_; }
  Eigen::Index E() const { return n_ + 1; }
  Eigen::Index Labels() const { return n_ + 3; }
  Eigen::Index Rhs() const { return k_; }
  Eigen::Index RowLabel() const { return k_ + 1; }

 private:
  Eigen::Index n_, k_, width_;
  std::vector<double> w_;
};

// The ratio list of a ratio test: entries in list order, the smallest ratio
// found as a scan from the list's start that takes only a strictly smaller
// ratio would find it (the first of equal ones), and a chosen entry replaced
// by the list's last. A tournament tree over the list positions answers each
// choice in log m steps instead of a scan of the whole list, which matters
// when a ratio test passes thousands of rows through their bounds. Its nodes
// hold the winning ratio and position themselves, so that a step up the
// tree reads one pair of neighbouring nodes and nothing else.
class RatioList {
 public:
  void Reset(Eigen::Index capacity) {
    m_ = 0;
    ratio_.resize(static_cast<size_t>(capacity));
    row_.resize(static_cast<size_t>(capacity));
  }
  // Writes the entry at the list's end and keeps it there only when
  // candidate holds; the capacity is the number of rows that may be tried.
  void AppendIf(bool candidate, double ratio, Eigen::Index row) {
    ratio_[static_cast<size_t>(m_)] = ratio;
    row_[static_cast<size_t>(m_)] = row;
    m_ += candidate ? 1 : 0;
  }
  Eigen::Index size() const { return m_; }
  void Build() {
    leaves_ = 1;
    while (leaves_ < m_) leaves_ *= 2;
    tree_.resize(static_cast<size_t>(2 * leaves_));
    for (Eigen::Index t = 0; t < leaves_; ++t)
      tree_[static_cast<size_t>(leaves_ + t)] = t < m_ ? Node{ratio_[static_cast<size_t>(t)], t} : kEmpty;
    // Level by level upwards; a node over empty leaves only is empty, as the
    // better of two empty nodes would be, without the comparison.
    Eigen::Index filled = m_;  // nodes of the level below with an entry under them
    for (Eigen::Index first = leaves_ / 2; first >= 1; first /= 2) {
      filled = (filled + 1) / 2;
      for (Eigen::Index v = first; v < first + filled; ++v) tree_[static_cast<size_t>(v)] = Better(2 * v);
      for (Eigen::Index v = first + filled; v < 2 * first; ++v) tree_[static_cast<size_t>(v)] = kEmpty;
    }
  }
  // The position of the smallest ratio below kBig; -1 when there is none.
  Eigen::Index Smallest() const {
    const Node& top = tree_[1];
    return top.position < kNone && top.ratio < kBig ? top.position : -1;
  }
  Eigen::Index Row(Eigen::Index t) const { return row_[static_cast<size_t>(t)]; }
  // Removes the entry at t: the last entry takes its place.
  void Remove(Eigen::Index t) {
    --m_;
    ratio_[static_cast<size_t>(t)] = ratio_[static_cast<size_t>(m_)];
    row_[static_cast<size_t>(t)] = row_[static_cast<size_t>(m_)];
    Update(m_, kEmpty);
    if (t != m_) Update(t, Node{ratio_[static_cast<size_t>(t)], t});
  }

 private:
  // An empty leaf loses to every entry, also to one whose ratio is +inf.
  struct Node {
    double ratio;
    Eigen::Index position;
  };
  static constexpr Eigen::Index kNone = std::numeric_limits<Eigen::Index>::max();
  static constexpr Node kEmpty{std::numeric_limits<double>::infinity(), kNone};

  // The better of the sibling nodes at left and left + 1: the smaller ratio,
  // of equal ones the lower position.
  // The choice is made without a branch on the ratios, which follow no
  // pattern a processor could predict (no ratio is NaN).
  Node Better(Eigen::Index left) const {
    const Node& a = tree_[static_cast<size_t>(left)];
    const Node& b = tree_[static_cast<size_t>(left + 1)];
    const bool second = (b.ratio < a.ratio) | ((b.ratio == a.ratio) & (b.position < a.position));
    return tree_[static_cast<size_t>(left + static_cast<Eigen::Index>(second))];
  }
  void Update(Eigen::Index t, Node value) {
    Eigen::Index v = leaves_ + t;
    tree_[static_cast<size_t>(v)] = value;
    for (v /= 2; v >= 1; v /= 2) tree_[static_cast<size_t>(v)] = Better(2 * v);
  }

  Eigen::Index m_ = 0, leaves_ = 1;
  std::vector<double> ratio_;
  std::vector<Eigen::Index> row_;
  std::vector<Node> tree_;
};

// w[j] -= v * m[j] for j = from..to-1, each entry one rounded product and
// one rounded difference. Written out two entries a step rather than left to
// a library expression per row, whose call and set-up for a dozen entries
// cost more than the arithmetic.
inline void SubtractMultiple(double* w, const double* m, double v, Eigen::Index from, Eigen::Index to) {
  Eigen::Index j = from;
#if defined(__SSE2__)
  const __m128d vv = _mm_set1_pd(v);
  for (; j + 2 <= to; j += 2)
    _mm_storeu_pd(w + j, _mm_sub_pd(_mm_loadu_pd(w + j), _mm_mul_pd(vv, _mm_loadu_pd(m + j))));
#endif
  for (; j < to; ++j) w[j] -= v * m[j];
}

RegressionQuantileResult Failed(RegressionQuantileResult r, RegressionQuantileFailure failure) {
  r.failure = failure;
  switch (failure) {
    case RegressionQuantileFailure::InvalidInput:
      r.status = NumericStatus::InvalidInput;
      break;
    case RegressionQuantileFailure::NoPivotRow:
    case RegressionQuantileFailure::Overflow:
      r.status = NumericStatus::NumericalIssue;
      break;
    default:
      r.status = NumericStatus::NoConvergence;
  }
  r.b.resize(0);
  return r;
}

}  // namespace

const char* ToString(RegressionQuantileFailure failure) {
  switch (failure) {
    case RegressionQuantileFailure::None:
      return "none";
    case RegressionQuantileFailure::InvalidInput:
      return "invalid input";
    case RegressionQuantileFailure::NoPivotRow:
      return "no pivot row";
    case RegressionQuantileFailure::PivotLimit:
      return "pivot limit";
    case RegressionQuantileFailure::PassThroughLimit:
      return "pass-through limit";
    case RegressionQuantileFailure::Overflow:
      return "overflow";
    case RegressionQuantileFailure::Cancelled:
      return "cancelled";
  }
  return "?";
}

RegressionQuantileResult SolveRegressionQuantile(double q, const Eigen::Ref<const Eigen::VectorXd>& y,
                                                 const Eigen::Ref<const Eigen::MatrixXd>& X,
                                                 const RegressionQuantileOptions& options) {
  RegressionQuantileResult result;
  const Eigen::Index n = y.size(), k = X.cols();
  if (!(q > 0 && q < 1) || n == 0 || k == 0 || X.rows() != n || !y.allFinite() || !X.allFinite())
    return Failed(result, RegressionQuantileFailure::InvalidInput);
  const std::int64_t maxPivots = options.maxPivots > 0 ? options.maxPivots : 50 * (n + k) + 1000;
  const std::int64_t maxPasses = options.maxPassThroughs > 0 ? options.maxPassThroughs : 50 * n * (n + k) + 1000;
  auto goOn = [&options] { return !options.progress || options.progress(); };

  Tableau W(n, k);
  const Eigen::Index D = W.D(), E = W.E(), F = E + 1, L = W.Labels(), RHS = W.Rhs(), LAB = W.RowLabel();
  // Set-up: a row per observation, oriented so that its right-hand side is
  // not negative (a response of exactly 0 keeps the positive label).
  for (Eigen::Index j = 0; j < k; ++j) W.at(L, j) = static_cast<double>(j + 1);
  for (Eigen::Index i = 0; i < n; ++i) {
    double* w = W.row(i);
    for (Eigen::Index j = 0; j < k; ++j) w[j] = X(i, j);
    w[LAB] = static_cast<double>(k + i + 1);
    w[RHS] = y(i);
    if (y(i) < 0)
      for (Eigen::Index j = 0; j <= LAB; ++j) w[j] = -w[j];
    if ((i & 4095) == 4095 && !goOn()) return Failed(result, RegressionQuantileFailure::Cancelled);
  }
  for (Eigen::Index j = 0; j < k; ++j) {
    double e = 0, f = 0;
    for (Eigen::Index i = 0; i < n; ++i) {
      const double s = Orientation(W.at(i, LAB));
      e += (1 - s) * W.at(i, j);
      f += s * W.at(i, j);
    }
    W.at(E, j) = e;
    W.at(F, j) = 2 * f;
    if (!goOn()) return Failed(result, RegressionQuantileFailure::Cancelled);
  }
  for (Eigen::Index j = 0; j < k; ++j) W.at(D, j) = W.at(E, j) + q * W.at(F, j);

  int stage = 1;
  bool negate = false;  // the entering column changes its sign
  Eigen::Index c = 0;   // first column still in play
  Eigen::Index r = 0;   // first row not holding a coefficient
  std::int64_t p = 0;   // pivots
  RatioList list;
  std::vector<double> multiplier(static_cast<size_t>(k + 1));

  // A column is negated outside the rows of the ratio test here; those rows
  // are negated by the scan of the ratio test itself, which reads them anyway.
  auto negateColumnOutside = [&](Eigen::Index j) {
    for (Eigen::Index i = 0; i < r; ++i) W.at(i, j) = -W.at(i, j);
    for (Eigen::Index i = n; i <= L; ++i) W.at(i, j) = -W.at(i, j);
  };

  for (;;) {
    Eigen::Index js = -1;
    if (stage == 1) {
      double best = -1;
      for (Eigen::Index j = c; j < k; ++j) {
        if (std::fabs(W.at(L, j)) > static_cast<double>(k)) continue;
        if (std::fabs(W.at(D, j)) > best) {
          best = std::fabs(W.at(D, j));
          js = j;
        }
      }
      negate = W.at(D, js) < 0;
      if (negate) negateColumnOutside(js);
    } else {
      double best = -kBig;
      for (Eigen::Index j = c; j < k; ++j) {
        double d = W.at(D, j);
        if (d < 0) {
          if (d > -2) continue;
          d = -d - 2;
        }
        if (d > best) {
          best = d;
          js = j;
        }
      }
      if (best <= kTolerance) break;  // optimal
      negate = W.at(D, js) <= 0;
      if (negate) {
        negateColumnOutside(js);
        W.at(D, js) -= 2;
        W.at(E, js) -= 2;
      }
    }

    // Ratio test with passing through. Every row is written to the list and
    // kept only when it is a candidate, so that the scan does not branch on
    // the signs of the column, which follow no pattern.
    list.Reset(n - r);
    {
      Eigen::Index i = r;
#if defined(__SSE2__)
      // Two rows a step share one division instruction, each ratio the
      // quotient it is alone.
      for (; i + 2 <= n; i += 2) {
        double* w0 = W.row(i);
        double* w1 = W.row(i + 1);
        if (negate) {
          w0[js] = -w0[js];
          w1[js] = -w1[js];
        }
        const double a0 = w0[js], a1 = w1[js];
        double ratio[2];
        _mm_storeu_pd(ratio, _mm_div_pd(_mm_set_pd(w1[RHS], w0[RHS]), _mm_set_pd(a1, a0)));
        list.AppendIf(a0 > kTolerance, ratio[0], i);
        list.AppendIf(a1 > kTolerance, ratio[1], i + 1);
      }
#endif
      for (; i < n; ++i) {
        double* w = W.row(i);
        if (negate) w[js] = -w[js];
        const double a = w[js];
        list.AppendIf(a > kTolerance, w[RHS] / a, i);
      }
    }
    list.Build();
    Eigen::Index is = -1;
    while (list.size() > 0) {
      const Eigen::Index at = list.Smallest();
      if (at < 0) return Failed(result, RegressionQuantileFailure::Overflow);
      const Eigen::Index row = list.Row(at);
      list.Remove(at);
      const double pivot = W.at(row, js);
      if (W.at(D, js) - pivot - pivot > kTolerance) {
        // Pass the row through its bound: the residual changes sign and
        // the costs move by twice the row.
        double* w = W.row(row);
        double* d = W.row(D);
        double* e = W.row(E);
        for (Eigen::Index j = c; j <= RHS; ++j) {
          const double v = w[j];
          d[j] = d[j] - v - v;
          e[j] = e[j] - v - v;
          w[j] = -v;
        }
        w[LAB] = -w[LAB];
        if (++result.passThroughs >= maxPasses) return Failed(result, RegressionQuantileFailure::PassThroughLimit);
        if (!goOn()) return Failed(result, RegressionQuantileFailure::Cancelled);
        continue;
      }
      is = row;
      break;
    }

    if (is < 0) {
      // No candidate row.
      if (stage == 2) return Failed(result, RegressionQuantileFailure::NoPivotRow);
      for (Eigen::Index i = 0; i <= L; ++i) std::swap(W.at(i, c), W.at(i, js));
      ++c;
      ++result.dependentCount;
    } else {
      const double pivot = W.at(is, js);
      double* prow = W.row(is);
      for (Eigen::Index j = c; j <= RHS; ++j)
        if (j != js) prow[j] /= pivot;
      // The pivot row with a 0 in the pivot column: every other row then
      // takes one plain pass over its columns, whose entry in the pivot
      // column is overwritten afterwards.
      for (Eigen::Index j = c; j <= RHS; ++j) multiplier[static_cast<size_t>(j)] = j == js ? 0.0 : prow[j];
      const double* const mult = multiplier.data();
      for (Eigen::Index i = 0; i <= F; ++i) {
        if (i == is) continue;
        double* w = W.row(i);
        const double v = w[js];
        if (v != 0) SubtractMultiple(w, mult, v, c, RHS + 1);
        w[js] = -v / pivot;
      }
      prow[js] = 1 / pivot;
      std::swap(prow[LAB], W.at(L, js));
      ++p;
      result.pivots = p;
      for (Eigen::Index j = c; j <= RHS; ++j)
        if (!std::isfinite(W.at(D, j)) || !std::isfinite(prow[j]))
          return Failed(result, RegressionQuantileFailure::Overflow);
      if (p >= maxPivots) return Failed(result, RegressionQuantileFailure::PivotLimit);
      if (!goOn()) return Failed(result, RegressionQuantileFailure::Cancelled);
      if (stage == 2) continue;
      ++r;
      // The coefficient just entered moves up to the rows that hold
      // coefficients, above the free rows.
      const Eigen::Index to = static_cast<Eigen::Index>(p - 1);
      if (to != is)
        for (Eigen::Index j = c; j <= LAB; ++j) std::swap(W.at(is, j), W.at(to, j));
    }
    if (c + p == k) stage = 2;
  }

  Eigen::VectorXd x = Eigen::VectorXd::Zero(k);
  for (Eigen::Index i = 0; i < r; ++i) {
    const double s = Orientation(W.at(i, LAB));
    const auto g = static_cast<Eigen::Index>(s * W.at(i, LAB));
    x(g - 1) = s * W.at(i, RHS);
  }
  if (!x.allFinite()) return Failed(result, RegressionQuantileFailure::Overflow);
  result.b.resize(k);
  for (Eigen::Index j = 0; j < k; ++j) result.b(j) = static_cast<double>(static_cast<float>(x(j)));
  result.status = NumericStatus::Success;
  result.failure = RegressionQuantileFailure::None;
  return result;
}

}  // namespace tav
