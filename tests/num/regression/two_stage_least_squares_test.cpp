// The two-stage least-squares estimator against R (AER's ivreg) and gretl
// (tsls) on the data their scripts wrote
// (tests/reference/regression/two_stage_least_squares.R, .inp), and its
// failures.
#include "num/regression/two_stage_least_squares.h"

#include <gtest/gtest.h>

#include <cmath>

#include "num/regression/least_squares.h"
#include "tests/num/regression/reference_models.h"
#include "tests/num/regression/reference_values.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;

// R and gretl solve by QR decompositions in double; the instruments are far
// from collinear here (condition numbers below 1e2), so they agree with the
// double-double moments to about 1e-14.
const test::Tolerance kTwoStageEstimates = Rel(1e-12);

TEST(TwoStageLeastSquares, AgreesWithRAndGretl) {
  const TwoStageLeastSquaresResult r = EstimateTwoStageLeastSquares(test::TwoStageReferenceModel());
  ASSERT_EQ(r.status, NumericStatus::Success);
  const test::ReferenceValues R("two_stage_least_squares.csv");
  const test::ReferenceValues gretl("two_stage_least_squares_gretl.csv");
  EXPECT_EQ(r.n, static_cast<int>(R("n")));
  EXPECT_EQ(r.k, 3);
  EXPECT_EQ(r.m, 4);
  for (int i = 0; i < r.k; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_CLOSE(r.b(i), R("b", i + 1), kTwoStageEstimates);
    EXPECT_CLOSE(r.b(i), gretl("b", i + 1), kTwoStageEstimates);
    // Both divide the residual sum of squares by n - k, as the program does.
    EXPECT_CLOSE(r.standardError(i), R("se", i + 1), kTwoStageEstimates);
    EXPECT_CLOSE(r.standardError(i), gretl("se", i + 1), kTwoStageEstimates);
    EXPECT_CLOSE(r.inference().tValue(i), R("t", i + 1), kTwoStageEstimates);
    EXPECT_CLOSE(r.inference().pValue(i), R("normal_p", i + 1), test::NormalPTolerance(r.inference().tValue(i)));
  }
  EXPECT_CLOSE(r.rss, R("rss"), kTwoStageEstimates);
  EXPECT_CLOSE(r.rss, gretl("rss"), kTwoStageEstimates);
  EXPECT_CLOSE(r.tss, R("tss"), kTwoStageEstimates);
  EXPECT_CLOSE(r.ser(), R("sigma"), kTwoStageEstimates);
  EXPECT_CLOSE(r.ser(), gretl("sigma"), kTwoStageEstimates);
  EXPECT_CLOSE(r.r2(), R("r2"), kTwoStageEstimates);
  EXPECT_CLOSE(r.adjustedR2(), R("adj_r2"), kTwoStageEstimates);
  // The residuals are those of the regressors themselves, not of their
  // first-stage fits.
  const TwoStageLeastSquaresSpecification spec = test::TwoStageReferenceModel();
  EXPECT_TRUE(r.residuals.isApprox(spec.y - spec.X * r.b, 1e-12));
  EXPECT_TRUE(r.fitted.isApprox(spec.X * r.b, 1e-14));
}

TEST(TwoStageLeastSquares, InstrumentsEqualToTheRegressorsGiveLeastSquares) {
  TwoStageLeastSquaresSpecification s = test::TwoStageReferenceModel();
  s.Z = s.X;
  const TwoStageLeastSquaresResult r = EstimateTwoStageLeastSquares(s);
  ASSERT_EQ(r.status, NumericStatus::Success);
  LeastSquaresSpecification ols;
  ols.y = s.y;
  ols.X = s.X;
  const LeastSquaresResult o = EstimateLeastSquares(ols);
  ASSERT_EQ(o.status, NumericStatus::Success);
  EXPECT_TRUE(r.b.isApprox(o.b, 1e-14));
  EXPECT_TRUE(r.V.isApprox(o.V, 1e-13));
  EXPECT_CLOSE(r.rss, o.rss, Rel(1e-14));
}

TEST(TwoStageLeastSquares, FailuresAreReportedNotComputed) {
  // Collinear instruments: the instrument moments, scaled by 1/n, are kept
  // for the failure text.
  TwoStageLeastSquaresSpecification collinear = test::TwoStageReferenceModel();
  collinear.Z.col(2) = 2 * collinear.Z.col(1);
  TwoStageLeastSquaresResult r = EstimateTwoStageLeastSquares(collinear);
  EXPECT_EQ(r.failure, TwoStageLeastSquaresFailure::SingularInstrumentMoments);
  EXPECT_EQ(r.status, NumericStatus::NumericalIssue);
  ASSERT_EQ(r.instrumentMoments.rows(), 4);
  EXPECT_CLOSE(r.instrumentMoments(3, 3), 1, Rel(1e-15));
  EXPECT_CLOSE(r.instrumentMoments(1, 2), 2 * collinear.Z.col(1).squaredNorm() / r.n, Rel(1e-14));
  EXPECT_EQ(r.b.size(), 0);

  // Fewer instruments than regressors: X'Z (Z'Z)^-1 Z'X has rank 2 < 3.
  TwoStageLeastSquaresSpecification under = test::TwoStageReferenceModel();
  under.Z = under.Z.leftCols(2).eval();
  r = EstimateTwoStageLeastSquares(under);
  EXPECT_EQ(r.failure, TwoStageLeastSquaresFailure::SingularSecondStage);

  TwoStageLeastSquaresSpecification constant = test::TwoStageReferenceModel();
  constant.y.setConstant(3);
  EXPECT_EQ(EstimateTwoStageLeastSquares(constant).failure, TwoStageLeastSquaresFailure::ConstantDependent);

  TwoStageLeastSquaresSpecification few = test::TwoStageReferenceModel();
  few.y = few.y.head(3).eval();
  few.X = few.X.topRows(3).eval();
  few.Z = few.Z.topRows(3).eval();
  EXPECT_EQ(EstimateTwoStageLeastSquares(few).failure, TwoStageLeastSquaresFailure::TooFewObservations);

  TwoStageLeastSquaresSpecification mismatch = test::TwoStageReferenceModel();
  mismatch.Z = mismatch.Z.topRows(10).eval();
  EXPECT_EQ(EstimateTwoStageLeastSquares(mismatch).status, NumericStatus::InvalidInput);
}

TEST(TwoStageLeastSquares, RSquareIsNotClipped) {
  // An instrument that follows the error more than the regressor pulls the
  // estimate far from the least-squares fit: residuals worse than the mean
  // give a negative R-square.
  TwoStageLeastSquaresSpecification s;
  const int n = 30;
  s.y.resize(n);
  s.X.resize(n, 2);
  s.Z.resize(n, 2);
  for (int t = 0; t < n; ++t) {
    const double x = std::sin(t + 1.0);
    const double e = 0.5 * std::cos(7.0 * t);
    const double z = e + 0.05 * x;
    s.y(t) = x + e;
    s.X.row(t) << x, 1;
    s.Z.row(t) << z, 1;
  }
  const TwoStageLeastSquaresResult r = EstimateTwoStageLeastSquares(s);
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_LT(r.r2(), 0);
  EXPECT_LT(r.adjustedR2(), r.r2());
}

}  // namespace
}  // namespace tav
