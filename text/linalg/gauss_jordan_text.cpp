/*
 * Tells the story of a recorded Gauss-Jordan inversion: the start tableau, a sentence and usually
 * a tableau for each step, and then either the inverse with its check or the reason for stopping.
 * Nothing is computed again; TraceWriter walks through the steps of the trace in their order and
 * words them. TableauText and DecimalText draw the tables and can be used on their own. Prose is
 * wrapped, while tables and determinant lines are not.
 */
#include "text/linalg/gauss_jordan_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "text/core/numtext.h"
#include "text/core/output_text.h"

namespace tav {
namespace {

constexpr const char* kNewLine = "\r\n";

std::string IntText(int k) { return std::to_string(k); }

// Takes its own copy, because WrapText changes the string in place. Tables must not pass through
// here, since a break within a row would destroy the columns.
std::string Wrapped(std::string sentence) {
  WrapText(sentence, 70);
  return sentence;
}

// The determinant lines show their numbers as 32-bit floats, to 7
// significant digits, so that the running product reads as a short number.
// The product of the pivots is a double and may leave the range of floats
// (a diagonal of 1e-20 reaches 1E-60 at the third pivot): such a value is
// written as the double it is, with its digits and an exponent, and so is a
// float too small for the 28 decimal places of the plain form.
std::string SingleText(double d) {
  // Zero is let through to the plain form, although it lies below the smallest normal float. The
  // range must be settled before the cast to float, which is undefined for a value too large for
  // it.
  const double magnitude = std::fabs(d);
  if (magnitude != 0 &&
      (magnitude < std::numeric_limits<float>::min() || magnitude > std::numeric_limits<float>::max()))
    return std::string(TrimBlanks(NumToTextKeepingDigits(d)));
  const auto f = static_cast<float>(d);
  char buf[64];
  // Six decimals after the leading digit make 7 significant digits, and reading them back gives
  // the double nearest to that short number. One third becomes 0.3333333; the float widened
  // directly would show 0.3333333432674408.
  const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(f), std::chars_format::scientific, 6).ptr;
  double v = 0;
  std::from_chars(buf, end, v);
  const std::string plain = NumToText(v);
  // Reads the plain form back to see whether digits were lost. For 1.234567E-25, 28 decimal places
  // would leave 1.235E-25, so the form with an exponent is used.
  if (ReadNumber(plain).value != v) return std::string(TrimBlanks(NumToTextKeepingDigits(v)));
  return std::string(TrimBlanks(plain));
}

// Holds the text under construction and the number of the last tableau. Meant for one call of
// Write, as a second would append to the first text, and the trace must outlive the object because
// it is held by reference.
class TraceWriter {
 public:
  explicit TraceWriter(const GaussJordanTraceResult& r) : r_(r) {}

