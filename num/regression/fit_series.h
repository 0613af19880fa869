#pragma once
// The series a linear fit leaves for every observation of the data set, not
// only the estimation sample: residuals, fitted values and the nonlinear
// time trend. X holds the regressors at every observation (n x k), y the
// dependent variable; a value equal to the missing-value code m (m not 0)
// marks an observation without a value, and the series then hold m there.
#include <Eigen/Core>
#include <vector>

namespace tav {

// y - X b where y and every regressor have a value, else m.
Eigen::VectorXd ResidualSeries(const Eigen::Ref<const Eigen::VectorXd>& y, const Eigen::Ref<const Eigen::MatrixXd>& X,
                               const Eigen::Ref<const Eigen::VectorXd>& b, double m);
// X b where every regressor has a value (y does not matter: the forecast
// period has fitted values), else m.
Eigen::VectorXd ResponseSeries(const Eigen::Ref<const Eigen::MatrixXd>& X, const Eigen::Ref<const Eigen::VectorXd>& b,
                               double m);
// The part of the fit carried by the columns given (from 0): the sum of
// b(i) x(i, t) over them, m where any of them has no value.
Eigen::VectorXd PartialFitSeries(const Eigen::Ref<const Eigen::MatrixXd>& X, const Eigen::Ref<const Eigen::VectorXd>& b,
                                 const std::vector<int>& columns, double m);

}  // namespace tav
