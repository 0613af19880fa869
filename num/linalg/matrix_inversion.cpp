#include "num/linalg/matrix_inversion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <Eigen/Cholesky>

#include "num/core/decimal.h"
#include "num/core/double_double_matrix.h"
#include "num/linalg/hidden_dependence.h"
#include "num/linalg/scaled_product.h"

namespace tav {
namespace {

// The decimal operations of one inversion; the first overflow or division
// by zero is remembered, so the loops stay plain arithmetic.
class Arithmetic {
 public:
  Decimal Sub(const Decimal& a, const Decimal& b) { return Check(Subtract(a, b)); }
  Decimal Add(const Decimal& a, const Decimal& b) { return Check(tav::Add(a, b)); }
  Decimal Mul(const Decimal& a, const Decimal& b) { return Check(Multiply(a, b)); }
  Decimal Div(const Decimal& a, const Decimal& b) { return Check(Divide(a, b)); }
  // a - b x f, the elimination's step, as two rounded operations.
  Decimal SubMul(const Decimal& a, const Decimal& b, const Decimal& f) {
    if (b.isZero()) return a;
    return Sub(a, Mul(b, f));
  }
  bool failed() const { return failed_; }

 private:
  Decimal Check(DecimalResult r) {
    if (r.status == DecimalStatus::Overflow || r.status == DecimalStatus::DivisionByZero) failed_ = true;
    return r.value;
  }
  bool failed_ = false;
};

// The power of ten at or just below |x| (x > 0): floor(log10 x), which is
// all the scaling needs; an exact power of ten that log10 misses by one
// only moves the scaled range a little.
int PowerOfTen(double x) { return static_cast<int>(std::floor(std::log10(x))); }

// x 10^k in two steps where 10^k alone would leave the doubles: a subnormal
// element's row is scaled by 10^310 or more.
double TimesPowerOfTen(double x, int k) {
  if (k > 300 || k < -300) return x * std::pow(10.0, k / 2) * std::pow(10.0, k - k / 2);
  return x * std::pow(10.0, k);
}

// Below this size an element of the scaled inverse has fewer than 17 of its
// digits in the decimal places (28 behind the point), and an element of the
// matrix below it relative to its row is lost from the scaled matrix
// altogether (1e-320 beside 1): such inverse elements come out 0 or short of
// digits, though the doubles may hold them (the inverse of
// [[1e-320 1][1 1e-320]] has -1e-320 on its diagonal).
constexpr double kThinElement = 1e-11;

// One step of refinement, X + X (I - A X), for the thin elements only: the
// residual from the doubles of A themselves in extended precision, whose
// exponent range holds the products of subnormal elements exactly or
// nearly. A correction is taken only where it stands clear of the
// residual's own rounding, so that an element that is 0 by cancellation
// stays 0; elsewhere the inverse is as the decimal elimination gave it.
void RefineThinElements(const Eigen::Ref<const Eigen::MatrixXd>& A, Eigen::MatrixXd& X,
                        const std::vector<std::pair<int, int>>& thin) {
  using Wide = long double;
  const Eigen::Index n = X.rows();
  const Wide roundoff = 4 * static_cast<Wide>(n + 1) * std::numeric_limits<Wide>::epsilon();
  const Eigen::MatrixXd X0 = X;
  std::vector<Wide> R(static_cast<size_t>(n)), S(static_cast<size_t>(n));
  int column = -1;
  for (const auto& [i, j] : thin) {
    if (j != column) {
      // Column j of I - A X and of |A| |X|.
      column = j;
      for (Eigen::Index k = 0; k < n; ++k) {
        Wide sum = 0, size = 0;
        for (Eigen::Index l = 0; l < n; ++l) {
          const Wide term = static_cast<Wide>(A(k, l)) * static_cast<Wide>(X0(l, j));
          sum += term;
          size += std::fabs(term);
        }
        R[static_cast<size_t>(k)] = (k == j ? Wide(1) : Wide(0)) - sum;
        S[static_cast<size_t>(k)] = size + (k == j ? Wide(1) : Wide(0));
      }
    }
    Wide correction = 0, noise = 0;
    for (Eigen::Index k = 0; k < n; ++k) {
      correction += static_cast<Wide>(X0(i, k)) * R[static_cast<size_t>(k)];
      noise += std::fabs(static_cast<Wide>(X0(i, k))) * S[static_cast<size_t>(k)];
    }
    if (std::fabs(correction) > roundoff * noise)
      X(i, j) = static_cast<double>(static_cast<Wide>(X0(i, j)) + correction);
  }
}

MatrixInversionResult Failed(InversionFailure failure, int column = -1) {
  MatrixInversionResult r;
  r.status = NumericStatus::NumericalIssue;
  r.failure = failure;
  r.failedColumn = column;
  return r;
}

MatrixInversionResult InvertOrderOne(double a) {
  if (a == 0) return Failed(InversionFailure::SingularPivot, 0);
  const double inv = 1 / a;
  if (!std::isfinite(inv)) return Failed(InversionFailure::InverseOverflow);
  MatrixInversionResult r;
  r.inverse = Eigen::MatrixXd::Constant(1, 1, inv);
  r.det = a;
  r.residual = std::fabs(a * inv - 1);
  r.singular = 0;
  r.status = NumericStatus::Success;
  return r;
}

}  // namespace

MatrixInversionResult InvertMatrix(const Eigen::Ref<const Eigen::MatrixXd>& A, int16_t order,
                                   MatrixInversionOptions options) {
  const int n = order;
  if (n < 1 || n > A.rows() || n > A.cols()) return {};
  const auto block = A.topLeftCorner(n, n);
  if (!block.allFinite()) return {};
  if (n == 1) return InvertOrderOne(A(0, 0));

  // Powers of ten: row i is scaled by 10^-e[i], then column j by 10^-f[j].
  std::vector<int> e(n, 0), f(n, 0);
  for (int i = 0; i < n; ++i) {
    const double m = block.row(i).cwiseAbs().maxCoeff();
    if (m > 0) e[i] = PowerOfTen(m);
  }
  for (int j = 0; j < n; ++j) {
    double m = 0;
    for (int i = 0; i < n; ++i)
      if (A(i, j) != 0) m = std::max(m, TimesPowerOfTen(std::fabs(A(i, j)), -e[i]));
    if (m > 0) f[j] = PowerOfTen(m);
  }

  // W = [B | I] with B the scaled matrix; rowSize holds the largest |B(i, j)|.
  const int w = 2 * n;
  std::vector<Decimal> W(static_cast<size_t>(n) * w);
  auto at = [&](int i, int j) -> Decimal& { return W[static_cast<size_t>(i) * w + j]; };
  std::vector<Decimal> B(static_cast<size_t>(n) * n);
  std::vector<double> rowSize(n, 0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const DecimalResult d = DecimalFromDouble(A(i, j), -(e[i] + f[j]));
      if (d.status == DecimalStatus::Overflow) return Failed(InversionFailure::OutOfDecimalRange);
      at(i, j) = B[static_cast<size_t>(i) * n + j] = d.value;
      rowSize[i] = std::max(rowSize[i], std::fabs(ToDouble(d.value)));
    }
    at(i, n + i) = Decimal(1);
  }

