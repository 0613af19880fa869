// The least-squares estimator against R (lm, sandwich, lmtest) and gretl on
// the data their scripts wrote (tests/reference/regression/least_squares.R,
// least_squares.inp), and its rules for usable rows, the intercept and
// failures.
#include "num/regression/least_squares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "num/core/row_chunks.h"
#include "num/distributions/distributions.h"
#include "tests/num/regression/reference_models.h"
#include "tests/num/regression/reference_values.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Abs;
using test::Rel;

constexpr double kMissing = test::kReferenceMissing;

// R fits by a QR decomposition in double, we by double-double moments, so
// the two differ by R's rounding: about 1e-16 times the condition number of
// the design (below 1e3 for these data). Statistics that R forms from its
// residuals in double (Durbin-Watson, Breusch-Pagan, Jarque-Bera) carry a
// little more.
const test::Tolerance kEstimates = Rel(1e-12);
const test::Tolerance kStatistics = Rel(1e-10);
LeastSquaresSpecification CrossSection(bool intercept) {
  auto c = test::ReadInputColumns("least_squares_cross_input.csv", kMissing);
  LeastSquaresSpecification s;
  const int n = static_cast<int>(c["y"].size());
  const int k = intercept ? 4 : 3;
  s.y = Eigen::Map<Eigen::VectorXd>(c["y"].data(), n);
  s.X.resize(n, k);
  s.X.col(0) = Eigen::Map<Eigen::VectorXd>(c["x1"].data(), n);
  s.X.col(1) = Eigen::Map<Eigen::VectorXd>(c["x2"].data(), n);
  s.X.col(2) = Eigen::Map<Eigen::VectorXd>(c["x3"].data(), n);
  if (intercept) s.X.col(3).setOnes();
  s.missingCode = kMissing;
  s.interceptChosen = intercept;
  return s;
}

// R and gretl give the information criteria as -2 ln L + penalty, L the
// normal likelihood at sigma^2 = RSS/n: n (1 + ln 2 pi) + n ln(RSS/n) +
// penalty. The program divides by n and leaves out the constant, and its
// penalties count the k regressors; R counts sigma^2 as one more parameter,
// gretl does not. extraParameters is the count R or gretl adds.
struct Criteria {
  double akaike, hannanQuinn, schwarz;
};
Criteria ProgramCriteria(double aic, double hq, double bic, double n, int extraParameters) {
  const double constant = n * (1 + std::log(2 * M_PI));
  const double e = extraParameters;
  return {(aic - constant - 2 * e) / n, (hq - constant - 2 * e * std::log(std::log(n))) / n,
          (bic - constant - e * std::log(n)) / n};
}

void ExpectCriteria(const LeastSquaresResult& r, const Criteria& c) {
  EXPECT_CLOSE(InformationCriterion(InformationCriterionKind::Akaike, r.n, r.k, r.rss), c.akaike, kEstimates);
  EXPECT_CLOSE(InformationCriterion(InformationCriterionKind::HannanQuinn, r.n, r.k, r.rss), c.hannanQuinn, kEstimates);
  EXPECT_CLOSE(InformationCriterion(InformationCriterionKind::Schwarz, r.n, r.k, r.rss), c.schwarz, kEstimates);
}

// Estimates, classical and H.C. standard errors, t- and p-values against a
// reference file of R's.
void ExpectCoefficients(const LeastSquaresResult& r, const test::ReferenceValues& ref) {
  for (int i = 0; i < r.k; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_CLOSE(r.b(i), ref("b", i + 1), kEstimates);
    EXPECT_CLOSE(r.standardError(i), ref("se", i + 1), kEstimates);
    EXPECT_CLOSE(r.hcStandardError(i), ref("hc1se", i + 1), kEstimates);
    const ParameterInference p = r.classical();
    EXPECT_TRUE(p.hasTValue(i));
    EXPECT_CLOSE(p.tValue(i), ref("t", i + 1), kEstimates);
    EXPECT_CLOSE(p.pValue(i), ref("normal_p", i + 1), test::NormalPTolerance(p.tValue(i)));
  }
}

