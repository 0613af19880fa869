/*
 * Inverts a square matrix in Decimal arithmetic by reducing the table [A | I] to [I | inverse],
 * and stores the table after each row operation so that the steps can be shown. A forward pass
 * scales the pivots and clears below them, a backward pass clears above, and the result is then
 * multiplied by a copy of A to measure its distance from the identity. Trouble on the way ends the
 * trace with a reason and the steps gathered so far. The public function then finds out whether
 * the ordinary inversion routine copes with a matrix the trace gave up on.
 */
#include "num/linalg/gauss_jordan_trace.h"

#include <cmath>

#include "num/linalg/matrix_inversion.h"

namespace tav {
namespace {

// The first overflow or division by zero is remembered; the trace then ends
// at the step in which it happened.
class TraceArithmetic {
 public:
  // The qualified name is needed because this member hides the free function Add.
  Decimal Add(const Decimal& a, const Decimal& b) { return Check(tav::Add(a, b)); }
  Decimal Sub(const Decimal& a, const Decimal& b) { return Check(Subtract(a, b)); }
  Decimal Mul(const Decimal& a, const Decimal& b) { return Check(Multiply(a, b)); }
  Decimal Div(const Decimal& a, const Decimal& b) { return Check(Divide(a, b)); }
  bool failed() const { return failed_; }

 private:
  // The flag is never cleared, so callers may run a whole row of operations and test failed() once
  // afterwards. An underflow does not set it.
  Decimal Check(DecimalResult r) {
    if (r.status == DecimalStatus::Overflow || r.status == DecimalStatus::DivisionByZero ||
        r.status == DecimalStatus::NotANumber)
      failed_ = true;
    return r.value;
  }
  bool failed_ = false;
};

GaussJordanTraceResult Ended(GaussJordanTraceResult r, GaussJordanEnd end) {
  r.end = end;
  r.invertedWithoutSteps = false;
  r.status = NumericStatus::NumericalIssue;
  r.statusValue = 0;
  r.singular = 1;
  return r;
}

// A single element is inverted in doubles without recording steps. The test on 1 / a refuses
// values such as 1e-310, whose reciprocal overflows to infinity.
GaussJordanTraceResult OrderOne(double a) {
  GaussJordanTraceResult r;
  r.n = 1;
  if (std::fabs(a) > 0 && std::isfinite(1 / a)) {
    r.end = GaussJordanEnd::Completed;
    r.inverseDoubles = Eigen::MatrixXd::Constant(1, 1, 1 / a);
    r.status = NumericStatus::Success;
    r.statusValue = 1;
    r.singular = 0;
    return r;
  }
  return Ended(r, a == 0 ? GaussJordanEnd::ZeroPivot : GaussJordanEnd::OutOfRange);
}

GaussJordanTraceResult Steps(const Eigen::Ref<const Eigen::MatrixXd>& A) {
  GaussJordanTraceResult r;
  const int n = static_cast<int>(A.rows());
  if (n < 1 || A.cols() != n || !A.allFinite()) return r;
  if (n == 1) return OrderOne(A(0, 0));
  r.n = n;
  const double scale = A.cwiseAbs().maxCoeff();
  // The tolerance follows the scale of the matrix: a largest element of 500 gives 5e-8. A zero
  // matrix gets the absolute 1e-10.
  r.pivotTolerance = scale > 0 ? 1e-10 * scale : 1e-10;

  DecimalTable W = DecimalTable::Zero(n, 2 * n);
  DecimalTable copy = DecimalTable::Zero(n, n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const DecimalResult d = DecimalFromDouble(A(i, j));
      if (d.status == DecimalStatus::Overflow || d.status == DecimalStatus::NotANumber)
        return Ended(r, GaussJordanEnd::OutOfRange);
      if (d.status == DecimalStatus::Underflow) {
        r.unheld = A(i, j);
        return Ended(r, GaussJordanEnd::BelowRange);
      }
      W.at(i, j) = copy.at(i, j) = d.value;
    }
    W.at(i, n + i) = Decimal(1);
  }
  r.start = W;

  TraceArithmetic ar;
  const Decimal zero;
  // Needs row k already scaled to a pivot of 1. Row k is zero left of column k in both passes, so
  // the update starts at k + 1, and the cleared element is set to an exact zero instead of a
  // rounded difference.
  auto eliminate = [&](int i, int k) {
    const Decimal f = W.at(i, k);
    W.at(i, k) = zero;
    for (int j = k + 1; j < 2 * n; ++j) W.at(i, j) = ar.Sub(W.at(i, j), ar.Mul(f, W.at(k, j)));
    if (ar.failed()) return false;
    // Each step holds a full n x 2n table: for n = 10 the 90 eliminations and 10 divisions alone
    // store 100 tables of 200 numbers.
    r.steps.push_back({GaussJordanStepKind::Eliminate, k, i, W, {}, {}, {}});
    return true;
  };

