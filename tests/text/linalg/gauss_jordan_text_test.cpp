// The step-by-step inversion's text, whole, for a matrix that needs a
// support row, and its ends: a zero pivot, a pivot small for the matrix's
// scale, a value beyond the decimal range. Also the matrix printer.
#include "text/linalg/gauss_jordan_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/linalg/matrix_text.h"

namespace tav {
namespace {

// The lines joined with CR LF, each line ended by it.
std::string TextOf(std::initializer_list<const char*> lines) {
  std::string out;
  // The explicit std::string is needed because two character pointers cannot be added.
  for (const char* l : lines) out += std::string(l) + "\r\n";
  return out;
}

// The arguments fill the matrix row by row, so M2(0, 1, 1, -1) has the rows (0, 1) and (1, -1).
Eigen::MatrixXd M2(double a, double b, double c, double d) {
  Eigen::MatrixXd m(2, 2);
  m << a, b, c, d;
  return m;
}

// Traced by hand: the pivot is 0, so row 2 is subtracted from row 1, giving (-1, 2 | 1, -1).
// Dividing by -1 gives (1, -2 | -1, 1), and subtracting this from row 2 leaves (0, 1 | 1, 0).
// Adding twice that row to row 1 gives (1, 0 | 1, 1), so the inverse has the rows (1, 1) and (1,
// 0).
TEST(GaussJordanText, WholeTextOfAnInversionWithASupportRow) {
  const GaussJordanTraceResult r = GaussJordanTrace(M2(0, 1, 1, -1));
  // The inverse is looked at only after a completed trace; an aborted one returns an empty matrix.
  ASSERT_EQ(r.end, GaussJordanEnd::Completed);
  // Exact comparison works because each step of this example stays in whole numbers.
  EXPECT_EQ(r.inverseDoubles, M2(1, 1, 1, 0));
  EXPECT_EQ(r.statusValue, 1);
  EXPECT_EQ(r.singular, 0);
  // The comparison covers each blank: tableau rows end in one, and the heading "Tableau 1: " has
  // one that the later headings lack. Numbers are right-aligned per column, so a minus sign in one
  // row widens that column for both. Subtracting a row leaves the determinant as it was, which is
  // why Det is still 1 until the division by the pivot -1.
  EXPECT_EQ(GaussJordanText(r), TextOf({"Start Tableau of the Gauss-Jordan iteration:",
                                        "",
                                        "Tableau 1: ",
                                        "0  1 1 0 ",
                                        "1 -1 0 1 ",
                                        "",
                                        "",
                                        "",
                                        "The left 2x2 block is the matrix to be inverted. The right 2x2 block",
                                        "is the unit matrix. The Gauss-Jordan iteration converts the left",
                                        "block into a unit matrix and the right block into the inverse of the",
                                        "matrix involved, using elementary row operations and (if necessary)",
                                        "row permutations.",
                                        "",
                                        "The determinant of the matrix involved is computed as well. The",
                                        "initial value is: Det = 1.",
                                        "",
                                        "Element (1,1) is called the pivot.",
                                        "",
                                        "However, the element in row 2 below the pivot has more than 100 times",
                                        "a larger absolute value than the pivot. To enhance the accuracy of",
                                        "the Gauss-Jordan iteration, let us subtract row 2 from row 1:",
                                        "",
                                        "Tableau 2:",
                                        "-1  2 1 -1 ",
                                        " 1 -1 0  1 ",
                                        "",
                                        "Divide row 1 by the pivot:",
                                        "",
                                        "Tableau 3:",
                                        "1 -2 -1 1 ",
                                        "1 -1  0 1 ",
                                        "",
                                        "The determinant now changes to Det = Pivot x previous value = -1 x 1 = -1.",
                                        "",
                                        "Subtract element (2,1) times row 1 from row 2:",
                                        "",
                                        "Tableau 4:",
                                        "1 -2 -1 1 ",
                                        "0  1  1 0 ",
                                        "",
                                        "Element (2,2) is the new pivot.",
                                        "",
                                        "Divide row 2 by the pivot:",
                                        "",
                                        "Tableau 5:",
                                        "1 -2 -1 1 ",
                                        "0  1  1 0 ",
                                        "",
                                        "The determinant now changes to Det = Pivot x previous value = 1 x -1 = -1.",
                                        "",
                                        "Subtract element (1,2) times row 2 from row 1:",
                                        "",
                                        "Tableau 6:",
                                        "1 0 1 1 ",
                                        "0 1 1 0 ",
                                        "",
                                        "This is the final tableau. The right 2x2 block is now the inverse",
                                        "matrix:",
                                        "",
                                        "Inverse:",
                                        "1 1 ",
                                        "1 0 ",
                                        "",
                                        "The determinant of the original matrix is: -1.",
                                        "",
                                        "To check how accurate the Gauss-Jordan iteration has been, multiply",
                                        "the original matrix by its computed inverse. The result should be the",
                                        "unit matrix:",
                                        "",
                                        "Matrix * Inverse = Unit matrix (?):",
                                        "1 0 ",
                                        "0 1 ",
                                        "",
                                        "The maximum absolute deviation from the unit matrix is 0.",
                                        ""}));
}

// Each end: the last lines of the text, and no inverse handed out by the
// steps. A singular matrix is called so; where the steps stop at a limit
// of their own (a pivot small against the largest element, a number the 28
// decimal places would hold as 0 or cannot hold), the text says that limit
// and that the inversion without steps inverts the matrix.
TEST(GaussJordanText, AnAbortedTraceEndsWithItsReason) {
  // The tail is compared with the end of the text only, so the tableaus before it are free to
  // change. The flag invertedWithoutSteps tells whether the ordinary inversion succeeded where the
  // steps gave up.
  struct Case {
    const char* what;
    Eigen::MatrixXd A;
    GaussJordanEnd end;
    bool invertedWithoutSteps;
    std::string tail;
  };
  // Closes the text in the cases whose flag is true; the cases with a false flag must end without
  // it.
  const std::string stored =
      TextOf({"The inversion without the steps, which first scales each row and",
              "column of the matrix by a power of ten, inverts it: that inverse is", "stored.", ""});
  // Zero pivot: row 2 minus twice row 1 of (1, 2; 2, 4) leaves (0, 0 | -2, 1), so the second pivot
  // is exactly 0. It appears in Tableau 3 because the start, the division by the pivot 1 and the
  // subtraction each count as a tableau. In the near-singular case the largest element is 2, which
  // makes the limit 1E-10 x 2 = .0000000002, and the second pivot comes out as about 1E-12. The
  // two range cases are reported without any pivot being tried.
  const Case cases[] = {
      {"zero pivot", M2(1, 2, 2, 4), GaussJordanEnd::ZeroPivot, false,
       TextOf({"Tableau 3:", "1 2  1 0 ", "0 0 -2 1 ", "", "Element (2,2) is the new pivot.", "",
               "However, the pivot is zero, so that the matrix is singular. Therefore,",
               "the Gauss-Jordan iteration is aborted!", ""})},
      {"small pivot of a singular matrix", M2(2, 1, 2, 1 + 1e-12), GaussJordanEnd::NearSingular, false,
       TextOf({"However, the absolute value of the pivot is less than .0000000002, so",
               "that the matrix is (near-) singular. Therefore, the Gauss-Jordan", "iteration is aborted!", ""})},
      // 1e-12 is small against the matrix's largest element 1, not in itself.
      {"small pivot", M2(1e-12, 0, 0, 1), GaussJordanEnd::NearSingular, true,
       TextOf({"Element (1,1) is called the pivot.", "",
               "However, the absolute value of the pivot is less than .0000000001",
               "(1E-10 times the largest element of the matrix), too small for these",
               "steps, which keep the numbers of the matrix as they were typed,",
               "although the matrix is not singular. Therefore, the Gauss-Jordan", "iteration is aborted!", ""}) +
           stored},
      {"below the decimal places", M2(1e-39, 0, 0, 1), GaussJordanEnd::BelowRange, true,
       TextOf({"", "The matrix holds a number too small for the decimal arithmetic of the",
               "step-by-step text, which has 28 decimal places: 1E-39 would be 0 in",
               "it. Therefore, the Gauss-Jordan iteration cannot be shown!", ""}) +
           stored},
      {"beyond the decimal range", M2(1e39, 0, 0, 1), GaussJordanEnd::OutOfRange, true,
       TextOf({"", "The matrix holds a number beyond the range of the decimal arithmetic",
               "of the step-by-step text (about 7.9E+28 in absolute value). Therefore,",
               "the Gauss-Jordan iteration cannot be shown!", ""}) +
           stored},
      {"beyond the range of a singular matrix", M2(1e39, 1e39, 1e39, 1e39), GaussJordanEnd::OutOfRange, false,
       TextOf({"the Gauss-Jordan iteration cannot be shown!", "",
               "The inversion without the steps cannot invert the matrix either.", ""})},
  };
  // Each abort must give the same values, whatever its reason: singular is 1 and statusValue 0
  // even for the diagonal matrix of 1e-12 and 1, which has an inverse. So singular here means that
  // the steps produced no inverse; the end and invertedWithoutSteps are what tell a truly singular
  // matrix from a limit of the steps.
  for (const Case& c : cases) {
    const GaussJordanTraceResult r = GaussJordanTrace(c.A);
    EXPECT_EQ(r.end, c.end) << c.what;
    EXPECT_EQ(r.invertedWithoutSteps, c.invertedWithoutSteps) << c.what;
    EXPECT_EQ(r.singular, 1) << c.what;
    EXPECT_EQ(r.statusValue, 0) << c.what;
    // The result stays empty even when the text says that an inverse is stored, because that
    // inverse comes from the other routine.
    EXPECT_EQ(r.inverseDoubles.size(), 0) << c.what;
    const std::string text = GaussJordanText(r);
    // This has to stop the test: with a text shorter than the tail the unsigned subtraction below
    // would wrap around and substr would throw.
    ASSERT_GE(text.size(), c.tail.size()) << c.what << "\n" << text;
    EXPECT_EQ(text.substr(text.size() - c.tail.size()), c.tail) << c.what << "\n" << text;
  }
  // A tiny matrix that is well conditioned goes through.
  EXPECT_EQ(GaussJordanTrace(M2(1e-12, 0, 0, 1e-12)).end, GaussJordanEnd::Completed);
}

// The running determinant is a product of pivots that may leave the range
// of floats, or of the plain form's 28 decimals, while every pivot is well
// inside both: each line shows the value it is, with an exponent there.
TEST(GaussJordanText, DeterminantLinesKeepTheirDigitsBeyondTheRangeOfFloats) {
  // Only the diagonal is given. With zeros elsewhere each pivot is simply the next diagonal
  // element, so the expected products can be read off the case.
  struct Case {
    const char* what;
    Eigen::VectorXd diagonal;
    std::vector<std::string> lines;
  };
  const std::string changes = "The determinant now changes to Det = Pivot x previous value = ";
  // The plain forms of 1E-20 and 1E+20. Both still fit the decimal arithmetic, so they are printed
  // without an exponent, while their products are not.
  const std::string tiny = ".00000000000000000001", large = "100000000000000000000";
  // In each line the pivot comes first and the running value second, starting from 1. For the
  // first case the products are 1E-20, then 1E-40, which is below the range of normal floats, then
  // 1E-60. For the second, 1E+20 x 1E+20 = 1E+40 exceeds the largest float, about 3.4E+38. In the
  // third, 1.5E-28 is well within float range but would need 29 decimal places, one more than the
  // plain form has.
  const Case cases[] = {
      {"below floats",
       Eigen::Vector3d(1e-20, 1e-20, 1e-20),
       {changes + tiny + " x " + tiny + " = 1E-40.", changes + tiny + " x 1E-40 = 1E-60.",
        "The determinant of the original matrix is: 1E-60."}},
      {"above floats",
       Eigen::Vector2d(1e20, 1e20),
       {changes + large + " x 1 = " + large + ".", changes + large + " x " + large + " = 1E+40.",
        "The determinant of the original matrix is: 1E+40."}},
      {"a float beyond 28 decimals",
       Eigen::Vector2d(1e-14, 1.5e-14),
       {changes + ".000000000000015 x .00000000000001 = 1.5E-28.",
        "The determinant of the original matrix is: 1.5E-28."}},
  };
  for (const Case& c : cases) {
    // Elements of 1e-20 are accepted as pivots because the limit is relative to the largest
    // element: here it is 1E-10 x 1E-20 = 1E-30.
    const GaussJordanTraceResult r = GaussJordanTrace(Eigen::MatrixXd(c.diagonal.asDiagonal()));
    ASSERT_EQ(r.end, GaussJordanEnd::Completed) << c.what;
    const std::string text = GaussJordanText(r);
    // The CR LF on both sides makes the search match a whole line, so a value with extra digits or
    // text before or after it does not pass.
    for (const std::string& line : c.lines)
      EXPECT_NE(text.find("\r\n" + line + "\r\n"), std::string::npos) << c.what << "\n" << line << "\n" << text;
  }
}

TEST(GaussJordanText, DecimalCellsKeepAllTheirDigits) {
  struct Case {
    const char* decimal;
    const char* text;
  };
  // The zero before the decimal point goes, as do zeros at the end of a fraction, together with a
  // point left bare: -0.250 becomes -.25 and 12.000 becomes 12. Zeros of a whole number must stay,
  // as in 100. The value with 28 threes would lose digits if it passed through a double, which
  // holds about 16.
  for (const Case& c :
       {Case{"0", "0"}, Case{"-0.250", "-.25"}, Case{"12.000", "12"}, Case{"100", "100"},
        Case{"0.3333333333333333333333333333", ".3333333333333333333333333333"}, Case{"-7.5", "-7.5"}}) {
    const DecimalResult d = DecimalFromString(c.decimal);
    EXPECT_EQ(DecimalText(d.value), c.text) << c.decimal;
  }
}

TEST(MatrixText, ColumnsOneWiderThanTheirWidestNumber) {
  Eigen::MatrixXd m(2, 2);
  m << 1.5, -20, 3, 0.25;
  // Blanks around the title are trimmed. The widest entries of both columns, 1.5 and -20, have
  // three characters, so each column is four wide, and the leading blank separates it from the one
  // before. Unlike the tableau rows, these rows have no blank at their end.
  EXPECT_EQ(MatrixText("  A =  ", m), "A =\r\n 1.5 -20\r\n   3 .25\r\n");
  // A title of blanks only gives no title line at all, not an empty one.
  EXPECT_EQ(MatrixText("   ", m.topRows(1)), " 1.5 -20\r\n");
  // A matrix without rows prints its title alone.
  EXPECT_EQ(MatrixText("B", Eigen::MatrixXd(0, 3)), "B\r\n");
  // Tiny elements (a diagonal of 1e-200, the determinant of a 10 x 10
  // Hilbert matrix) keep their digits in exponent form.
  m << 1e-200, 0, 0, -2.1645641331402965e-53;
  // The second number is shown with 14 significant digits, so ...1402965 is rounded to ...1403. It
  // takes 20 characters, which makes its column 21 wide and pushes the 0 above it to the far
  // right.
  EXPECT_EQ(MatrixText("D", m), "D\r\n 1E-200                    0\r\n      0 -2.1645641331403E-53\r\n");
}

}  // namespace
}  // namespace tav
