// Summary statistics and the moment, variance and correlation matrices,
// checked against R (tests/reference/descriptive/summary_statistics.R) and on
// the cases where the rounding of decile positions or a constant variable
// decides the result.
#include "num/descriptive/summary_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "num/linalg/symmetric_eigen.h"
#include "tests/support/reference_tables.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;
using test::RelAbs;

// The reference input: one column a variable, under a header line.
Eigen::MatrixXd ReferenceInput() {
  const auto rows = test::ReferenceCells("descriptive", "summary_statistics_input.csv");
  Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size() - 1), static_cast<Eigen::Index>(rows[0].size()));
  for (Eigen::Index t = 0; t < x.rows(); ++t)
    for (Eigen::Index j = 0; j < x.cols(); ++j) x(t, j) = std::stod(rows[t + 1][j]);
  return x;
}

TEST(SummaryStatistics, AgreeWithR) {
  const Eigen::MatrixXd x = ReferenceInput();
  const auto reference = test::ReferenceCells("descriptive", "summary_statistics.csv");
  ASSERT_EQ(reference.size(), 4u);
  for (Eigen::Index j = 0; j < x.cols(); ++j) {
    SCOPED_TRACE(reference[j + 1][0]);
    const std::vector<double> values(x.col(j).begin(), x.col(j).end());
    const SummaryStatistics s = ComputeSummaryStatistics(values);
    ASSERT_EQ(s.status, NumericStatus::Success);
    std::vector<double> r;
    for (std::size_t c = 1; c < reference[j + 1].size(); ++c) r.push_back(std::stod(reference[j + 1][c]));
    EXPECT_EQ(s.n, static_cast<int>(r[0]));
    EXPECT_EQ(s.minimum, r[1]);
    EXPECT_EQ(s.maximum, r[2]);
    EXPECT_CLOSE(s.sum, r[3], Rel(1e-12));
    EXPECT_CLOSE(s.mean, r[4], Rel(1e-12));
    EXPECT_CLOSE(s.variance, r[5], Rel(1e-12));
    EXPECT_CLOSE(s.standardError, r[6], Rel(1e-12));
    for (int d = 0; d < 9; ++d) EXPECT_EQ(s.decile[d], r[7 + d]) << (d + 1) * 10 << "%";
  }
}

