// The texts of the complex unit root program: the listing's head and rows
// on both grids, the test's result with its marks at equality, and the AR(p)
// tables for one and for several cycles, long and negative numbers whole.
#include "text/unitroot/complex_root_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tav {
namespace {

TEST(ComplexRootText, ListingHeadsAndRowsOnBothGrids) {
  PeriodogramListingHead cycles{"LG", "1949.01", "1960.12", 144, 0};
  const std::string head = PeriodogramListingHeader(cycles);
  EXPECT_NE(head.find("for t=1(=1949.01) to 144(=1960.12)\r\n"), std::string::npos) << head;
  EXPECT_NE(
      head.find("k = 1,..,144, where k is the gridpoint index, which is equal to the potential cycle period.\r\n"),
      std::string::npos);
  EXPECT_TRUE(head.ends_with("cycle               radius             rho hat\r\n")) << head;
  EXPECT_EQ(PeriodogramListingRow(cycles, 1, 6.283185307, 45391.80215),
            "    1              6.28319         45391.80215\r\n");
  PeriodogramListingHead grid{"LG", "1949.01", "1960.12", 144, 500};
  EXPECT_TRUE(
      PeriodogramListingHeader(grid).ends_with("  k               radius               cycle             rho hat\r\n"));
  EXPECT_EQ(PeriodogramListingRow(grid, 16, 0.1005309649, 0.5),
            " 16              0.10053               62.50             0.50000\r\n");
  // An ordinate of 10^16 keeps its leading digits and its blank.
  EXPECT_EQ(PeriodogramListingRow(grid, 500, 3.14159265, -1.25e16),
            "500              3.14159                2.00 -12500000000000000.00000\r\n");
}

TEST(ComplexRootText, TestResultMarksTheStatisticAtOrBelowItsCriticalValues) {
  ComplexRootTestReport r;
  r.variable = "LG";
  r.periods = {12, 6};
  r.radius = {0.5235987756, 1.0471975512};
  r.rhoOverN = {0.25f, 0.125f};
  r.statistic = 0.25f;
  r.critical10 = 0.28432f;
  r.critical5 = 0.25f;
  r.pValue = 0.0421f;
  const std::string t = ComplexRootTestText(r);
  EXPECT_EQ(t,
            "Test for complex unit roots in the time series \r\n"
            "Y(t) = LG\r\n"
            "\r\n"
            "Null hypothesis: \r\n"
            "Y(t) has exactly 2 pairs of different complex-conjugate unit roots,\r\n"
            "corresponding to:\r\n"
            "              radius        cycle period [value of rho hat/n]\r\n"
            "             0.52360               12.00            [0.25000]\r\n"
            "             1.04720                6.00            [0.12500]\r\n"
            "\r\n"
            "Test statistic = maximum of rho hat/n:               0.25000\r\n"
            "10% critical region:                                <0.28432 (*)\r\n"
            " 5% critical region:                                <0.25000 (**)\r\n"
            "p-value:                                             0.04210\r\n"
            "\r\n"
            "The critical values for 2 cycles assume unit root components\r\n"
            "of equal scale at the chosen cycles.\r\n");
  // Scales the check finds unequal: the level is not guaranteed.
  r.scalesUnequal = true;
  EXPECT_TRUE(
      ComplexRootTestText(r).ends_with("of equal scale at the chosen cycles.\r\n"
                                       "Warning: the values of rho hat/n differ more than equal components\r\n"
                                       "give in 99% of series (largest/smallest = 2),\r\n"
                                       "so the level of the test is not guaranteed.\r\n"));
  r.scalesUnequal = false;
  r.statistic = 0.3f;
  const std::string above = ComplexRootTestText(r);
  EXPECT_EQ(above.find("(*)"), std::string::npos);
  EXPECT_EQ(above.find("(**)"), std::string::npos);
  // One cycle is one pair.
  r.periods = {12};
  EXPECT_NE(ComplexRootTestText(r).find("\r\nY(t) has exactly 1 pair of complex-conjugate unit roots,\r\n"),
            std::string::npos);
}

TEST(ComplexRootText, ArTablesForOneCycleAndForSeveral) {
  ArCycleTestReport one;
  one.periods = {12};
  one.pFrom = 0;
  one.pMax = 1;
  one.joint = {4.0, 123456789012.5};
  EXPECT_EQ(ArCycleTestsText(one),
            "Test of the stationary AR(p) hypothesis \r\n"
            "on the basis of the periodogram ordinate for cycle period:\r\n"
            "12 \r\n"
            "Null distribution: chi-square(2)\r\n"
            "10% critical value =           4.61\r\n"
            "5% critical value  =           5.99\r\n"
            "p  Test statistic [p-value]\r\n"
            "0            4.00 [0.13534]\r\n"
            "1 123456789012.50 [0.00000]\r\n");  // widened by one for the longest statistic
  ArCycleTestReport three;
  three.periods = {12, 12.5, 4};
  three.pFrom = 2;
  three.pMax = 2;
  three.joint = {10.0};
  three.separate = {{1.0}, {2.0}, {-3.0}};
  const std::string t = ArCycleTestsText(three);
  EXPECT_NE(t.find("on the basis of the periodogram ordinates for cycle periods:\r\n12 12.50 4 \r\n"
                   "Null distribution: chi-square(6)\r\n"
                   "10% critical value =          10.64\r\n"
                   "5% critical value  =          12.59\r\n"),
            std::string::npos)
      << t;
  EXPECT_TRUE(
      t.ends_with("\r\n\r\nSeparate tests of the stationary AR(p) hypothesis \r\n"
                  "on the basis of the periodogram ordinates for each of the cycle periods:\r\n"
                  "12 12.50 4 \r\n"
                  "Null distribution: chi-square(2)\r\n"
                  "10% critical value =      4.61\r\n"
                  " 5% critical value =      5.99\r\n"
                  "      Test statistics\r\n"
                  "           [p-values]\r\n"
                  "cycle:        12     12.50         4\r\n"
                  "     p\r\n"
                  "     2      1.00      2.00     -3.00\r\n"
                  "       [0.60653] [0.36788] [1.00000]\r\n"))
      << t;
}

}  // namespace
}  // namespace tav
