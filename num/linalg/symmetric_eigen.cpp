#include "num/linalg/symmetric_eigen.h"
#include "num/core/not_a_number.h"

#include <cmath>
#include <limits>
#include <utility>

namespace tav {
namespace {

bool IsSquare(const Eigen::Ref<const Eigen::MatrixXd>& M) { return M.rows() == M.cols(); }

// The Jacobi rotation applied to one pair of elements, both new values from
// the old ones.
inline void Rotate(double& x, double& y, double s, double tau) {
  const double oldX = x;
  const double oldY = y;
  x = oldX - s * (oldY + oldX * tau);
  y = oldY + s * (oldX - oldY * tau);
}

// Descending by signed value; an exchange only on strict order, so equal
// eigenvalues keep the order the rotations left them in.
void SortDescending(Eigen::VectorXd& d, Eigen::MatrixXd& V) {
  const Eigen::Index n = d.size();
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (Eigen::Index k = 1; k < n; ++k) {
      if (d(k) > d(k - 1)) {
        std::swap(d(k - 1), d(k));
        V.col(k - 1).swap(V.col(k));
        exchanged = true;
      }
    }
  }
}

// C = X Y, each element summed from 0 in ascending order of k.
Eigen::MatrixXd Multiply(const Eigen::MatrixXd& X, const Eigen::MatrixXd& Y) {
  const Eigen::Index n = X.rows();
  Eigen::MatrixXd C(n, Y.cols());
  for (Eigen::Index i = 0; i < n; ++i) {
    for (Eigen::Index j = 0; j < Y.cols(); ++j) {
      double sum = 0;
      for (Eigen::Index k = 0; k < X.cols(); ++k) sum += X(i, k) * Y(k, j);
      C(i, j) = sum;
    }
  }
  return C;
}

NumericStatus Worse(NumericStatus a, NumericStatus b) { return a == NumericStatus::Success ? b : a; }

}  // namespace

SymmetricEigenResult SymmetricEigen(const Eigen::Ref<const Eigen::MatrixXd>& A, SymmetricEigenOptions options) {
  SymmetricEigenResult result;
  const Eigen::Index n = A.rows();
  if (n == 0 || !IsSquare(A) || !A.allFinite()) return result;

  result.status = NumericStatus::Success;
  if (n == 1) {
    result.d = A.diagonal();
    result.V = Eigen::MatrixXd::Identity(1, 1);
    return result;
  }

  Eigen::MatrixXd W = A;  // only its upper triangle is read and changed
  Eigen::MatrixXd V = Eigen::MatrixXd::Identity(n, n);
  Eigen::VectorXd d = W.diagonal();
  // b holds the diagonal at the start of the sweep and z what the sweep's
  // rotations have added to it, so that rounding does not build up in d.
  Eigen::VectorXd b = d;
  Eigen::VectorXd z = Eigen::VectorXd::Zero(n);
  const double nn = static_cast<double>(n) * static_cast<double>(n);

  for (int sweep = 1;; ++sweep) {
    double sm = 0;
    for (Eigen::Index p = 0; p < n - 1; ++p)
      for (Eigen::Index q = p + 1; q < n; ++q) sm += std::fabs(W(p, q));
    if (sm == 0) break;
    // Checked after the convergence test, so that a last permitted sweep that
    // does converge counts as converged.
    if (sweep > options.maxSweeps) {
      result.status = NumericStatus::NoConvergence;
      break;
    }
    // The first sweeps rotate only the large elements, which saves work while
    // everything is still far from diagonal.
    const double tresh = sweep < 4 ? 0.2 * sm / nn : 0.0;

    for (Eigen::Index p = 0; p < n - 1; ++p) {
      for (Eigen::Index q = p + 1; q < n; ++q) {
        const double g = 100 * std::fabs(W(p, q));
        // After four sweeps an element too small to change either diagonal
        // element is set to zero outright: this is what lets the sum reach
        // exactly 0.
        if (sweep > 4 && std::fabs(d(p)) + g == std::fabs(d(p)) && std::fabs(d(q)) + g == std::fabs(d(q))) {
          W(p, q) = 0;
        } else if (std::fabs(W(p, q)) > tresh) {
          double h = d(q) - d(p);
          double t;
          if (std::fabs(h) + g == std::fabs(h)) {
            t = W(p, q) / h;  // theta^2 would overflow; t = 1/(2 theta)
          } else {
            const double theta = 0.5 * h / W(p, q);
            t = 1 / (std::fabs(theta) + std::sqrt(theta * theta + 1));
            if (theta < 0) t = -t;
          }
          const double c = 1 / std::sqrt(t * t + 1);
          const double s = t * c;
          const double tau = s / (1 + c);
          h = t * W(p, q);
          z(p) -= h;
          z(q) += h;
          d(p) -= h;
          d(q) += h;
          W(p, q) = 0;
          for (Eigen::Index j = 0; j < p; ++j) Rotate(W(j, p), W(j, q), s, tau);
          for (Eigen::Index j = p + 1; j < q; ++j) Rotate(W(p, j), W(j, q), s, tau);
          for (Eigen::Index j = q + 1; j < n; ++j) Rotate(W(p, j), W(q, j), s, tau);
          for (Eigen::Index j = 0; j < n; ++j) Rotate(V(j, p), V(j, q), s, tau);
        }
      }
    }
    b += z;
    d = b;
    z.setZero();
    result.sweeps = sweep;
  }

  SortDescending(d, V);
  result.d = std::move(d);
  result.V = std::move(V);
  return result;
}