TEST(LeastSquares, CrossSectionAgreesWithRAndGretl) {
  const LeastSquaresSpecification spec = CrossSection(true);
  const LeastSquaresResult r = EstimateLeastSquares(spec);
  ASSERT_EQ(r.status, NumericStatus::Success);
  const test::ReferenceValues R("least_squares_cross.csv");
  const test::ReferenceValues gretl("least_squares_gretl.csv");

  // Two rows carry the missing-value code (one in y, one in x2); R drops
  // the same rows as NA.
  EXPECT_EQ(r.n, static_cast<int>(R("n")));
  EXPECT_EQ(r.used.size(), static_cast<size_t>(spec.y.size()));
  EXPECT_EQ(r.used[16], 0);
  EXPECT_EQ(r.used[39], 0);
  EXPECT_EQ(r.residuals.size(), r.n);
  EXPECT_TRUE(r.hasIntercept());

  ExpectCoefficients(r, R);
  EXPECT_CLOSE(r.rss, R("rss"), kEstimates);
  EXPECT_CLOSE(r.tss, R("tss"), kEstimates);
  EXPECT_CLOSE(r.r2(), R("r2"), kEstimates);
  EXPECT_CLOSE(r.adjustedR2(), R("adj_r2"), kEstimates);
  EXPECT_CLOSE(r.overallF(), R("f"), kEstimates);
  // The original Breusch-Pagan statistic (R: studentize = FALSE; gretl's
  // default), not the studentized one.
  EXPECT_CLOSE(r.bp, R("bp"), kStatistics);
  EXPECT_CLOSE(r.bp, gretl("bp", 0, "cross"), kStatistics);
  EXPECT_CLOSE(r.jb, R("jb"), kStatistics);
  EXPECT_CLOSE(r.jb, gretl("jb", 0, "cross"), kStatistics);
  EXPECT_EQ(r.dw, 0) << "no Durbin-Watson ratio for cross-section data";
  ExpectCriteria(r, ProgramCriteria(R("aic"), R("hq"), R("bic"), r.n, 1));
  ExpectCriteria(r,
                 ProgramCriteria(gretl("aic", 0, "cross"), gretl("hq", 0, "cross"), gretl("bic", 0, "cross"), r.n, 0));
  for (int i = 0; i < r.k; ++i) {
    EXPECT_CLOSE(r.b(i), gretl("b", i + 1, "cross"), kEstimates);
    EXPECT_CLOSE(r.standardError(i), gretl("se", i + 1, "cross"), kEstimates);
    EXPECT_CLOSE(r.hcStandardError(i), gretl("hc1se", i + 1, "cross"), kEstimates);
  }

  // The hand-over matrices: V = s^2 (X'X/n)^-1 and (X'X)^-1 = (X'X/n)^-1 / n.
  EXPECT_CLOSE(r.V(0, 1), r.s2() * r.xtxInverse(0, 1) * r.n, kEstimates);
  EXPECT_TRUE(r.V.isApprox(r.V.transpose(), 0)) << "V is symmetric";
}

TEST(LeastSquares, WhiteMatrixWithoutTheSmallSampleFactorIsHC0) {
  LeastSquaresSpecification spec = CrossSection(true);
  spec.options.hc = HeteroskedasticityConsistent::HC0;
  const LeastSquaresResult r = EstimateLeastSquares(spec);
  ASSERT_EQ(r.status, NumericStatus::Success);
  const test::ReferenceValues R("least_squares_cross.csv");
  for (int i = 0; i < r.k; ++i) EXPECT_CLOSE(r.hcStandardError(i), R("hc0se", i + 1), kEstimates) << i;
}

