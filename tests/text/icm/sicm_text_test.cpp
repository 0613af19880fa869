// The SICM test's texts: the model description, the names, the grid of c,
// the bootstrap size, and the table of statistics and p-values.
#include "text/icm/sicm_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

// Pins the wording and layout of the test's texts, from the model description to the bootstrap
// report, by comparing them with literals in full or in part. The report is built from two
// structs: one holds the grid of c, the statistics, the p-values and the model name, the other how
// far the bootstrap has come. The counts in the second decide which of the report's forms appears,
// so the same table inputs are reused with different progress values.
TEST(SicmText, ModelDescriptionByTypeAndNumberOfParameters) {
  SicmModelTexts t;
  t.type = "Logit";
  t.yName = "y";
  t.k = 1;
  t.xNames = {"1"};
  t.paperAddress = "https://home.example/ICM_IID.PDF";
  EXPECT_EQ(
      SicmModelDescription(t),
      "Vanter-Halvic simulated integrated conditional moment (SICM) test of the correctness of the Logit for "
      "Y = y, i.e., Pr[Y=1|X] = F(b'X), where F(u) = 1/[1+exp(-u)], and b'X = b(1).X(1)\r\nwith\r\nX(1) = "
      "1\r\n\r\nThe paper on the test:\r\nVanter-Halvic's SICM test of the correctness of conditional distribution "
      "specifications.\r\n(https://home.example/ICM_IID.PDF)\r\n");
  // The same struct is reused, so fields not set again keep their earlier values; k and the list
  // of names are changed together.
  t.type = "Negative Binomial Logit";
  t.m = 3;
  t.k = 7;
  t.xNames.assign(7, "x");
  const std::string nb = SicmModelDescription(t);
  // With k = 7 the sum is shortened to its first and last terms, whereas k = 1 above prints its
  // single term.
  EXPECT_NE(nb.find("negative binomial logit(m,p) model for Y = y, where m = 3, p = F(b'X) with F(u) = "
                    "1/[1+exp(-u)], and b'X = b(1).X(1) + .... + b(7).X(7),\r\nwith\r\n"),
            std::string::npos);
  t.type = "Ordered Logit";
  t.supported = false;
  const std::string other = SicmModelDescription(t);
  EXPECT_NE(other.find("the correctness of the b'X"), std::string::npos);
  EXPECT_NE(other.find("Ordered Logit model for Y = y\r\nHowever, this model type is not yet supported.\r\n"),
            std::string::npos);
}

TEST(SicmText, NamesShiftedAndShortened) {
  // A positive shift is a lag and is written with a minus, a negative one with a plus. The
  // trailing blank of "Y " is dropped before the shift is appended.
  EXPECT_EQ(ShiftedVariableName("Y", 1), "Y-1");
  EXPECT_EQ(ShiftedVariableName("Y ", -2), "Y+2");
  EXPECT_EQ(ShiftedVariableName("Y", 0), "Y");
  // The limit is 50 characters including the dots: 60 letters become 48 plus "..", while exactly
  // 50 stay as they are.
  const std::string sixty(60, 'a'), fifty(50, 'b');
  EXPECT_EQ(ShortenedSicmName(sixty), std::string(48, 'a') + "..");
  EXPECT_EQ(ShortenedSicmName(fifty), fifty);
  // The heading takes 32 characters, its CR LF 2 and "Z(1) " 5, which makes 39. Two names give the
  // plural "variables", one name the singular.
  EXPECT_EQ(SicmConditioningText({sixty, "AGE"}).substr(0, 39), "Selected conditioning variables:\r\nZ(1) ");
  EXPECT_NE(SicmConditioningText({"AGE"}).find("variable:\r\nZ(1) = G(AGE)\r\nwhere G(X)"), std::string::npos);
  // The exponent is one more than the argument: 2 gives the cube.
  EXPECT_NE(SicmOptionsExplanation(2).find("[-c,c]^3. You can"), std::string::npos);
}