MatrixPowerResult SymmetricMatrixPower(double power, const Eigen::Ref<const Eigen::MatrixXd>& V,
                                       const Eigen::Ref<const Eigen::VectorXd>& lambda) {
  MatrixPowerResult result;
  const Eigen::Index n = lambda.size();
  if (n == 0 || V.rows() != n || V.cols() != n) return result;

  Eigen::VectorXd w(n);
  bool defined = true;
  for (Eigen::Index k = 0; k < n; ++k) {
    w(k) = std::pow(lambda(k), power);
    if (!std::isfinite(w(k))) defined = false;
  }
  result.P.resize(n, n);
  for (Eigen::Index i = 0; i < n; ++i) {
    for (Eigen::Index j = 0; j < n; ++j) {
      double sum = 0;
      for (Eigen::Index k = 0; k < n; ++k) sum += w(k) * V(i, k) * V(j, k);
      result.P(i, j) = sum;
    }
  }
  result.status = defined ? NumericStatus::Success : NumericStatus::InvalidInput;
  return result;
}

GeneralizedEigenResult GeneralizedEigen(const Eigen::Ref<const Eigen::MatrixXd>& A,
                                        const Eigen::Ref<const Eigen::MatrixXd>& B, SymmetricEigenOptions options) {
  GeneralizedEigenResult result;
  const Eigen::Index n = A.rows();
  if (n == 0 || !IsSquare(A) || B.rows() != n || B.cols() != n || !A.allFinite() || !B.allFinite()) return result;

  if (n == 1) {
    if (!(B(0, 0) > 0)) return result;
    result.lambda = Eigen::VectorXd::Constant(1, A(0, 0) / B(0, 0));
    result.V = Eigen::MatrixXd::Identity(1, 1);
    result.status = NumericStatus::Success;
    return result;
  }

  const SymmetricEigenResult eb = SymmetricEigen(B, options);
  result.sweeps = eb.sweeps;
  // B^(-1/2) needs every eigenvalue of B positive.
  if (eb.status == NumericStatus::InvalidInput || !(eb.d.minCoeff() > 0)) {
    result.lambda = Eigen::VectorXd::Constant(n, kNaN);
    result.V = Eigen::MatrixXd::Constant(n, n, kNaN);
    return result;
  }
  const Eigen::MatrixXd Bw = SymmetricMatrixPower(-0.5, eb.V, eb.d).P;
  const Eigen::MatrixXd C = Multiply(Multiply(Bw, A), Bw);

  SymmetricEigenResult ec = SymmetricEigen(C, options);
  result.sweeps += ec.sweeps;
  result.status = Worse(eb.status, ec.status);
  result.lambda = std::move(ec.d);
  result.V = Multiply(Bw, ec.V);

  // Scale each x_k so that its largest component is 1; on ties the first
  // such row wins.
  for (Eigen::Index k = 0; k < n; ++k) {
    Eigen::Index r = 0;
    for (Eigen::Index row = 1; row < n; ++row)
      if (std::fabs(result.V(row, k)) > std::fabs(result.V(r, k))) r = row;
    const double pivot = result.V(r, k);
    for (Eigen::Index row = 0; row < n; ++row) result.V(row, k) /= pivot;
  }
  return result;
}

DecompositionResult LDUDecomposition(Eigen::Ref<Eigen::MatrixXd> M) {
  DecompositionResult result;
  const Eigen::Index n = M.rows();
  if (n == 0 || M.cols() != n || !M.allFinite()) return result;

  result.status = NumericStatus::Success;
  for (Eigen::Index k = 0; k < n; ++k) {
    for (Eigen::Index i = 0; i < k; ++i) {
      double sum = 0;
      for (Eigen::Index j = 0; j < i; ++j) sum += M(i, j) * M(j, k);
      M(i, k) -= sum;
    }
    for (Eigen::Index i = k; i < n; ++i) {
      double sum = 0;
      for (Eigen::Index j = 0; j < k; ++j) sum += M(i, j) * M(j, k);
      M(i, k) -= sum;
    }
    if (M(k, k) == 0) {
      result.status = NumericStatus::NumericalIssue;
      result.fail = 1;
      result.pivotColumn = static_cast<int>(k);
      return result;
    }
    if (k < n - 1) {
      const double r = 1 / M(k, k);
      for (Eigen::Index i = k + 1; i < n; ++i) M(i, k) *= r;
    }
  }
  for (Eigen::Index i = 0; i < n; ++i)
    for (Eigen::Index j = i + 1; j < n; ++j) M(i, j) /= M(i, i);
  return result;
}

LLDecompositionResult LLDecomposition(const Eigen::Ref<const Eigen::MatrixXd>& A) {
  LLDecompositionResult result;
  result.L = A;
  const DecompositionResult ldu = LDUDecomposition(result.L);
  result.status = ldu.status;
  result.fail = ldu.fail;
  result.pivotColumn = ldu.pivotColumn;
  if (ldu.status != NumericStatus::Success) return result;

  const Eigen::Index n = result.L.rows();
  for (Eigen::Index i = 0; i < n; ++i) {
    if (result.L(i, i) < 0) {
      result.status = NumericStatus::NumericalIssue;
      result.fail = 1;
      result.pivotColumn = static_cast<int>(i);
      return result;
    }
  }
  Eigen::VectorXd r(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    r(i) = std::sqrt(result.L(i, i));
    result.L(i, i) = 1;
    for (Eigen::Index j = i + 1; j < n; ++j) result.L(i, j) = 0;
  }
  for (Eigen::Index i = 0; i < n; ++i)
    for (Eigen::Index j = 0; j <= i; ++j) result.L(i, j) *= r(j);
  return result;
}

}  // namespace tav
