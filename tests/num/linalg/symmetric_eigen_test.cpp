#include "num/linalg/symmetric_eigen.h"

#include "num/core/not_a_number.h"
#include "tests/support/random_matrices.h"
#include "tests/support/tolerance.h"

#include <gtest/gtest.h>
#include <Eigen/Cholesky>
#include <Eigen/Eigenvalues>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tav {
namespace {

using test::Abs;
using test::RandomPositiveDefinite;
using test::RandomSymmetric;

constexpr double kEps = std::numeric_limits<double>::epsilon();

Eigen::MatrixXd RandomMatrix(int rows, int cols, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1, 1);
  Eigen::MatrixXd M(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) M(i, j) = u(rng);
  return M;
}

Eigen::MatrixXd RandomOrthogonal(int n, std::mt19937& rng) {
  return Eigen::HouseholderQR<Eigen::MatrixXd>(RandomSymmetric(n, rng)).householderQ();
}

// Q diag(values) Q' with a random orthogonal Q: prescribed eigenvalues,
// ties and near-zeros included.
Eigen::MatrixXd WithEigenvalues(const Eigen::VectorXd& values, std::mt19937& rng) {
  const Eigen::MatrixXd Q = RandomOrthogonal(static_cast<int>(values.size()), rng);
  Eigen::MatrixXd A = Q * values.asDiagonal() * Q.transpose();
  return (A + A.transpose()) / 2;
}

// The checks every eigen decomposition must pass. Jacobi rotations are
// backward stable: residual and loss of orthogonality are small multiples of
// n eps ||A||, and eigenvalues agree with the oracle's to the same order
// (Weyl). The factor 20 covers the sweeps' accumulated rotations.
void ExpectEigenDecomposition(const Eigen::MatrixXd& A, const SymmetricEigenResult& r) {
  const int n = static_cast<int>(A.rows());
  const double norm = std::max(A.norm(), 1e-300);
  const double tol = 20 * n * kEps;
  ASSERT_EQ(r.status, NumericStatus::Success);
  ASSERT_EQ(r.d.size(), n);
  for (int k = 1; k < n; ++k) EXPECT_GE(r.d(k - 1), r.d(k)) << "not sorted at " << k;
  EXPECT_LE((A * r.V - r.V * r.d.asDiagonal()).norm(), tol * norm);
  EXPECT_LE((r.V.transpose() * r.V - Eigen::MatrixXd::Identity(n, n)).norm(), tol);
  const Eigen::VectorXd oracle = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(A).eigenvalues().reverse();
  EXPECT_LE((r.d - oracle).cwiseAbs().maxCoeff(), tol * norm);
}

TEST(SymmetricEigen, DecomposesRandomSymmetricMatrices) {
  std::mt19937 rng(20240611);
  for (int n : {2, 3, 5, 8, 13}) {
    for (double scale : {1e-4, 1.0, 1e5}) {
      SCOPED_TRACE("n = " + std::to_string(n) + ", scale = " + std::to_string(scale));
      const Eigen::MatrixXd A = RandomSymmetric(n, rng, scale);
      const SymmetricEigenResult r = SymmetricEigen(A);
      ExpectEigenDecomposition(A, r);
      EXPECT_GT(r.sweeps, 0);
      EXPECT_LE(r.sweeps, 50);
    }
  }
}

TEST(SymmetricEigen, TiesAndNearSingularMatrices) {
  std::mt19937 rng(7);
  const std::vector<Eigen::VectorXd> spectra = {
      (Eigen::VectorXd(6) << 3, 3, 1, 1, 1, -2).finished(),
      (Eigen::VectorXd(5) << 2, 2, 2, 2, 2).finished(),
      (Eigen::VectorXd(5) << 1, 1e-9, 1e-13, 0, -1e-12).finished(),
      (Eigen::VectorXd(4) << 1e8, 1, 1, 1e-8).finished(),
  };
  for (const Eigen::VectorXd& values : spectra) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<double>(values.data(), values.data() + values.size())));
    const Eigen::MatrixXd A = WithEigenvalues(values, rng);
    ExpectEigenDecomposition(A, SymmetricEigen(A));
  }
  // A rank-deficient Gram matrix: its zero eigenvalue comes out at rounding level.
  const Eigen::MatrixXd X = RandomMatrix(6, 5, rng);
  const Eigen::MatrixXd G = X * X.transpose();
  const SymmetricEigenResult r = SymmetricEigen(G);
  ExpectEigenDecomposition(G, r);
  EXPECT_LE(std::fabs(r.d(5)), 120 * kEps * G.norm());
}

