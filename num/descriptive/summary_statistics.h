#pragma once
// Summary statistics of one variable and the moment, variance and
// correlation matrices of several: plain functions on the usable values, so
// the viewing programs and the tests share one computation.
#include <Eigen/Core>
#include <array>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

struct [[nodiscard]] SummaryStatistics {
  int n = 0;  // usable values
  // The sum and the variance are infinite when they lie beyond the range of
  // doubles; the mean and the standard error are then still the values'.
  double minimum = 0, maximum = 0, sum = 0;
  double mean = 0;      // valid when n >= 1
  double variance = 0;  // divisor n - 1; valid when n >= 2
  double standardError = 0;
  // Decile j + 1 (10% .. 90%): the sorted value at position decilePosition[j]
  // (from 1); a position of 0 means the decile is not reported.
  std::array<int, 9> decilePosition{};
  std::array<double, 9> decile{};
  // Success; InvalidInput when n < 2 (mean or variance undefined: no division is made).
  NumericStatus status = NumericStatus::InvalidInput;
};

// Position of the (10 j)% decile among n sorted values: (j / 10) n in double
// precision, rounded to a whole number with halves going to the even one.
int DecilePosition(int j, int n);

// The values in observation order; nothing is skipped here.
SummaryStatistics ComputeSummaryStatistics(const std::vector<double>& values);

struct [[nodiscard]] MomentMatrices {
  int n = 0;                 // complete observations (rows)
  Eigen::VectorXd mean;      // m(i)
  Eigen::VectorXd stdError;  // s(i), divisor n - 1
  Eigen::MatrixXd moments;   // X'X / n
  Eigen::MatrixXd variance;  // centred, divisor n - 1
  Eigen::MatrixXd correlation;
  bool correlationComputable = false;  // false with a constant variable
  // False when an element of the matrix lies beyond the range of doubles
  // (it is then infinite); the means, standard errors and correlations are
  // computed on each variable scaled by a power of two and exist all the same.
  bool momentsInRange = true;
  bool varianceInRange = true;
  // Success; InvalidInput with fewer than two complete observations (nothing but
  // n is then filled).
  NumericStatus status = NumericStatus::InvalidInput;
};

// A variable counts as constant when its variance is below this.
inline constexpr double kConstantVarianceBound = 1e-25;

// The rows of x are the complete observations in observation order, one
// column a variable.
MomentMatrices ComputeMomentMatrices(const Eigen::Ref<const Eigen::MatrixXd>& x);

// Each column of the eigenvectors divided by its largest absolute element, so
// that element becomes 1 or -1 and every element keeps its sign.
Eigen::MatrixXd StandardizedEigenvectors(const Eigen::Ref<const Eigen::MatrixXd>& vectors);

}  // namespace tav