TEST(SicmText, GridOfCAndBootstrapSize) {
  // The arguments are the first value, the last value and the number of points, both ends
  // included. Three points from 1 to 5 have a step of (5 - 1) / (3 - 1) = 2.
  EXPECT_EQ(BuildCGrid(1, 5, 5), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(BuildCGrid(1, 5, 3), (std::vector<double>{1, 3, 5}));
  // The step of 1/3 is rounded to two decimals in each point. The vectors are compared exactly, so
  // a point must be the same double as its literal.
  EXPECT_EQ(BuildCGrid(1, 2, 4), (std::vector<double>{1, 1.33, 1.67, 2}));
  EXPECT_TRUE(BuildCGrid(1, 2, 102).empty());
  // 1.75 is exact in binary, so this is a true tie, and it goes up.
  EXPECT_EQ(RoundToOneDecimal(1.75), 1.8);
  EXPECT_EQ(RoundToOneDecimal(0.04), 0.0);
  struct Case {
    const char* text;
    int B;
    const char* note;
  } cases[] = {{"500", 500, ""},
               {"250.5", 250, ""},
               {"50", 100, "Bootstrap sample size was too low. Reset to 100."},
               {"5000", 1000, "Bootstrap sample size was too high. Reset to 1000."},
               {"100000", 1000, "Bootstrap sample size was too high. Reset to 1000."},
               {" many ", 500, "Bootstrap sample size many was not a valid number. Reset to 500."}};
  for (const Case& c : cases) {
    const BootstrapSize s = ReadBootstrapSize(c.text);
    EXPECT_EQ(s.B, c.B) << c.text;
    EXPECT_EQ(s.note, c.note) << c.text;
  }
  // The flag, not the number of values, selects the wording for a fixed c.
  EXPECT_EQ(SicmChosenCText("E", {1.5}, true), "E\r\nChosen option: Fixed c = 1.5\r\n");
  EXPECT_EQ(SicmChosenCText("E", {1, 2.5}, false), "E\r\nChosen values of c:\r\nc(1) = 1\r\nc(2) = 2.5\r\n");
}

TEST(SicmText, TableWithOneCAndWithAGrid) {
  // The statistics and p-values have one entry more than the grid, the last being that of the
  // maximum. With a single c it repeats the first, and the table shows no Max row.
  SicmTableInputs one{{1.5}, {0.1234567891, 0.1234567891}, {0.07, 0.07}, "Logit"};
  EXPECT_EQ(SicmActualText(one),
            "SICM test results:\r\nc           SICM test\r\n1.5         0.1234568\r\nPlease wait for the bootstrap "
            "results .......\r\n");
  // The fields are simulations done, simulations wanted, minutes elapsed, minutes left and
  // simulations left out. Done equals wanted here, so the text reports a duration instead of an
  // estimate.
  SicmProgress p{100, 100, 0, 0, 0};
  EXPECT_EQ(SicmBootstrapText(one, p),
            "SICM test results after 100 bootstrap simulations\r\n"
            "c           SICM test Bootstrap p-value (*)\r\n"
            "1.5         0.1234568 0.07000\r\n"
            "(*) This is the frequency of the events that the bootstrap test statistics are larger than the actual "
            "test statistic. For example, if the bootstrap p-value is less than 0.05 the Logit model is rejected at "
            "the 5% significance level\r\n"
            "\r\nDuration of the bootstrap: 0 minutes.\r\n");

  // 12.5000000 is one character wider than the other statistics, so the whole column, its heading
  // included, moves right by one.
  SicmTableInputs grid{{1, 2, 3}, {12.5, 0.25, 3, 12.5}, {0, 0.5, 0.25, 0}, "Poisson"};
  p = {40, 500, 3, 35, 2};
  EXPECT_EQ(SicmBootstrapText(grid, p),
            "SICM test results after 40 bootstrap simulations\r\n"
            "c            SICM test Bootstrap p-values (*)\r\n"
            "1           12.5000000 0.00000\r\n"
            "2            0.2500000 0.50000\r\n"
            "3            3.0000000 0.25000\r\n"
            "Max SICM(c) 12.5000000 0.00000\r\n"
            "(*) This is the frequency of the events that the bootstrap test statistics are larger than the actual "
            "test statistics. For example, if the bootstrap p-value is less than 0.05 the Poisson model is rejected "
            "at the 5% significance level\r\n"
            "Bootstrap simulations left out because the simulated Y was constant: 2\r\n"
            "\r\nTime elapsed: 3 minutes.\r\nEstimated time left to complete the bootstrap: 35 minutes.\r\n");
  // With both minute counts at 0 no estimate is given and the text stops right after the elapsed
  // time, without a CR LF. The 26 characters are the CR LF before that line and its 24 characters.
  p = {40, 500, 0, 0, 0};
  const std::string early = SicmBootstrapText(grid, p);
  EXPECT_EQ(early.substr(early.size() - 26), "\r\nTime elapsed: 0 minutes.");
  // No replication finished (the first re-estimate failed): no p-value of
  // 0 and no footnote that would read it as a rejection.
  p = {0, 500, 0, 0, 1};
  // The grid still carries its p-values of 0, .5 and .25; a count of 0 simulations done is what
  // keeps them out of the table.
  EXPECT_EQ(SicmBootstrapText(grid, p),
            "SICM test results, without bootstrap p-values:\r\n"
            "c            SICM test\r\n"
            "1           12.5000000\r\n"
            "2            0.2500000\r\n"
            "3            3.0000000\r\n"
            "Max SICM(c) 12.5000000\r\n"
            "No bootstrap simulation was completed, so the test statistics have no bootstrap p-values and say nothing "
            "yet about the Poisson model.\r\n"
            "Bootstrap simulations left out because the simulated Y was constant: 1\r\n");
}

TEST(SicmText, MinutesAreClockMinuteBoundariesPassed) {
  // Times are in seconds, here starting on a full minute. From second 59 to 61 only two seconds
  // pass but one boundary is crossed, giving 1; from 1 to 59 it is 58 seconds and none, giving 0.
  // Dividing the difference by 60 would give 0 for both.
  const long long ten = 10 * 3600;
  EXPECT_EQ(ElapsedClockMinutes(ten + 59, ten + 61), 1);
  EXPECT_EQ(ElapsedClockMinutes(ten + 1, ten + 59), 0);
  EXPECT_EQ(ElapsedClockMinutes(ten, ten + 3600), 60);
}

}  // namespace
}  // namespace tav