TEST(LeastSquares, TimeSeriesWithLagsAgreesWithRAndGretl) {
  const LeastSquaresResult r = EstimateLeastSquares(test::LeastSquaresTimeSeriesModel());
  ASSERT_EQ(r.status, NumericStatus::Success);
  const test::ReferenceValues R("least_squares_ts.csv");
  const test::ReferenceValues gretl("least_squares_gretl.csv");
  EXPECT_EQ(r.n, static_cast<int>(R("n")));
  ExpectCoefficients(r, R);
  EXPECT_CLOSE(r.overallF(), R("f"), kEstimates);
  EXPECT_CLOSE(r.dw, R("dw"), kStatistics);
  EXPECT_CLOSE(r.dw, gretl("dw", 0, "ts"), kStatistics);
  EXPECT_CLOSE(r.bp, R("bp"), kStatistics);
  EXPECT_CLOSE(r.bp, gretl("bp", 0, "ts"), kStatistics);
  EXPECT_CLOSE(r.jb, R("jb"), kStatistics);
  EXPECT_CLOSE(r.jb, gretl("jb", 0, "ts"), kStatistics);
  ExpectCriteria(r, ProgramCriteria(R("aic"), R("hq"), R("bic"), r.n, 1));
  ExpectCriteria(r, ProgramCriteria(gretl("aic", 0, "ts"), gretl("hq", 0, "ts"), gretl("bic", 0, "ts"), r.n, 0));
  for (int i = 0; i < r.k; ++i) {
    EXPECT_CLOSE(r.b(i), gretl("b", i + 1, "ts"), kEstimates);
    EXPECT_CLOSE(r.standardError(i), gretl("se", i + 1, "ts"), kEstimates);
  }
}

TEST(LeastSquares, JarqueBeraCentresTheResidualsOfAModelWithoutIntercept) {
  // Without an intercept the residuals need not average 0 (here their mean
  // is about an eighth of their standard deviation); their skewness and
  // kurtosis are moments about that mean, as R's and gretl's are.
  const LeastSquaresResult r = EstimateLeastSquares(CrossSection(false));
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_FALSE(r.hasIntercept());
  ASSERT_GT(std::fabs(r.residuals.mean()), 0.1 * std::sqrt(r.s2()));
  const test::ReferenceValues R("least_squares_noint.csv");
  const test::ReferenceValues gretl("least_squares_gretl.csv");
  ExpectCoefficients(r, R);
  EXPECT_CLOSE(r.jb, R("jb"), kStatistics);
  EXPECT_CLOSE(r.jb, gretl("jb", 0, "noint"), kStatistics);
}

TEST(LeastSquares, WithoutAnInterceptRSquareIsMeasuredAgainstZero) {
  // R's summary of a model without an intercept reports the uncentred
  // R-square; the centred one of the same fit is far lower.
  const LeastSquaresResult r = EstimateLeastSquares(CrossSection(false));
  ASSERT_EQ(r.status, NumericStatus::Success);
  const test::ReferenceValues R("least_squares_noint.csv");
  EXPECT_CLOSE(r.uncentredR2(), R("r2"), kEstimates);
  EXPECT_CLOSE(r.adjustedUncentredR2(), R("adj_r2"), kEstimates);
  EXPECT_LT(r.r2(), r.uncentredR2());
}

TEST(LeastSquares, InterceptFlagsFollowTheAllOnesRegressor) {
  // The last all-ones regressor decides: in last place it is the
  // intercept; elsewhere it is "another ones regressor" and the intercept
  // flag is cleared; with none the constants form's choice stands.
  struct Case {
    std::vector<int> onesColumns;
    bool chosen;
    bool interceptFlag, onesFlag;
  };
  const Case cases[] = {
      {{2}, true, true, false},  {{2}, false, true, false}, {{0}, true, false, true},
      {{1}, false, false, true}, {{}, false, false, false}, {{}, true, true, false},
  };
  for (const Case& c : cases) {
    LeastSquaresSpecification s;
    s.y = Eigen::VectorXd::LinSpaced(12, 1, 12).array().square();
    s.X.resize(12, 3);
    s.X.col(0) = Eigen::VectorXd::LinSpaced(12, 0.5, 6);
    s.X.col(1) = Eigen::VectorXd::LinSpaced(12, 3, -2).array().cube();
    s.X.col(2) = Eigen::VectorXd::LinSpaced(12, 1, 2).array().sqrt();
    for (int j : c.onesColumns) s.X.col(j).setOnes();
    s.interceptChosen = c.chosen;
    const LeastSquaresResult r = EstimateLeastSquares(s);
    ASSERT_EQ(r.status, NumericStatus::Success);
    EXPECT_EQ(r.interceptFlag, c.interceptFlag) << ::testing::PrintToString(c.onesColumns) << c.chosen;
    EXPECT_EQ(r.onesRegressorFlag, c.onesFlag) << ::testing::PrintToString(c.onesColumns) << c.chosen;
  }
}