  // A symmetric matrix eliminated so far without a row brought in and with
  // pivots of one sign (definiteSign) has a definite leading block.
  bool definite = true;
  for (int i = 0; i < n && definite; ++i)
    for (int j = 0; j < i && definite; ++j) definite = A(i, j) == A(j, i);
  int definiteSign = 0;

  Arithmetic ar;
  ScaledProduct det;
  const Decimal hundred(100);
  for (int a = 0; a < n; ++a) {
    int r = a;
    Decimal best = ar.Mul(hundred, Abs(at(a, a)));
    for (int i = a + 1; i < n; ++i) {
      if (Abs(at(i, a)) > best) {
        best = Abs(at(i, a));
        r = i;
      }
    }
    if (r > a && definite) {
      const double diagonal = ToDouble(B[static_cast<size_t>(a) * n + a]);
      const auto value = [&](int i, int j) { return ToDouble(at(i, j)); };
      if (DependenceHiddenByRow(value, n, a, definiteSign, diagonal, options.relativeTolerance))
        return Failed(InversionFailure::SingularPivot, a);
    }
    if (r > a) {
      definite = false;
      const Decimal zero;
      const bool sameSign = (at(a, a) > zero) == (at(r, a) > zero);
      for (int j = 0; j < w; ++j) at(a, j) = sameSign ? ar.Add(at(a, j), at(r, j)) : ar.Sub(at(a, j), at(r, j));
      rowSize[a] = std::max(rowSize[a], rowSize[r]);
    }
    const Decimal pivot = at(a, a);
    const double size = std::fabs(ToDouble(pivot));
    if (pivot.isZero() || size < options.relativeTolerance * rowSize[a])
      return Failed(InversionFailure::SingularPivot, a);
    at(a, a) = Decimal(1);
    for (int j = a + 1; j < w; ++j)
      if (!at(a, j).isZero()) at(a, j) = ar.Div(at(a, j), pivot);
    det.Multiply(ToDouble(pivot));
    if (definite) {
      const int sign = pivot > Decimal() ? 1 : -1;
      if (definiteSign == 0) definiteSign = sign;
      definite = sign == definiteSign;
    }
    for (int i = a + 1; i < n; ++i) {
      const Decimal factor = at(i, a);
      at(i, a) = Decimal();
      if (factor.isZero()) continue;
      for (int j = a + 1; j < w; ++j) at(i, j) = ar.SubMul(at(i, j), at(a, j), factor);
    }
    if (ar.failed()) return Failed(InversionFailure::OutOfDecimalRange);
  }
  for (int a = n - 1; a >= 0; --a) {
    for (int i = a - 1; i >= 0; --i) {
      const Decimal factor = at(i, a);
      at(i, a) = Decimal();
      if (factor.isZero()) continue;
      for (int j = a + 1; j < w; ++j) at(i, j) = ar.SubMul(at(i, j), at(a, j), factor);
    }
    if (ar.failed()) return Failed(InversionFailure::OutOfDecimalRange);
  }

