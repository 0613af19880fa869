// The numerical kernels of the nonlinear model language against base R
// (tests/reference/nonlinear/kernels.R) and against the properties their
// definitions fix.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "num/nonlinear/fixed_point.h"
#include "num/nonlinear/normal_functions.h"
#include "num/nonlinear/power_kernels.h"
#include "num/nonlinear/special_integrals.h"
#include "tests/num/nonlinear/nonlinear_reference.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Abs;
using test::Rel;

struct KernelRow {
  std::string name;
  double x[6];
  double value;
};

std::vector<KernelRow> KernelRows() {
  std::vector<KernelRow> rows;
  for (const auto& f : test::ReferenceRows("kernels.csv")) {
    KernelRow r{f.at(0), {}, test::ReferenceNumber(f.at(7))};
    for (int i = 0; i < 6; ++i) r.x[i] = test::ReferenceNumber(f.at(static_cast<size_t>(i) + 1));
    rows.push_back(r);
  }
  return rows;
}

TEST(NormalFunctions, AgreeWithR) {
  int checked = 0;
  for (const KernelRow& r : KernelRows()) {
    const double* x = r.x;
    if (r.name == "pnorm") {
      // erfc is accurate to a few units in the last place; the rounding of
      // x / sqrt(2) alone moves Phi(x) by about x^2 * 1.1e-16 relative.
      EXPECT_CLOSE(NormalCdfClipped(x[0]), r.value, Rel(4e-16 * (1 + x[0] * x[0]))) << x[0];
    } else if (r.name == "NormalIntegral") {
      // integrate() was asked for 1e-13 relative; the closed form is exact.
      EXPECT_CLOSE(NormalIntegral(x[0], x[1]), r.value, Abs(1e-13)) << x[0] << " " << x[1];
    } else if (r.name == "NormalIntegralUp") {
      EXPECT_CLOSE(NormalIntegralUp(x[0], x[1], x[2]), r.value, Abs(1e-13)) << x[0] << " " << x[1] << " " << x[2];
    } else if (r.name == "NormalIntegralDown") {
      EXPECT_CLOSE(NormalIntegralDown(x[0], x[1], x[2]), r.value, Abs(1e-13)) << x[0] << " " << x[1] << " " << x[2];
    } else {
      continue;
    }
    ++checked;
  }
  EXPECT_EQ(checked, 33);
}

TEST(NormalFunctions, ClipOnlyWhereTheyReachZeroOrOne) {
  EXPECT_EQ(NormalCdfClipped(0), 0.5);
  EXPECT_CLOSE(NormalCdfClipped(-7), 1.2798125438858352e-12, Rel(1e-14));  // below 1e-10, unchanged
  EXPECT_LT(0.9999999999, NormalCdfClipped(7));
  EXPECT_EQ(NormalCdfClipped(9), kLargestProbability);
  EXPECT_EQ(NormalCdfClipped(40), kLargestProbability);
  EXPECT_EQ(NormalCdfClipped(-40), kSmallestProbability);
  EXPECT_EQ(LogisticCdf(50), kLargestProbability);
  EXPECT_EQ(LogisticCdf(-50), kSmallestProbability);
  EXPECT_EQ(LogisticCdf(0), 0.5);
  EXPECT_CLOSE(LogisticCdf(-23), 1.0 / (1.0 + std::exp(23.0)), Rel(1e-15));
  EXPECT_EQ(LogisticCdf(-24), kSmallestProbability);
  EXPECT_CLOSE(NormalDensity(1.3), std::exp(-0.845) / std::sqrt(2 * M_PI), Rel(1e-15));

  // The column form: each value that of the one-value form to the last bit,
  // in the middle, in both tails, clipped or not, and at both zeros.
  std::vector<double> x = {0.0, -0.0, 1e-300, -0.3, 0.6744897501960817, -1.25, 2.5, -6.0, 6.5, -7.0,
                           8.3, -9.0, 40,     -40};
  for (double v = -9.0; v <= 9.0; v += 0.0137) x.push_back(v);
  std::vector<double> column(x.size());
  NormalCdfClippedColumn(x.data(), column.data(), static_cast<int>(x.size()));
  for (size_t i = 0; i < x.size(); ++i)
    EXPECT_EQ(std::bit_cast<uint64_t>(column[i]), std::bit_cast<uint64_t>(NormalCdfClipped(x[i]))) << x[i];
}

