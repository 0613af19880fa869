// The unit root tests' results as the user reads them beside their
// verdicts: a statistic or p-value to the digits that show on which side
// of the critical value or level it lies.
#include "text/unitroot/long_run_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/unitroot/unitroot_text.h"

namespace tav {
namespace {

bool Says(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// KPSS at 5% rejects above 0.463: 0.46302 and 0.46298 both read 0.4630 in
// four decimals, beside "reject" and beside "accept".
TEST(KpssResultText, ShowsTheDigitsThatDecide) {
  const struct {
    int type;
    double statistic;
    const char* shown;
    const char* conclusions;
  } cases[] = {
      {1, 0.46302, "0.46302", "     (reject H0)      (reject H0) "},
      {1, 0.46298, "0.46298", "     (accept H0)      (reject H0) "},
      {1, 0.3470004, "0.3470004", "     (accept H0)      (reject H0) "},
      // Within 5E-08 of the critical value: the digits that decide, not
      // seven decimals that pad it with zeros ("0.4630000").
      {1, 0.46300002, "0.46300002", "     (reject H0)      (reject H0) "},
      {1, 0.46299999991, "0.4629999999", "     (accept H0)      (reject H0) "},
      {1, 0.463, "0.4630", "     (accept H0)      (reject H0) "},
      {2, 0.11899, "0.11899", "     (accept H0)      (accept H0) "},
      {1, 1.23456, "1.2346", "     (reject H0)      (reject H0) "},
  };
  for (const auto& c : cases) {
    const std::string text = KpssResultText(c.type, c.statistic);
    EXPECT_TRUE(Says(text, "\r\n" + std::string(c.shown) + std::string(15 - std::string(c.shown).size(), ' ') + " " +
                               c.conclusions + "\r\n"))
        << c.statistic << "\n"
        << text;
  }
}

// Three decimals unless they would read as the level 0.05 or 0.10 itself,
// which stands beside either decision: then the table's fourth decides.
TEST(PValueText, ShowsTheSideOfTheLevels) {
  const struct {
    double p;
    const char* shown;
  } cases[] = {{0.0496, "0.0496"}, {0.0504, "0.0504"}, {0.0996, "0.0996"}, {0.1004, "0.1004"}, {0.05, "0.050"},
               {0.1, "0.100"},     {0.0123, "0.012"},  {0.9876, "0.988"},  {0.0, "0.000"}};
  for (const auto& c : cases) EXPECT_EQ(PValueText(c.p), c.shown) << c.p;
}

TEST(PhillipsPerronResultText, PrintsThePValueToItsSide) {
  PhillipsPerron pp;
  pp.z = -2.8;
  pp.alpha = 0.9;
  const DickeyFullerValues df{-2.86, -2.57, 0.0504, 0.0004, 0.0003, -2.8617, -2.5669};
  const std::string text = PhillipsPerronResultText(2, "y", pp, df);
  EXPECT_TRUE(Says(text, " 0.0504\r\n")) << text;
}

}  // namespace
}  // namespace tav
