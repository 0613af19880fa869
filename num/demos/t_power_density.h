#pragma once
// The density of the t statistic of the test of mean 0 on n draws from
// N(m, 1), under the null (m = 0) and under m, over -5..5, for the
// demonstration of the size and power of the t test; with the two-sided
// 5 percent critical values of the demonstration's table and the curve
// table its plot draws.
#include <array>
#include <cstdint>

namespace tav {

// The density at x up to a factor common to every m and x of one n: a sum
// over 999 points u of (0, 5(n - 1)] standing for the sample variance, of
// the normal density of T given u weighted by the variance's density,
// divided by the sum of the weights; the null curve is exactly 1 at x = 0.
// Each term is the exponential of its logarithm, so an m far out (up to
// the largest double) leaves terms that are 0, never an overflow. Rounded
// to single precision, as the table keeps it.
float TStatisticDensity(double n, double m, double x);

// The two-sided 5 percent critical value of t with df degrees of freedom
// (1 to 30 from the table, two decimals; 1.98 above 30).
double TCriticalValue(int16_t df);

// The curve table of the plot: 100 rows at x = -5 + (j - 1) 10/99, the
// null density, the density under m, and the markers of the critical
// values -c and c (0 but in the row nearest to each, where they hold the
// null density of that row).
inline constexpr int kTCurveRows = 100;
struct TCurveTable {
  std::array<std::array<double, 4>, kTCurveRows> rows{};
  std::array<double, 4> minima{};
  std::array<double, 4> maxima{};
  int leftMarkerRow = 0;  // 1-based, as the rows are numbered
  int rightMarkerRow = 0;
};
// n from 3 to 100, m other than 0.
TCurveTable TDensityCurveTable(double n, double m);

// The point of row j (1-based).
double TCurveRowPoint(int j);

}  // namespace tav
