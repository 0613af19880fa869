#pragma once
// The models of the reference scripts in tests/reference/regression/, built
// from the input data those scripts wrote. The estimators' tests check their
// numbers, the printers' tests their texts, on the same models.
#include <Eigen/Core>

#include "num/quantile/quantile_regression.h"
#include "num/regression/least_squares.h"
#include "num/regression/two_stage_least_squares.h"
#include "tests/num/regression/reference_values.h"

namespace tav::test {

// The code the variable selection stores when a data set has none.
inline constexpr double kReferenceMissing = -99999.99;

// y on x1, x2, x3 and the intercept over the cross-section, y and the x's
// times scale (the slopes stay, the intercept follows the scale); the
// missing-value code stays the code in any units.
inline LeastSquaresSpecification LeastSquaresCrossSectionModel(double scale = 1) {
  auto c = ReadInputColumns("least_squares_cross_input.csv", kReferenceMissing);
  LeastSquaresSpecification s;
  const auto n = static_cast<Eigen::Index>(c["y"].size());
  s.y = Eigen::Map<Eigen::VectorXd>(c["y"].data(), n);
  s.X.resize(n, 4);
  s.X.col(0) = Eigen::Map<Eigen::VectorXd>(c["x1"].data(), n);
  s.X.col(1) = Eigen::Map<Eigen::VectorXd>(c["x2"].data(), n);
  s.X.col(2) = Eigen::Map<Eigen::VectorXd>(c["x3"].data(), n);
  s.X.col(3).setOnes();
  s.missingCode = kReferenceMissing;
  s.interceptChosen = true;
  for (Eigen::Index t = 0; t < n; ++t) {
    if (s.y(t) != s.missingCode) s.y(t) *= scale;
    for (Eigen::Index j = 0; j < 3; ++j)
      if (s.X(t, j) != s.missingCode) s.X(t, j) *= scale;
  }
  return s;
}

// The median regression of tests/reference/quantile/regression_quantile.R:
// y on x1, x2, x3 and the intercept, y times scale.
inline QuantileRegressionSpecification QuantileReferenceModel(double scale = 1) {
  auto cols = ReadInputColumns("../quantile/regression_quantile_input.csv", kReferenceMissing);
  const auto n = static_cast<Eigen::Index>(cols["y"].size());
  QuantileRegressionSpecification spec;
  spec.y = scale * Eigen::Map<Eigen::VectorXd>(cols["y"].data(), n);
  spec.X.resize(n, 4);
  spec.X.col(0) = Eigen::Map<Eigen::VectorXd>(cols["x1"].data(), n);
  spec.X.col(1) = Eigen::Map<Eigen::VectorXd>(cols["x2"].data(), n);
  spec.X.col(2) = Eigen::Map<Eigen::VectorXd>(cols["x3"].data(), n);
  spec.X.col(3).setOnes();
  return spec;
}

// y on x, x(-1), y(-1) and the intercept, over observations 2..T: the
// largest lag takes the first observation off the sample.
inline LeastSquaresSpecification LeastSquaresTimeSeriesModel() {
  auto c = ReadInputColumns("least_squares_ts_input.csv", kReferenceMissing);
  const std::vector<double>& y = c["y"];
  const std::vector<double>& x = c["x"];
  const int n = static_cast<int>(y.size()) - 1;
  LeastSquaresSpecification s;
  s.y.resize(n);
  s.X.resize(n, 4);
  for (int t = 0; t < n; ++t) {
    s.y(t) = y[t + 1];
    s.X(t, 0) = x[t + 1];
    s.X(t, 1) = x[t];
    s.X(t, 2) = y[t];
    s.X(t, 3) = 1;
  }
  s.missingCode = kReferenceMissing;
  s.timeSeries = true;
  s.largestYLag = 1;
  s.interceptChosen = true;
  return s;
}

// y on the endogenous x, the exogenous w and the intercept (IVFIT's
// regressor file lists the model's variables first, the constant last);
// instruments w, z1, z2 and the intercept.
inline TwoStageLeastSquaresSpecification TwoStageReferenceModel() {
  auto c = ReadInputColumns("two_stage_least_squares_input.csv", 0);
  const Eigen::Index n = static_cast<Eigen::Index>(c["y"].size());
  auto column = [&](const char* name) { return Eigen::Map<Eigen::VectorXd>(c[name].data(), n); };
  TwoStageLeastSquaresSpecification s;
  s.y = column("y");
  s.X.resize(n, 3);
  s.X << column("x"), column("w"), Eigen::VectorXd::Ones(n);
  s.Z.resize(n, 4);
  s.Z << column("w"), column("z1"), column("z2"), Eigen::VectorXd::Ones(n);
  s.yName = "y";
  s.regressorNames = {"x", "w", "1"};
  return s;
}

}  // namespace tav::test
