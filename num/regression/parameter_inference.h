#pragma once
// What every estimator's results say about one parameter: its standard
// error, its t-value and the two-sided p-value of the normal approximation,
// from the estimates b, the variance matrix V of sqrt(n)(b - b0) and the
// sample size n. The results texts of every estimator read these, so that a
// t-value is formed in one place only.
#include <Eigen/Core>

namespace tav {

struct ParameterInference {
  Eigen::VectorXd b;
  Eigen::MatrixXd V;  // of sqrt(n)(b - b0)
  double n = 0;

  int size() const { return static_cast<int>(b.size()); }
  // V(i, i) above 0 (not NaN): the t-value exists. i from 0.
  bool hasTValue(int i) const { return V(i, i) > 0.0; }
  double standardError(int i) const;  // sqrt(V(i, i) / n)
  double tValue(int i) const;         // sqrt(n) b(i) / sqrt(V(i, i)); 0 without a t-value
  double pValue(int i) const;         // two-sided, normal: 2 (1 - Phi(|t|))
};

}  // namespace tav