TEST(LeastSquares, ConstantAloneGivesTheMeanAndRssEqualToTss) {
  LeastSquaresSpecification s;
  s.y = Eigen::VectorXd::LinSpaced(9, 2, 10).array().square();
  s.X = Eigen::MatrixXd::Ones(9, 1);
  s.timeSeries = true;
  const LeastSquaresResult r = EstimateLeastSquares(s);
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_TRUE(r.interceptFlag);
  EXPECT_CLOSE(r.b(0), s.y.mean(), Rel(1e-15));
  EXPECT_CLOSE(r.rss, r.tss, Rel(1e-15));
  EXPECT_CLOSE(r.r2(), 0, Abs(1e-15));
}

TEST(LeastSquares, MissingCodeLeavesRowsOutOfEverySum) {
  // The same data with two rows marked missing give what the data without
  // those rows give; the Durbin-Watson differences join the neighbours of
  // the rows left out.
  LeastSquaresSpecification full = test::LeastSquaresTimeSeriesModel();
  LeastSquaresSpecification marked = full;
  marked.y(0) = kMissing;
  marked.X(full.y.size() - 1, 1) = kMissing;
  LeastSquaresSpecification cut = full;
  const Eigen::Index n = full.y.size() - 2;
  cut.y = full.y.segment(1, n);
  cut.X = full.X.middleRows(1, n);
  const LeastSquaresResult a = EstimateLeastSquares(marked);
  const LeastSquaresResult b = EstimateLeastSquares(cut);
  ASSERT_EQ(a.status, NumericStatus::Success);
  EXPECT_EQ(a.n, b.n);
  EXPECT_EQ(a.b, b.b);
  EXPECT_EQ(a.dw, b.dw);
  EXPECT_EQ(a.residuals, b.residuals);
  // Without a missing-value code the same number is an ordinary value.
  marked.missingCode = 0;
  EXPECT_EQ(EstimateLeastSquares(marked).n, full.y.size());
}

TEST(LeastSquares, LongDataReadInChunksGiveWhatOneReadGives) {
  // Long data are summed in chunks of rows side by side. Rows marked missing
  // on either side of the chunks' borders, left out, give what the data
  // without them give (read with other borders), and the Durbin-Watson
  // differences cross the borders.
  constexpr Eigen::Index kRows = 3 * kChunkRows + 123;
  std::mt19937_64 rng(5);
  std::normal_distribution<double> normal;
  LeastSquaresSpecification full;
  full.X.resize(kRows, 4);
  full.y.resize(kRows);
  for (Eigen::Index t = 0; t < kRows; ++t) {
    full.X.row(t) << normal(rng), normal(rng) * 1e3, std::sin(0.01 * static_cast<double>(t)), 1;
    full.y(t) = full.X.row(t).dot(Eigen::Vector4d(0.5, -2e-3, 3, 10)) + normal(rng) * (1 + std::fabs(full.X(t, 0)));
  }
  full.timeSeries = true;
  full.interceptChosen = true;
  full.missingCode = kMissing;
  std::vector<Eigen::Index> missing = {0, kChunkRows - 1, kChunkRows, 2 * kChunkRows + 1, kRows - 1};
  LeastSquaresSpecification marked = full, cut = full;
  for (const Eigen::Index t : missing) marked.y(t) = kMissing;
  cut.X.resize(kRows - static_cast<Eigen::Index>(missing.size()), 4);
  cut.y.resize(cut.X.rows());
  for (Eigen::Index t = 0, c = 0; t < kRows; ++t)
    if (std::find(missing.begin(), missing.end(), t) == missing.end()) {
      cut.X.row(c) = full.X.row(t);
      cut.y(c++) = full.y(t);
    }
  const LeastSquaresResult a = EstimateLeastSquares(marked);
  const LeastSquaresResult b = EstimateLeastSquares(cut);
  ASSERT_EQ(a.status, NumericStatus::Success);
  ASSERT_EQ(a.n, cut.y.size());
  EXPECT_EQ(a.residuals, b.residuals);
  for (const auto& [x, y] : {std::pair{a.b, b.b}, {a.V.reshaped(), b.V.reshaped()}, {a.W.reshaped(), b.W.reshaped()}})
    for (Eigen::Index i = 0; i < x.size(); ++i) EXPECT_NEAR(x(i), y(i), 1e-14 * std::fabs(y(i)));
  for (const auto& [x, y] : {std::pair{a.dw, b.dw}, {a.bp, b.bp}, {a.rss, b.rss}, {a.jb, b.jb}})
    EXPECT_NEAR(x, y, 1e-13 * std::fabs(y));

  // A value that is not finite ends the read where one read would end it:
  // the rows before it are used, none after it, whichever chunk they lie in.
  marked.X(2 * kChunkRows + 7, 1) = std::numeric_limits<double>::infinity();
  const LeastSquaresResult bad = EstimateLeastSquares(marked);
  EXPECT_EQ(bad.status, NumericStatus::InvalidInput);
  EXPECT_EQ(bad.n, 2 * kChunkRows + 7 - 4);  // four rows before it are marked missing
  EXPECT_EQ(std::count(bad.used.begin(), bad.used.end(), 1), bad.n);
  EXPECT_EQ(bad.used[2 * kChunkRows + 6], 1);
  EXPECT_EQ(std::count(bad.used.begin() + 2 * kChunkRows + 7, bad.used.end(), 1), 0);
}

