// The error density of the what-next menus against R (tests/reference/arima/
// boxfit_menu.R): a skewed residual series, its longer tail cut, with the
// standard-error scale and with s = 1 and another window constant.
#include "num/nonparametric/error_density.h"

#include <gtest/gtest.h>

#include "tests/num/timeseries/arima_reference.h"
#include "tests/support/tolerance.h"

namespace tav::test {
namespace {

TEST(ResidualDensity, MatchesTheDirectSumsOfR) {
  const std::vector<double> u = ArimaReferenceColumns("error_density_input.csv")[0];
  const Eigen::VectorXd e = Eigen::Map<const Eigen::VectorXd>(u.data(), static_cast<Eigen::Index>(u.size()));
  const auto rows = ArimaReferenceColumns("error_density.csv");  // c, unit, se, h, u, kernel, normal
  for (const auto& [c, unit, first] : {std::tuple{1.0, false, size_t{0}}, std::tuple{0.5, true, size_t{101}}}) {
    SCOPED_TRACE(c);
    const ErrorDensityEstimate d = EstimateErrorDensity(e, {c, unit, 101});
    ASSERT_TRUE(d.ok()) << d.failure;
    EXPECT_CLOSE(d.se, rows[2][first], Rel(1e-12));
    EXPECT_CLOSE(d.h, rows[3][first], Rel(1e-12));
    EXPECT_CLOSE(d.lo, rows[4][first], Rel(1e-12));
    EXPECT_CLOSE(d.hi, rows[4][first + 100], Rel(1e-12));
    // The cut is at the shorter (left) tail.
    EXPECT_LT(d.hi, e.maxCoeff());
    double fmax = 0;
    for (size_t g = 0; g < 101; ++g) {
      EXPECT_CLOSE(d.kernel[g], rows[5][first + g], Rel(1e-10));
      EXPECT_CLOSE(d.normal[g], rows[6][first + g], Rel(1e-10));
      fmax = std::max({fmax, rows[5][first + g], rows[6][first + g]});
    }
    EXPECT_CLOSE(d.fmax, fmax, Rel(1e-10));
  }
}

TEST(ResidualDensity, RangesAndRefusals) {
  // Residuals from -2 to 3 and from -3 to 2 both give [-2, 2].
  for (const Eigen::VectorXd& e : {Eigen::VectorXd{{-2.0, 0.5, 3.0}}, Eigen::VectorXd{{-3.0, -0.5, 2.0}}}) {
    const ErrorDensityEstimate d = EstimateErrorDensity(e);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.lo, -2.0);
    EXPECT_EQ(d.hi, 2.0);
  }
  // What would divide by zero is refused with a reason.
  struct Case {
    Eigen::VectorXd e;
    double c;
  };
  const Case refused[] = {{Eigen::VectorXd(0), 1.0},
                          {Eigen::VectorXd{{1.0, 1.0, 1.0}}, 1.0},  // no standard error
                          {Eigen::VectorXd{{0.5, 1.0, 2.0}}, 1.0},  // all on one side: no range
                          {Eigen::VectorXd{{-0.5, -1.0, 0.0}}, 1.0},
                          {Eigen::VectorXd{{-1.0, 2.0}}, 0.0},  // c not above 0
                          {Eigen::VectorXd{{-1.0, 2.0}}, -1.0}};
  for (const Case& t : refused) {
    const ErrorDensityEstimate d = EstimateErrorDensity(t.e, {t.c, false, 101});
    EXPECT_FALSE(d.ok());
    EXPECT_FALSE(d.failure.empty());
  }
}

}  // namespace
}  // namespace tav::test
