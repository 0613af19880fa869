#pragma once
// The density of the t statistic of the test of mean 0 on n draws from
// N(m, 1), under the null (m = 0) and under m, over -5..5, for the
// demonstration of the size and power of the t test; with the curve table
// its plot draws, whose markers are the two-sided 5 percent critical values
// of t with n - 1 degrees of freedom.
#include <array>

namespace tav {

// The density at x of the noncentral t distribution with n - 1 degrees of
// freedom and noncentrality sqrt(n) m, over the central density at 0, so
// that the null curve is exactly 1 at x = 0: the integral over the sample
// standard deviation, weighted by its density (a chi-square density), taken
// adaptively about its peak to far within the picture's resolution at
// every n. A mean so far out that its squares overflow gives 0, never NaN.
// Rounded to single precision, as the table keeps it.
float TStatisticDensity(double n, double m, double x);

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
