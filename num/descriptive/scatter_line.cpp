#include "num/descriptive/scatter_line.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "num/core/power_of_two_scale.h"

namespace tav {

ScatterLine FitScatterLine(std::span<const double> x, std::span<const double> y) {
  ScatterLine out;
  const size_t count = std::min(x.size(), y.size());
  if (count < 3) return out;
  // Each axis scaled by a power of two of its own: the sums of squares of
  // values near the largest doubles would overflow, those near the smallest
  // vanish, and the line comes back from the scaled one exactly.
  const int ex = PowerOfTwoExponent(x.first(count)), ey = PowerOfTwoExponent(y.first(count));
  const std::vector<double> xs = ScaledByPowerOfTwo(x.first(count), ex);
  const std::vector<double> ys = ScaledByPowerOfTwo(y.first(count), ey);
  double xbar = 0, ybar = 0;
  for (size_t i = 0; i < count; ++i) {
    xbar += xs[i] / static_cast<double>(count);
    ybar += ys[i] / static_cast<double>(count);
  }
  double sxy = 0, sxx = 0;
  for (size_t i = 0; i < count; ++i) {
    sxy += (ys[i] - ybar) * (xs[i] - xbar);
    sxx += (xs[i] - xbar) * (xs[i] - xbar);
  }
  const auto [xMin, xMax] = std::minmax_element(x.begin(), x.begin() + static_cast<long>(count));
  const auto [yMin, yMax] = std::minmax_element(y.begin(), y.begin() + static_cast<long>(count));
  out.xLow = *xMin;
  out.xHigh = *xMax;
  out.yLow = *yMin;
  out.yHigh = *yMax;
  if (sxx > 0) {
    const double b = sxy / sxx, a = ybar - xbar * b;
    const double atLow = std::ldexp(a + b * std::ldexp(out.xLow, -ex), ey);
    const double atHigh = std::ldexp(a + b * std::ldexp(out.xHigh, -ex), ey);
    // A line that leaves the range of doubles over the points' x range is not drawn.
    out.lineExists = std::isfinite(atLow) && std::isfinite(atHigh);
    if (out.lineExists) {
      out.b = std::ldexp(b, ey - ex);
      out.a = std::ldexp(a, ey);
      out.yLow = std::min({out.yLow, atLow, atHigh});
      out.yHigh = std::max({out.yHigh, atLow, atHigh});
    }
  }
  out.status = out.lineExists && out.yHigh > out.yLow ? NumericStatus::Success : NumericStatus::NumericalIssue;
  return out;
}

}  // namespace tav