  std::string Write() {
    const int n = r_.n;
    const std::string nxn = IntText(n) + "x" + IntText(n);
    // A trace without a start tableau means that the matrix could not be held in the decimal
    // arithmetic at all. There are no steps to tell then, so the text is just the reason and what
    // the inversion without steps made of the matrix.
    if (r_.start.cells.empty()) {
      Abort(r_.end == GaussJordanEnd::BelowRange
                ? "The matrix holds a number too small for the decimal arithmetic of the step-by-step text, "
                  "which has 28 decimal places: " +
                      std::string(TrimBlanks(NumToTextKeepingDigits(r_.unheld))) +
                      " would be 0 in it. Therefore, the Gauss-Jordan iteration cannot be shown!"
                : "The matrix holds a number beyond the range of the decimal arithmetic of the step-by-step "
                  "text (about 7.9E+28 in absolute value). Therefore, the Gauss-Jordan iteration cannot be "
                  "shown!");
      WithoutSteps();
      return out_;
    }
    out_ += "Start Tableau of the Gauss-Jordan iteration:";
    out_ += kNewLine;
    out_ += kNewLine;
    out_ += TableauText(r_.start, "Tableau 1: ");
    out_ += std::string(kNewLine) + kNewLine + kNewLine;
    out_ += Wrapped("The left " + nxn + " block is the matrix to be inverted. The right " + nxn +
                    " block is the unit matrix. The Gauss-Jordan iteration converts the left block into a unit "
                    "matrix and the right block into the inverse of the matrix involved, using elementary row "
                    "operations and (if necessary) row permutations. ");
    out_ += kNewLine;
    out_ += Wrapped("The determinant of the matrix involved is computed as well. The initial value is: Det = 1.");
    // The steps are written whatever the end was, so an aborted iteration still shows how far it
    // came.
    for (const GaussJordanStep& s : r_.steps) Step(s);
    // Decides how a failed pivot is explained. If the other inversion succeeded, the matrix is not
    // singular and the limits of these steps are to blame; otherwise the matrix is called singular
    // or nearly so.
    const bool regular = r_.invertedWithoutSteps;
    switch (r_.end) {
      case GaussJordanEnd::ZeroPivot:
        Abort(regular ? "However, the pivot is zero in the 28 decimal places of the arithmetic of these steps, "
                        "although the matrix is not singular. Therefore, the Gauss-Jordan iteration is aborted!"
                      : "However, the pivot is zero, so that the matrix is singular. Therefore, the Gauss-Jordan "
                        "iteration is aborted!");
        WithoutSteps();
        break;
      case GaussJordanEnd::NearSingular:
        Abort("However, the absolute value of the pivot is less than " +
              std::string(TrimBlanks(NumToTextKeepingDigits(r_.pivotTolerance))) +
              (regular ? " (1E-10 times the largest element of the matrix), too small for these steps, which keep "
                         "the numbers of the matrix as they were typed, although the matrix is not singular."
                       : ", so that the matrix is (near-) singular.") +
              " Therefore, the Gauss-Jordan iteration is aborted!");
        WithoutSteps();
        break;
      case GaussJordanEnd::OutOfRange:
        Abort(
            "However, a number of the tableau has left the range of the decimal arithmetic (about 7.9E+28 in "
            "absolute value). Therefore, the Gauss-Jordan iteration is aborted!");
        WithoutSteps();
        break;
      case GaussJordanEnd::BelowRange:  // ends before the first tableau, above
        break;
      case GaussJordanEnd::Completed:
      // Shares the ending of a completed run: the inverse is shown here too, and the closing
      // sentence of Final judges the deviation.
      case GaussJordanEnd::InaccurateCheck:
        Final(nxn);
        break;
    }
    return out_;
  }

 private:
  // Words one step. The trace counts rows from 0 and the text from 1, hence the + 1. A Pivot step
  // changes no number and so has no tableau, while the other kinds show the one they led to.
  void Step(const GaussJordanStep& s) {
    const std::string k = IntText(s.k + 1), row = IntText(s.row + 1);
    switch (s.kind) {
      case GaussJordanStepKind::Pivot:
        out_ += kNewLine;
        out_ += Wrapped("Element (" + k + "," + k + (s.k == 0 ? ") is called the pivot. " : ") is the new pivot. "));
        return;
      case GaussJordanStepKind::SupportAdd:
      // Both kinds put a larger element into the pivot row and differ in the sign of the
      // operation, so they share the sentence up to its last clause.
      case GaussJordanStepKind::SupportSubtract:
        out_ += kNewLine;
        out_ += Wrapped("However, the element in row " + row +
                        " below the pivot has more than 100 times a larger absolute value than the pivot. " +
                        "To enhance the accuracy of the Gauss-Jordan iteration, let us " +
                        (s.kind == GaussJordanStepKind::SupportAdd ? "add row " + row + " to row " + k + ":"
                                                                   : "subtract row " + row + " from row " + k + ":"));
        out_ += kNewLine;
        Next(s.tableau);
        return;
      case GaussJordanStepKind::Divide:
        out_ += kNewLine;
        out_ += Wrapped("Divide row " + k + " by the pivot:");
        out_ += kNewLine;
        Next(s.tableau);
        out_ += kNewLine;
        // Shows the product as recorded in the step: a pivot of 2 after a determinant of 3 reads
        // "2 x 3 = 6". The three numbers are rounded separately for display.
        out_ += "The determinant now changes to Det = Pivot x previous value = " + SingleText(ToDouble(s.pivot)) +
                " x " + SingleText(s.previousDet) + " = " + SingleText(s.det) + ".";
        out_ += kNewLine;
        return;
      case GaussJordanStepKind::Eliminate:
        out_ += kNewLine;
        out_ += Wrapped("Subtract element (" + row + "," + k + ") times row " + k + " from row " + row + ":");
        out_ += kNewLine;
        Next(s.tableau);
        return;
    }
  }

  // Counts up before writing, so the first tableau after the start is number 2.
  void Next(const DecimalTable& t) { out_ += TableauText(t, "Tableau " + IntText(++number_) + ":"); }

