/*
 * Decides how many forecast coefficients are worth listing and writes them one to a line.
 */
#include "text/timeseries/forecast_coefficient_text.h"

#include <algorithm>
#include <cmath>

#include "text/core/numtext.h"

namespace tav {

int ShownForecastCoefficientCount(const std::vector<double>& a) {
  const int m = static_cast<int>(a.size());
  double largest = 0;
  for (double v : a) largest = std::max(largest, std::fabs(v));
  int count = 0;
  for (int j = 0; j < m; ++j)
    if (std::fabs(a[static_cast<size_t>(j)]) > 0.001 * largest) count = j + 1;
  // The cap comes last, so 5 coefficients give 5, not 13. With 20 of them and a largest of 0.8, a
  // last value above 0.0008 at index 15 gives 16.
  return std::min(std::max(count, 13), m);
}

std::vector<std::string> ForecastCoefficientLines(const std::vector<double>& a, int count) {
  std::vector<std::string> lines;
  for (int j = 0; j < count && j < static_cast<int>(a.size()); ++j)
    lines.push_back("a(" + std::to_string(j) +
                    ") = " + std::string(TrimBlanks(FormatNum(a[static_cast<size_t>(j)], "#####0.000000"))));
  return lines;
}

}  // namespace tav