TEST(SymmetricEigen, SmallCases) {
  // Diagonal: nothing to rotate; the sort permutes the identity's columns.
  const Eigen::MatrixXd D = Eigen::Vector4d(1, 4, -2, 3).asDiagonal();
  const SymmetricEigenResult diag = SymmetricEigen(D);
  EXPECT_EQ(diag.status, NumericStatus::Success);
  EXPECT_EQ(diag.sweeps, 0);
  EXPECT_EQ(diag.d, Eigen::Vector4d(4, 3, 1, -2));
  Eigen::MatrixXd P = Eigen::MatrixXd::Zero(4, 4);
  P(1, 0) = P(3, 1) = P(0, 2) = P(2, 3) = 1;
  EXPECT_EQ(diag.V, P);

  // Equal eigenvalues keep their order: the columns of e2 and e3 stay as they are.
  const Eigen::MatrixXd T = Eigen::Vector4d(1, 2, 2, 0).asDiagonal();
  Eigen::MatrixXd PT = Eigen::MatrixXd::Zero(4, 4);
  PT(1, 0) = PT(2, 1) = PT(0, 2) = PT(3, 3) = 1;
  EXPECT_EQ(SymmetricEigen(T).V, PT);

  // One rotation with theta = 0, t = 1.
  const Eigen::Matrix2d A{{2, 1}, {1, 2}};
  const SymmetricEigenResult two = SymmetricEigen(A);
  const double s = std::sqrt(0.5);
  EXPECT_EQ(two.d, Eigen::Vector2d(3, 1));
  EXPECT_TRUE(two.V.isApprox(Eigen::Matrix2d{{s, s}, {s, -s}}, 4 * kEps)) << two.V;

  const SymmetricEigenResult one = SymmetricEigen(Eigen::MatrixXd::Constant(1, 1, -7.5));
  EXPECT_EQ(one.status, NumericStatus::Success);
  EXPECT_EQ(one.d(0), -7.5);
  EXPECT_EQ(one.V(0, 0), 1);
}

TEST(SymmetricEigen, ReadsOnlyTheUpperTriangle) {
  std::mt19937 rng(3);
  const Eigen::MatrixXd A = RandomSymmetric(6, rng);
  Eigen::MatrixXd scrambled = A;
  scrambled.triangularView<Eigen::StrictlyLower>().setConstant(1e6);
  const SymmetricEigenResult a = SymmetricEigen(A);
  const SymmetricEigenResult b = SymmetricEigen(scrambled);
  EXPECT_EQ(a.d, b.d);
  EXPECT_EQ(a.V, b.V);
}

TEST(SymmetricEigen, SweepLimitIsReported) {
  std::mt19937 rng(11);
  const Eigen::MatrixXd A = RandomSymmetric(7, rng);
  const SymmetricEigenResult r = SymmetricEigen(A, {.maxSweeps = 1});
  EXPECT_EQ(r.status, NumericStatus::NoConvergence);
  EXPECT_EQ(r.sweeps, 1);
  // What came back is still a sorted, orthonormal set reached by rotations.
  for (int k = 1; k < 7; ++k) EXPECT_GE(r.d(k - 1), r.d(k));
  EXPECT_LE((r.V.transpose() * r.V - Eigen::MatrixXd::Identity(7, 7)).norm(), 1e-14);
  EXPECT_CLOSE(r.d.sum(), A.trace(), Abs(1e-14));

  EXPECT_EQ(SymmetricEigen(A).status, NumericStatus::Success);
}

TEST(SymmetricEigen, InvalidMatrices) {
  Eigen::MatrixXd withNaN = Eigen::MatrixXd::Identity(3, 3);
  withNaN(0, 2) = kNaN;
  for (const Eigen::MatrixXd& M : {Eigen::MatrixXd(0, 0), Eigen::MatrixXd(Eigen::MatrixXd::Zero(2, 3)), withNaN})
    EXPECT_EQ(SymmetricEigen(M).status, NumericStatus::InvalidInput);
}

