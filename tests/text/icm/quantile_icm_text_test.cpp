// The texts of the quantile ICM test and estimation: the statistics to the
// digits of their Monte Carlo errors, the decisions at the critical values,
// the note when rounding would decide otherwise, and an
// estimate that is no ICM estimator never shown with a conclusion.
#include "text/icm/quantile_icm_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/comma_locale.h"

namespace tav {
namespace {

// The statistic is shown to the digits its Monte Carlo error fixes, with
// that error; the conclusion is taken on the value itself, and where the
// rounded value lies on the other side of a critical value a note says on
// which side the statistic lies. A desktop's decimal comma changes none of
// it.
TEST(QuantileIcmText, StatisticLinesShowTheErrorAndDecideOnTheValue) {
  test::CommaLocaleScope comma;
  struct Case {
    double t, error;
    const char* shown;
    const char* conclusion;
    const char* note;  // "" for none
  };
  const Case cases[] = {
      {0.720658361911774, 0.21, "0.7 (Monte Carlo s.e. 0.2)", "accept accept", ""},
      {1.5, std::nan(""), "1.50", "accept accept", ""},
      {3.4, 1.2, "3 (Monte Carlo s.e. 1)", "reject accept", "which lies above 3.23,"},
      {4.4, 1.2, "4 (Monte Carlo s.e. 1)", "reject reject", "which lies above 4.26,"},
      {4.255, 0.2, "4.3 (Monte Carlo s.e. 0.2)", "reject accept", "which does not exceed 4.26,"},
      {3.2349, 0.004, "3.23 (Monte Carlo s.e. 0.004)", "reject accept", "which lies above 3.23,"},
      {9, 3, "9 (Monte Carlo s.e. 3)", "reject reject", ""},
  };
  for (const Case& c : cases) {
    const std::string text = IcmStatisticLines("exact I(2)", c.t, c.error, true);
    EXPECT_EQ(text.rfind(std::string("ICM test statistic (exact I(2)) = ") + c.shown + "\r\n", 0), 0u) << text;
    EXPECT_NE(text.find(std::string("Conclusion:         ") + c.conclusion + "\r\n"), std::string::npos) << c.t;
    EXPECT_EQ(text.find("before rounding") != std::string::npos, *c.note != 0) << c.t;
    if (*c.note != 0) {
      EXPECT_NE(text.find(c.note), std::string::npos) << text;
    }
  }
  EXPECT_EQ(IcmStatisticLines("simulated I(2)", 0.25, 0.08, false),
            "ICM test statistic (simulated I(2)) = 0.25 (Monte Carlo s.e. 0.08)\r\n"
            "Critical values:       10%     5%  \r\n"
            "                      3.23   4.26\r\n"
            "Conclusion:         accept accept\r\n");
}

TEST(QuantileIcmText, TestTextShowsBothIntegrals) {
  QuantileIcmTest t;
  t.status = NumericStatus::Success;
  t.i1 = 0.5;
  t.simulatedI2 = 0.98;
  t.exactI2 = 1;
  t.simulated = t.i1 / t.simulatedI2;
  t.exact = 0.5;
  t.simulatedError = t.exactError = 0.12;
  const std::string text = QuantileIcmTestText(t, {0.25, 5, 100, IcmWeight::CosSin, 1}, 2);
  for (const char* line :
       {"by Monte Carlo simulation, using 100 random drawings from the uniform\r\n",
        "distribution on the 2-dimensional hypercube X[-c,c], with c = 5\r\n",
        "The weight function is: w(x) = sin(x'v) + cos(x'v)\r\n",
        "N.B.: Rejection does not mean that the quantile regression model is\r\n", "I(1) = 5.00000000E-001\r\n",
        "Exact I(2) = 1\r\n", "The relative difference of the two versions of I(2) is: -2.00%\r\n",
        "ICM test statistic (simulated I(2)) = 0.5 (Monte Carlo s.e. 0.1)\r\n",
        "ICM test statistic (exact I(2)) = 0.5 (Monte Carlo s.e. 0.1)\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // With their Monte Carlo errors the simulated integrals keep the digits
  // the errors fix, as the statistics do; an error swamped by the eighth
  // decimal's rounding is left out, and a small integral keeps its exponent.
  const struct {
    double i1, i1Error, i2, i2Error;
    const char* i1Line;
    const char* i2Line;
  } cases[] = {
      {0.5, 0.03, 0.98, 0.004, "I(1) = 5.0E-001 (Monte Carlo s.e. 3E-002)\r\n",
       "I(2) = 9.80E-001 (Monte Carlo s.e. 4E-003)\r\n"},
      {1.23456789e-5, 2.4e-7, 0.98, 1e-12, "I(1) = 1.23E-005 (Monte Carlo s.e. 2E-007)\r\n",
       "I(2) = 9.80000000E-001\r\n"},
      {0.5, 0.7, 1.5, 0.96, "I(1) = 5E-001 (Monte Carlo s.e. 7E-001)\r\n",
       "I(2) = 2E+000 (Monte Carlo s.e. 1E+000)\r\n"},
  };
  for (const auto& c : cases) {
    t.i1 = c.i1;
    t.i1Error = c.i1Error;
    t.simulatedI2 = c.i2;
    t.simulatedI2Error = c.i2Error;
    const std::string withErrors = QuantileIcmTestText(t, {0.25, 5, 100, IcmWeight::CosSin, 1}, 2);
    EXPECT_NE(withErrors.find(c.i1Line), std::string::npos) << withErrors;
    EXPECT_NE(withErrors.find(c.i2Line), std::string::npos) << withErrors;
  }
}

TEST(QuantileIcmText, OnlyAGenuineEstimatorGetsAConclusion) {
  QuantileIcmEstimate e;
  e.start = Eigen::Vector2d(0.25, -3);
  e.b = Eigen::Vector2d(0.5, -2);
  e.startValue = 2;
  e.value = e.statistic = 1;
  e.held = 45;
  e.ending = IterationEnding::Converged;
  const std::string genuine = QuantileIcmEstimationText(e);
  EXPECT_EQ(genuine.substr(0, genuine.find("ICM estimation results:")),
            "Start values:\r\n"
            "Objective function:20.000000E-001 Parameters:  \r\n"
            "b(1)=25.0000000E-002 \r\n"
            "b(2)=-30.0000000E-001 \r\n");
  EXPECT_NE(genuine.find("Number of sign switches of the 45 largest residuals = 0\r\n"), std::string::npos);
  EXPECT_NE(genuine.find("genuine ICM estimators"), std::string::npos);
  EXPECT_NE(genuine.find("Conclusion:"), std::string::npos);

  for (auto [ending, switches] : {std::pair{IterationEnding::Converged, 2},
                                  std::pair{IterationEnding::IterationLimit, 0}, std::pair{IterationEnding::Flat, 0}}) {
    e.ending = ending;
    e.signSwitches = switches;
    const std::string text = QuantileIcmEstimationText(e);
    EXPECT_EQ(text.find("Conclusion:"), std::string::npos);
    EXPECT_EQ(text.find("genuine"), std::string::npos);
    EXPECT_NE(text.find(ending == IterationEnding::Converged ? "changed signs" : "not converged"), std::string::npos);
  }
}

// After an ICM estimation the values listed and tested are whatever it
// reached, which the form cannot tell genuine or not: no heading calls them
// ICM estimators.
TEST(QuantileIcmText, HeadingsNameWhereTheValuesComeFrom) {
  for (bool median : {true, false}) {
    for (const std::string& heading : {QuantileIcmValuesHeading(true, median), QuantileIcmTestHeading(true, median)}) {
      EXPECT_EQ(heading.find("ICM estimators"), std::string::npos) << heading;
      EXPECT_NE(heading.find("values of the last ICM estimation:"), std::string::npos) << heading;
    }
  }
  EXPECT_EQ(QuantileIcmValuesHeading(false, true), "LAD estimators:");
  EXPECT_EQ(QuantileIcmTestHeading(false, false), "The ICM statistic is computed for the quantile estimators:");
}

// A simplex that stopped on a step says where and why, and the lower point
// beside it that the probes found is the result, with no claim of a minimum.
TEST(QuantileIcmText, AStopShortOfAMinimumSaysWhereAndWhy) {
  QuantileIcmEstimate e;
  e.start = Eigen::Vector2d(0.474, 95.5);
  e.stop = Eigen::Vector2d(0.4736, 95.4825);
  e.b = Eigen::Vector2d(0.4736, 91.3865);
  e.startValue = 1.0404584407806396;
  e.stopValue = 0.90456199645996094;
  e.value = e.statistic = 0.75889599323272705;
  e.iterations = 3;
  e.lowerCoordinate = 1;
  e.held = 211;
  struct Case {
    IterationEnding simplex, ending;
    const char* why;
  };
  const Case cases[] = {
      {IterationEnding::Flat, IterationEnding::Flat,
       "The simplex stopped after 2 iterations because the objective function had the same value at all\r\n"
       "its vertices. The objective is a step function of the parameters: a flat piece of it is no evidence\r\n"},
      {IterationEnding::Converged, IterationEnding::StillImproving,
       "WARNING: SIMPLEX procedure stopped short of a minimum. Solution is not optimal\r\n"
       "The simplex met its stopping rule after 2 iterations.\r\n"},
  };
  for (const Case& c : cases) {
    e.simplexStop = c.simplex;
    e.ending = c.ending;
    const std::string text = QuantileIcmEstimationText(e);
    EXPECT_NE(text.find(c.why), std::string::npos) << text;
    EXPECT_NE(text.find("It stopped at objective function 90.456200E-002, at b(1)=47.3600000E-002 "
                        "b(2)=95.4825000E+000.\r\n"
                        "Moving b(2) alone to 91.3865000E+000 lowers the objective function to 75.889599E-002, so "
                        "the\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("ICM estimation results:\r\nObjective function:75.889599E-002"), std::string::npos);
    for (const char* claim : {"genuine", "Conclusion:", "successfully", "exceeds maximum"})
      EXPECT_EQ(text.find(claim), std::string::npos) << claim;
  }
}

TEST(QuantileIcmText, ModelLineTakesFourShapes) {
  struct Case {
    int K;
    double q;
    const char* line;
  };
  const Case cases[] = {
      {1, 0.5, "Y = b(1)X(1) + u, where P[u<0|X(1)] = 1/2, with"},
      {2, 0.25, "Y = b(1)X(1) + b(2)X(2) + u, where P[u<0|X(1),X(2)] = 0.25, with"},
      {3, 0.5, "Y = b(1)X(1) + b(2)X(2) + b(3)X(3) + u, where P[u<0|X(1),X(2),X(3)] = 1/2, with"},
      {5, 0.5, "Y = b(1)X(1) + ... + b(5)X(5) + u, where P[u<0|X(1),...,X(5)] = 1/2, with"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuantileIcmModelLine(c.K, c.q), c.line);
  EXPECT_EQ(QuantileIcmEstimateLine(2, -0.66231314844673395), "b(2) =             -0.66231");
  EXPECT_EQ(QuantileIcmEstimateLine(12, 52783.825156), "b(12) =         52783.82516");
}

}  // namespace
}  // namespace tav