TEST(NormalFunctions, HalfIntegralsAddUpAndReduceWithoutB) {
  for (double a : {-2.0, -0.3, 0.0, 1.1})
    for (double b : {-5.0, -1.0, -0.2, 0.7, 1.0, 30.0})
      for (double c : {-1.5, 0.0, 0.4, 3.0}) {
        EXPECT_CLOSE(NormalIntegralUp(a, b, c) + NormalIntegralDown(a, b, c), NormalIntegral(a, b), Abs(1e-15));
        EXPECT_CLOSE(NormalIntegralUp(a, 0, c), NormalCdfClipped(a) * (1 - NormalCdfClipped(c)), Abs(1e-16));
        EXPECT_CLOSE(NormalIntegralDown(a, 0, c), NormalCdfClipped(a) * NormalCdfClipped(c), Abs(1e-16));
      }
  EXPECT_EQ(NormalIntegral(0.7, 0), NormalCdfClipped(0.7));
  EXPECT_EQ(NormalIntegral(0, 12.5), 0.5);
}

TEST(SpecialIntegrals, AgreeWithRWithinTheMidpointError) {
  // The midpoint rule on m points errs by about (w^3 / 24m^2) max|f''| on a
  // smooth integrand; at the default m = 500 that is below 1e-6 for these
  // rows except where an end point is singular (x = 0 in a log integral,
  // x^0.5 at p = 0), where the error falls only as m^-1.5 or so. The
  // tolerance of each family says which; a finer grid must come closer. The
  // upward integral's transformed integrand behaves as
  // (1 - u)^((a + 1) max(1, r) - 2) at u = 1: (1 - u)^0.2 for a = 1.2,
  // r = 0.7, whose steep end leaves an error near 1e-5 at m = 500.
  const std::map<std::string, double> tolerance = {{"ExpLogPowerIntegral", 2e-5},
                                                   {"ExpExpLogPowerIntegral", 2e-6},
                                                   {"ParetoTypeIntegral", 5e-4},
                                                   {"IntegralUpward", 1e-4}};
  int checked = 0;
  for (const KernelRow& r : KernelRows()) {
    const double* x = r.x;
    double coarse = 0, fine = 0;
    if (r.name == "ExpLogPowerIntegral") {
      coarse = ExpLogPowerIntegral(x[0], x[1], x[2], x[3], 0);
      fine = ExpLogPowerIntegral(x[0], x[1], x[2], x[3], 20000);
    } else if (r.name == "ExpExpLogPowerIntegral") {
      coarse = ExpExpLogPowerIntegral(x[0], x[1], x[2], x[3], x[4], x[5], 0);
      fine = ExpExpLogPowerIntegral(x[0], x[1], x[2], x[3], x[4], x[5], 20000);
    } else if (r.name == "ParetoTypeIntegral") {
      coarse = ParetoTypeIntegral(x[0], x[1], x[2], x[3], x[4], x[5], 0);
      fine = ParetoTypeIntegral(x[0], x[1], x[2], x[3], x[4], x[5], 20000);
    } else if (r.name == "IntegralUpward") {
      coarse = IntegralUpward(x[0], x[1], x[2], x[3], x[4], 0);
      fine = IntegralUpward(x[0], x[1], x[2], x[3], x[4], 20000);
    } else {
      continue;
    }
    ++checked;
    EXPECT_CLOSE(coarse, r.value, Rel(tolerance.at(r.name))) << r.name << " " << x[0];
    EXPECT_LT(std::abs(fine - r.value), std::abs(coarse - r.value) + 1e-15) << r.name << " " << x[0];
  }
  EXPECT_EQ(checked, 9);
}

