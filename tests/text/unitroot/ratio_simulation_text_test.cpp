// The marks of the HOAC result lines, the equation of a simulation's null
// model and the conclusions at the boundaries of the simulated p-values;
// the estimates and p-value lines of the nonlinear-trend simulation.
#include "text/unitroot/ratio_simulation_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/comma_locale.h"
#include "text/core/text_lines.h"
#include "text/unitroot/nonlinear_trend_text.h"

namespace tav {
namespace {

// The values of HOAC(1,1) and HOAC(2,2) as a run of 20000 walks at n gives
// them.
HoacCriticalValues4 SimulatedAtN(const HoacCritical& c11, const HoacCritical& c22) {
  HoacCriticalValues4 critical;
  critical.value = {c11, c22, HoacCritical{}, HoacCritical{}};
  critical.simulated = true;
  critical.replications = 20000;
  return critical;
}

TEST(HoacResultText, MarksRejectionsAndTheFallback) {
  // HOAC(1,1): 5% -15.2, 10% -11.8. Between them only the 10% value is
  // marked; at a critical value nothing is.
  HoacCriticalValues4 critical;
  critical.value = {HoacCritical{-15.2, -11.8, 0.01}, HoacCritical{-16.6, -13.5, 0.0}, HoacCritical{}, HoacCritical{}};
  critical.replications = 20000;
  const struct {
    double value;
    const char* line;
  } cases[] = {
      {-12.0, "HOAC(1,1) =          -12.00           -15.20           -11.80(*)"},
      {-11.8, "HOAC(1,1) =          -11.80           -15.20           -11.80"},
      {-16.0, "HOAC(1,1) =          -16.00           -15.20(*)        -11.80(*)"},
      {-10000, "HOAC(1,1) =       -10000.00(**)       -15.20(*)        -11.80(*)"},
  };
  for (const auto& c : cases) {
    const std::string t = HoacResultText({c.value, c.value == -10000}, {-1.0}, false, 100, critical);
    EXPECT_NE(t.find(std::string(c.line) + "\r\n"), std::string::npos) << t;
    EXPECT_EQ(t.find("(**) Test statistic is -n^2.") != std::string::npos, c.value == -10000);
    EXPECT_EQ(t.find("(*) Unit root hypothesis is rejected.") != std::string::npos, c.value < -11.8) << c.value;
  }
  // The header's first cell is as wide as a DHOAC line's head (28).
  EXPECT_EQ(HoacResultText({-1.0}, {-1.0}, true, 100, critical).substr(0, 64),
            "Test statistics:" + std::string(15, ' ') + "5% Crit. Value  10% Crit. Value\r\n");
  // Where random walks give the fallback more often than 5%, it rejects
  // nothing, and the text says why; the source of the values is named.
  critical.value[0].fallbackShare = 0.3;
  const std::string t = HoacResultText({-10000, true}, {-1.0}, false, 100, critical);
  EXPECT_NE(t.find("HOAC(1,1) =       -10000.00(**)       -15.20           -11.80\r\n"), std::string::npos) << t;
  EXPECT_NE(t.find("Conclusion: Unit root hypothesis is not rejected."), std::string::npos);
  EXPECT_NE(t.find("At n = 100, 30.0% of unit root series give HOAC(1,1) = -n^2, so here it rejects nothing."),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("Critical values for n = 100, interpolated in a table simulated from\r\n20000 random walks a row."),
            std::string::npos);
}

// Values simulated at n are printed to the digits their Monte Carlo errors
// leave them, the errors in brackets beside them, and the text says so.
TEST(HoacResultText, SimulatedValuesShowTheirErrors) {
  HoacCriticalValues4 critical =
      SimulatedAtN(HoacCritical{-143.96, -45.19, 0.09, 12.3, 3.1}, HoacCritical{-217.05, -72.14, 0.08, 33, 0.04});
  const std::string t = HoacResultText({-1.0}, {-1.0}, false, 62, critical);
  EXPECT_NE(t.find("HOAC(1,1) = " + std::string(10, ' ') + "-1.00" + std::string(8, ' ') + "-140 (10)" +
                   std::string(10, ' ') + "-45 (3)\r\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find(std::string(8, ' ') + "-220 (30)" + std::string(4, ' ') + "-72.14 (0.04)\r\n"), std::string::npos)
      << t;
  EXPECT_NE(t.find("Critical values for n = 62, simulated from 20000 random walks\r\n(Monte Carlo standard errors "
                   "in brackets).\r\n"),
            std::string::npos)
      << t;
}

// Each mark stands behind the value it marks, with a blank before the next
// value, whatever the lengths of the statistic, the values and their errors:
// the texts of a random walk of 114 whose HOAC(1,1) falls back, and the
// longest a statistic, a value, its error and the marks make. The column
// titles end over the values.
TEST(HoacResultText, MarksStandBesideTheValuesTheyMark) {
  const struct {
    HoacResult r11, r22;
    HoacCritical c11, c22;
    const char *line11, *line22;
  } cases[] = {
      {{-12996, true},
       {-70000},
       {-14598, -6082, 0.048, 3066, 272},
       {-66082, -900, 0.02, 27227, 40},
       "HOAC(1,1) =       -12996.00(**)  -15000 (3000)(*)   -6100 (300)(*)",
       "HOAC(2,2) =       -70000.00     -70000 (30000)(*)     -900 (40)(*)"},
      {{-1073676289, true},
       {-2.5e12},
       {-1234567890.5, -987654321, 0.01, 4e8, 9e7},
       {-1e12, -9.87e11, 0, 3e11, 4e10},
       "HOAC(1,1) =     -1073676289.00(**)       -1200000000 (400000000)(*)       -990000000 (90000000)(*)",
       "HOAC(2,2) =  -2500000000000.00     -1000000000000 (300000000000)(*) -990000000000 (40000000000)(*)"},
  };
  for (const auto& c : cases) {
    const HoacCriticalValues4 critical = SimulatedAtN(c.c11, c.c22);
    const std::vector<std::string> lines = SplitResultLines(HoacResultText(c.r11, c.r22, false, 32767, critical));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], c.line11);
    EXPECT_EQ(lines[2], c.line22);
    // "5% Crit. Value" ends where the 5% values end, "10% ..." over the 10%.
    const size_t five = lines[0].find("5% Crit. Value") + 14, ten = lines[0].size();
    for (const std::string& line : {lines[1], lines[2]}) {
      EXPECT_EQ(line.substr(five, 3), "(*)") << line;
      EXPECT_EQ(line.substr(ten), "(*)") << line;
    }
  }
}

// Where the fallbacks reject and a level's quantile lies among the rare
// values far below the rest, its error exceeds it: the text says in words
// what the test rests on at that n instead of "-14598 (30667)".
TEST(HoacResultText, AValueItsSimulationCannotFixIsSaidInWords) {
  HoacCriticalValues4 critical =
      SimulatedAtN(HoacCritical{-14598, -65.02, 0.048, 30667, 3.2}, HoacCritical{-66082, -47.95, 0.0159, 272270, 1.1});
  const std::string t = HoacResultText({-12996, true}, {-30.0}, false, 114, critical);
  const std::vector<std::string> lines = SplitResultLines(t);
  EXPECT_EQ(lines[1], "HOAC(1,1) =       -12996.00(**)        (***)(*)       -65 (3)(*)");
  EXPECT_EQ(lines[2], "HOAC(2,2) =          -30.00            (***)          -48 (1)");
  EXPECT_EQ(t.find("14598"), std::string::npos) << t;
  EXPECT_EQ(t.find("66082"), std::string::npos) << t;
  for (const char* note : {"(***) At n = 114 the 5% critical value of HOAC(1,1) lies among the\r\n"
                           "      rare values far below the rest, next to the 4.8% of unit root\r\n"
                           "      series that give -n^2, and its Monte Carlo error exceeds it:\r\n"
                           "      at this n the 5% test rests on the fallback statistic.\r\n",
                           "(***) At n = 114 the 5% critical value of HOAC(2,2) lies among the\r\n"
                           "      rare values far below the rest, next to the 1.6% of unit root\r\n"})
    EXPECT_NE(t.find(note), std::string::npos) << t;
  // Where the fallback rejects nothing the value is a quantile well past the
  // fallbacks and is shown as it is.
  critical.value[0].fallbackShare = 0.3;
  EXPECT_EQ(HoacResultText({-12996, true}, {-30.0}, false, 114, critical).find("HOAC(1,1) lies among"),
            std::string::npos);
}

// The marks compare the unrounded numbers; where a value rounded to its
// error reads the other way ("-42.59 ... -43 (1)(*)"), the text says so,
// whatever decimal mark the desktop's locale has.
TEST(HoacResultText, SaysTheMarksCompareTheUnroundedValues) {
  test::CommaLocaleScope comma;
  HoacCriticalValues4 critical =
      SimulatedAtN(HoacCritical{-42.50, -20.1, 0.2, 0.96, 0.3}, HoacCritical{-60.4, -30.2, 0.2, 2.1, 0.4});
  const std::string note =
      "The marks compare the statistics with the critical values before\r\nthese are rounded to their Monte Carlo "
      "errors.\r\n";
  const std::string t = HoacResultText({-42.59}, {-1.0}, false, 62, critical);
  EXPECT_NE(t.find("HOAC(1,1) =          -42.59          -43 (1)(*)   -20.1 (0.3)(*)\r\n"), std::string::npos) << t;
  EXPECT_NE(t.find(note), std::string::npos) << t;
  // -43.10 below -43 (1), -42.40 above it: the marks read as the values do.
  for (const double agreeing : {-43.10, -42.40})
    EXPECT_EQ(HoacResultText({agreeing}, {-1.0}, false, 62, critical).find(note), std::string::npos) << agreeing;
}

// The values the default parameters read from the surface carry the errors
// of the rows they come from, and are shown to the digits those leave.
TEST(HoacResultText, SurfaceValuesShowTheirErrors) {
  const auto at58 = HoacSurfaceCriticalValues(58, HoacParameters{});
  ASSERT_TRUE(at58);
  const std::string t = HoacResultText({-1.0}, {-1.0}, false, 58, *at58);
  // The row of 58: HOAC(1,1) -143.9624 (8.03), -45.1921 (1.51); HOAC(2,2)
  // -217.0542 (10.9), -72.1383 (2.48).
  EXPECT_NE(t.find("HOAC(1,1) =           -1.00         -144 (8)          -45 (2)\r\n"), std::string::npos) << t;
  EXPECT_NE(t.find("HOAC(2,2) =           -1.00        -220 (10)          -72 (2)\r\n"), std::string::npos) << t;
  EXPECT_NE(t.find("Critical values for n = 58, interpolated in a table simulated from\r\n"
                   "20000 random walks a row (Monte Carlo standard errors in brackets).\r\n"),
            std::string::npos)
      << t;
}

TEST(SimulationModelText, WritesTheEquationTwoLagsALine) {
  ArNullModel m;
  m.q = 2;
  m.b = {0.3, -0.1};
  m.sigma = 0.5;
  const std::string t = SimulationModelText(m, SimulatedErrors::Normal, 80, {-2.5}, {"ADF test 2: t-value of a"});
  EXPECT_NE(t.find("z(t)-z(t-1) =  0.30000[z(t-1)-z(t-2)]\r\n - 0.10000[z(t-2)-z(t-3)] + u(t), \r\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("where u(t) is i.i.d. N(0,0.25000) and t = 1,...,80.\r\n"), std::string::npos);
  EXPECT_NE(t.find("The first 3 observations"), std::string::npos);
  EXPECT_NE(t.find("Actual test statistic = -2.5000 (ADF test 2: t-value of a)"), std::string::npos);

  ArNullModel drift;
  drift.drift = true;
  drift.b = {0.25};
  EXPECT_NE(SimulationModelText(drift, SimulatedErrors::WildBootstrap, 50, {}, {})
                .find("z(t)-z(t-1) = 0.25000 + u(t), \r\nwhere u(t) is N(0,r(t)^2)"),
            std::string::npos);
}

TEST(SimulationPValueText, ConcludesAtTheBoundsAndSaysTheFailures) {
  const struct {
    long below;
    const char* conclusion;
  } cases[] = {{5, "rejected at the 5% significance level"},
               {10, "rejected at the 10% significance level"},
               {11, "not rejected at the 10% significance level"}};
  for (const auto& c : cases) {
    const std::string t = SimulationPValueText({{c.below, 100, 0}}, {"x"});
    EXPECT_NE(t.find(std::string("Conclusion: H0 is ") + c.conclusion), std::string::npos) << c.below;
    EXPECT_NE(t.find("p-value based on 100 simulations: "), std::string::npos);
  }
  const std::string two = SimulationPValueText({{1, 20, 0}, {3, 18, 2}}, {"HOAC(1,1)", "HOAC(2,2)"});
  EXPECT_NE(two.find("HOAC(1,1):0.0500\r\n"), std::string::npos) << two;
  EXPECT_NE(two.find("HOAC(2,2):0.1667\r\n"), std::string::npos);
  EXPECT_NE(two.find("The statistic HOAC(2,2) could not be computed on 2 simulated series"), std::string::npos);
  EXPECT_EQ(two.find("HOAC(1,1) could not"), std::string::npos);
}

// q = 1: t(i) = sqrt(N) b(i) / sqrt(s2 V(i,i)) with s2 = SSR / (N - 2); a
// zero SSR leaves the t-values unknown.
TEST(NonlinearTrendSimulationText, EstimatesAndPValuesOverTheReplicationsThatGaveOne) {
  DifferenceFit fit;
  fit.observations = 10;
  fit.coefficients = 2;
  fit.b = {0.5, 2};
  fit.V = {4, 0, 0, 1};
  fit.ssr = 8;
  fit.sst = 32;
  fit.singular = false;
  const std::string t = NonlinearTrendSimulationModelText(fit, false, 12);
  for (const char* line :
       {"t=q+2,...,n (= 12), q = 1,\r\nwhere the u(t)'s have been drawn from the normal "
        "distribution\r\n",
        "The parameters b(i) and the variance of u(t) have been estimated\r\n",
        "  1                0.50000           0.791\r\n  2                2.00000           6.325\r\n",
        "s.e. =1.000000E+000\r\nR^2  =0.750000\r\n"})
    EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t;
  fit.ssr = 0;
  EXPECT_NE(NonlinearTrendSimulationModelText(fit, true, 12)
                .find("  1                0.50000" + std::string(15, ' ') + "?\r\n"),
            std::string::npos);

  SimulatedCount am;
  am.below = 3;
  am.valid = 4;
  am.failed = 1;
  const std::vector<std::string> c = NonlinearTrendPValueCaptions(5, {-2.5, -12.25}, {{5, 5, 0}, am});
  EXPECT_EQ(c, (std::vector<std::string>{"p-values after 5 replications:", "Actual t-value of a = -2.5000",
                                         "P[simulated t-value of a <= actual t-value of a] = 1.0000",
                                         "Actual Am = -12.2500", "P[simulated Am <= actual Am] = 0.7500"}));
  EXPECT_EQ(NonlinearTrendFailureText({{5, 5, 0}, am}),
            "Am could not be computed on 1 simulated series; its p-value is over the others.\r\n");
}

}  // namespace
}  // namespace tav