TEST(LeastSquares, FailuresAreReportedNotComputed) {
  LeastSquaresSpecification base = CrossSection(true);

  LeastSquaresSpecification twins = base;  // an exactly repeated regressor
  twins.X.col(1) = twins.X.col(0);
  const LeastSquaresResult r1 = EstimateLeastSquares(twins);
  EXPECT_EQ(r1.status, NumericStatus::NumericalIssue);
  EXPECT_TRUE(r1.failure == LeastSquaresFailure::NonPositiveEigenvalue ||
              r1.failure == LeastSquaresFailure::SingularMatrix);
  EXPECT_EQ(r1.b.size(), 0);

  // Exact collinearity of decimal data that doubles cannot hold exactly:
  // x3 = x1 + x2 up to the rounding of the three columns.
  LeastSquaresSpecification sum = base;
  for (Eigen::Index t = 0; t < sum.y.size(); ++t)
    if (sum.X(t, 1) != kMissing) sum.X(t, 2) = sum.X(t, 0) + sum.X(t, 1);
  EXPECT_EQ(EstimateLeastSquares(sum).status, NumericStatus::NumericalIssue);

  // An exact fit, exact even in the arithmetic (whole numbers): RSS = 0,
  // so V = 0; the estimates are there all the same. (A fit exact only up
  // to the rounding of the data leaves residuals of that rounding, as in
  // the NIST data sets Wampler 1 and 2.)
  LeastSquaresSpecification exact;
  exact.X = Eigen::VectorXd::LinSpaced(10, 1, 10);
  exact.y = 2 * exact.X.col(0);
  const LeastSquaresResult r2 = EstimateLeastSquares(exact);
  EXPECT_EQ(r2.failure, LeastSquaresFailure::NonPositiveVariance);
  EXPECT_EQ(r2.status, NumericStatus::NumericalIssue);
  ASSERT_EQ(r2.b.size(), 1);
  EXPECT_EQ(r2.b(0), 2);
  EXPECT_EQ(r2.rss, 0);

  // The eigenvalue check depends on the regressors' units, as the program
  // documents it: x1 in units of 1e9 makes X'X/n's smallest eigenvalue
  // about 1e-18, which rounds to 0 at 15 decimals.
  LeastSquaresSpecification tiny = base;
  for (Eigen::Index t = 0; t < tiny.y.size(); ++t) tiny.X(t, 0) *= 1e-9;
  const LeastSquaresResult r3 = EstimateLeastSquares(tiny);
  EXPECT_EQ(r3.failure, LeastSquaresFailure::NonPositiveEigenvalue);
  EXPECT_EQ(r3.smallestEigenvalue, 0);

  LeastSquaresSpecification few = base;  // n = k
  few.y = few.y.head(4).eval();
  few.X = few.X.topRows(4).eval();
  EXPECT_EQ(EstimateLeastSquares(few).failure, LeastSquaresFailure::TooFewObservations);

  LeastSquaresSpecification mismatch = base;
  mismatch.y = mismatch.y.head(10).eval();
  EXPECT_EQ(EstimateLeastSquares(mismatch).status, NumericStatus::InvalidInput);

  LeastSquaresSpecification nan = base;
  nan.X(3, 1) = std::nan("");
  EXPECT_EQ(EstimateLeastSquares(nan).failure, LeastSquaresFailure::InvalidInput);

  // One y of 1e300 on x and the constant (X'X well conditioned): the
  // estimates exist, the sums of squares lie beyond the doubles. One x of
  // 1e200 puts X'X itself beyond them.
  LeastSquaresSpecification huge;
  huge.X.resize(40, 2);
  huge.y.resize(40);
  for (int t = 0; t < 40; ++t) {
    huge.X(t, 0) = std::sin(0.7 * t);
    huge.X(t, 1) = 1;
    huge.y(t) = 1 + std::cos(0.3 * t);
  }
  huge.y(7) = 1e300;
  const LeastSquaresResult r4 = EstimateLeastSquares(huge);
  EXPECT_EQ(r4.failure, LeastSquaresFailure::ResponseSumsOverflow);
  EXPECT_EQ(r4.status, NumericStatus::NumericalIssue);
  ASSERT_EQ(r4.b.size(), 2);
  EXPECT_TRUE(r4.b.allFinite());
  EXPECT_GT(std::abs(r4.b(1)), 1e297);
  huge.y(7) = 1;
  huge.X(7, 0) = 1e200;
  EXPECT_EQ(EstimateLeastSquares(huge).failure, LeastSquaresFailure::RegressorSumsOverflow);
}

