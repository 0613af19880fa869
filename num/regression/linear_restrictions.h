#pragma once
// Linear restrictions R b = c on the k coefficients of an estimated model,
// and the quadratic form behind the Wald and KVB statistics:
//   q = (R b - c)' (R M R')^-1 (R b - c),
// M a variance matrix of sqrt(n)(b - beta) (the classical or the
// heteroskedasticity-consistent one, or the KVB matrix). The Wald statistic
// is n q, chi-square(m) under the null; the KVB statistic is n q / m, judged
// against its own table (num/regression/kvb_test.h).
//
// The windows gather the restrictions from the marked parameters: a joint
// test sets each marked coefficient to zero; a restriction typed as
// s0 s1 ... sp reads s0 = s1 b(j1) + ... + sp b(jp) over the p marked
// coefficients j1 < ... < jp.
#include <Eigen/Core>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

struct LinearRestrictions {
  Eigen::MatrixXd R;  // m x k
  Eigen::VectorXd c;  // m

  int count() const { return static_cast<int>(R.rows()); }
};

// b(j) = 0 for every marked position (0-based, increasing): R holds unit rows.
LinearRestrictions JointZeroRestrictions(int k, const std::vector<int>& marked);

// One restriction per row of numbers s0, s1, ..., sp (p = marked.size());
// numbers missing at the end of a row count as 0, numbers beyond p + 1 are
// not read.
LinearRestrictions RestrictionsOnMarked(int k, const std::vector<int>& marked,
                                        const std::vector<std::vector<double>>& rows);

struct [[nodiscard]] RestrictionQuadraticForm {
  double value = 0;  // (Rb - c)' (R M R')^-1 (Rb - c)
  // Success; NumericalIssue when R M R' is (near) singular (the suite's
  // inversion refuses a pivot below 1e-10 of its row); InvalidInput for sizes
  // that do not fit, no restriction, or a value that is not finite.
  NumericStatus status = NumericStatus::InvalidInput;
};

RestrictionQuadraticForm RestrictedQuadraticForm(const Eigen::VectorXd& b, const Eigen::MatrixXd& M,
                                                 const LinearRestrictions& restrictions);

struct [[nodiscard]] WaldStatistic {
  double value = 0;  // n (Rb - c)' (R V R')^-1 (Rb - c)
  int df = 0;        // m, the number of restrictions
  NumericStatus status = NumericStatus::InvalidInput;
};

// V is n times the variance matrix of b, as the hand-over file holds it.
WaldStatistic ComputeWaldStatistic(double n, const Eigen::VectorXd& b, const Eigen::MatrixXd& V,
                                   const LinearRestrictions& restrictions);

}  // namespace tav
