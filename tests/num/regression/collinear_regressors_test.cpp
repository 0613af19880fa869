// A regressor (or instrument) that the others explain exactly, or to within
// what the regression inversion refuses (a share of its second moment below
// 1e-20), is refused by the estimators wherever it stands and in whatever
// units the data come; one that is merely close to the others is estimated.
#include <gtest/gtest.h>

#include <vector>

#include "num/regression/linear_gmm.h"
#include "num/regression/two_stage_least_squares.h"
#include "tests/num/regression/reference_models.h"

namespace tav {
namespace {

// Column c inserted at `position` among the columns of m.
Eigen::MatrixXd Inserted(const Eigen::MatrixXd& m, const Eigen::VectorXd& c, int position) {
  Eigen::MatrixXd out(m.rows(), m.cols() + 1);
  out << m.leftCols(position), c, m.rightCols(m.cols() - position);
  return out;
}

// a + b + d |a + b| e, with e a unit vector of alternating signs, which the
// data's other columns do not explain: its share of the second moment left
// unexplained is about d^2.
Eigen::VectorXd NearSum(const Eigen::VectorXd& a, const Eigen::VectorXd& b, double d) {
  Eigen::VectorXd e(a.size());
  for (Eigen::Index t = 0; t < e.size(); ++t) e(t) = t % 2 == 0 ? 1 : -1;
  return a + b + d * (a + b).norm() / e.norm() * e;
}

// y on x1, x2 and the intercept over the cross-section's complete
// observations, with x1 + x2 (nearly) inserted at `position`; every
// variable but the intercept is multiplied by scale.
LeastSquaresSpecification WithCombination(double d, int position, double scale) {
  const LeastSquaresSpecification base = test::LeastSquaresCrossSectionModel();
  std::vector<Eigen::Index> rows;
  for (Eigen::Index t = 0; t < base.X.rows(); ++t)
    if (base.y(t) != base.missingCode && (base.X.row(t).array() != base.missingCode).all()) rows.push_back(t);
  const auto n = static_cast<Eigen::Index>(rows.size());
  const Eigen::VectorXd x1 = base.X.col(0)(rows), x2 = base.X.col(1)(rows);
  Eigen::MatrixXd X(n, 3);
  X << scale * x1, scale * x2, Eigen::VectorXd::Ones(n);
  LeastSquaresSpecification s;
  s.y = scale * base.y(rows);
  s.X = Inserted(X, scale * NearSum(x1, x2, d), position);
  s.missingCode = test::kReferenceMissing;
  s.interceptChosen = true;
  return s;
}

// The failures the programs report as multicollinearity.
bool Collinear(LeastSquaresFailure f) {
  return f == LeastSquaresFailure::NonPositiveEigenvalue || f == LeastSquaresFailure::SingularMatrix ||
         f == LeastSquaresFailure::NonPositiveInverseDiagonal || f == LeastSquaresFailure::NonPositiveVariance;
}

constexpr double kScales[] = {1.0, 1e-6, 1e3, 1e6, 1e10};

TEST(CollinearRegressors, RefusedWhereverTheyStandAndInAnyUnits) {
  // Exactly, and to 1e-16 and 1e-12 of its size (shares near 1e-32 and
  // 1e-24); before the pivot was judged ahead of a row brought in, a
  // dependent regressor followed by the intercept was estimated at the
  // larger scales.
  for (const double d : {0.0, 1e-16, 1e-12})
    for (const double scale : kScales)
      for (int position = 0; position < 4; ++position) {
        const LeastSquaresResult r = EstimateLeastSquares(WithCombination(d, position, scale));
        EXPECT_TRUE(Collinear(r.failure)) << "d " << d << " scale " << scale << " position " << position << " failure "
                                          << static_cast<int>(r.failure);
      }
}

TEST(CollinearRegressors, MerelyCloseOnesAreEstimatedAlike) {
  // A share near 1e-12 is ill-conditioned, not collinear: the same slopes
  // in any units and at any position. (At a scale of 1e-6 the smallest
  // eigenvalue, rounded to 15 decimals, is 0 and refuses it, as it does any
  // design whose moments are that small.)
  const LeastSquaresResult reference = EstimateLeastSquares(WithCombination(1e-6, 3, 1));
  ASSERT_EQ(reference.status, NumericStatus::Success);
  for (const double scale : {1.0, 1e3, 1e6, 1e10})
    for (int position = 0; position < 4; ++position) {
      const LeastSquaresResult r = EstimateLeastSquares(WithCombination(1e-6, position, scale));
      ASSERT_EQ(r.status, NumericStatus::Success) << "scale " << scale << " position " << position;
      // The combination, x1 and x2, where they stand here and in the reference.
      const int here[] = {position, position > 0 ? 0 : 1, position > 1 ? 1 : 2};
      const int there[] = {3, 0, 1};
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(r.b(here[j]) / reference.b(there[j]), 1, 1e-8)
            << "scale " << scale << " position " << position << " slope " << j;
    }
}

// The instrumental-variable model with x + w (nearly) inserted among the
// regressors at rPosition, or z1 + z2 among the instruments at zPosition
// (-1: none); every variable is multiplied by scale.
TwoStageLeastSquaresSpecification WithIvCombination(double d, int rPosition, int zPosition, double scale) {
  TwoStageLeastSquaresSpecification s = test::TwoStageReferenceModel();
  s.y *= scale;
  s.X.leftCols(2) *= scale;  // x and w, then the intercept
  s.Z.leftCols(3) *= scale;  // w, z1 and z2, then the intercept
  if (rPosition >= 0) s.X = Inserted(s.X, NearSum(s.X.col(0), s.X.col(1), d), rPosition);
  if (zPosition >= 0) s.Z = Inserted(s.Z, NearSum(s.Z.col(1), s.Z.col(2), d), zPosition);
  s.regressorNames.clear();
  return s;
}

TEST(CollinearRegressors, InstrumentalVariablesRefuseThemWhereverTheyStand) {
  for (const double d : {0.0, 1e-16, 1e-12})
    for (const double scale : kScales) {
      for (int position = 0; position < 4; ++position) {
        const TwoStageLeastSquaresResult r = EstimateTwoStageLeastSquares(WithIvCombination(d, position, -1, scale));
        EXPECT_EQ(r.failure, TwoStageLeastSquaresFailure::SingularSecondStage)
            << "regressor: d " << d << " scale " << scale << " position " << position;
      }
      for (int position = 0; position < 5; ++position) {
        const TwoStageLeastSquaresResult r = EstimateTwoStageLeastSquares(WithIvCombination(d, -1, position, scale));
        EXPECT_EQ(r.failure, TwoStageLeastSquaresFailure::SingularInstrumentMoments)
            << "instrument: d " << d << " scale " << scale << " position " << position;
      }
    }
}

// The linear GMM first step of y1 on x1, x2, x1 + x2 (nearly) and the
// intercept, instrumented by x1, z, w and the intercept, with the
// combination's parameter at `position` (from 0) and every variable but the
// intercept multiplied by scale.
LinearGmmSystem WithGmmCombination(double d, int position, double scale) {
  auto c = test::ReadInputColumns("linear_gmm_input.csv", 0);
  const auto n = static_cast<Eigen::Index>(c["y1"].size());
  auto column = [&](const char* name) {
    return Eigen::VectorXd(scale * Eigen::Map<Eigen::VectorXd>(c[name].data(), n));
  };
  LinearGmmSystem s;
  s.Y = column("y1");
  s.X.resize(n, 6);
  s.X << column("x1"), column("x2"), column("z"), column("w"), Eigen::VectorXd::Ones(n),
      NearSum(column("x1"), column("x2"), d);
  std::vector<int> parameters = {0, 1, 2};  // x1, x2 and the intercept, around the combination's
  parameters.insert(parameters.begin() + position, 3);
  const int regressor[] = {0, 1, 4, 5};  // of x1, x2, the intercept and the combination
  Eigen::MatrixXi map = Eigen::MatrixXi::Zero(6, 4);
  for (int l = 0; l < 4; ++l) map(regressor[parameters[static_cast<size_t>(l)]], l) = 1;
  s.parameterMap = {map};
  s.instruments = {{1, 3, 4, 5}};
  return s;
}

TEST(CollinearRegressors, LinearGmmRefusesThemWhereverTheyStand) {
  for (const double d : {0.0, 1e-16, 1e-12})
    for (const double scale : kScales)
      for (int position = 0; position < 4; ++position)
        EXPECT_EQ(EstimateFirstStep(WithGmmCombination(d, position, scale)).status, NumericStatus::NumericalIssue)
            << "d " << d << " scale " << scale << " position " << position;
  const LinearGmmEstimate close = EstimateFirstStep(WithGmmCombination(1e-6, 0, 1));
  EXPECT_EQ(close.status, NumericStatus::Success);
}

}  // namespace
}  // namespace tav