TEST(SymmetricEigenPower, PowersFromTheDecomposition) {
  std::mt19937 rng(5);
  const Eigen::MatrixXd B = RandomPositiveDefinite(5, rng, 0.5);
  const SymmetricEigenResult e = SymmetricEigen(B);
  const double tol = 100 * kEps;

  const MatrixPowerResult one = SymmetricMatrixPower(1, e.V, e.d);
  EXPECT_EQ(one.status, NumericStatus::Success);
  EXPECT_TRUE(one.P.isApprox(B, tol));
  EXPECT_TRUE(SymmetricMatrixPower(2, e.V, e.d).P.isApprox(B * B, tol));
  const Eigen::MatrixXd R = SymmetricMatrixPower(-0.5, e.V, e.d).P;
  EXPECT_TRUE((R * B * R).isApprox(Eigen::MatrixXd::Identity(5, 5), tol));

  // An indefinite matrix has whole powers but no square root.
  const Eigen::MatrixXd A = RandomSymmetric(4, rng);
  const SymmetricEigenResult ea = SymmetricEigen(A);
  ASSERT_LT(ea.d.minCoeff(), 0);
  EXPECT_TRUE(SymmetricMatrixPower(3, ea.V, ea.d).P.isApprox(A * A * A, tol));
  EXPECT_EQ(SymmetricMatrixPower(0.5, ea.V, ea.d).status, NumericStatus::InvalidInput);
  EXPECT_EQ(SymmetricMatrixPower(-1, Eigen::Matrix2d::Identity(), Eigen::Vector2d(1, 0)).status,
            NumericStatus::InvalidInput);
}

// Eigenvalues of A x = lambda B x through B^(-1/2) A B^(-1/2): the errors of
// B^(-1/2) scale with the condition of B, so the comparison with the
// oracle's Cholesky-based solver allows cond(B) times a multiple of n eps,
// relative to the largest eigenvalue.
void ExpectGeneralized(const Eigen::MatrixXd& A, const Eigen::MatrixXd& B) {
  const int n = static_cast<int>(A.rows());
  const GeneralizedEigenResult r = GeneralizedEigen(A, B);
  ASSERT_EQ(r.status, NumericStatus::Success);
  const Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> oracle(A, B);
  const Eigen::VectorXd expected = oracle.eigenvalues().reverse();
  const Eigen::VectorXd bEigen = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(B).eigenvalues();
  const double cond = bEigen.maxCoeff() / bEigen.minCoeff();
  const double scale = expected.cwiseAbs().maxCoeff() + A.norm() / bEigen.maxCoeff();
  const double tol = 50 * n * kEps * cond;
  for (int k = 0; k < n; ++k) {
    EXPECT_CLOSE(r.lambda(k), expected(k), Abs(tol * scale)) << "eigenvalue " << k;
    const Eigen::VectorXd x = r.V.col(k);
    Eigen::Index largest;
    x.cwiseAbs().maxCoeff(&largest);
    EXPECT_EQ(x(largest), 1) << "column " << k << " is scaled by its largest component, sign included";
    EXPECT_LE((A * x - r.lambda(k) * B * x).norm(), tol * (A.norm() + std::fabs(r.lambda(k)) * B.norm()) * x.norm())
        << "column " << k;
  }
}

TEST(SymmetricEigenGeneralized, MatchesEigenSolver) {
  std::mt19937 rng(17);
  for (int n : {2, 4, 7, 10}) {
    SCOPED_TRACE("n = " + std::to_string(n));
    ExpectGeneralized(RandomSymmetric(n, rng), RandomPositiveDefinite(n, rng, 1.0));
  }
  // A nearly singular B (condition about 1e8) and a semidefinite A with a tie.
  Eigen::VectorXd bValues(5), aValues(5);
  bValues << 1, 0.5, 0.3, 1e-4, 1e-8;
  aValues << 2, 2, 1, 0, 0;
  ExpectGeneralized(WithEigenvalues(aValues, rng), WithEigenvalues(bValues, rng));
}

TEST(SymmetricEigenGeneralized, SmallCases) {
  const Eigen::Matrix2d A{{2, 1}, {1, 2}};
  const GeneralizedEigenResult r = GeneralizedEigen(A, Eigen::Matrix2d::Identity());
  EXPECT_TRUE(r.lambda.isApprox(Eigen::Vector2d(3, 1), 4 * kEps));
  EXPECT_TRUE(r.V.isApprox(Eigen::Matrix2d{{1, 1}, {1, -1}}, 4 * kEps)) << r.V;

  const GeneralizedEigenResult one =
      GeneralizedEigen(Eigen::MatrixXd::Constant(1, 1, 3), Eigen::MatrixXd::Constant(1, 1, 4));
  EXPECT_EQ(one.lambda(0), 0.75);
  EXPECT_EQ(one.V(0, 0), 1);

  // B must be positive definite.
  EXPECT_EQ(GeneralizedEigen(A, Eigen::Matrix2d{{1, 2}, {2, 1}}).status, NumericStatus::InvalidInput);
  EXPECT_EQ(GeneralizedEigen(A, Eigen::Matrix2d::Zero()).status, NumericStatus::InvalidInput);
  EXPECT_EQ(GeneralizedEigen(Eigen::MatrixXd::Ones(1, 1), Eigen::MatrixXd::Zero(1, 1)).status,
            NumericStatus::InvalidInput);
  EXPECT_EQ(GeneralizedEigen(A, Eigen::Matrix3d::Identity()).status, NumericStatus::InvalidInput);
}

