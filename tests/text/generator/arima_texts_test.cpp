// The ARIMA generator's texts: the factored polynomials and the entry
// prompt by table, the root lines with their kinds (and the roots and kinds
// against numpy.roots, tests/reference/generator/arima_generator.py), and
// the model description whole.
#include "text/generator/arima_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

ArimaProcess ArimaModelOf(int r, std::vector<double> a, std::vector<double> b,
                          ArimaErrors errors = ArimaErrors::Normal) {
  // No p or q is passed: they follow from the lengths of a and b, so two a's, one b and r = 1 are
  // named ARIMA(2,1,1).
  return {errors, r, 50, std::move(a), std::move(b)};
}

// An order is split into quadratic factors of two coefficients each, with a linear factor last
// when it is odd: 5 gives the pairs (1,2) and (3,4) and then a(5) alone. The blanks inside the
// factors differ between orders, as in 1 - a(3)L and 1-a(5)L, and the strings hold them exactly.
TEST(ArimaTexts, PolynomialsPromptsAndNames) {
  EXPECT_EQ(ArPolynomialText(0, 0), "AR lag polynomial:\r\nA(L) = 1");
  EXPECT_EQ(ArPolynomialText(1, 2), "AR lag polynomial:\r\nA(L) = [1-a(1)L].[(1-L)^2]");
  EXPECT_EQ(ArPolynomialText(3, 1), "AR lag polynomial:\r\nA(L) = [1 -2a(1)L + a(2)(L^2)].[1 - a(3)L].(1-L)");
  EXPECT_EQ(ArPolynomialText(5, 2),
            "AR lag polynomial:\r\nA(L) = [1 -2a(1)L + a(2)(L^2)].[1 - 2a(3)L + a(4)(L^2)].[1-a(5)L].[(1-L)^2]");
  EXPECT_EQ(MaPolynomialText(0), "MA lag polynomial:\r\nB(L) = 1");
  EXPECT_EQ(MaPolynomialText(3), "MA lag polynomial:\r\nB(L) = [1 -2b(1)L + b(2)(L^2)].[1-b(3)L]");

  struct Prompt {
    int p, q;
    std::string text;
  };
  const std::string next = ", and hit the enter key or click the 'Next' button for the next entry";
  const std::string last = ", and hit the enter key or click the 'Continue' button";
  // A single coefficient gets the singular and the 'Continue' button, since no entry follows it;
  // more than one gets the plural and 'Next'. Five a's end with "and", five b's with a comma.
  for (const Prompt& c : std::vector<Prompt>{{0, 0, ""},
                                             {0, 1, "Enter the value of b(1)" + last},
                                             {1, 0, "Enter the value of a(1)" + last},
                                             {2, 2, "Enter the values of a(1),a(2), and b(1),b(2)" + next},
                                             {5, 0, "Enter the values of a(1),a(2),a(3),a(4) and a(5)" + next},
                                             {0, 5, "Enter the values of b(1),b(2),b(3),b(4),b(5)" + next}})
    EXPECT_EQ(ArimaEntryPrompt(c.p, c.q), c.text) << c.p << "," << c.q;

  EXPECT_EQ(ArimaSeriesName(ArimaModelOf(1, {0.5, 0.2}, {0.3})), "ARIMA(2,1,1) process with standard normal errors");
  EXPECT_EQ(ArimaSeriesName(ArimaModelOf(1, {}, {}, ArimaErrors::Cauchy)),
            "ARIMA(0,1,0) process with standard Cauchy errors");
}

