// The co-trending analysis against a numpy/scipy re-implementation of its
// formulas (cotrending_numpy.py) on the Danish money-demand series, and the
// cases that must be refused rather than computed.
#include "num/cotrending/cotrending.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/danish_money_series.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;
using test::RelAbs;

const std::map<std::string, double>& CotrendingReference() {
  static const auto table = test::ReferenceValueTable("cotrending", "cotrending_numpy.csv");
  return table;
}

double Ref(const std::string& name) {
  const auto at = CotrendingReference().find(name);
  EXPECT_NE(at, CotrendingReference().end()) << name;
  return at == CotrendingReference().end() ? 0.0 : at->second;
}

struct CotrendingCase {
  const char* name;
  double alpha;
  bool detrend;
};

class CotrendingReferenceTest : public testing::TestWithParam<CotrendingCase> {};

TEST_P(CotrendingReferenceTest, MatricesEigenvaluesAndStatisticsAgreeToTenDigits) {
  const CotrendingCase c = GetParam();
  const std::string p = std::string(c.name) + ".";
  const CotrendingAnalysis a = AnalyseCotrending({test::DanishMoneySeries(), c.alpha, c.detrend});
  ASSERT_EQ(a.status, NumericStatus::Success);
  EXPECT_EQ(a.m, Ref(p + "m"));
  const auto tol = RelAbs(1e-10, 1e-13);
  for (int i = 0; i < 3; ++i) {
    EXPECT_CLOSE(a.eigenM1(i), Ref(p + "eigM1." + std::to_string(i)), tol);
    EXPECT_CLOSE(a.eigenM2(i), Ref(p + "eigM2." + std::to_string(i)), tol);
    EXPECT_CLOSE(a.lambda(i), Ref(p + "lambda." + std::to_string(i)), tol);
    EXPECT_CLOSE(a.statistic(i), Ref(p + "T." + std::to_string(i)), Rel(1e-12));
    for (int j = 0; j < 3; ++j) {
      const std::string ij = std::to_string(i) + "." + std::to_string(j);
      EXPECT_CLOSE(a.M1(i, j), Ref(p + "M1." + ij), tol);
      EXPECT_CLOSE(a.M2(i, j), Ref(p + "M2." + ij), tol);
      EXPECT_CLOSE(a.standardizedM1(i, j), Ref(p + "stdM1." + ij), RelAbs(1e-9, 1e-10));
      EXPECT_CLOSE(a.standardizedM2(i, j), Ref(p + "stdM2." + ij), RelAbs(1e-9, 1e-10));
      EXPECT_CLOSE(a.generalizedVectors(i, j), Ref(p + "gen." + ij), RelAbs(1e-9, 1e-10));
    }
  }
  // The orthonormal eigenvectors handed over are those the standardized ones come from.
  EXPECT_TRUE((a.vectorsM1.transpose() * a.vectorsM1).isIdentity(1e-12));
  EXPECT_TRUE(StandardizedColumns(a.vectorsM1).isApprox(a.standardizedM1, 1e-14));
}

TEST_P(CotrendingReferenceTest, RestrictionStatisticsAgree) {
  const CotrendingCase c = GetParam();
  const std::string p = std::string(c.name) + ".";
  const CotrendingAnalysis a = AnalyseCotrending({test::DanishMoneySeries(), c.alpha, c.detrend});
  ASSERT_EQ(a.status, NumericStatus::Success);
  Eigen::MatrixXd h1(3, 1), h2 = Eigen::MatrixXd::Zero(3, 2);
  h1 << 1, -1, 0.5;
  h2(0, 0) = h2(1, 1) = 1;
  const RestrictionTest t1 = TestCotrendingRestriction(h1, a.M1, a.M2, a.n, a.alpha, a.detrended, 2);
  const RestrictionTest t2 = TestCotrendingRestriction(h2, a.M1, a.M2, a.n, a.alpha, a.detrended, 2);
  ASSERT_EQ(t1.status, NumericStatus::Success);
  ASSERT_EQ(t2.status, NumericStatus::Success);
  EXPECT_CLOSE(t1.statistic, Ref(p + "restrict.h1"), Rel(1e-10));
  EXPECT_CLOSE(t2.statistic, Ref(p + "restrict.h2"), Rel(1e-10));
  EXPECT_EQ(t2.critical.c10, CotrendingCriticalValuesOf(2, c.detrend).c10);
}

