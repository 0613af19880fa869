// The co-trending program's texts: the rows of the rank test, the chosen
// rank's vectors and decompositions, the reading of a typed H, and the
// relations and legends.
#include "text/cotrending/cotrending_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/core/text_lines.h"

namespace tav {
namespace {

// Two series with round numbers; the statistics chosen to show the widths.
CotrendingAnalysis TwoSeriesAnalysis() {
  // The fields are set by hand and need not agree with each other: the eigenvalues sum to 2.5
  // while the trace of M1 is 3. Tests built on this check layout and wording, not the estimation.
  CotrendingAnalysis a;
  a.n = 100;
  a.k = 2;
  a.m = 10;
  a.detrended = true;
  a.M1 = Eigen::Matrix2d{{2, 0.5}, {0.5, 1}};
  a.M2 = a.M1;
  a.eigenM1 = Eigen::Vector2d{0.5, 2};
  a.eigenM2 = a.eigenM1;
  // Eigenvectors are columns, here of length one: 0.6 squared plus 0.8 squared is 1.
  a.vectorsM1 = Eigen::Matrix2d{{0.6, 0.8}, {-0.8, 0.6}};
  a.vectorsM2 = a.vectorsM1;
  // Each column of vectorsM1 divided by its entry of largest absolute value: (0.6, -0.8) / -0.8
  // gives (-0.75, 1), and (0.8, 0.6) / 0.8 gives (1, 0.75).
  a.standardizedM1 = Eigen::Matrix2d{{-0.75, 1}, {1, 0.75}};
  a.standardizedM2 = a.standardizedM1;
  a.lambda = Eigen::Vector2d{0.01, 2};
  a.generalizedVectors = a.standardizedM1;
  a.statistic = Eigen::Vector2d{0.119616, 123456789.5};
  // Entry i belongs to the hypothesis r = i + 1, and the second argument has to match a.detrended.
  a.critical = {CotrendingCriticalValuesOf(1, true), CotrendingCriticalValuesOf(2, true)};
  a.reject10 = {true, true};
  a.reject5 = {false, true};
  // The chosen r is the highest one reached before a rejection: at 10% row 1 is already rejected,
  // giving 0; at 5% row 1 is accepted and row 2 rejected, giving 1. Keep these in step with the
  // flags above.
  a.r10 = 0;
  a.r5 = 1;
  return a;
}

const std::vector<std::string> kTwoNames = {"LRM", "IBO"};

// Splits at each CR LF, whose two characters are skipped by end + 2. What follows the last one is
// kept even when empty, so "a\r\nb\r\n" gives "a", "b" and "", and a test can see whether a text
// ends with a line end.
std::vector<std::string> CotrendingLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find(kCrLf, at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  lines.push_back(text.substr(at));
  return lines;
}

TEST(CotrendingText, TestRowsRejectAtEqualityAndShowLargeStatisticsWhole) {
  const auto lines = CotrendingLines(CotrendingResultsText(TwoSeriesAnalysis(), kTwoNames));
  ASSERT_GE(lines.size(), 4u);
  const size_t n = lines.size();
  EXPECT_EQ(lines[n - 5], "r  test statistic 10% critical region (concl.) 5% critical region (concl.)");
  // The statistic 0.119616 rounds to the same five decimals as the 10% critical value, and it is
  // printed without its leading zero while the critical value keeps it.
  EXPECT_EQ(lines[n - 4], "1          .11962            >0.11962 (reject)           >0.15099 (accept) ");
  EXPECT_EQ(lines[n - 3], "2  123456789.50000            >0.16918 (reject)           >0.20264 (reject) ");
  EXPECT_EQ(lines[n - 2], "Test result: r = 1 at the 5% level, r = 0 at the 10% level");
  EXPECT_EQ(lines[n - 1], "(The latter result is recommended as conclusion)");
  // Exponent form with two digits before the decimal mark: 2 is shown as 20 times a tenth, 0.5 as
  // 50 times a hundredth.
  EXPECT_EQ(lines[1], "20.0000000E-001 50.0000000E-002 ");
  EXPECT_EQ(lines[6], "-0.7500000 1.0000000 <- LRM");
}

TEST(CotrendingText, ChosenRankTextByRank) {
  CotrendingAnalysis a = TwoSeriesAnalysis();
  EXPECT_EQ(ChosenRankText(a, 0, kTwoNames), std::string(kCrLf) + "Conclusion: r = 0" + kCrLf);
  EXPECT_EQ(ChosenRankText(a, 2, kTwoNames), std::string(kCrLf) + "Conclusion: r = 2" + kCrLf +
                                                 " (this implies that all the series are linear trend stationary)" +
                                                 kCrLf);
  a.detrended = false;
  // "are" stands directly before "stationary" in the searched text, so the wording for detrended
  // data, "are linear trend stationary)", cannot satisfy it.
  EXPECT_NE(ChosenRankText(a, 2, kTwoNames).find("are stationary)"), std::string::npos);
  // One common trend: no heading, no trend number.
  const auto lines = CotrendingLines(ChosenRankText(a, 1, kTwoNames));
  // With r = 1 the single co-trending vector is column 0 of the standardized matrix, one row per
  // series.
  const std::vector<std::string> expected = {"Standardized co-trending vectors:", "-0.7500000 <- LRM",
                                             "1.0000000 <- IBO"};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 6), expected);
  // The remaining column, (0.8, 0.6), gives the common trend. Its entries serve twice: as weights
  // of the series in the common trend, and as the loading of each series on it, hence 0.8 again
  // for LRM.
  const std::vector<std::string> decomposition = {"",
                                                  "Common cumulative nonlinear trend  =",
                                                  "     +0.8000000 x Component of F(t/n) corresponding to LRM",
                                                  "     +0.6000000 x Component of F(t/n) corresponding to IBO",
                                                  "",
                                                  "Cumulative nonlinear trend in LRM =",
                                                  "     +0.8000000 x Common cumulative nonlinear trend "};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 16, lines.begin() + 23), decomposition);
}

