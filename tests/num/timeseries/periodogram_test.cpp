// The periodogram against R (tests/reference/descriptive/periodogram.R:
// spec.pgram without taper, detrending or demeaning), by the chirp transform
// (n = 101, a prime) and by the mixed-radix one (n = 105); the small cases
// the formulas settle; and the series that have no periodogram.
#include "num/timeseries/periodogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "num/distributions/f_distribution.h"
#include "tests/support/reference_tables.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Abs;
using test::RelAbs;

TEST(Periodogram, AgreesWithRAtTheFourierFrequencies) {
  const auto input = test::ReferenceCells("descriptive", "periodogram_input.csv");
  std::vector<double> x;
  for (size_t i = 1; i < input.size(); ++i) x.push_back(std::stod(input[i][0]));
  ASSERT_EQ(x.size(), 105u);
  const auto ref = test::ReferenceCells("descriptive", "periodogram.csv");
  for (int n : {101, 105}) {
    // 102 values: the even count drops the last one.
    const std::span<const double> given(x.data(), static_cast<size_t>(n == 101 ? 102 : 105));
    const Periodogram raw = ComputePeriodogram(given, false);
    const Periodogram standardized = ComputePeriodogram(given, true);
    ASSERT_EQ(raw.status, NumericStatus::Success);
    ASSERT_EQ(standardized.status, NumericStatus::Success);
    ASSERT_EQ(raw.n, n);
    int checked = 0;
    for (size_t r = 1; r < ref.size(); ++r) {
      if (std::stoi(ref[r][0]) != n) continue;
      const int k = std::stoi(ref[r][1]);
      SCOPED_TRACE("n " + std::to_string(n) + " k " + std::to_string(k));
      EXPECT_CLOSE(raw.ordinate(k), std::stod(ref[r][2]), RelAbs(1e-11, 1e-11));
      EXPECT_CLOSE(standardized.ordinate(k), std::stod(ref[r][3]), RelAbs(1e-11, 1e-11));
      // The suite's F routine agrees with pf to about six digits.
      EXPECT_CLOSE(FUpperP(standardized.ordinate(k), k == 0 ? 1 : 2, n - 3), std::stod(ref[r][4]), RelAbs(3e-6, 1e-10));
      ++checked;
    }
    EXPECT_EQ(checked, (n - 1) / 2 + 1);
  }
}

TEST(Periodogram, TheTransformAgreesWithTheDirectSumsOnALongSeries) {
  std::mt19937_64 engine(3);
  std::normal_distribution<double> normal;
  std::vector<double> x(32749);  // a prime: the chirp transform
  for (double& v : x) v = 50 + normal(engine);
  const Periodogram p = ComputePeriodogram(x, false);
  ASSERT_EQ(p.status, NumericStatus::Success);
  const double pi = 4 * std::atan(1.0);
  for (int k : {0, 1, 777, 16374}) {
    double a = 0, b = 0;
    for (int t = 1; t <= p.n; ++t) {
      a += x[t - 1] * std::cos(t * 2 * pi * k / p.n);
      b += x[t - 1] * std::sin(t * 2 * pi * k / p.n);
    }
    EXPECT_CLOSE(p.raw(k), 2 * (a * a + b * b) / p.n, RelAbs(1e-8, 1e-8)) << k;
  }
}

TEST(Periodogram, FiveObservationsStandardizeByTheOtherOrdinate) {
  const std::vector<double> x = {1, 3, 2, 5, 4};
  const Periodogram raw = ComputePeriodogram(x, false);
  const Periodogram p = ComputePeriodogram(x, true);
  ASSERT_EQ(p.status, NumericStatus::Success);
  EXPECT_CLOSE(p.ordinate(1), raw.raw(1) / raw.raw(2), Abs(1e-13));
  EXPECT_CLOSE(p.ordinate(2), raw.raw(2) / raw.raw(1), Abs(1e-13));
  EXPECT_CLOSE(p.ordinate(0), raw.raw(0) / (raw.raw(1) + raw.raw(2)), Abs(1e-13));
  EXPECT_CLOSE(raw.raw(0), 2.0 * 15 * 15 / 5, Abs(1e-12));
}

