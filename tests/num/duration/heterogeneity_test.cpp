#include "num/duration/heterogeneity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;

TEST(Heterogeneity, LegendrePolynomialsAtTheEnds) {
  const Eigen::VectorXd one = OrthonormalLegendre(1.0, 15), zero = OrthonormalLegendre(0.0, 15);
  for (int i = 0; i <= 15; ++i) {
    EXPECT_CLOSE(one(i), std::sqrt(2.0 * i + 1), Rel(1e-13));
    EXPECT_CLOSE(zero(i), (i % 2 ? -1 : 1) * std::sqrt(2.0 * i + 1), Rel(1e-13));
  }
}

TEST(Heterogeneity, SemiNonparametricDensityAndItsIntegral) {
  EXPECT_EQ(SNPDensity(0.3, Eigen::VectorXd()), 1.0);
  EXPECT_EQ(SNPDistribution(0.3, Eigen::VectorXd()), 0.3);
  EXPECT_EQ(SNPDistribution(5e-10, Eigen::VectorXd()), 5e-10);
  Eigen::VectorXd d1 = Eigen::VectorXd::Zero(1);  // order 1 with d_1 = 0: no heterogeneity, clipped
  EXPECT_CLOSE(SNPDistribution(0.3, d1), 0.3, Rel(1e-14));
  EXPECT_EQ(SNPDistribution(5e-10, d1), 1e-9);
  Eigen::VectorXd d(2);
  d << 0.0, 1.0;
  EXPECT_CLOSE(SNPDensity(1.0, d), 5.23606797749979, Rel(1e-13));
  EXPECT_CLOSE(SNPDensity(0.5, d), 0.006966011250105158, Rel(1e-10));
  // H is the integral of h: its derivative is h, and it reaches 1 at u = 1.
  Eigen::VectorXd dq(15);
  for (int j = 0; j < 15; ++j) dq(j) = 0.3 * std::sin(j + 1.0);
  for (double u : {0.05, 0.4, 0.9}) {
    const double h = 1e-6;
    EXPECT_CLOSE((SNPDistribution(u + h, dq) - SNPDistribution(u - h, dq)) / (2 * h), SNPDensity(u, dq), Rel(1e-6));
  }
  EXPECT_CLOSE(SNPDistribution(0.999999999, dq), 0.999999999, Rel(1e-8));
}

TEST(Heterogeneity, GammaMixture) {
  const double u = std::exp(-1.0);
  EXPECT_CLOSE(GammaMixingDistribution(u, 1.0), 0.5, Rel(1e-15));
  EXPECT_CLOSE(GammaMixingDensity(u, 1.0), 0.6795704571147613, Rel(1e-14));
  EXPECT_EQ(GammaMixingDistribution(0.0, 2.0), 0.0);
  EXPECT_EQ(GammaMixingDistribution(1.0, 2.0), 1.0);
}

// The log forms the likelihood uses are the distribution and density above,
// over z = -ln u: ln H and ln(u h(u)).
TEST(Heterogeneity, LogFormsAgreeWithTheDistributionsAndDensities) {
  Eigen::VectorXd d(4);
  d << 0.0, 0.7, -0.3, 0.2;
  const Heterogeneity snp{HeterogeneityFamily::SemiNonparametric, 4}, gamma{HeterogeneityFamily::Gamma, 1};
  const Eigen::VectorXd c = d.tail(3), delta = Eigen::VectorXd::Constant(1, 1.7);
  EXPECT_EQ(snp.ParameterCount(), 3);
  EXPECT_EQ(HeterogeneityNames(snp), (std::vector<std::string>{"delta(2)", "delta(3)", "delta(4)"}));
  for (double z : {0.01, 0.4, 1.0, 3.5, 12.0}) {
    SCOPED_TRACE(z);
    const double u = std::exp(-z);
    MixingTerm H, h;
    ASSERT_TRUE(LogMixingDistribution(snp, c, z, H));
    ASSERT_TRUE(LogMixingDensityTimesU(snp, c, z, h));
    EXPECT_CLOSE(std::exp(H.value), SNPDistribution(u, d), Rel(1e-12));
    EXPECT_CLOSE(h.value, std::log(SNPDensity(u, d)) - z, Rel(1e-12));
    ASSERT_TRUE(LogMixingDistribution(gamma, delta, z, H));
    ASSERT_TRUE(LogMixingDensityTimesU(gamma, delta, z, h));
    EXPECT_CLOSE(std::exp(H.value), GammaMixingDistribution(u, 1.7), Rel(1e-12));
    EXPECT_CLOSE(std::exp(h.value), u * GammaMixingDensity(u, 1.7), Rel(1e-12));
    // d ln H / dz = -u h(u) / H.
    ASSERT_TRUE(LogMixingDistribution(snp, c, z, H));
    EXPECT_CLOSE(H.dz, -u * SNPDensity(u, d) / SNPDistribution(u, d), Rel(1e-10));
  }
  MixingTerm t;
  EXPECT_FALSE(LogMixingDistribution(gamma, Eigen::VectorXd::Zero(1), 1.0, t));  // delta must be positive
  EXPECT_FALSE(LogMixingDistribution(snp, c, -1.0, t));
  ASSERT_TRUE(LogMixingDistribution(Heterogeneity{}, Eigen::VectorXd(), 2.5, t));
  EXPECT_EQ(t.value, -2.5);
}

}  // namespace
}  // namespace tav