TEST(LeastSquares, SmallestEigenvalueOfTheMoments) {
  // X'X/n = diag(9e-6, 1): below the program's warning bound of 0.00001.
  LeastSquaresSpecification s;
  s.X.resize(6, 2);
  s.X << 0.003, 1, -0.003, 1, 0.003, 1, -0.003, 1, 0.003, 1, -0.003, 1;
  s.y = Eigen::VectorXd::LinSpaced(6, 1, 6).array().sqrt();
  const LeastSquaresResult r = EstimateLeastSquares(s);
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_CLOSE(r.smallestEigenvalue, 9e-6, Rel(1e-12));
}

TEST(LeastSquares, TValueAndInformationCriteriaFormulas) {
  // b = 1.5 with V(1, 1) = 9 at n = 25: s.e. 0.6, t = 2.5; a second
  // parameter without a positive variance has no t-value (0, p = 1).
  const ParameterInference p{Eigen::Vector2d(1.5, 2.0), Eigen::Vector2d(9.0, 0.0).asDiagonal(), 25};
  EXPECT_TRUE(p.hasTValue(0));
  EXPECT_DOUBLE_EQ(p.standardError(0), 0.6);
  EXPECT_DOUBLE_EQ(p.tValue(0), 2.5);
  EXPECT_DOUBLE_EQ(p.pValue(0), NormalTwoSidedP(2.5));
  EXPECT_FALSE(p.hasTValue(1));
  EXPECT_EQ(p.tValue(1), 0);
  EXPECT_EQ(p.pValue(1), 1);
  const double c = std::log(2.0);  // RSS/n = 2
  EXPECT_DOUBLE_EQ(InformationCriterion(InformationCriterionKind::Akaike, 50, 4, 100), c + 8.0 / 50);
  EXPECT_DOUBLE_EQ(InformationCriterion(InformationCriterionKind::HannanQuinn, 50, 4, 100),
                   c + 8 * std::log(std::log(50.0)) / 50);
  EXPECT_DOUBLE_EQ(InformationCriterion(InformationCriterionKind::Schwarz, 50, 4, 100), c + 4 * std::log(50.0) / 50);
}

}  // namespace
}  // namespace tav