TEST(Periodogram, SeriesWithoutAPeriodogramAreRefused) {
  struct Case {
    std::vector<double> x;
    bool standardize;
    PeriodogramFailure failure;
  };
  const double pi = 4 * std::atan(1.0);
  std::vector<double> wave;
  for (int t = 1; t <= 9; ++t) wave.push_back(std::cos(2 * pi * t / 9));  // all power at k = 1
  const std::vector<Case> cases = {
      {{}, false, PeriodogramFailure::TooFewObservations},
      {{4}, false, PeriodogramFailure::TooFewObservations},
      {{4, 5}, true, PeriodogramFailure::TooFewObservations},
      {{1, 2, 3}, true, PeriodogramFailure::NeedsTwoOrdinates},
      {{7, 7, 7, 7, 7}, true, PeriodogramFailure::NoVariation},
      {{0, 0, 0, 0, 0, 0, 0}, true, PeriodogramFailure::NoVariation},
      {wave, true, PeriodogramFailure::NoVariation},
      {{1, INFINITY, 3}, false, PeriodogramFailure::NonFinite},
  };
  for (const Case& c : cases) {
    const Periodogram p = ComputePeriodogram(c.x, c.standardize);
    EXPECT_NE(p.status, NumericStatus::Success);
    EXPECT_EQ(p.failure, c.failure) << c.x.size();
  }
  // Unstandardized, a constant series has its periodogram: all in P_0.
  const Periodogram flat = ComputePeriodogram(std::vector<double>{7, 7, 7, 7, 7}, false);
  EXPECT_EQ(flat.status, NumericStatus::Success);
}

// A series near the ends of the double range: the standardized ordinates
// are those of the plain series (where the plain sums overflowed to "no
// variation"), bit for bit under a power of two; ordinates that are not
// standardized and lie beyond the range are refused as too large.
TEST(Periodogram, ExtremeSeriesHaveThePlainStandardizedOrdinates) {
  const auto input = test::ReferenceCells("descriptive", "periodogram_input.csv");
  std::vector<double> x;
  for (size_t i = 1; i < input.size(); ++i) x.push_back(std::stod(input[i][0]));
  const Periodogram plain = ComputePeriodogram(x, true);
  ASSERT_EQ(plain.status, NumericStatus::Success);
  for (double scale : {1e200, 1e-300, std::ldexp(1.0, 900)}) {
    SCOPED_TRACE(scale);
    std::vector<double> v;
    for (double a : x) v.push_back(a * scale);
    const Periodogram p = ComputePeriodogram(v, true);
    ASSERT_EQ(p.status, NumericStatus::Success);
    for (int k = 0; k <= plain.m; ++k)
      if (scale == std::ldexp(1.0, 900)) {
        EXPECT_EQ(p.ordinate(k), plain.ordinate(k)) << k;
      } else {
        EXPECT_CLOSE(p.ordinate(k), plain.ordinate(k), RelAbs(1e-12, 1e-12)) << k;
      }
  }
  std::vector<double> big, large;
  for (double a : x) {
    big.push_back(a * 1e200);
    large.push_back(a * 1e100);
  }
  const Periodogram tooLarge = ComputePeriodogram(big, false);
  EXPECT_EQ(tooLarge.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(tooLarge.failure, PeriodogramFailure::TooLarge);
  const Periodogram raw = ComputePeriodogram(x, false), rawLarge = ComputePeriodogram(large, false);
  ASSERT_EQ(rawLarge.status, NumericStatus::Success);
  for (int k = 0; k <= raw.m; ++k) EXPECT_CLOSE(rawLarge.ordinate(k), raw.ordinate(k) * 1e200, RelAbs(1e-12, 1e188));
}

}  // namespace
}  // namespace tav
