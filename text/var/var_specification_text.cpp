/*
 * Produces the texts around the choice of a VAR's order and form: the criteria table, the zero
 * pattern of the lag matrices and the explanation of the structural model. The explanation is
 * built with whole paragraphs as single lines; WrapVarTextLines is a separate step that breaks
 * such lines to a given width.
 */
#include "text/var/var_specification_text.h"

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {

// The columns are 3 characters for the order and 17 for each criterion: the heading reaches 17
// with 5 blanks before names padded to 12.
std::string VarCriteriaTableText(std::span<const VarOrderCriteria> rows, const VarBestOrders& best) {
  std::string s = std::string("Information criteria:") + kCrLf + "  p" + std::string(5, ' ') + "      Akaike" +
                  std::string(5, ' ') + "Hannan-Quinn" + std::string(5, ' ') + "     Schwarz" + kCrLf;
  for (const VarOrderCriteria& c : rows) {
    s += RightAligned(Whole(c.order), 3);
    // An order without criteria keeps its row, so the table has one row for each order in rows.
    if (c.computed()) {
      for (const double v : {c.akaike, c.hannanQuinn, c.schwarz}) s += RightAligned(FormatNum(v, "0.00000E+00"), 17);
    } else {
      s += "     (singular moment matrix: no criteria for this order)";
    }
    s += kCrLf;
  }
  s += "p =";
  // "p =" has the 3 characters of the order column, so each best order stands under its criterion.
  // Zero or less means that no order was found.
  for (const int v : {best.akaike, best.hannanQuinn, best.schwarz}) s += RightAligned(v > 0 ? Whole(v) : "-", 17);
  return s + kCrLf;
}

// The first two orders are spelled out in full; from 3 on the list is shortened, as in
// A(1),..,A(3). The dots would be wrong for one or two matrices.
std::string VarPatternHeading(int p) {
  if (p == 1) return "Zeros in matrix A(1):";
  if (p == 2) return "Zeros in matrices A(1), A(2):";
  return "Zeros in matrices A(1),..,A(" + Whole(p) + "):";
}

// A pattern without rows gives an empty text, without a line end.
std::string VarPatternRowsText(const Eigen::MatrixXi& pattern) {
  std::string s;
  for (Eigen::Index i = 0; i < pattern.rows(); ++i) {
    for (Eigen::Index j = 0; j < pattern.cols(); ++j) s += Whole(pattern(i, j)) + " ";
    s += kCrLf;
  }
  return s;
}

// Just the lag terms of the model equation and the size of A and C depend on the arguments. The
// order p is expected to be at least 1, since any value other than 1 and 2 takes the form with
// dots.
std::string VarStructuralExplanation(int p, int m) {
  std::string s = std::string("The general form of a structural VAR model is:") + kCrLf;
  if (p == 1)
    s += "    A.z(t) = Qz(t-1) + R.d(t) + C.e(t),";
  else if (p == 2)
    s += "    A.z(t) = Q(1)z(t-1) + Q(2)z(t-2) + R.d(t) + C.e(t),";
  else
    s += "    A.z(t) = Q(1)z(t-1) +...+ Q(" + Whole(p) + ")z(t-" + Whole(p) + ") + R.d(t) + C.e(t),";
  s += kCrLf;
  s += std::string("where d(t) is a vector of deterministic variables, the e(t)'s are i.i.d. ") +
       "N(0,I) innovations. " +
       "The vector u(t) of the reduced form errors is related to the vector e(t) of innovations by the " +
       "following system of structural equations:" + kCrLf;
  s += std::string("    A.u(t) = C.e(t).") + kCrLf;
  s += "The matrices A and C are" + NumToText(m) + " x" + NumToText(m) + "." + kCrLf;
  s += std::string("The following cases will be distinguished:") + kCrLf;
  s += std::string("(1)  Nonstructural VAR: [A^-1]C = L, where L is a lower triangular matrix.") + kCrLf;
  s += std::string("(2)  Structural VAR: C is a ") +
       "diagonal matrix with nonzero diagonal elements, and A is specified on the basis of economic theory. " +
       "Without loss of generality the diagonal elements of A may be normalized to unity, so that specifying A " +
       "amounts to specifying its zero off-diagonal elements." + kCrLf;
  s += std::string("    The structural parameters are estimated by maximum likelihood") + kCrLf;
  s += std::string("    Identification of the structural parameters is a nontrivial problem. The number of moment ") +
       "restrictions equals the number of nonzero parameters in L, so that the number of free parameters in A " +
       "and C cannot exceed the number of nonzero elements of L. But even if these numbers are equal, " +
       "identification is not guaranteed, because the elements of A are nonlinear functions of the nonzero " +
       "elements of L." + kCrLf;
  s += std::string("    A further problem of the structural VAR is the association of the innovations with the ") +
       "variables: if the rows of A cannot be reordered so that A becomes triangular, the one-to-one " +
       "correspondence between the components of u(t) and e(t) may get lost." + kCrLf;
  return s;
}

std::vector<std::string> WrapVarTextLines(const std::vector<std::string>& lines, std::size_t width) {
  std::vector<std::string> out;
  for (const std::string& raw : lines) {
    std::string rest = StripQuotesCopy(raw, 0);
    // For a line of blanks the search gives npos, and npos + 1 is 0, so the whole line is erased.
    // It is then kept as an empty line, which preserves the space between paragraphs.
    rest.erase(rest.find_last_not_of(' ') + 1);
    if (rest.size() <= width) {
      out.push_back(rest);
      continue;
    }
    while (!rest.empty()) {
      // The search starts at index width - 1, so a piece with its closing blank has at most width
      // characters. With width 10, "aaaa bbbb cccc" has its last usable blank at index 9 and gives
      // "aaaa bbbb " and "cccc".
      const size_t blank = rest.size() > width ? rest.find_last_of(' ', width - 1) : std::string::npos;
      // Reached when the remainder fits, or when its first width characters hold no blank. In the
      // second case all that remains goes out as one line, including later words that could have
      // been parted.
      if (blank == std::string::npos) {
        out.push_back(rest);
        break;
      }
      out.push_back(rest.substr(0, blank + 1));
      // Trimming keeps a run of blanks at the cut from starting the next piece. Each pass removes
      // at least the blank it found, so the loop ends.
      rest = std::string(TrimBlanks(rest.substr(blank + 1)));
    }
  }
  return out;
}

}  // namespace tav