  void Abort(const std::string& sentence) {
    out_ += kNewLine;
    out_ += Wrapped(sentence);
    out_ += kNewLine;
  }

  // After an end that is a limit of the steps: what the suite's inversion,
  // which scales the matrix first, makes of the matrix. A singular one has
  // been called so already.
  void WithoutSteps() {
    if (r_.invertedWithoutSteps) {
      out_ += Wrapped(
          "The inversion without the steps, which first scales each row and column of the matrix by a power of "
          "ten, inverts it: that inverse is stored.");
    } else if (r_.end == GaussJordanEnd::OutOfRange || r_.end == GaussJordanEnd::BelowRange) {
      out_ += Wrapped("The inversion without the steps cannot invert the matrix either.");
    } else {
      // Reached by the two pivot ends when the other inversion failed as well. Abort has already
      // named the matrix singular, so nothing is added, not even a line end.
      return;
    }
    out_ += kNewLine;
  }

  // Closes a run that reached its last tableau: the inverse, the determinant, then the product of
  // matrix and inverse, which lets the reader judge the accuracy.
  void Final(const std::string& nxn) {
    out_ += kNewLine;
    out_ += Wrapped("This is the final tableau. The right " + nxn + " block is now the inverse matrix: ");
    out_ += kNewLine;
    out_ += TableauText(r_.inverse, "Inverse:");
    out_ += kNewLine;
    out_ += "The determinant of the original matrix is: " + SingleText(r_.det) + ".";
    out_ += kNewLine;
    out_ += kNewLine;
    out_ += Wrapped(
        "To check how accurate the Gauss-Jordan iteration has been, multiply the original matrix by "
        "its computed inverse. The result should be the unit matrix:");
    out_ += kNewLine;
    out_ += TableauText(r_.check, "Matrix * Inverse = Unit matrix (?):");
    std::string closing =
        "The maximum absolute deviation from the unit matrix is " + DecimalText(r_.maxDeviation) + ". ";
    // A deviation above the limit adds a warning, but the inverse has been shown by then and stays
    // in the text.
    if (ToDouble(r_.maxDeviation) > kGaussJordanCheckLimit) closing += "This is too large!";
    out_ += kNewLine;
    out_ += Wrapped(closing);
    out_ += kNewLine;
  }

  const GaussJordanTraceResult& r_;
  std::string out_;
  // Starts at 1 because Write titles the start tableau itself.
  int number_ = 1;
};

}  // namespace

// Gives the shortest plain form: 2.500 becomes "2.5", 3.000 becomes "3" and -0.50 becomes "-.5".
// The sign is set aside while the leading zero is dropped and put back at the end.
std::string DecimalText(const Decimal& d) {
  std::string s = d.ToString();
  // Zeros may go only behind a decimal point; without this test 100 would become 1. The point
  // itself ends the loop at the latest.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  const bool negative = !s.empty() && s[0] == '-';
  std::string digits = negative ? s.substr(1) : s;
  if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
  // Comes before the sign is put back, so that a negative zero is written as "0".
  if (digits == "0") return "0";
  return (negative ? "-" : "") + digits;
}

// Works in two passes, because a column's width is known only when its last cell has been
// formatted. A blank title gives no title line.
std::string TableauText(const DecimalTable& t, const std::string& title) {
  std::string out;
  if (!TrimBlanks(title).empty()) {
    out += title;
    out += kNewLine;
  }
  std::vector<std::string> cells(t.cells.size());
  std::vector<size_t> width(t.cols, 0);
  for (int i = 0; i < t.rows; ++i)
    for (int j = 0; j < t.cols; ++j) {
      std::string& c = cells[static_cast<size_t>(i) * t.cols + j];
      c = DecimalText(t.at(i, j));
      width[j] = std::max(width[j], c.size());
    }
  for (int i = 0; i < t.rows; ++i) {
    for (int j = 0; j < t.cols; ++j) {
      const std::string& c = cells[static_cast<size_t>(i) * t.cols + j];
      // Fills on the left to right-align the cell: in a column with "-.5", a "1" gets two blanks
      // before it. A blank follows each cell, the last of a row included.
      out.append(width[j] - c.size(), ' ');
      out += c;
      out += ' ';
    }
    out += kNewLine;
  }
  return out;
}

std::string GaussJordanText(const GaussJordanTraceResult& r) {
  // A matrix of fewer than two rows has no iteration worth telling and gives an empty text.
  if (r.n < 2) return {};
  return TraceWriter(r).Write();
}

}  // namespace tav
