#include "num/demos/t_power_density.h"

#include <cmath>

namespace tav {

float TStatisticDensity(double n, double m, double x) {
  const double delta = std::sqrt(n) * m;
  const double h = 5 * (n - 1) / 999;
  double s1 = 0.0, s0 = 0.0;
  for (int i = 1; i <= 999; ++i) {
    const double u = h * i;
    const double a = (n - 2) * std::log(u) - (n - 1) * u;
    const double d = x * std::sqrt(u) - delta;
    // d * d overflows to infinity for a far-out m, and its term to 0.
    s1 += std::exp((a - d * d) / 2);
    s0 += std::exp(a / 2);
  }
  return static_cast<float>(s1 / s0);
}

double TCriticalValue(int16_t df) {
  static constexpr std::array<double, 31> kTable = {0,    12.71, 4.30, 3.18, 2.78, 2.57, 2.45, 2.37, 2.31, 2.26, 2.23,
                                                    2.20, 2.18,  2.16, 2.15, 2.13, 2.12, 2.11, 2.10, 2.09, 2.09, 2.08,
                                                    2.07, 2.07,  2.06, 2.06, 2.06, 2.05, 2.05, 2.05, 2.04};
  if (df > 30) return 1.98;
  return kTable[static_cast<size_t>(df < 1 ? 1 : df)];
}

double TCurveRowPoint(int j) { return -10.0 / 2 + (j - 1) * 10.0 / (kTCurveRows - 1); }

TCurveTable TDensityCurveTable(double n, double m) {
  TCurveTable t;
  const double c = TCriticalValue(static_cast<int16_t>(n - 1));
  // Halves go to the even row, as the rows' rounding always has.
  t.leftMarkerRow = static_cast<int>(std::nearbyint(99 * (-c + 10.0 / 2) / 10 + 1));
  t.rightMarkerRow = static_cast<int>(std::nearbyint(99 * (c + 10.0 / 2) / 10 + 1));
  for (int j = 1; j <= kTCurveRows; ++j) {
    auto& row = t.rows[static_cast<size_t>(j - 1)];
    const double x = TCurveRowPoint(j);
    row[0] = TStatisticDensity(n, 0, x);
    if (j == t.leftMarkerRow) row[2] = row[0];
    if (j == t.rightMarkerRow) row[3] = row[0];
    row[1] = TStatisticDensity(n, m, x);
    if (j == 1) t.maxima.fill(row[0]);
    for (size_t i = 0; i < 4; ++i)
      if (row[i] > t.maxima[i]) t.maxima[i] = row[i];
  }
  return t;
}

}  // namespace tav