TEST(SpecialIntegrals, ClosedFormsAndDegenerateCases) {
  // A constant integrand integrates exactly: weights 1/m, not 1/(m + 1).
  EXPECT_CLOSE(ExpLogPowerIntegral(0, 1, 1e-29, 1, 500), 1.0, Rel(1e-12));
  EXPECT_EQ(ExpLogPowerIntegral(0.2, 0.7, 0, 3, 500), 0.7 - 0.2);
  EXPECT_EQ(ExpLogPowerIntegral(0.4, 0.4, 2, 3, 500), 1e-30);
  EXPECT_EQ(ExpExpLogPowerIntegral(0.4, 0.4, 1, 1, 1, 1, 500), 0.0);
  EXPECT_EQ(ParetoTypeIntegral(2, 1, 0.5, 3, 3, 2, 500), 0.0);
  EXPECT_CLOSE(ParetoTypeIntegral(2, 1, 0, 0.5, 3, 2, 500), std::pow(1.5, -2) - std::pow(4.0, -2), Rel(1e-15));
  EXPECT_EQ(ParetoTypeIntegral(2, 0, 0, 0, 3, 2, 500), 0.0);  // 0^-2 cannot be taken
  EXPECT_CLOSE(ParetoTypeIntegral(2, 1, 1, 0.5, 3, 1, 500), 2.5 * 2 * std::pow(4.0, -3), Rel(1e-15));
  // r = 1, c != 1: (K^-a - (b + q)^-a) / (1 - c) with K = c q + b + (1 - c) p.
  EXPECT_CLOSE(ParetoTypeIntegral(2, 1, 0.5, 0.5, 3, 1, 500), (std::pow(2.75, -2) - std::pow(4.0, -2)) / 0.5,
               Rel(1e-14));
  // c at its lower bound -(b + p)/(q^r - p^r).
  EXPECT_EQ(ParetoTypeIntegral(2, 1, -1.5 / 8.75, 0.5, 3, 2, 500), kIntegralBelowLowerBound);
  EXPECT_EQ(IntegralUpward(2, 0, 1, 1, 2, 500), kLargestProbability);
  EXPECT_CLOSE(IntegralUpward(2, 0.5, 1, 0.3, 1.00000000005, 500), std::pow(1 / 1.15, 2) / 1.5, Rel(1e-15));
  EXPECT_CLOSE(IntegralUpward(2, 0.5, 1, 0.3, 0, 500), 1 / std::pow(1.5, 2), Rel(1e-15));
}

TEST(SpecialIntegrals, ArgumentChecksNameEveryFailingCondition) {
  EXPECT_EQ(IntegralUpArgumentProblems(0, -1, 0, -1, 0), 0b01011u);
  EXPECT_EQ(ExpLogPowerArgumentProblems(0.5, 0.5, 1), 0u);  // a = b is no "a > b"
  EXPECT_EQ(ExpLogPowerArgumentProblems(-0.5, 2, 0), 0b1101u);
  EXPECT_EQ(ExpExpLogPowerArgumentProblems(0.6, 0.5, 1, 0), 0b10010u);
  EXPECT_EQ(ParetoTypeArgumentProblems(1, 0, 2, 1, -1), 0b110000u);
}

TEST(FixedPoint, AgreesWithUniroot) {
  int checked = 0;
  for (const KernelRow& r : KernelRows()) {
    if (r.name != "FixedPoint") continue;
    ++checked;
    // The bisection stops at a bracket 1e-6 wide (or at the doubles' resolution).
    EXPECT_CLOSE(SolveFixedPoint(r.x[0], r.x[1], r.x[2]), r.value, test::RelAbs(1e-13, 1e-6))
        << r.x[0] << " " << r.x[1] << " " << r.x[2];
  }
  EXPECT_EQ(checked, 6);
}

TEST(FixedPoint, ClosedFormsAndProblemCodes) {
  struct Case {
    double a, b, c, expected;
  };
  const Case cases[] = {
      {0.5, 0, 4, 16},
      {2, 0, 9, 3},
      {1, 0.5, 1, 2},
      {1, 1, 1, kFixedPointNoPositiveRootLinear},
      {0.5, 1, 1, kFixedPointNotUniqueOrNone},
      {0.5, 0, -1, kFixedPointNoRootNegativeC},
      {0.5, -1, 0, kFixedPointNoRootZeroC},
      {0.5, 1, 0, kFixedPointNotUniqueZeroC},
      {2, 1, 0, kFixedPointNotUniqueNonPositiveC},
      {2, -1, -1, kFixedPointNoRootNonPositive},
      {0, 1, 1, kFixedPointNonPositivePower},
      {-3, -1, 5, kFixedPointNonPositivePower},
      // Roots beyond the doubles: z^a = c itself overflows, or the bracket
      // is widened past the largest double.
      {0.01, -1, 1e300, kFixedPointOverflow},
      {1.0001, 10, 1, kFixedPointOverflow},
  };
  for (const Case& c : cases) EXPECT_CLOSE(SolveFixedPoint(c.a, c.b, c.c), c.expected, Rel(1e-15)) << c.a << c.b << c.c;
  // A root far beyond where 1e-6 brackets exist: the solver still returns.
  const double big = SolveFixedPoint(1.01, 1e3, 1e3);
  EXPECT_GT(big, 1e10);
  EXPECT_CLOSE(std::pow(big, 1.01), 1e3 * big + 1e3, Rel(1e-12));
}

