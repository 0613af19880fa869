/*
 * Supplies the panel generator's variable names and the pieces of its model text. The model text
 * is assembled by the caller: the opening ends with the heading for the chosen options, and the
 * remaining functions each return a block that ends its own last line, so blocks can be appended
 * without separators. None of them keeps state between calls.
 */
#include "text/generator/panel_texts.h"

#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/generator/vector_texts.h"

namespace tav {

namespace {

// Being a std::string, it lets the + chains below begin with a literal, since two literals cannot
// be added.
const std::string kPanelLineEnd(kCrLf);

}  // namespace

const char* const kPanelModelLines[6] = {
    "This program generates artificial panel data according to the dynamic panel data model: ",
    "y(i,t) = a.y(i,t-1) + b'x(i,t) + c + d.u(i) + e.v(i,t), t = 1, ...,T, i = 1,...,N,",
    "where:",
    "x(i,t)  is an m-variate vector of exogenous variables,",
    "d.u(i) is the fixed or random effect, with u(i) drawn from the N(0,1) distribution,",
    "e.v(i,t) is the error term, with v(i,t) drawn from the N(0,1) distribution."};

// Levels come first, period by period with Y before its X's, and then the differences in the same
// pattern. That makes (2T - 1)(m + 1) names: T = 3, m = 2 gives 9 levels and 6 differences. With T
// = 1 there are no differences.
std::vector<std::string> PanelVariableNames(int T, int m) {
  std::vector<std::string> names;
  for (int t = 1; t <= T; ++t) {
    const std::string s = std::to_string(t);
    names.push_back("Y(t=" + s + ")");
    for (int j = 1; j <= m; ++j) names.push_back("X(t=" + s + "," + std::to_string(j) + ")");
  }
  for (int t = 2; t <= T; ++t) {
    const std::string s = std::to_string(t), r = std::to_string(t - 1);
    names.push_back(std::string("Y(t=").append(s).append(") - Y(t=").append(r).append(")"));
    for (int j = 1; j <= m; ++j) {
      const std::string n = std::to_string(j);
      names.push_back(std::string("X(t=")
                          .append(s)
                          .append(",")
                          .append(n)
                          .append(") - X(t=")
                          .append(r)
                          .append(",")
                          .append(n)
                          .append(")"));
    }
  }
  return names;
}

// The index is placed after X and again between head and tail: code 5 with i = 2 gives "X(2) =
// max(Z(2),0)". Code 8 turns a sign of -1 or 1 into 0 or 1.
std::string XFunctionListText(int code, int i) {
  static const char* const kHeads[8] = {" = Z",     " = abs(Z", " = Z",      " = exp(Z",
                                        " = max(Z", " = min(Z", " = sign(Z", " = [sign(Z"};
  static const char* const kTails[8] = {"", " )", "^2", ")", ",0)", ",0)", ")", ") + 1]/2"};
  // Must precede the table lookups, which use code - 1; an unknown code yields an empty text.
  if (code < 1 || code > 8) return {};
  const std::string n = "(" + std::to_string(i) + ")";
  return "X" + n + kHeads[code - 1] + n + kTails[code - 1];
}

std::string PanelModelOpening() {
  std::string s =
      "Panel data model:" + kPanelLineEnd + kPanelModelLines[1] + kPanelLineEnd + kPanelModelLines[2] + kPanelLineEnd;
  // Starts at 3 because the formula and "where:" are already written; only the definitions are
  // indented, and the introductory sentence at index 0 is left out.
  for (int i = 3; i < 6; ++i) s += "     " + std::string(kPanelModelLines[i]) + kPanelLineEnd;
  return s + "Chosen options:" + kPanelLineEnd;
}

std::string PanelRegressorCountLine(int m) { return "m =" + NumToText(m) + kPanelLineEnd; }

// Describes the affine map applied to Z, with p as the shift and Q as the matrix. The width
// affects only the layout of Q.
std::string PanelTransformationBlock(const std::string& explanation, const Eigen::Ref<const Eigen::VectorXd>& p,
                                     const Eigen::Ref<const Eigen::MatrixXd>& Q, int width) {
  return explanation + kPanelLineEnd + kPanelLineEnd + "Z -> p + QZ, where" + kPanelLineEnd + kPanelLineEnd +
         "p =" + kPanelLineEnd + PlainVectorText(p) + kPanelLineEnd + "Q =" + kPanelLineEnd +
         LeftAlignedMatrixText(Q, width) + kPanelLineEnd;
}

std::string PanelFunctionLines(int i, const std::string& listText) {
  return "Transformation for X(" + std::to_string(i) + "):" + kPanelLineEnd + listText + kPanelLineEnd;
}

// No blank follows the "=" signs because NumToText brings its own before a nonnegative number, as
// in "T = 5".
std::string PanelOptionsBlock(double a, const Eigen::Ref<const Eigen::VectorXd>& b, double c, double d, double e, int T,
                              int N) {
  return kPanelLineEnd + "a =" + NumToText(a) + kPanelLineEnd + kPanelLineEnd + "b =" + kPanelLineEnd +
         PlainVectorText(b) + kPanelLineEnd + "c =" + NumToText(c) + kPanelLineEnd + "d =" + NumToText(d) +
         kPanelLineEnd + "e =" + NumToText(e) + kPanelLineEnd + "T =" + NumToText(T) + kPanelLineEnd +
         "N =" + NumToText(N) + kPanelLineEnd;
}

}  // namespace tav