TEST_P(CotrendingReferenceTest, RelationsAndPlotCurvesAgree) {
  const CotrendingCase c = GetParam();
  const std::string p = std::string(c.name) + ".";
  const CotrendingAnalysis a = AnalyseCotrending({test::DanishMoneySeries(), c.alpha, c.detrend});
  ASSERT_EQ(a.status, NumericStatus::Success);
  const TrendRelations one = RelateNonlinearTrends(a.standardizedM1, 1, {false, true, true});
  const TrendRelations two = RelateNonlinearTrends(a.standardizedM1, 2, {false, false, true});
  ASSERT_EQ(one.status, NumericStatus::Success);
  ASSERT_EQ(two.status, NumericStatus::Success);
  EXPECT_EQ(one.order, (std::vector<int>{0, 1, 2}));
  for (int j = 0; j < 2; ++j) EXPECT_CLOSE(one.C(0, j), Ref(p + "relation1.0." + std::to_string(j)), Rel(1e-9));
  for (int i = 0; i < 2; ++i) EXPECT_CLOSE(two.C(i, 0), Ref(p + "relation2." + std::to_string(i) + ".0"), Rel(1e-9));

  const Eigen::MatrixXd F = ScaledCumulativeTrends(a.x);
  ASSERT_EQ(F.rows(), a.n + 1);
  for (int t : {0, 1, 20, a.n})
    for (int i = 0; i < 3; ++i)
      EXPECT_CLOSE(F(t, i), Ref(p + "F." + std::to_string(t) + "." + std::to_string(i)), RelAbs(1e-6, 1e-7));
  const Eigen::MatrixXd D = MovingMeans(a.x, a.m);
  ASSERT_EQ(D.rows(), a.n - a.m + 1);
  const Eigen::MatrixXd common = NonlinearTrendCurves(a.x, a.m, a.vectorsM2, 1, 0);
  for (int t : {0, 10, static_cast<int>(D.rows()) - 1}) {
    for (int i = 0; i < 3; ++i)
      EXPECT_CLOSE(D(t, i), Ref(p + "dF." + std::to_string(t) + "." + std::to_string(i)), RelAbs(1e-10, 1e-13));
    EXPECT_CLOSE(common(t, 1), Ref(p + "common." + std::to_string(t)), RelAbs(1e-6, 1e-8));
  }
  // A relation's two curves: the expressed series and the combination of the basis.
  const Eigen::MatrixXd rc = RelationCurves(a.x, one, 0);
  EXPECT_DOUBLE_EQ(rc(5, 0), a.x(5, 0));
  EXPECT_DOUBLE_EQ(rc(5, 1), one.C(0, 0) * a.x(5, 1) + one.C(0, 1) * a.x(5, 2));
}

