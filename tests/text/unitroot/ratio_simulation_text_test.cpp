// The marks of the HOAC result lines, the equation of a simulation's null
// model and the conclusions at the boundaries of the simulated p-values;
// the estimates and p-value lines of the nonlinear-trend simulation.
#include "text/unitroot/ratio_simulation_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/unitroot/nonlinear_trend_text.h"

namespace tav {
namespace {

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
  EXPECT_NE(t.find("Critical values for n = 100, interpolated in a table simulated from 20000 random walks a row."),
            std::string::npos);
}

// Values simulated at n are printed to the digits their Monte Carlo errors
// leave them, the errors in brackets beside them, and the text says so.
TEST(HoacResultText, SimulatedValuesShowTheirErrors) {
  HoacCriticalValues4 critical;
  critical.value = {HoacCritical{-143.96, -45.19, 0.09, 12.3, 3.1}, HoacCritical{-217.05, -72.14, 0.08, 33, 0.04},
                    HoacCritical{}, HoacCritical{}};
  critical.simulated = true;
  critical.replications = 20000;
  const std::string t = HoacResultText({-1.0}, {-1.0}, false, 62, critical);
  EXPECT_NE(t.find("HOAC(1,1) = " + std::string(10, ' ') + "-1.00" + std::string(8, ' ') + "-144 (12)" +
                   std::string(10, ' ') + "-45 (3)\r\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find(std::string(8, ' ') + "-217 (33)" + std::string(4, ' ') + "-72.14 (0.04)\r\n"), std::string::npos)
      << t;
  EXPECT_NE(t.find("Critical values for n = 62, simulated from 20000 random walks\r\n(Monte Carlo standard errors "
                   "in brackets).\r\n"),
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
