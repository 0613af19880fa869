#include "num/descriptive/scatter_line.h"

#include <algorithm>

namespace tav {

ScatterLine FitScatterLine(std::span<const double> x, std::span<const double> y) {
  ScatterLine out;
  const size_t count = std::min(x.size(), y.size());
  if (count < 3) return out;
  double xbar = 0, ybar = 0;
  for (size_t i = 0; i < count; ++i) {
    xbar += x[i] / static_cast<double>(count);
    ybar += y[i] / static_cast<double>(count);
  }
  double sxy = 0, sxx = 0;
  for (size_t i = 0; i < count; ++i) {
    sxy += (y[i] - ybar) * (x[i] - xbar);
    sxx += (x[i] - xbar) * (x[i] - xbar);
  }
  const auto [xMin, xMax] = std::minmax_element(x.begin(), x.begin() + static_cast<long>(count));
  const auto [yMin, yMax] = std::minmax_element(y.begin(), y.begin() + static_cast<long>(count));
  out.xLow = *xMin;
  out.xHigh = *xMax;
  out.yLow = *yMin;
  out.yHigh = *yMax;
  out.lineExists = sxx > 0;
  if (out.lineExists) {
    out.b = sxy / sxx;
    out.a = ybar - xbar * out.b;
    const double atLow = out.a + out.b * out.xLow, atHigh = out.a + out.b * out.xHigh;
    out.yLow = std::min({out.yLow, atLow, atHigh});
    out.yHigh = std::max({out.yHigh, atLow, atHigh});
  }
  out.status = out.lineExists && out.yHigh > out.yLow ? NumericStatus::Success : NumericStatus::NumericalIssue;
  return out;
}

}  // namespace tav