// The loop caps: a search that needs more steps than its cap gives up with
// its code rather than a root; the same search uncapped finds the root.
TEST(FixedPoint, ASearchBeyondItsCapGivesUp) {
  struct Case {
    double a, b, c;
    FixedPointCaps caps;
    double expected;
  };
  const Case cases[] = {
      {0.5, 1, -0.1, {.widening = 400, .bisection = 5}, kFixedPointNoConvergence},
      {0.5, -1, 2, {.widening = 400, .bisection = 5}, kFixedPointNoConvergence},
      {2, 1, 1, {.widening = 400, .bisection = 5}, kFixedPointNoConvergence},
      {1.01, 1e3, 1e3, {.widening = 3, .bisection = 4000}, kFixedPointOverflow},
      {0.5, -1e4, 1e4, {.widening = 3, .bisection = 4000}, kFixedPointOverflow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SolveFixedPoint(c.a, c.b, c.c, c.caps), c.expected) << c.a << " " << c.b << " " << c.c;
    const double root = SolveFixedPoint(c.a, c.b, c.c);
    ASSERT_GT(root, 0) << c.a << " " << c.b << " " << c.c;
    // Within the bracket width (1e-6, or the doubles' resolution for a large
    // root) of the root, so z^a - b z - c within that times its slope.
    const double slope = std::abs(c.a * std::pow(root, c.a - 1)) + std::abs(c.b);
    EXPECT_NEAR(std::pow(root, c.a) - c.b * root - c.c, 0, 1e-6 * std::max(1.0, root) * slope)
        << c.a << " " << c.b << " " << c.c;
  }
}

TEST(PowerKernels, ConstantPower) {
  struct Case {
    double z, c, value;
    bool failed;
  };
  const Case cases[] = {
      {-2, 3, -8, false},
      {-2, 0.5, 0, true},
      {0, -1, 0, true},
      {0, 0, 1, false},
      {2, -2, 0.25, false},
      {4, 0.5, 2, false},
      {-1.5, -3, -1 / 3.375, false},
      {0, 2.5, 0, true},
      {-2, 40000, std::pow(2.0, 40000), false},
  };
  for (const Case& c : cases) {
    const PowerValue p = ConstantPower(c.z, c.c);
    EXPECT_EQ(p.failed, c.failed) << c.z << "^" << c.c;
    if (!c.failed) {
      EXPECT_CLOSE(p.value, c.value, Rel(1e-15)) << c.z << "^" << c.c;
    }
  }
}

// Long-double series, the oracle of the small-argument kernels near 0.
long double SeriesOracle(int which, long double z) {
  long double sum = 0, term = 1;
  for (int k = 0; k < 30; ++k) {
    switch (which) {
      case 0:
        term = (k == 0 ? -0.5L : term * -z * z / ((2 * k + 1) * (2 * k + 2)));
        break;  // (cos - 1)/z^2
      case 1:
        term = (k == 0 ? 1.0L : term * z / (k + 1));
        break;  // (exp - 1)/z
      case 2:
        term = std::pow(-z, static_cast<long double>(k)) / (k + 1);
        break;  // log(1 + z)/z
      case 3:
        term = (k == 0 ? 1.0L : term * -z * z / ((2 * k) * (2 * k + 1)));
        break;  // sin/z
    }
    sum += term;
  }
  return sum;
}

TEST(PowerKernels, SmallArgumentFunctionsAreAccurateNearZero) {
  for (double z : {0.0, 1e-9, -3e-5, 0.005, -0.01, 0.0100001, 0.2}) {
    EXPECT_CLOSE(CosMinusOneRatio(z), static_cast<double>(SeriesOracle(0, z)), Rel(4e-16)) << z;
    EXPECT_CLOSE(ExpMinusOneRatio(z), static_cast<double>(SeriesOracle(1, z)), Rel(4e-16)) << z;
    EXPECT_CLOSE(LogOnePlusRatio(z), static_cast<double>(SeriesOracle(2, z)), Rel(4e-16)) << z;
    EXPECT_CLOSE(SinRatio(z), static_cast<double>(SeriesOracle(3, z)), Rel(4e-16)) << z;
  }
  for (double z : {-0.99999995, -3.0}) EXPECT_CLOSE(LogOnePlusRatio(z), std::log(1e-7) / -0.9999999, Rel(1e-9));
  EXPECT_CLOSE(CosMinusOneRatio(3), (std::cos(3.0) - 1) / 9, Rel(1e-15));
  EXPECT_CLOSE(ExpMinusOneRatio(-4), (std::exp(-4.0) - 1) / -4, Rel(1e-15));
}

}  // namespace
}  // namespace tav