TEST(CotrendingText, DecompositionOfTwoCommonTrendsIsHeadedAndNumbered) {
  CotrendingAnalysis a;
  a.k = 3;
  a.vectorsM1 = Eigen::Matrix3d::Identity();
  // Row 1 is series B and column 2 the second common trend, since r = 1 takes column 0 and leaves
  // columns 1 and 2. The value off the diagonal shows whether rows and columns are mixed up.
  a.vectorsM1(1, 2) = -0.5;
  a.vectorsM2 = a.vectorsM1;
  a.standardizedM1 = a.vectorsM1;
  const std::string t = ChosenRankText(a, 1, {"A", "B", "C"});
  EXPECT_NE(t.find("Decomposition of the cumulative nonlinear trends into 2\r\n"
                   "orthogonal common cumulative nonlinear trends:\r\nCommon cumulative nonlinear trend 1 =\r\n"),
            std::string::npos);
  // The capital N matters: the search is case sensitive, so "Cumulative nonlinear trend in B" does
  // not match.
  EXPECT_NE(t.find("Nonlinear trend in B =\r\n     +1.0000000 x Common nonlinear trend 1\r\n"
                   "     -0.5000000 x Common nonlinear trend 2\r\n"),
            std::string::npos);
}

TEST(CotrendingText, TypedMatrixIsReadOrRefused) {
  // An empty message means the matrix was read; columns is 0 for refused input. Blank lines and
  // lines holding only quotes are no rows. A row that is too wide is named when the rows differ in
  // length, but three equal rows of 3 numbers get the message about the whole matrix.
  const struct {
    const char* text;
    int r;
    const char* message;
    int columns;
  } cases[] = {
      {"  1  0.5\r\n\r\n -1 2 \r\n\"0 1\"\r\n", 2, "", 2},
      {"1\r\n-1\r\n0\r\n", 2, "", 1},
      {"1 2\r\n-1\r\n0 1\r\n", 2,
       "Row 2 of matrix H below has 1 number, but row 1 has 2: every row needs as many. Try again", 0},
      {"", 2, "Matrix H below has 0 rows, but it needs 3 rows: one for each series. Try again", 0},
      {"1\r\n2\r\n", 2, "Matrix H below has 2 rows, but it needs 3 rows: one for each series. Try again", 0},
      {"1 2 3\r\n1 2 3\r\n1 2 3\r\n", 2, "Matrix H below has 3 columns, but it needs 1 to 2 columns. Try again", 0},
      {"1\r\n2\r\n3\r\n4\r\n", 2, "Matrix H below has 4 rows, but it needs 3 rows: one for each series. Try again", 0},
      {"1 2 3 4\r\n1\r\n1\r\n", 2, "Row 1 of matrix H below has 4 numbers, but H needs 1 to 2 columns. Try again", 0},
      {"1\r\n1 2 3\r\n1\r\n", 2, "Row 2 of matrix H below has 3 numbers, but H needs 1 to 2 columns. Try again", 0},
      {"1 x\r\n1 2\r\n1 2\r\n", 2, "\"x\" in matrix H is not a number. Correct it and try again", 0},
      {"\"\"\r\n1\r\n1\r\n", 2, "Matrix H below has 2 rows, but it needs 3 rows: one for each series. Try again", 0},
      {"1 2\r\n1 2\r\n1 2\r\n", 1, "Matrix H below has 2 columns, but it needs 1 column. Try again", 0},
  };
  for (const auto& c : cases) {
    // Three series throughout, so H needs 3 rows; c.r is the largest number of columns allowed.
    const CotrendingRestrictionReading h = ReadCotrendingRestriction(c.text, 3, c.r);
    EXPECT_EQ(h.message, c.message) << c.text;
    if (c.columns > 0) {
      EXPECT_EQ(h.H.cols(), c.columns) << c.text;
    }
  }
  // Bare LF line ends are read too. Element (1, 0) is the first number of the second line; a
  // transposed reading would give 0.5.
  EXPECT_EQ(ReadCotrendingRestriction("1 0.5\n-1 2\n0 1\n", 3, 2).H(1, 0), -1);
}

