/*
 * Compares whole strings where the layout itself is fixed, and searches for phrases where only the
 * wording matters. An estimation result goes in as one struct whose names, estimates and bound
 * flags run in parallel, betas before alphas, and comes back as table lines, labels, a title and a
 * text. The bounds checks reuse one units struct and change it step by step, so their order
 * matters.
 */
#include "text/duration/hazard_text.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(HazardText, CaptionsOfTheOptionsAndTheirPlots) {
  EXPECT_EQ(HazardOptionCaption(HazardOption::PiecewiseLinear),
            "Option 0 (default): Piecewise linear integrated hazard");
  EXPECT_EQ(HazardOptionCaption(HazardOption::GeneralizedUnimodal), "Option 4: Generalized unimodal baseline hazard");
  EXPECT_EQ(IntegratedHazardCaption(HazardOption::Weibull), "Integrated Weibull baseline hazard");
  EXPECT_EQ(IntegratedHazardCaption(HazardOption::GeneralizedWeibull),
            "Integrated generalized Weibull baseline hazard");
  EXPECT_EQ(HazardCurveCaption(HazardOption::GeneralizedWeibull), "Generalized Weibull baseline hazard");
  // This caption carries its own "integrated" and gets none in front; the generalized Weibull one
  // loses its capital behind it.
  EXPECT_EQ(IntegratedHazardCaption(HazardOption::PiecewiseLinear), "Piecewise linear integrated baseline hazard");
  EXPECT_EQ(HazardParameterNames(2, 1), (std::vector<std::string>{"beta(1)", "beta(2)", "alpha(1)"}));
}

TEST(HazardText, SolutionDisplayAndCriteria) {
  Eigen::VectorXd b(3);
  b << 0.0, -0.5, 1234.5;
  // A nonzero value gets two digits before the decimal point and a three-digit exponent, so 1234.5
  // is 12.345 times 10^2; zero is written without an exponent.
  EXPECT_EQ(HazardParameterLine(b), "0.00000000000000 -50.0000000E-002 +12.3450000E+002 ");
  // Each criterion is -2 times the log-likelihood over n, here 200/200 = 1, plus a penalty:
  // 2*4/200 = 0.04 for Akaike, 2*4*ln(ln 200)/200 = 0.066696 for Hannan-Quinn and 4*ln(200)/200 =
  // 0.105966 for Schwarz.
  EXPECT_EQ(HazardInformationCriteria(-100, 200, 4, false, false),
            "Log-likelihood:            -100.000000\r\n"
            "Number of parameters:      4\r\n"
            "Effective sample size (n): 200\r\n"
            "Information criteria:      \r\n"
            "     Akaike:               1.040000\r\n"
            "     Hannan-Quinn:         1.066696\r\n"
            "     Schwarz:              1.105966\r\n");
  const std::string reduced = HazardInformationCriteria(-100, 200, 4, false, true);
  EXPECT_EQ(reduced.find("Number of parameters"), std::string::npos);
}

TEST(HazardText, ResultsTableNotesAndBounds) {
  HazardResultsInputs in;
  in.names = {"beta(1)", "alpha(1)"};
  in.covariateNames = {"AGE"};
  in.b.resize(2);
  in.b << 0.5, 1e-10;
  // V is divided by n before the root is taken: the standard error is sqrt(1/100) = 0.1, so the
  // estimate 0.5 has t-value 5.
  in.V = Eigen::MatrixXd::Identity(2, 2);
  in.n = 100;
  in.logLikelihood = -50;
  in.bounds = {BoundSide::Interior, BoundSide::Lower};
  const HazardResultsText r = WriteHazardResults(in);
  ASSERT_EQ(r.modelLines.size(), 3u);
  EXPECT_EQ(r.modelLines[0], "Parameters ML estimate     t-value p-value Covariates");
  EXPECT_EQ(r.modelLines[1], "beta(1)       0.500000       5.000 0.00000 AGE");
  // The name of the bound replaces both the t-value and the p-value, and the empty covariate
  // column keeps its padding.
  EXPECT_EQ(r.modelLines[2], "alpha(1)      0.000000 lower bound         ");
  EXPECT_EQ(r.labels[0], "beta(1)       0.500000       5.000 0.00000");
  EXPECT_NE(r.title.find("WARNING"), std::string::npos);
  EXPECT_NE(r.text.find("bound"), std::string::npos);
}