  // B times its inverse, against the identity.
  double residual = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      Decimal sum = i == j ? Decimal(-1) : Decimal();
      for (int k = 0; k < n; ++k) {
        const Decimal& b = B[static_cast<size_t>(i) * n + k];
        if (!b.isZero()) sum = ar.Add(sum, ar.Mul(b, at(k, n + j)));
      }
      residual = std::max(residual, std::fabs(ToDouble(sum)));
    }
  }
  if (ar.failed()) return Failed(InversionFailure::OutOfDecimalRange);
  if (!(residual <= options.residualTolerance)) {
    MatrixInversionResult r = Failed(InversionFailure::Residual);
    r.residual = residual;
    return r;
  }

  // A^-1 = C B^-1 R: element (i, j) carries 10^-(f[i] + e[j]).
  MatrixInversionResult result;
  result.inverse.resize(n, n);
  std::vector<std::pair<int, int>> thin;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double v = ToDouble(at(i, n + j), -(f[i] + e[j]));
      if (!std::isfinite(v)) return Failed(InversionFailure::InverseOverflow);
      result.inverse(i, j) = v;
      if (std::fabs(ToDouble(at(i, n + j))) < kThinElement) thin.emplace_back(i, j);
    }
  }
  if (!thin.empty()) {
    std::sort(thin.begin(), thin.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    RefineThinElements(block, result.inverse, thin);
  }
  long shift = 0;
  for (int i = 0; i < n; ++i) shift += e[i] + f[i];
  det.MultiplyPowerOfTen(shift);
  result.det = det.Value();
  result.singular = 0;
  result.status = NumericStatus::Success;
  result.residual = residual;
  return result;
}

MatrixInversionResult InvertMatrix(const Eigen::Ref<const Eigen::MatrixXd>& A, MatrixInversionOptions options) {
  if (A.rows() != A.cols() || A.rows() > 32767) return {};
  return InvertMatrix(A, static_cast<int16_t>(A.rows()), options);
}

MatrixInversionResult InvertMatrixN(const Eigen::Ref<const Eigen::MatrixXd>& A, double n,
                                    MatrixInversionOptions options) {
  if (!std::isfinite(n)) return {};
  double whole = std::floor(n);
  const double rest = n - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2) != 0)) whole += 1;
  if (whole < -32768 || whole > 32767) return {};
  return InvertMatrix(A, static_cast<int16_t>(whole), options);
}

InPlaceInversionResult InvertMatrixInPlace(Eigen::Ref<Eigen::MatrixXd> A, int16_t n, MatrixInversionOptions options) {
  MatrixInversionResult r = InvertMatrix(A, n, options);
  if (r.singular == 0) A.topLeftCorner(n, n) = r.inverse;
  return {r.singular, r.status, r.failure};
}

std::optional<Eigen::MatrixXd> InvertPositiveDefinite(const Eigen::MatrixXd& G) {
  const Eigen::Index K = G.rows();
  if (!G.allFinite() || (G.diagonal().array() <= 0.0).any()) return std::nullopt;
  const Eigen::VectorXd scale = G.diagonal().cwiseSqrt().cwiseInverse();
  const Eigen::MatrixXd scaled = scale.asDiagonal() * G * scale.asDiagonal();
  const Eigen::LLT<Eigen::MatrixXd> llt(scaled);
  if (llt.info() != Eigen::Success) return std::nullopt;
  const Eigen::MatrixXd factor = llt.matrixL();
  if ((factor.diagonal().array().square() < 1e-10).any()) return std::nullopt;
  Eigen::MatrixXd X = llt.solve(Eigen::MatrixXd::Identity(K, K));
  const DoubleDoubleMatrix product = DoubleDoubleMatrix::FromDouble(scaled) * DoubleDoubleMatrix::FromDouble(X);
  Eigen::MatrixXd residual(K, K);
  for (int i = 0; i < K; ++i)
    for (int j = 0; j < K; ++j) residual(i, j) = (DoubleDouble(i == j ? 1.0 : 0.0, 0.0) - product(i, j)).value();
  X += X * residual;
  // A new matrix: the diagonal scaling is taken element by element, and
  // would read the transpose of what it is writing.
  const Eigen::MatrixXd symmetric = 0.5 * (X + X.transpose());
  Eigen::MatrixXd inverse = scale.asDiagonal() * symmetric * scale.asDiagonal();
  if (!inverse.allFinite()) return std::nullopt;
  return inverse;
}

}  // namespace tav
