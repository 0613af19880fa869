#include "num/regression/fit_series.h"

namespace tav {
namespace {

bool RowHasValues(const Eigen::Ref<const Eigen::MatrixXd>& X, Eigen::Index t, double m) {
  return m == 0 || !(X.row(t).array() == m).any();
}

}  // namespace

Eigen::VectorXd ResidualSeries(const Eigen::Ref<const Eigen::VectorXd>& y, const Eigen::Ref<const Eigen::MatrixXd>& X,
                               const Eigen::Ref<const Eigen::VectorXd>& b, double m) {
  Eigen::VectorXd u(X.rows());
  for (Eigen::Index t = 0; t < X.rows(); ++t)
    u(t) = RowHasValues(X, t, m) && (m == 0 || y(t) != m) ? y(t) - X.row(t).dot(b) : m;
  return u;
}

Eigen::VectorXd ResponseSeries(const Eigen::Ref<const Eigen::MatrixXd>& X, const Eigen::Ref<const Eigen::VectorXd>& b,
                               double m) {
  Eigen::VectorXd g(X.rows());
  for (Eigen::Index t = 0; t < X.rows(); ++t) g(t) = RowHasValues(X, t, m) ? X.row(t).dot(b) : m;
  return g;
}

Eigen::VectorXd PartialFitSeries(const Eigen::Ref<const Eigen::MatrixXd>& X, const Eigen::Ref<const Eigen::VectorXd>& b,
                                 const std::vector<int>& columns, double m) {
  Eigen::VectorXd f(X.rows());
  for (Eigen::Index t = 0; t < X.rows(); ++t) {
    double sum = 0;
    bool missing = false;
    for (const int i : columns) {
      const double x = X(t, i);
      if (m != 0 && x == m) missing = true;
      sum += b(i) * x;
    }
    f(t) = missing ? m : sum;
  }
  return f;
}

}  // namespace tav
