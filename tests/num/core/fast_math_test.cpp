// The suite's logarithm and complementary error function (num/core/fast_math.h)
// against a 113-bit oracle, region by region, and their one-value, column
// and portable forms against each other to the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <boost/math/special_functions/erf.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "num/core/fast_math.h"
#include "num/core/not_a_number.h"

namespace tav {
namespace {

// Boost.Multiprecision's 113-bit binary numbers, with Boost.Math's erfc for
// that precision (rational forms good to a few units of 2^-113) and the
// library's logarithm: a double's error is measured to a small fraction
// of its last place, 2^-53 relative.
using Exact = boost::multiprecision::cpp_bin_float_quad;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLeastNormal = std::numeric_limits<double>::min();
constexpr double kLeastSubnormal = std::numeric_limits<double>::denorm_min();
constexpr double kLargest = std::numeric_limits<double>::max();

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// |value - exact| in units in the last place of the exact value: 2^(e - 52)
// for |exact| in [2^e, 2^(e+1)), the spacing of the subnormals below 2^-1022.
double UlpError(double value, const Exact& exact) {
  if (exact == 0) return value == 0.0 ? 0.0 : kInf;
  int e = 0;
  (void)frexp(exact, &e);  // |exact| in [2^(e-1), 2^e)
  const Exact unit = ldexp(Exact(1), std::max(e - 53, -1074));
  return static_cast<double>(abs(Exact(value) - exact) / unit);
}

enum class Function { Log, Erfc };
// Uniform in value, or uniform over the doubles between the ends (every
// binade alike).
enum class Spread { InValue, OverTheDoubles };

struct Region {
  const char* id;
  Function function;
  double low, high;  // [low, high), of one sign
  Spread spread;
  double tolerance;  // units in the last place
};

void PrintTo(const Region& r, std::ostream* os) { *os << r.id; }

// The logarithm's last addition rounds (half a unit); the table's
// logarithms are within 2^-13 of their last place, its polynomial within
// 2^-63 relative, and the low parts, kept apart from the high ones, add
// their roundings at 2^-60 relative or less: 0.51 units bound it.
constexpr double kLogTolerance = 0.51;
// erfc below 0.75 is 1 - x c (1 + w(x^2)) with x c and 1 - x c kept as
// exact pairs: the last addition rounds (half a unit), the sum before it
// (up to 0.15) rounds too, and w's first terms err by 2^-55 of it, each up
// to a quarter unit near 0.75, where 1 - erf loses a factor 2.5. From 0.75
// on it is big (1 + w) (1 + small) + tiny with big exact: the last addition
// (0.5), |w| <= 0.19, whose rounded coefficients and evaluation err by about
// 2^-55 relative (up to 0.5 unit), the tail's rounding (0.1) and the
// approximation, 2^-56.7 (0.1): 1.3 at worst, bounded by 1.5. For x < 0
// the result is above 1, where those errors are a quarter of the unit or
// less: 1 bounds it. For |x| < 0.01 all but 1 - x c is below 2^-13 of the
// result, and only the last addition counts.
constexpr double kErfcTolerance = 1.5;

const std::vector<Region>& Regions() {
  static const std::vector<Region> regions = {
      // The interval of the table around 1, where ln x is r + r^2 q(r)
      // with r = x - 1 exactly: relative accuracy however small ln x is.
      {"LogAroundOne", Function::Log, 1 - 0x1p-9, 1 + 0x1p-8, Spread::InValue, kLogTolerance},
      {"LogWithin2ToMinus30OfOne", Function::Log, 1 - 0x1p-30, 1 + 0x1p-30, Spread::InValue, kLogTolerance},
      // Every interval of the table, on both sides of 1 and of 2^0.5.
      {"LogHalfToTwo", Function::Log, 0.5, 2.0, Spread::InValue, kLogTolerance},
      // The probabilities of a likelihood, down to the clipping at 1e-10.
      {"LogProbabilities", Function::Log, 1e-10, 1.0, Spread::OverTheDoubles, kLogTolerance},
      {"LogNormalDoubles", Function::Log, kLeastNormal, kLargest, Spread::OverTheDoubles, kLogTolerance},
      // Scaled by 2^52 before the table.
      {"LogSubnormals", Function::Log, kLeastSubnormal, kLeastNormal, Spread::OverTheDoubles, kLogTolerance},
      // 2 - erfc|x|, between 1.7 and 2 (2 itself from about -5.9 on).
      {"ErfcMinusSixToMinusThreeQuarters", Function::Erfc, -6.0, -0.75, Spread::InValue, 1.0},
      // 1 + |x| c (1 + w), between 1 and 1.7.
      {"ErfcMinusThreeQuartersToZero", Function::Erfc, -0.75, 0.0, Spread::InValue, 1.0},
      {"ErfcTinyNegative", Function::Erfc, -0.01, -1e-300, Spread::OverTheDoubles, 0.51},
      {"ErfcTinyPositive", Function::Erfc, 1e-300, 0.01, Spread::OverTheDoubles, 0.51},
      // The form without exp, then the three pieces of exp(-x^2) times a
      // polynomial.
      {"ErfcZeroToThreeQuarters", Function::Erfc, 0.0, 0.75, Spread::InValue, kErfcTolerance},
      {"ErfcThreeQuartersToTwoAndAQuarter", Function::Erfc, 0.75, 2.25, Spread::InValue, kErfcTolerance},
      {"ErfcTwoAndAQuarterToSixAndAHalf", Function::Erfc, 2.25, 6.5, Spread::InValue, kErfcTolerance},
      {"ErfcSixAndAHalfToFifteen", Function::Erfc, 6.5, 15.0, Spread::InValue, kErfcTolerance},
      // The far tail that ln p of a probit reaches: without the rounding of
      // x^2 taken into account the error would grow with x^2, to hundreds
      // of units.
      {"ErfcFifteenToTheLeastNormal", Function::Erfc, 15.0, 26.5, Spread::InValue, kErfcTolerance},
      // Results below 2^-1022 (erfc 26.55 is 0.7 2^-1022): units of 2^-1074.
      {"ErfcSubnormalResults", Function::Erfc, 26.55, 27.25, Spread::InValue, kErfcTolerance},
  };
  return regions;
}

// The region's ends and `count` values drawn in it, from a seed of its own.
std::vector<double> Sample(const Region& r, int count, uint64_t seed) {
  std::vector<double> x = {r.low, std::nextafter(r.high, r.low)};
  std::mt19937_64 bits(seed);
  const bool negative = r.high <= 0.0;
  const double low = negative ? -r.high : r.low, high = negative ? -r.low : r.high;
  for (int i = 0; i < count; ++i) {
    double v = 0.0;
    if (r.spread == Spread::InValue) {
      v = low + (high - low) * (static_cast<double>(bits() >> 11) * 0x1p-53);
    } else {
      const uint64_t first = Bits(low), span = Bits(high) - first;
      v = std::bit_cast<double>(first + bits() % span);
    }
    x.push_back(negative ? -v : v);
  }
  return x;
}

double OneValue(Function f, double x) { return f == Function::Log ? LogOf(x) : ErfcOf(x); }
double Portable(Function f, double x) { return f == Function::Log ? LogOfWithoutFma(x) : ErfcOfWithoutFma(x); }
void Column(Function f, const double* x, double* out, int m) {
  if (f == Function::Log) {
    LogColumn(x, out, m);
  } else {
    ErfcColumn(x, out, m);
  }
}
Exact ExactValue(Function f, double x) {
  return f == Function::Log ? Exact(log(Exact(x))) : Exact(boost::math::erfc(Exact(x)));
}

class FastMathRegion : public ::testing::TestWithParam<Region> {};

// The oracle's share of a region's values. Under the address sanitizer
// nearly all of the time would go to the 113-bit oracle, whose accuracy the
// ordinary build checks on every value, while what the sanitizer watches is
// the suite's own code, which still runs on every value in every form.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kOracleStride = 16;
#else
constexpr size_t kOracleStride = 1;
#endif

// 300,000 values of the region (and its ends), 300,002 in all so that the
// column ends on a short group: each within the region's tolerance of the
// oracle, and the column, the one-value form and the portable form give
// the same bits for every one.
TEST_P(FastMathRegion, WithinItsToleranceOfTheOracleAndTheSameInEveryForm) {
  const Region& r = GetParam();
  const auto index = std::find_if(Regions().begin(), Regions().end(),
                                  [&](const Region& other) { return std::string(other.id) == r.id; }) -
                     Regions().begin();
  const std::vector<double> x = Sample(r, 300000, 20260101 + static_cast<uint64_t>(index));
  std::vector<double> column(x.size());
  Column(r.function, x.data(), column.data(), static_cast<int>(x.size()));
  double worst = 0.0, worstAt = 0.0;
  int mismatches = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double value = OneValue(r.function, x[i]);
    if (Bits(value) != Bits(column[i]) || Bits(value) != Bits(Portable(r.function, x[i]))) {
      if (++mismatches <= 5) ADD_FAILURE() << "forms differ at " << x[i];
    }
    // The region's ends are always among the values the oracle sees.
    if (i % kOracleStride != 0 && i != 1) continue;
    const double error = UlpError(value, ExactValue(r.function, x[i]));
    if (error > worst) worst = error, worstAt = x[i];
  }
  RecordProperty("largest_error_ulp", std::to_string(worst));
  EXPECT_EQ(mismatches, 0);
  EXPECT_LE(worst, r.tolerance) << "at x = " << worstAt;
}

INSTANTIATE_TEST_SUITE_P(Regions, FastMathRegion, ::testing::ValuesIn(Regions()),
                         [](const ::testing::TestParamInfo<Region>& info) { return std::string(info.param.id); });

struct Special {
  double x;
  double expected;  // NaN: any NaN
};

// The values of every form at x, in a column of their own among ordinary
// values, on each lane of a group of four and in the short group after.
void ExpectSpecial(Function f, const Special& s) {
  auto same = [&](double got) { return std::isnan(s.expected) ? std::isnan(got) : Bits(got) == Bits(s.expected); };
  EXPECT_TRUE(same(OneValue(f, s.x))) << s.x << ": " << OneValue(f, s.x);
  EXPECT_TRUE(same(Portable(f, s.x))) << s.x << ": " << Portable(f, s.x);
  const double ordinary = f == Function::Log ? 0.75 : -0.3;
  for (int lane = 0; lane < 6; ++lane) {
    std::vector<double> x(6, ordinary), out(6);
    x[static_cast<size_t>(lane)] = s.x;
    Column(f, x.data(), out.data(), 6);
    EXPECT_TRUE(same(out[static_cast<size_t>(lane)])) << s.x << " on lane " << lane;
    for (int other = 0; other < 6; ++other) {
      if (other != lane) {
        EXPECT_EQ(Bits(out[static_cast<size_t>(other)]), Bits(OneValue(f, ordinary)));
      }
    }
  }
}

TEST(FastMath, SpecialValuesAreTheCLibrarys) {
  for (const Special& s : std::vector<Special>{{0.0, -kInf},
                                               {-0.0, -kInf},
                                               {-1.0, kNaN},
                                               {-kLeastSubnormal, kNaN},
                                               {-kInf, kNaN},
                                               {kNaN, kNaN},
                                               {kInf, kInf},
                                               {1.0, 0.0},  // +0
                                               {2.0, std::numbers::ln2},
                                               {0.5, -std::numbers::ln2}})
    ExpectSpecial(Function::Log, s);
  // The least and largest doubles: finite and within the tolerance.
  for (double x : {kLeastSubnormal, kLeastNormal, kLargest}) {
    EXPECT_LE(UlpError(LogOf(x), ExactValue(Function::Log, x)), kLogTolerance) << x;
  }

  for (const Special& s : std::vector<Special>{{0.0, 1.0},
                                               {-0.0, 1.0},
                                               {kLeastSubnormal, 1.0},
                                               {-kLeastSubnormal, 1.0},
                                               {1e-17, 1.0},  // 1 - 1.1e-17 rounds to 1
                                               {-1e-17, 1.0},
                                               {kInf, 0.0},
                                               {-kInf, 2.0},
                                               {kNaN, kNaN},
                                               {27.3, 0.0},  // below half the least subnormal
                                               {40.0, 0.0},
                                               {kLargest, 0.0},
                                               {-6.0, 2.0},  // 2 - 2.2e-17 rounds to 2
                                               {-27.3, 2.0},
                                               {-kLargest, 2.0}})
    ExpectSpecial(Function::Erfc, s);
}

// Columns of every length up to 13, in place and not, whose groups of four
// mix the values that the four-at-a-time path hands back to the one-value
// form (zero, subnormal, negative, infinite, NaN) with ordinary ones: the
// bits of the one-value form each time.
TEST(FastMath, ColumnsOfAnyLengthAndPlaceGiveTheOneValueBits) {
  const std::vector<double> mixed = {
      0.3, kLeastSubnormal, 1.0, -2.0, 7.5e-5, 0.0, kNaN, kInf, 1e300, -kInf, 4.0, 1e-9, 0.75, 26.6, -0.0, 1e-310, 3.0};
  for (Function f : {Function::Log, Function::Erfc}) {
    for (int m = 0; m <= 13; ++m) {
      for (int offset : {0, 1, 3}) {
        const double* x = mixed.data() + offset;
        std::vector<double> out(static_cast<size_t>(m) + 1, -1.0), inPlace(x, x + m);
        Column(f, x, out.data(), m);
        Column(f, inPlace.data(), inPlace.data(), m);
        for (int t = 0; t < m; ++t) {
          const double expected = OneValue(f, x[t]);
          EXPECT_EQ(Bits(out[static_cast<size_t>(t)]), Bits(expected)) << x[t] << ", m = " << m;
          EXPECT_EQ(Bits(inPlace[static_cast<size_t>(t)]), Bits(expected)) << x[t] << ", m = " << m;
        }
        EXPECT_EQ(out[static_cast<size_t>(m)], -1.0) << "written past the column, m = " << m;
      }
    }
  }
}

}  // namespace
}  // namespace tav
