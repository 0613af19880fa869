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

}  // namespace
}  // namespace tav
