#include "text/timeseries/forecast_coefficient_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tav::test {
namespace {

TEST(ForecastCoefficientText, ShownCountKeepsTheSignificantOnesAndAtLeastThirteen) {
  std::vector<double> geometric;
  for (int j = 0; j < 40; ++j) geometric.push_back(0.9 * std::pow(0.5, j));
  std::vector<double> late(30, 0.0);
  late[0] = 1.0;
  late[20] = 0.0011;  // above 0.001 times the largest
  late[25] = 0.001;   // exactly 0.001 times it: not significant
  const struct {
    std::vector<double> a;
    int shown;
  } cases[] = {
      {geometric, 13},                     // dies out quickly: still a(0) to a(12)
      {late, 21},                          // the last significant index decides
      {std::vector<double>(7, 0.5), 7},    // never beyond the file's values
      {std::vector<double>(20, 0.0), 13},  // nothing significant
      {{}, 0},
  };
  for (const auto& t : cases) EXPECT_EQ(ShownForecastCoefficientCount(t.a), t.shown) << t.a.size();
}

TEST(ForecastCoefficientText, LinesAreIndexedFromZero) {
  EXPECT_EQ(ForecastCoefficientLines({0.75, -0.0625, 12.5}, 3),
            (std::vector<std::string>{"a(0) = 0.750000", "a(1) = -0.062500", "a(2) = 12.500000"}));
  EXPECT_EQ(ForecastCoefficientLines({0.75, -0.0625}, 1), (std::vector<std::string>{"a(0) = 0.750000"}));
}

}  // namespace
}  // namespace tav::test