TEST(ArimaTexts, RootLinesNameEachRootAndItsKind) {
  struct Linear {
    double c;
    std::string line;
    bool infinite;
  };
  // The root of 1 - cL is 1/c, so c = 0.5 gives 2, outside the unit circle and stable, and c = 2
  // gives .5, explosive. For c = -1e-320 the quotient is beyond the largest double and is reported
  // as minus infinity.
  for (const Linear& k : std::vector<Linear>{{0.5, "L3 =  2 (stable real root)", false},
                                             {1, "L3 =  1 (real unit root)", false},
                                             {-1, "L3 = -1 (real unit root)", false},
                                             {2, "L3 =  .5 (explosive real root)", false},
                                             {0, "L3 = infinity", true},
                                             {-1e-320, "L3 = -infinity", true}}) {
    std::string out;
    bool infinite = false;
    // The third argument is the number of roots already listed, so 2 labels this line L3. The call
    // accepts a literal, so it cannot advance the caller's count.
    AppendLinearRootText(out, k.c, 2, infinite);
    EXPECT_EQ(out, k.line + "\r\n");
    EXPECT_EQ(infinite, k.infinite) << k.c;
  }
  struct Quadratic {
    double c, d;
    std::string lines;
    bool infinite;
  };
  // The factor is 1 - 2cL + dL^2 with roots (c +- sqrt(c^2 - d))/d, complex when c^2 < d. For c =
  // 0.5 and d = 4 they are .125 +- .4841i, of modulus 1/sqrt(d) = .5, hence explosive.
  const std::vector<Quadratic> quadratics = {
      {1, 1, "L2 = 1 (real unit root)\r\nL3 = 1 (real unit root)\r\n", false},  // (1-L)^2
      {0, 0.25, "L2 = 0 + i(2) (stable complex root)\r\nL3 = 0 - i(2) (stable complex root)\r\n", false},
      {0, 1, "L2 = 0 + i(1) (complex unit root)\r\nL3 = 0 - i(1) (complex unit root)\r\n", false},
      {0.5, 4,
       "L2 = .125 + i(.484122918275927) (explosive complex root)\r\n"
       "L3 = .125 - i(.484122918275927) (explosive complex root)\r\n",
       false},
      // d > 1 with real roots: each root by its own modulus.
      {1.5, 2, "L2 = 1 (real unit root)\r\nL3 = .5 (explosive real root)\r\n", false},
      {0.3, 0, "L2 = + or -infinity\r\nL3 = + or -infinity\r\n", true},
  };
  for (const Quadratic& k : quadratics) {
    std::string out;
    bool infinite = false;
    int count = 1;
    AppendQuadraticRootText(out, k.c, k.d, count, infinite);
    EXPECT_EQ(out, k.lines);
    // A quadratic factor advances the count by its two roots, so that the labels of a next factor
    // can go on from there.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(infinite, k.infinite) << k.c << " " << k.d;
  }
}

// The kind a root line ends with, as numpy's roots name it.
std::string NumpyRootKind(const std::string& kind, const std::string& shape) {
  // The word order turns around for a unit root: "real unit root", but "stable real root".
  if (kind == "unit") return "(" + shape + " unit root)";
  return "(" + kind + " " + shape + " root)";
}

