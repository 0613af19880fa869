#include "text/var/var_forecast_text.h"
#include "num/core/not_a_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace tav::test {
namespace {

const std::array<std::string, 4> kHeadings = {"Quarter", "Forecast of gdp", "Realization of gdp",
                                              "Forecast error of gdp"};

TEST(VarForecastText, TableWithTheRealizedErrorSize) {
  const std::string text =
      VarForecastTableText("Recursive forecasts:", kHeadings,
                           {{1999.1, 1.5, 2.5, 1.0}, {1999.2, -0.25, -2.25, -2.0}, {1999.3, 10.0, kNaN, kNaN}});
  EXPECT_EQ(text,
            "Recursive forecasts:\r\n"
            "Column 1: Quarter\r\n"
            "Column 2: Forecast of gdp\r\n"
            "Column 3: Realization of gdp\r\n"
            "Column 4: Forecast error of gdp\r\n"
            "     1         2         3         4 \r\n"
            "1999.1  1.500000  2.500000  1.000000 \r\n"
            "1999.2 -0.250000 -2.250000 -2.000000 \r\n"
            "1999.3 10.000000      N.A.      N.A. \r\n"
            "Mean-square forecast error =      2.500000\r\n"
            "Root mean-square forecast error = 1.581139\r\n");
}

TEST(VarForecastText, NoErrorLinesWithoutTwoKnownErrors) {
  for (const auto& rows : {std::vector<VarForecastTableRow>{{2001, 1.0, kNaN, kNaN}, {2002, 1.0, kNaN, kNaN}},
                           std::vector<VarForecastTableRow>{{2001, 1.0, 2.0, 1.0}, {2002, 1.0, kNaN, kNaN}}}) {
    const std::string text = VarForecastTableText("One-step ahead forecasts:", kHeadings, rows);
    EXPECT_EQ(text.find("forecast error ="), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace tav::test