// The warning above the table names the estimates on a bound, and asks to
// widen the bounds only of the betas, which the first stage's form lets the
// user change; the bounds of the alphas and of the heterogeneity are fixed.
TEST(HazardText, TheBoundWarningNamesTheEstimatesAndWhatCanBeDone) {
  struct Case {
    std::vector<BoundSide> bounds;
    std::vector<std::string> said, unsaid;
  };
  const BoundSide I = BoundSide::Interior, L = BoundSide::Lower, U = BoundSide::Upper;
  const std::vector<Case> cases = {
      {{I, I, L, I},
       {"the estimate of alpha(1) lies on its bound", "The bounds of alpha(1) are fixed", "choose another option."},
       {"Widen", "estimate of  lies"}},
      {{U, I, I, I},
       {"the estimate of beta(1) lies on its bound",
        "Widen the bounds of beta(1) in the first stage's list of parameter bounds and estimate again"},
       {"are fixed"}},
      {{L, I, U, U},
       {"the estimate of beta(1), alpha(1) and alpha(2) lies on its bound", "Widen the bounds of beta(1) in",
        "The bounds of alpha(1) and alpha(2) are fixed"},
       {}},
  };
  // The estimates are the same in every case, so the warning has to follow from the bound flags,
  // not from the values.
  for (const Case& c : cases) {
    HazardResultsInputs in;
    in.names = {"beta(1)", "beta(2)", "alpha(1)", "alpha(2)"};
    in.covariateNames = {"AGE", "SIZE"};
    in.b = Eigen::Vector4d(0.5, 0.1, 1e-10, 100);
    in.V = Eigen::MatrixXd::Identity(4, 4);
    in.n = 100;
    in.bounds = c.bounds;
    std::string text = WriteHazardResults(in).text;
    // A phrase may be broken across a line end; turning each CRLF into one blank lets it be found
    // wherever the break falls.
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " ");
    for (const std::string& s : c.said) EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    for (const std::string& s : c.unsaid) EXPECT_EQ(text.find(s), std::string::npos) << s << "\n" << text;
  }
}

// The bounds list shows the bounds as they hold: in the data's units for a
// beta and for an alpha whose unit is a power of the duration's; the
// Weibull constant's for the durations in the estimation's unit.
TEST(HazardText, BoundsLinesInTheDataUnits) {
  DurationUnits units;
  units.option = HazardOption::Weibull;
  units.k = 1;
  units.alphaCount = 2;
  EXPECT_EQ(HazardBoundsLine(units, 1, "alpha(1)", 1e-10, 100), "1.00000E-10 < alpha(1) < 1.00000E+02");
  units.scale = 1000;
  EXPECT_EQ(HazardBoundsLine(units, 0, "beta(1)", -100, 100), "-1.00000E+02 < beta(1) < 1.00000E+02");
  // The unit of alpha(1) depends on alpha(2), itself estimated, so no fixed factor converts the
  // limits: they stay, and the name takes the factor.
  EXPECT_EQ(HazardBoundsLine(units, 1, "alpha(1)", 1e-10, 100), "1.00000E-10 < alpha(1)*1000^alpha(2) < 1.00000E+02");
  EXPECT_EQ(HazardBoundsLine(units, 2, "alpha(2)", 1e-10, 100), "1.00000E-10 < alpha(2) < 1.00000E+02");
  units.scale = 0.001;
  EXPECT_EQ(HazardBoundsLine(units, 1, "alpha(1)", 1e-10, 100), "1.00000E-10 < alpha(1)*0.001^alpha(2) < 1.00000E+02");
  units.option = HazardOption::GeneralizedUnimodal;
  units.alphaCount = 3;
  EXPECT_EQ(HazardBoundsLine(units, 1, "alpha(1)", 1e-10, 100), "1.00000E-10 < alpha(1) < 1.00000E+02");
  // The scale is still 0.001 and multiplies both limits: 1e-10 becomes 1e-13 and 100 becomes 0.1.
  EXPECT_EQ(HazardBoundsLine(units, 3, "alpha(3)", 1e-10, 100), "1.00000E-13 < alpha(3) < 1.00000E-01");
  units.option = HazardOption::PiecewiseLinear;
  units.scale = 1000;
  // Here the limits are divided by the scale, the opposite of alpha(3) above: 100/1000 = 0.1.
  EXPECT_EQ(HazardBoundsLine(units, 2, "alpha(2)", 1e-10, 100), "1.00000E-13 < alpha(2) < 1.00000E-01");
}

// The leading zero point is in both vectors but gets no row of its own.
TEST(HazardText, PiecewiseTableAtTheBracketPoints) {
  EXPECT_EQ(PiecewiseHazardTable({0, 1, 2.5, 5}, {0, 0.2, 0.7, 1}),
            "\r\n"
            "Bracket point Integrated hazard\r\n"
            "1                      0.200000\r\n"
            "2.5                    0.700000\r\n"
            "5                      1.000000\r\n");
}

}  // namespace
}  // namespace tav
