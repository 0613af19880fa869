#pragma once
// Random symmetric test matrices from a seeded generator, shared by the tests
// of the matrix routines and of the messages shown when they fail.
#include <Eigen/Core>
#include <random>

namespace tav::test {

inline Eigen::MatrixXd RandomSymmetric(int n, std::mt19937& rng, double scale = 1) {
  std::uniform_real_distribution<double> u(-scale, scale);
  Eigen::MatrixXd A(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) A(i, j) = A(j, i) = u(rng);
  return A;
}

// M M' + shift I: positive definite, with the smallest eigenvalue at least shift.
inline Eigen::MatrixXd RandomPositiveDefinite(int n, std::mt19937& rng, double shift) {
  const Eigen::MatrixXd M = RandomSymmetric(n, rng);
  return M * M.transpose() + shift * Eigen::MatrixXd::Identity(n, n);
}

}  // namespace tav::test