TEST(CotrendingText, RestrictionReportAndDecision) {
  RestrictionTest t;
  t.s = 2;
  // The statistic equals the 10% critical value exactly, so this pins that equality rejects, while
  // the larger 5% value still accepts.
  t.statistic = CotrendingCriticalValuesOf(2, false).c10;
  t.critical = CotrendingCriticalValuesOf(2, false);
  t.reject10 = CotrendingRejects(t.statistic, t.critical.c10);
  t.reject5 = CotrendingRejects(t.statistic, t.critical.c5);
  Eigen::MatrixXd H(2, 2);
  // -123.4567 needs 9 characters in a column 8 wide; the report prints it whole and lets it touch
  // its neighbour.
  H << 1, -123.4567, 0, 1;
  const auto lines = CotrendingLines(RestrictionReportText(H, t));
  const std::vector<std::string> expected = {"",
                                             "Null hypothesis: There exists a co-trending vector x satisfying ",
                                             "x = Hy, ",
                                             "where y an arbitrary conformable vector.",
                                             "In other words, H spans a subspace of co-trending vectors.",
                                             "H =",
                                             "  1.0000-123.4567",
                                             "  0.0000  1.0000",
                                             "Lambda Max test: Test statistic = 0.54",
                                             "10% Critical value: 0.536 -> Reject H0",
                                             " 5% Critical value: 0.674 -> Accept H0",
                                             ""};
  EXPECT_EQ(lines, expected);
}

TEST(CotrendingText, RelationsAndLegends) {
  TrendRelations rel;
  // C has one row for A, the first series in order; its columns belong to the series that follow,
  // B, C and D.
  rel.order = {0, 1, 2, 3};
  rel.C.resize(1, 3);
  rel.C << 0, -0.5, 2;
  const std::vector<std::string> names = {"A", "B", "C", "D"};
  // A zero coefficient drops its term, here B, and the first term shown carries no plus sign.
  EXPECT_EQ(RelationLegend(rel, 0, names), "-0.5000xC+2.0000xD");
  rel.C << 1, 2, -1;
  // A coefficient of 1 leaves just the name in the legend, whereas RelationsText below writes it
  // out as 1.000000.
  EXPECT_EQ(RelationLegend(rel, 0, names), "B+2.0000xC-1.0000xD");
  EXPECT_EQ(RelationsText(rel, names),
            "Nonlinear trend in A =\r\n            1.000000 x nonlinear trend in B\r\n"
            "           +2.000000 x nonlinear trend in C\r\n"
            "           -1.000000 x nonlinear trend in D\r\n");
  Eigen::Matrix3d E = Eigen::Matrix3d::Identity();
  E(0, 1) = 0.57735;
  E(0, 2) = -0.21132;
  // The second argument is the number of leading columns to skip: after 1, columns 1 and 2 become
  // trends 1 and 2. After 2, a single trend is left and loses its number.
  EXPECT_EQ(CommonTrendLegend(E, 1, 0), "0.57735 x Common trend 1 -0.21132 x Common trend 2");
  E(0, 2) = -0.70711;
  EXPECT_EQ(CommonTrendLegend(E, 2, 0), "-0.70711 x Common trend");
  // 51 characters exceed the limit of 50, so 48 are kept and two dots added.
  EXPECT_EQ(PlotSeriesName(std::string(51, 'x')), std::string(48, 'x') + "..");
  // Blanks and quotes are stripped before measuring, so these 54 characters become 50 and are not
  // cut.
  EXPECT_EQ(PlotSeriesName(" \"" + std::string(50, 'y') + "\" "), std::string(50, 'y'));
  EXPECT_EQ(PlotAxisNumber(1), "1.");
  EXPECT_EQ(PlotAxisNumber(-0.25), "-.25");
  EXPECT_EQ(PlotAxisNumber(2.34567), "2.3457");
}

TEST(CotrendingText, EachFailureIsSaidInsteadOfResults) {
  const struct {
    CotrendingFailure failure;
    int series;
    const char* says;
  } cases[] = {{CotrendingFailure::ConstantSeries, 1, "The series IBO is constant"},
               {CotrendingFailure::TrendOnly, 0, "The series LRM is a straight line in time"},
               {CotrendingFailure::SingularM2, -1, "The matrix M2 is singular"},
               {CotrendingFailure::NoConvergence, -1, "did not converge within 50 sweeps"},
               {CotrendingFailure::SampleTooSmall, -1, kCotrendingSampleTooSmall}};
  for (const auto& c : cases) {
    CotrendingAnalysis a;
    a.failure = c.failure;
    // An index into the names, or -1 where the failure concerns no single series.
    a.failedSeries = c.series;
    EXPECT_NE(CotrendingFailureText(a, kTwoNames).find(c.says), std::string::npos) << c.says;
  }
}

}  // namespace
}  // namespace tav
