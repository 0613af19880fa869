// The texts of the nonparametric cointegration programs on small results
// made by hand: the seasonal advice, the test lines and their decisions as
// the result holds them, the vectors' headings by r and c, the restriction
// report, and Breitung's table and simulation lines in their fixed widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "text/core/output_text.h"
#include "text/core/text_lines.h"
#include "text/unitroot/breitung_coint_text.h"
#include "text/unitroot/nplink_text.h"

namespace tav {
namespace {

bool HasLine(const std::string& text, const std::string& line) {
  const std::vector<std::string> lines = SplitResultLines(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(NplinkIntroduction, AdvisesYearAveragesForSeasonalSeriesOnly) {
  const struct {
    std::vector<std::string> names;
    int dataType, periods;
    bool averaged;
  } cases[] = {
      {{"MA4[x]", "MA4[y]"}, 2, 4, true},
      {{"MA4[x]", "y"}, 2, 4, false},
      {{"MA4[x]", "MA4[y]"}, 3, 12, false},
      {{"MA12[x]", "MA12[y]"}, 3, 12, true},
      {{"ma4[x]", "MA4[y]"}, 2, 4, false},
      {{"x", "y"}, 1, 1, true},
      {{"x", "y"}, 0, 1, true},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesAreYearAverages(c.names, c.dataType, c.periods), c.averaged);
  const std::string plain = NplinkIntroductionText("Y(1) = x\r\n", false);
  EXPECT_TRUE(plain.ends_with("into logs. \r\n"));
  EXPECT_NE(plain.find("Selected time series:\r\nY(1) = x\r\n\r\n\r\n"), std::string::npos);
  EXPECT_TRUE(NplinkIntroductionText("", true).ends_with("destroy the power \r\nof the test. \r\n"));
}

LambdaMinLine Line(CointegrationLevel level, double stat, double crit, bool accepted, int m = 1) {
  return {level, m, stat, crit, accepted};
}

// Two series, c = 2: one m, the single-series tests with the warning, the
// tests of r and the table of ghat.
NonparametricTestResult SmallTest() {
  NonparametricTestResult r;
  r.n = 2;
  r.N = 99;
  r.c = 2;
  const LambdaMinLines single = {Line(CointegrationLevel::Twenty, 0.01234, 0.10927, false),
                                 Line(CointegrationLevel::Ten, 0.01234, 0.0249, false),
                                 Line(CointegrationLevel::Five, 0.01234, 0.00598, true)};
  r.seriesTests = {single, single};
  r.trendStationaryWarning = true;
  LambdaMinMatrices mm;
  mm.m = 2;
  mm.A = mm.B = mm.Bstar = mm.vectorsA = mm.vectorsB = mm.vectors = Eigen::Matrix2d{{10, -2.5}, {-2.5, 1}};
  mm.eigenA = mm.eigenB = mm.lambda = Eigen::Vector2d(3, 0.5);
  r.matrices = {mm};
  r.rankTests = {single, single};
  r.mStar = 2;
  r.lambdaStar = Eigen::Vector2d(3, 0.5);
  r.ghat = {0.5, 1.25e-3, 2};
  r.rHat = 1;
  return r;
}

TEST(NplinkTestText, PrintsTheResultsDecisionsAndTitlesOfC) {
  const std::string t = NplinkTestText(SmallTest(), {"x", "y"}, true);
  EXPECT_TRUE(t.starts_with("N.B.: The variables involved have been standardized!\r\n"));
  EXPECT_TRUE(HasLine(t, "Test stat. = 0.01234          10% Crit.reg.: (0,0.025) -> Reject H0")) << t;
  EXPECT_TRUE(HasLine(t, "Test stat. = 0.01234           5% Crit.reg.: (0,0.006) -> Accept H0"));
  EXPECT_TRUE(HasLine(t, "m = 1 Test stat. = 0.01234          20% Crit.reg.: (0,0.109) -> Reject H0"));
  EXPECT_TRUE(HasLine(t, "         is BAD econometrics!"));
  EXPECT_TRUE(HasLine(t, "B(m) + 2(A(m)^-1)/n^2 ="));
  EXPECT_TRUE(HasLine(t, "Generalized Eigenvalues of A(m) w.r.t. B(m) + 2(A(m)^-1)/n^2 ="));
  EXPECT_TRUE(HasLine(t, "  10 -2.5 ")) << "matrices right-aligned";
  EXPECT_TRUE(HasLine(t, "-2.5    1 "));
  EXPECT_TRUE(HasLine(t, "Tests of H0: r = 1 against H1: r = 2:"));
  EXPECT_TRUE(HasLine(t, "0    50.00000000E-002"));
  EXPECT_TRUE(HasLine(t, "1    12.50000000E-004    30.00000000E-001"));
  EXPECT_TRUE(t.ends_with("Estimation result: r = 1\r\n"));
  NonparametricTestResult one = SmallTest();
  one.c = 1;
  one.trendStationaryWarning = false;
  const std::string u = NplinkTestText(one, {"x", "y"}, false);
  EXPECT_TRUE(HasLine(u, "B(m) + (A(m)^-1)/n^2 ="));
  EXPECT_EQ(u.find("WARNING"), std::string::npos);
  EXPECT_EQ(u.find("standardized!"), std::string::npos);
}

TEST(NplinkVectorsText, NamesOneVectorOrSeveralAndC) {
  CointegratingVectorsResult v;
  v.m = 6;
  v.E = Eigen::Matrix3d{{1, 0.5, -0.25}, {0.2, 1, 1}, {-0.75, 0.1, 0.5}};
  const std::vector<std::string> names = {"a", "b", "c"};
  const std::string one = NplinkVectorsText(v, 1, names, 1);
  EXPECT_TRUE(HasLine(one, "Calculation of the cointegrating vector:"));
  EXPECT_TRUE(HasLine(one, "Generalized Eigenvectors of A w.r.t.(A+c[A^-1]/n^2)^-1 for m = 6 and c = 1"));
  EXPECT_TRUE(HasLine(one, "N.B.: The last Eigenvector spans the space of cointegrating vectors"));
  EXPECT_TRUE(HasLine(one, "standardized vector:"));
  EXPECT_TRUE(HasLine(one, " -0.2500000 -> a"));
  EXPECT_EQ(one.find("(*)"), std::string::npos);
  const std::string two = NplinkVectorsText(v, 2, names, 0.5);
  EXPECT_TRUE(HasLine(two, "Calculation of the cointegrating vectors:"));
  EXPECT_TRUE(HasLine(two, "N.B.: The last 2 Eigenvectors span the space of cointegrating vectors"));
  EXPECT_TRUE(HasLine(two, "  1.0000000  1.0000000 -> b")) << two;
  EXPECT_TRUE(HasLine(two, "order of the 2 smallest generalized Eigenvalues of A w.r.t."));
  EXPECT_TRUE(HasLine(two, "(A+.5[A^-1]/n^2)^-1."));
  EXPECT_EQ(RestrictionMatrixEntry(v.Vectors(2)),
            " -0.2500000  0.5000000\r\n  1.0000000  1.0000000\r\n"
            "  0.5000000  0.1000000\r\n");
}

TEST(RestrictionTexts, StateTheHypothesisAndEachDecision) {
  const Eigen::MatrixXd V = Eigen::Vector3d(1, -0.5, 0.25);
  const std::string intro = RestrictionIntroductionText(V, {"a", "b", "c"}, 1);
  EXPECT_TRUE(HasLine(intro, "where H is a nonzero 3 x 1 vector and y is an"));
  const std::string intro2 = RestrictionIntroductionText(Eigen::MatrixXd::Ones(3, 2), {"a", "b", "c"}, 1);
  EXPECT_TRUE(HasLine(intro2, "where H is a 3 x s matrix of full column rank s <= 2 and y is an"));
  RestrictionTestResult r;
  r.s = 1;
  r.lambdaMax = r.trace = 2.89;
  r.lambdaMaxCritical = {1.91, 2.89, 4.70};
  r.traceCritical = {1.91, 2.89, 4.70};
  r.lambdaMaxRejects = r.traceRejects = {true, false, false};
  const std::string t = RestrictionReportText(r, Eigen::Vector3d(1, -1, 0));
  EXPECT_TRUE(HasLine(t, "H ="));
  EXPECT_TRUE(HasLine(t, "-1 "));
  EXPECT_TRUE(HasLine(t, "Lambda Max test: Test statistic = 2.89"));
  EXPECT_TRUE(HasLine(t, "Trace test: Test statistic = 2.89"));
  EXPECT_TRUE(HasLine(t, "20% Critical value: 1.910) -> Reject H0"));
  EXPECT_TRUE(HasLine(t, "10% Critical value: 2.890) -> Accept H0"));
  EXPECT_TRUE(HasLine(t, " 5% Critical value: 4.700) -> Accept H0"));
}

TEST(BreitungTexts, PrintTheTableAndTheSimulationInTheirWidths) {
  BreitungCase c;
  c.drift = true;
  c.n = 100;
  c.k = 2;
  c.eigenvalues = Eigen::Vector2d(0.0012, 0.25);
  c.lines = {{0, 2512.25, 596.2, 713.3}, {1, 12.0, 222.4, 281.1}};
  c.r10 = 1;
  c.r5 = 1;
  const std::string t = BreitungCaseText(c);
  EXPECT_EQ(t,
            "Test results for the case that y(t) has drift:\r\n"
            "Generalized eigenvalues of B with respect to A:\r\n"
            "0.0012 0.25   \r\n\r\n"
            "H0:   H1:   Test statistic: 10% Critical value: 5% Critical value: \r\n"
            "r = 0 r > 0         2512.25              596.20             713.30 \r\n"
            "r = 1 r > 1           12.00              222.40             281.10 \r\n"
            "                Conclusion:               r = 1              r = 1 \r\n\r\n");
  std::array<BreitungCase, 2> both{c, c};
  both[0].drift = false;
  BreitungSimulationResult sim;
  sim.cells = {{false, 1, 3, 250, 125, 500, 0}, {true, 0, 500, 0, 0, 500, 0}};
  const std::string s = BreitungSimulationText(sim, both, 500, 42);
  EXPECT_TRUE(HasLine(s, "Case: No drift  r = 1 Prob[S > 12.00] =    0.00600")) << s;
  EXPECT_TRUE(HasLine(s, "Case: Drift     r = 0 Prob[S > 2512.25] =  1.00000"));
  EXPECT_TRUE(HasLine(s, "Case: No drift  r = 1 Prob[S > 222.40] =   0.50000"));
  EXPECT_TRUE(HasLine(s, "Case: No drift  r = 1 Prob[S > 281.10] =   0.25000"));
  EXPECT_TRUE(HasLine(s, "Based on 500 replications of Gaussian random walks with length n = 100."));
  EXPECT_TRUE(s.ends_with("Random numbers seeded with 42.\r\n"));
}

TEST(BreitungDescription, KeepsTheIndentedLinesAndWrapsTheRest) {
  const std::string t = BreitungDescriptionText({"a", "b", "c", "d", "e"}, 120, "1901", "2020");
  for (const std::string& line : SplitResultLines(t)) EXPECT_LE(line.size(), 70u) << line;
  EXPECT_TRUE(HasLine(t, "       Z(t) = z(1) + z(2) + .... + z(t),"));
  EXPECT_TRUE(HasLine(t, "   y(t,5) = e"));
  EXPECT_NE(t.find("c(1), .... , c(5)"), std::string::npos);
  EXPECT_TRUE(t.ends_with("n = 120 (1901 -> 2020)\r\n"));
}

}  // namespace
}  // namespace tav