std::vector<std::string> RootTextLines(const std::string& text) {
  std::vector<std::string> lines;
  // Only text closed by CRLF becomes a line. An unterminated tail is dropped, so the line counts
  // checked below also prove that each root line is ended.
  for (size_t from = 0, end = 0; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(text.substr(from, end - from));
  return lines;
}

TEST(ArimaTexts, RootsAndKindsAgreeWithNumpy) {
  const auto cells = test::ReferenceCells("generator", "lag_factor_roots.csv");
  // A nearly empty table would otherwise let the loop pass with little or nothing checked.
  ASSERT_GT(cells.size(), 20u);
  for (size_t i = 1; i < cells.size(); ++i) {
    const auto& row = cells[i];
    SCOPED_TRACE(row[0] + " " + row[1] + " " + row[2]);
    const double c = test::ReferenceCellNumber(row[1]);
    const double d = test::ReferenceCellNumber(row[2]);
    const double re1 = test::ReferenceCellNumber(row[3]), im1 = test::ReferenceCellNumber(row[4]);
    const double re2 = test::ReferenceCellNumber(row[5]);
    std::string out;
    bool infinite = false;
    int count = 0;
    if (row[0] == "linear") {
      AppendLinearRootText(out, c, count, infinite);
      EXPECT_CLOSE(1.0 / c, re1, test::Rel(1e-14));
      ASSERT_EQ(RootTextLines(out).size(), 1u);
      EXPECT_TRUE(RootTextLines(out)[0].ends_with(NumpyRootKind(row[7], row[8]))) << out;
      continue;
    }
    AppendQuadraticRootText(out, c, d, count, infinite);
    const FactorRoots roots = QuadraticFactorRoots(c, d);
    const bool complex = row[8] == "complex";
    // The kind decides what root2 holds: the second real root, or the imaginary part of a pair
    // whose real part is root1. A mismatch ends the test before numbers are compared under the
    // wrong reading.
    ASSERT_EQ(roots.kind, complex ? FactorRootsKind::ComplexPair : FactorRootsKind::Real);
    // A pair with c = 0 has real part zero, where a relative tolerance alone leaves no room for
    // rounding.
    EXPECT_CLOSE(roots.root1, re1, test::RelAbs(1e-13, 1e-14));
    EXPECT_CLOSE(roots.root2, complex ? im1 : re2, test::Rel(1e-13));
    const auto lines = RootTextLines(out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with(NumpyRootKind(row[7], row[8]))) << out;
    EXPECT_TRUE(lines[1].ends_with(NumpyRootKind(row[9], row[10]))) << out;
  }
}

TEST(ArimaTexts, TheModelMultipliedOut) {
  const std::string normal = ",\r\nwhere u(t) is i.i.d. N(0,1).\r\n";
  EXPECT_EQ(ActualModelText(ArimaModelOf(0, {}, {})), "\r\nActual ARMA(0,0) model for y(t):\r\ny(t) =  u(t)" + normal);
  // A negative first term keeps its sign right before the number.
  EXPECT_EQ(ActualModelText(ArimaModelOf(0, {-0.5}, {}, ArimaErrors::Cauchy)),
            "\r\nActual ARMA(1,0) model for y(t):\r\ny(t) =  -.5*y(t-1) + u(t),\r\nwhere u(t) is i.i.d. standard "
            "Cauchy.\r\n");
  // The AR factors give (1 - L + .25L^2)(1 - .5L) = 1 - 1.5L + .75L^2 - .125L^3, and the signs
  // turn when the lags move to the right side. The MA side is (1 - L + .25L^2)^2 and keeps its
  // signs.
  EXPECT_EQ(ActualModelText(ArimaModelOf(2, {0.5, 0.25, 0.5}, {0.5, 0.25, 0.5, 0.25})),
            "\r\nActual ARIMA(3,2,4) model for y(t):\r\n[(1-L)^2]y(t) = z(t),\r\n"
            "z(t) =  1.5*z(t-1) - .75*z(t-2) + .125*z(t-3) + u(t) - 2*u(t-1) + 1.5*u(t-2) - .5*u(t-3) + "
            ".0625*u(t-4)" +
                normal);
  // Every coefficient in full, however many digits it has.
  EXPECT_EQ(ActualModelText(ArimaModelOf(0, {0.123456789012345}, {})),
            "\r\nActual ARMA(1,0) model for y(t):\r\ny(t) =  .123456789012345*y(t-1) + u(t)" + normal);
}

TEST(ArimaTexts, TheWholeDescription) {
  // The unit root of the difference comes first as L1 and the AR factors count on from it, while
  // the roots of B(L) start again at L1. The double root 2 comes from 1 - L + .25L^2 = (1 -
  // .5L)^2.
  const ArimaDescription d = ArimaModelDescription(ArimaModelOf(1, {0.5, 0.25}, {0.4}));
  EXPECT_FALSE(d.infiniteRoot);
  EXPECT_EQ(d.text, std::string(kArimaIntroduction) +
                        "\r\nAR lag polynomial:\r\nA(L) = [1 -2a(1)L + a(2)(L^2)].(1-L)\r\n"
                        "MA lag polynomial:\r\nB(L) = 1 - b(1)L\r\n"
                        "Parameter values:\r\na(1) = .5\r\na(2) = .25\r\nb(1) = .4\r\n"
                        "Roots of A(L):\r\nL1 = 1 (real unit root)\r\nL2 = 2 (stable real root)\r\n"
                        "L3 = 2 (stable real root)\r\n"
                        "Roots of B(L):\r\nL1 =  2.5 (stable real root)\r\n"
                        "\r\nActual ARIMA(2,1,1) model for y(t):\r\n(1-L)y(t) = z(t),\r\n"
                        "z(t) =  1*z(t-1) - .25*z(t-2) + u(t) - .4*u(t-1),\r\nwhere u(t) is i.i.d. N(0,1).\r\n");
  // Without coefficients or differences there are no parameter or root sections.
  const ArimaDescription white = ArimaModelDescription(ArimaModelOf(0, {}, {}));
  EXPECT_EQ(white.text.find("Parameter values:"), std::string::npos);
  EXPECT_EQ(white.text.find("Roots of"), std::string::npos);
  // A root at infinity is flagged; the roots of one polynomial count on across its factors.
  const ArimaDescription infinite = ArimaModelDescription(ArimaModelOf(2, {0.5, 0.25, 0.0}, {}));
  EXPECT_TRUE(infinite.infiniteRoot);
  // The two differences take L1 and L2 and the quadratic factor L3 and L4, so the zero third
  // coefficient gives L5.
  EXPECT_NE(infinite.text.find("L5 = infinity\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tav