  double previousDet = 1;
  for (int k = 0; k < n; ++k) {
    r.steps.push_back({GaussJordanStepKind::Pivot, k, k, {}, {}, {}, {}});
    // A lower row is called in only if its element exceeds 100 times the pivot, and the largest
    // such element wins. With a pivot of 0.01 and 0.5 and 3 below it, the threshold is 1 and the
    // row with 3 is taken; with a zero pivot, a nonzero element is enough.
    Decimal threshold = ar.Mul(Decimal(100), Abs(W.at(k, k)));
    int support = -1;
    for (int i = k + 1; i < n; ++i) {
      if (Abs(W.at(i, k)) > threshold) {
        threshold = Abs(W.at(i, k));
        support = i;
      }
    }
    if (support >= 0) {
      // Adding on equal signs and subtracting otherwise makes the magnitudes add up, so the new
      // pivot cannot cancel out. Combining rows this way, unlike swapping them, leaves the
      // determinant unchanged, so the product of the pivots needs no sign correction.
      const bool add = (W.at(k, k) > zero) == (W.at(support, k) > zero);
      for (int j = 0; j < 2 * n; ++j)
        W.at(k, j) = add ? ar.Add(W.at(k, j), W.at(support, j)) : ar.Sub(W.at(k, j), W.at(support, j));
      if (ar.failed()) return Ended(r, GaussJordanEnd::OutOfRange);
      r.steps.push_back(
          {add ? GaussJordanStepKind::SupportAdd : GaussJordanStepKind::SupportSubtract, k, support, W, {}, {}, {}});
    }
    const Decimal p = W.at(k, k);
    // A pivot still zero here means that column k has nothing but zeros from the diagonal down.
    if (p.isZero()) return Ended(r, GaussJordanEnd::ZeroPivot);
    if (std::fabs(ToDouble(p)) < r.pivotTolerance) return Ended(r, GaussJordanEnd::NearSingular);
    W.at(k, k) = Decimal(1);
    for (int j = k + 1; j < 2 * n; ++j) W.at(k, j) = ar.Div(W.at(k, j), p);
    r.det *= ToDouble(p);
    if (ar.failed()) return Ended(r, GaussJordanEnd::OutOfRange);
    r.steps.push_back({GaussJordanStepKind::Divide, k, k, W, p, previousDet, r.det});
    previousDet = r.det;
    for (int i = k + 1; i < n; ++i)
      if (!eliminate(i, k)) return Ended(r, GaussJordanEnd::OutOfRange);
  }
  // Going from the last column back, row k is already zero between its pivot and the right half,
  // so columns cleared earlier stay cleared.
  for (int k = n - 1; k >= 0; --k)
    for (int i = k - 1; i >= 0; --i)
      if (!eliminate(i, k)) return Ended(r, GaussJordanEnd::OutOfRange);

  r.inverse = DecimalTable::Zero(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) r.inverse.at(i, j) = W.at(i, n + j);
  r.check = DecimalTable::Zero(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      Decimal s;
      // The product uses the copy because W no longer holds A.
      for (int l = 0; l < n; ++l) s = ar.Add(s, ar.Mul(copy.at(i, l), r.inverse.at(l, j)));
      r.check.at(i, j) = s;
      const Decimal dev = Abs(i == j ? ar.Sub(s, Decimal(1)) : s);
      if (dev > r.maxDeviation) r.maxDeviation = dev;
    }
  // A check that overflowed says nothing of the inverse: it is not handed out.
  if (ar.failed()) return Ended(r, GaussJordanEnd::InaccurateCheck);
  if (ToDouble(r.maxDeviation) > kGaussJordanCheckLimit) return Ended(r, GaussJordanEnd::InaccurateCheck);

  r.inverseDoubles.resize(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) r.inverseDoubles(i, j) = ToDouble(r.inverse.at(i, j));
  // The Decimal values passed the check, but their conversion to doubles must also be finite.
  if (!r.inverseDoubles.allFinite()) return Ended(r, GaussJordanEnd::OutOfRange);
  r.end = GaussJordanEnd::Completed;
  r.status = NumericStatus::Success;
  r.statusValue = 1;
  r.singular = 0;
  return r;
}

}  // namespace

GaussJordanTraceResult GaussJordanTrace(const Eigen::Ref<const Eigen::MatrixXd>& A) {
  GaussJordanTraceResult r = Steps(A);
  // Set only after Steps has returned, because Ended resets this flag to false.
  if (r.n >= 2 && r.end != GaussJordanEnd::Completed && r.end != GaussJordanEnd::InaccurateCheck)
    r.invertedWithoutSteps = InvertMatrix(A).singular == 0;
  return r;
}

}  // namespace tav