TEST(SummaryStatistics, DecilePositionsRoundHalvesToEven) {
  struct Case {
    int n;
    std::array<int, 9> positions;
  };
  const std::vector<Case> cases = {
      {10, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {9, {1, 2, 3, 4, 4, 5, 6, 7, 8}},
      {15, {2, 3, 4, 6, 8, 9, 10, 12, 14}},
      {5, {0, 1, 2, 2, 2, 3, 4, 4, 4}},  // the 10% decile is not reported
  };
  for (const Case& c : cases)
    for (int j = 1; j <= 9; ++j) EXPECT_EQ(DecilePosition(j, c.n), c.positions[j - 1]) << "n " << c.n << " j " << j;
  // 0.7 * 45 lies just below 31.5 in double precision.
  EXPECT_EQ(DecilePosition(7, 45), 31);
}

TEST(SummaryStatistics, OneToTenAndTooFewValues) {
  const SummaryStatistics s = ComputeSummaryStatistics({3, 1, 2, 4, 5, 6, 7, 8, 10, 9});
  EXPECT_EQ(s.minimum, 1);
  EXPECT_EQ(s.maximum, 10);
  EXPECT_EQ(s.sum, 55);
  EXPECT_EQ(s.mean, 5.5);
  EXPECT_CLOSE(s.variance, 82.5 / 9, Rel(1e-15));
  for (int d = 0; d < 9; ++d) EXPECT_EQ(s.decile[d], d + 1);

  // No division by zero: with one value the variance is left undefined.
  const SummaryStatistics one = ComputeSummaryStatistics({4.5});
  EXPECT_EQ(one.status, NumericStatus::InvalidInput);
  EXPECT_EQ(one.n, 1);
  EXPECT_EQ(one.mean, 4.5);
  const SummaryStatistics none = ComputeSummaryStatistics({});
  EXPECT_EQ(none.status, NumericStatus::InvalidInput);
  EXPECT_EQ(none.n, 0);
}

// Each eigenvector column with its largest element (by size) positive, as the
// reference script writes them.
Eigen::MatrixXd SignFixed(Eigen::MatrixXd e) {
  for (Eigen::Index j = 0; j < e.cols(); ++j) {
    Eigen::Index at = 0;
    e.col(j).cwiseAbs().maxCoeff(&at);
    if (e(at, j) < 0) e.col(j) = -e.col(j);
  }
  return e;
}

TEST(MomentMatrices, AgreeWithRIncludingTheEigenDecomposition) {
  const Eigen::MatrixXd x = ReferenceInput();
  const MomentMatrices m = ComputeMomentMatrices(x);
  ASSERT_EQ(m.status, NumericStatus::Success);
  ASSERT_TRUE(m.correlationComputable);
  const auto reference = test::ReferenceCells("descriptive", "moment_matrices.csv");
  ASSERT_EQ(reference.size(), 9u);
  const Eigen::MatrixXd* matrices[] = {&m.moments, &m.variance, &m.correlation};
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE(reference[3 * b][0]);
    const Eigen::MatrixXd& a = *matrices[b];
    const SymmetricEigenResult e = SymmetricEigen(a);
    ASSERT_EQ(e.status, NumericStatus::Success);
    const Eigen::MatrixXd vectors = SignFixed(e.V);
    for (Eigen::Index c = 0; c < 3; ++c) {
      EXPECT_CLOSE(e.d(c), std::stod(reference[3 * b + 1][2 + c]), Rel(1e-12));
      for (Eigen::Index r = 0; r < 3; ++r) {
        // Column-major, as R writes a matrix.
        EXPECT_CLOSE(a(r, c), std::stod(reference[3 * b][2 + 3 * c + r]), Rel(1e-12));
        EXPECT_CLOSE(vectors(r, c), std::stod(reference[3 * b + 2][2 + 3 * c + r]), RelAbs(1e-12, 1e-12));
      }
    }
  }
  for (Eigen::Index i = 0; i < 3; ++i) EXPECT_CLOSE(m.stdError(i), std::sqrt(m.variance(i, i)), Rel(1e-15));
}

TEST(MomentMatrices, ProportionalPairConstantVariableAndTooFewObservations) {
  Eigen::MatrixXd x(3, 2);
  x << 1, 2, 2, 4, 3, 6;
  const MomentMatrices m = ComputeMomentMatrices(x);
  EXPECT_EQ(m.mean, Eigen::Vector2d(2, 4));
  EXPECT_EQ(m.stdError, Eigen::Vector2d(1, 2));
  EXPECT_CLOSE(m.moments(0, 1), 28.0 / 3, Rel(1e-15));
  EXPECT_CLOSE(m.correlation(0, 1), 1.0, Rel(1e-15));

  Eigen::MatrixXd c(4, 2);
  c << 1, 5, 2, 5, 3, 5, 4, 5;
  const MomentMatrices constant = ComputeMomentMatrices(c);
  EXPECT_EQ(constant.status, NumericStatus::Success);
  EXPECT_FALSE(constant.correlationComputable);
  EXPECT_EQ(constant.variance(1, 1), 0);

  EXPECT_EQ(ComputeMomentMatrices(x.topRows(1)).status, NumericStatus::InvalidInput);
  EXPECT_EQ(ComputeMomentMatrices(x.topRows(0)).status, NumericStatus::InvalidInput);
}