INSTANTIATE_TEST_SUITE_P(BothTrendOptions, CotrendingReferenceTest,
                         testing::Values(CotrendingCase{"demeaned", 0.5, false},
                                         CotrendingCase{"detrended", 0.55, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CotrendingRankTest, SuggestsTheLargestAcceptedRankAtEachLevel) {
  const CotrendingAnalysis a = AnalyseCotrending({test::DanishMoneySeries(), 0.5, false});
  ASSERT_EQ(a.status, NumericStatus::Success);
  // T = 0.048, 0.192, 0.715 against 0.352/0.466, 0.536/0.674, 0.704/0.860.
  EXPECT_EQ(a.r10, 2);
  EXPECT_EQ(a.r5, 3);
  EXPECT_EQ(a.reject10, (std::vector<bool>{false, false, true}));
}

TEST(CotrendingRankTest, BothTestsRejectAtEquality) {
  const CotrendingCriticalValues c = CotrendingCriticalValuesOf(3, true);
  EXPECT_EQ(c.c10, 0.214069);
  EXPECT_EQ(c.c5, 0.252211);
  EXPECT_TRUE(CotrendingRejects(c.c10, c.c10));
  EXPECT_FALSE(CotrendingRejects(std::nextafter(c.c10, 0.0), c.c10));
  EXPECT_EQ(CotrendingCriticalValuesOf(6, true).c10, 0.0);
}

TEST(CotrendingRankTest, SampleSizeLimits) {
  // n, k, large enough: m = [n^0.5] must satisfy 1 < m < n - k.
  const struct {
    int n, k;
    bool ok;
  } cases[] = {{5, 2, true}, {4, 2, false}, {8, 5, true}, {7, 5, false}, {3, 2, false}, {200, 3, true}};
  for (const auto& c : cases) EXPECT_EQ(CotrendingSampleLargeEnough(c.n, c.k, 0.5), c.ok) << c.n << " " << c.k;
  EXPECT_EQ(CotrendingWindow(200, 0.5), 14);
}

TEST(CotrendingRankTest, DegenerateSeriesAreRefusedByName) {
  Eigen::MatrixXd z = test::DanishMoneySeries();
  Eigen::MatrixXd constant = z;
  constant.col(1).setConstant(4.0);
  const CotrendingAnalysis c = AnalyseCotrending({constant, 0.5, false});
  EXPECT_EQ(c.failure, CotrendingFailure::ConstantSeries);
  EXPECT_EQ(c.failedSeries, 1);

  Eigen::MatrixXd line = z;
  for (int t = 0; t < line.rows(); ++t) line(t, 2) = 3.0 + 0.25 * t;
  EXPECT_EQ(AnalyseCotrending({line, 0.5, true}).failure, CotrendingFailure::TrendOnly);
  EXPECT_EQ(AnalyseCotrending({line, 0.5, false}).status, NumericStatus::Success);

  Eigen::MatrixXd twins = z;
  twins.col(2) = twins.col(0);
  const CotrendingAnalysis s = AnalyseCotrending({twins, 0.5, false});
  EXPECT_EQ(s.failure, CotrendingFailure::SingularM2);
  EXPECT_NE(s.status, NumericStatus::Success);

  EXPECT_EQ(AnalyseCotrending({z.topRows(4), 0.5, false}).failure, CotrendingFailure::SampleTooSmall);
  EXPECT_EQ(AnalyseCotrending({z.leftCols(1), 0.5, false}).failure, CotrendingFailure::TooFewSeries);
}

TEST(CotrendingRestrictionTest, RefusesHOfTheWrongShapeOrRank) {
  const CotrendingAnalysis a = AnalyseCotrending({test::DanishMoneySeries(), 0.5, false});
  ASSERT_EQ(a.status, NumericStatus::Success);
  Eigen::MatrixXd dependent(3, 2);
  dependent << 1, 2, -1, -2, 0.5, 1;
  Eigen::MatrixXd zeroColumn = Eigen::MatrixXd::Zero(3, 1);
  const struct {
    Eigen::MatrixXd H;
    int r;
    RestrictionFailure failure;
  } cases[] = {{dependent, 2, RestrictionFailure::NotFullColumnRank},
               {zeroColumn, 2, RestrictionFailure::NotFullColumnRank},
               {Eigen::MatrixXd::Identity(3, 2), 1, RestrictionFailure::WrongShape},
               {Eigen::MatrixXd::Identity(2, 1), 2, RestrictionFailure::WrongShape}};
  for (const auto& c : cases)
    EXPECT_EQ(TestCotrendingRestriction(c.H, a.M1, a.M2, a.n, a.alpha, false, c.r).failure, c.failure);
  // s = 1: the statistic is n^(1-alpha) h'M1h / h'M2h.
  Eigen::MatrixXd h(3, 1);
  h << 0.3, 1, -2;
  const RestrictionTest t = TestCotrendingRestriction(h, a.M1, a.M2, a.n, a.alpha, false, 2);
  const double q = (h.transpose() * a.M1 * h)(0) / (h.transpose() * a.M2 * h)(0);
  EXPECT_CLOSE(t.statistic, std::pow(a.n, 0.5) * q, Rel(1e-12));
}

TEST(CotrendingRelationTest, ASingularBasisIsRefused) {
  // k = 3, r = 1: the one expressed series has element 0 in the vector.
  Eigen::MatrixXd V = Eigen::MatrixXd::Identity(3, 3);
  V(0, 0) = 0;
  V(1, 0) = 1;
  V(2, 0) = -0.5;
  EXPECT_EQ(RelateNonlinearTrends(V, 1, {false, true, true}).status, NumericStatus::NumericalIssue);
  // k = 2, r = 1, vector (1, -0.5) with the second series as basis: C = 0.5.
  Eigen::MatrixXd W(2, 2);
  W << 1, 0, -0.5, 1;
  const TrendRelations rel = RelateNonlinearTrends(W, 1, {false, true});
  ASSERT_EQ(rel.status, NumericStatus::Success);
  EXPECT_DOUBLE_EQ(rel.C(0, 0), 0.5);
  // Too few or too many basis series.
  EXPECT_EQ(RelateNonlinearTrends(V, 1, {false, false, true}).status, NumericStatus::InvalidInput);
}

TEST(CotrendingCurvesTest, AllZeroColumnStaysZeroAndCurvesEndAtTheMean) {
  Eigen::MatrixXd x = Eigen::MatrixXd::Zero(6, 2);
  x.col(0) << 1, -2, 3, -1, 0, -1;
  const Eigen::MatrixXd F = ScaledCumulativeTrends(x);
  EXPECT_TRUE(F.col(1).isZero());
  EXPECT_EQ(F(0, 0), 0.0);
  EXPECT_EQ(F.col(0).cwiseAbs().maxCoeff(), 1.0);
  EXPECT_NEAR(F(6, 0), 0.0, 1e-15);
  const Eigen::MatrixXd D = ScaledMovingMeans(x, 2);
  EXPECT_EQ(D.rows(), 5);
  EXPECT_TRUE(D.col(1).isZero());
}

}  // namespace
}  // namespace tav