TEST(SymmetricEigenDecomposition, SmallCases) {
  Eigen::MatrixXd M{{4, 2}, {2, 3}};
  const DecompositionResult ldu = LDUDecomposition(M);
  EXPECT_EQ(ldu.status, NumericStatus::Success);
  EXPECT_EQ(ldu.fail, 0);
  EXPECT_EQ(M, Eigen::MatrixXd({{4, 0.5}, {0.5, 2}}));

  const LLDecompositionResult ll = LLDecomposition(Eigen::Matrix2d{{4, 2}, {2, 3}});
  EXPECT_EQ(ll.fail, 0);
  EXPECT_EQ(ll.L, Eigen::MatrixXd({{2, 0}, {1, std::sqrt(2.0)}}));

  struct Failing {
    Eigen::MatrixXd A;
    int column;
  };
  const Failing failing[] = {
      {Eigen::MatrixXd{{0, 1}, {1, 0}}, 0},
      {Eigen::MatrixXd{{1, 2}, {2, 4}}, 1},
  };
  for (const Failing& f : failing) {
    Eigen::MatrixXd W = f.A;
    const DecompositionResult r = LDUDecomposition(W);
    EXPECT_EQ(r.fail, 1);
    EXPECT_EQ(r.status, NumericStatus::NumericalIssue);
    EXPECT_EQ(r.pivotColumn, f.column);
    const LLDecompositionResult l = LLDecomposition(f.A);
    EXPECT_EQ(l.fail, 1);
    EXPECT_EQ(l.pivotColumn, f.column);
  }
  // Indefinite: the second pivot is -3, which has no square root.
  const LLDecompositionResult indefinite = LLDecomposition(Eigen::Matrix2d{{1, 2}, {2, 1}});
  EXPECT_EQ(indefinite.fail, 1);
  EXPECT_EQ(indefinite.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(indefinite.pivotColumn, 1);

  EXPECT_EQ(LLDecomposition(Eigen::MatrixXd::Zero(2, 3)).status, NumericStatus::InvalidInput);
}

TEST(SymmetricEigenDecomposition, FactorsReproduceTheMatrix) {
  std::mt19937 rng(29);
  // Positive definite, from well to badly conditioned (a Hilbert matrix of
  // order 9 has condition about 5e11): Cholesky is backward stable, so
  // L L' = A to a small multiple of n eps ||A|| whatever the condition; the
  // factor itself is compared with the oracle's to cond(A) times that.
  Eigen::MatrixXd hilbert(9, 9);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) hilbert(i, j) = 1.0 / (i + j + 1);
  for (const Eigen::MatrixXd& A : {RandomPositiveDefinite(3, rng, 1.0), RandomPositiveDefinite(8, rng, 0.1),
                                   RandomPositiveDefinite(12, rng, 1e-6), hilbert}) {
    const int n = static_cast<int>(A.rows());
    const LLDecompositionResult r = LLDecomposition(A);
    ASSERT_EQ(r.status, NumericStatus::Success);
    EXPECT_TRUE(r.L.isLowerTriangular(0));
    EXPECT_LE((r.L * r.L.transpose() - A).norm(), 10 * n * kEps * A.norm());
    const Eigen::MatrixXd oracle = Eigen::LLT<Eigen::MatrixXd>(A).matrixL();
    EXPECT_LE((r.L - oracle).norm(), 1e-6 * oracle.norm()) << "n = " << n;
  }

  // A general square matrix: M = L D U with unit triangular L and U.
  Eigen::MatrixXd M = RandomMatrix(6, 6, rng) + 4 * Eigen::MatrixXd::Identity(6, 6);
  Eigen::MatrixXd W = M;
  ASSERT_EQ(LDUDecomposition(W).fail, 0);
  Eigen::MatrixXd L = W.triangularView<Eigen::UnitLower>();
  Eigen::MatrixXd U = W.triangularView<Eigen::UnitUpper>();
  EXPECT_LE((L * W.diagonal().asDiagonal() * U - M).norm(), 60 * kEps * M.norm());
}

}  // namespace
}  // namespace tav