// Values near the ends of the double range: the minimum, maximum and deciles
// are the values themselves, the mean and standard error those of the plain
// values times the scale; a sum or variance beyond the range is infinite
// (the printer says so), one below it is zero.
TEST(SummaryStatistics, ExtremeValuesGiveThePlainStatisticsTimesTheScale) {
  const std::vector<double> plain = {1.5, 0.25, 1.75, 1.0, 0.5, 1.25, 0.75, 1.6, 0.1, 1.1, 0.3};
  const SummaryStatistics p = ComputeSummaryStatistics(plain);
  struct Case {
    double scale;
    bool sumInRange, varianceInRange;
  };
  for (const Case& c : {Case{1e308, false, false}, Case{1e200, true, false}, Case{1e-300, true, true}}) {
    SCOPED_TRACE(c.scale);
    std::vector<double> v;
    for (double a : plain) v.push_back(a * c.scale);
    const SummaryStatistics s = ComputeSummaryStatistics(v);
    ASSERT_EQ(s.status, NumericStatus::Success);
    EXPECT_EQ(s.minimum, 0.1 * c.scale);
    EXPECT_EQ(s.maximum, 1.75 * c.scale);
    for (int d = 0; d < 9; ++d) EXPECT_EQ(s.decile[d], p.decile[d] * c.scale) << (d + 1) * 10 << "%";
    EXPECT_CLOSE(s.mean, p.mean * c.scale, Rel(1e-15));
    EXPECT_CLOSE(s.standardError, p.standardError * c.scale, Rel(1e-14));
    EXPECT_EQ(std::isfinite(s.sum), c.sumInRange);
    if (c.sumInRange) {
      EXPECT_CLOSE(s.sum, p.sum * c.scale, Rel(1e-15));
    }
    EXPECT_EQ(std::isinf(s.variance), !c.varianceInRange);
  }
  // 1e-600 lies below the smallest double.
  EXPECT_EQ(ComputeSummaryStatistics({1e-300, 3e-300, 2e-300}).variance, 0);
}

// Each variable scaled by a power of two of its own: a variable times 2^664
// (about 1e200) has the correlations of the plain one bit for bit, and one
// times 1e200 to rounding, where the plain products overflowed to an
// identity matrix; the second moments and variances beyond the range are
// flagged, not printed as infinities.
TEST(MomentMatrices, VariablesOfExtremeScaleKeepTheirCorrelations) {
  const Eigen::MatrixXd x = ReferenceInput();
  ASSERT_EQ(x.cols(), 3);
  const MomentMatrices plain = ComputeMomentMatrices(x);
  ASSERT_TRUE(plain.momentsInRange && plain.varianceInRange);
  const int twos[] = {664, 500, 0};
  Eigen::MatrixXd exact = x, decimal = x;
  for (Eigen::Index i = 0; i < 3; ++i) {
    for (Eigen::Index t = 0; t < x.rows(); ++t) exact(t, i) = std::ldexp(x(t, i), twos[i]);
    decimal.col(i) *= std::pow(10.0, 200 - 50 * i);
  }
  const MomentMatrices m = ComputeMomentMatrices(exact);
  ASSERT_EQ(m.status, NumericStatus::Success);
  EXPECT_TRUE(m.correlationComputable);
  EXPECT_FALSE(m.momentsInRange);
  EXPECT_FALSE(m.varianceInRange);
  EXPECT_EQ(m.correlation, plain.correlation);
  for (Eigen::Index i = 0; i < 3; ++i) {
    EXPECT_EQ(m.mean(i), std::ldexp(plain.mean(i), twos[i]));
    EXPECT_EQ(m.stdError(i), std::ldexp(plain.stdError(i), twos[i]));
  }
  EXPECT_EQ(m.variance(1, 2), std::ldexp(plain.variance(1, 2), 500));

  const MomentMatrices d = ComputeMomentMatrices(decimal);
  ASSERT_TRUE(d.correlationComputable);
  for (Eigen::Index i = 0; i < 3; ++i) {
    EXPECT_CLOSE(d.mean(i), plain.mean(i) * std::pow(10.0, 200 - 50 * i), Rel(1e-14));
    for (Eigen::Index j = 0; j < 3; ++j)
      EXPECT_CLOSE(d.correlation(i, j), plain.correlation(i, j), RelAbs(1e-14, 1e-14));
  }
}

}  // namespace
}  // namespace tav
