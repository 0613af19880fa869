#include "text/regression/linear_gmm_text.h"

#include <algorithm>

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/distributions/test_conclusion.h"

namespace tav {
namespace {

std::string TValueText(double t) { return Trimmed(FormatNumSignificant(t, "########0.00")); }

// Every element in "0.000000E+000" (an exact 0 as "0"), right-aligned in one
// width for the whole matrix: one more than its longest element.
std::string MatrixBlock(const Eigen::MatrixXd& a) {
  std::vector<std::string> cells;
  size_t width = 0;
  for (Eigen::Index i = 0; i < a.rows(); ++i)
    for (Eigen::Index j = 0; j < a.cols(); ++j) {
      cells.push_back(a(i, j) == 0 ? std::string("0") : Trimmed(FormatNum(a(i, j), "0.000000E+000")));
      width = std::max(width, cells.back().size());
    }
  ++width;
  std::string out;
  size_t c = 0;
  for (Eigen::Index i = 0; i < a.rows(); ++i) {
    for (Eigen::Index j = 0; j < a.cols(); ++j) out += RightAligned(cells[c++], width);
    out += kCrLf;
  }
  return out;
}

}  // namespace

std::string ParameterLine(int l, double b, double t, double p, int tWidth) {
  return LeftAligned("b(" + Whole(l) + ") =", 10) + RightAligned(FormatNumFourSignificant(b, "########0.00000"), 15) +
         " " + RightAligned("(" + TValueText(t) + ")", static_cast<size_t>(tWidth)) +
         ", [p-value = " + Trimmed(FormatNum(p, "0.00000")) + "]";
}

LinearGmmText WriteLinearGmmResults(const LinearGmmResult& r) {
  LinearGmmText out;
  std::string& s = out.text;
  s += kCrLf;
  s += kCrLf;
  s += "GMM estimation results (t-values in parentheses)";
  s += kCrLf;
  s += "[The (two-sided) p-values are based on the normal approximation)]";
  s += kCrLf;
  const ParameterInference inference = r.inference();
  size_t longest = 0;
  for (int l = 0; l < r.p; ++l) longest = std::max(longest, TValueText(inference.tValue(l)).size());
  for (int l = 0; l < r.p; ++l) {
    out.parameterLabels.push_back(
        ParameterLine(l + 1, r.b(l), inference.tValue(l), inference.pValue(l), static_cast<int>(longest) + 2));
    s += out.parameterLabels.back() + kCrLf;
  }
  for (int i = 0; i < r.m; ++i) {
    const std::string eq = Whole(i + 1);
    s.append(LeftAligned("Pseudo R-square Y(" + eq + ") =", 25))
        .append(RightAligned(FormatNumSignificant(r.pseudoR2(i), "######0.00"), 20))
        .append(kCrLf);
    s.append(LeftAligned("RSS Y(" + eq + ") =", 25))
        .append(RightAligned(FormatNum(r.residuals.rss(i), "0.0000000E+00"), 20))
        .append(kCrLf);
    s.append(LeftAligned("TSS Y(" + eq + ") =", 25))
        .append(RightAligned(FormatNum(r.residuals.tss(i), "0.0000000E+00"), 20))
        .append(kCrLf);
  }
  s += kCrLf;
  if (r.j.df > 0) {
    s += "The GMM objective function yields a chi-square test:";
    s += kCrLf;
    s += "Test statistic = " + Trimmed(FormatNumSignificant(r.j.J, "#########0.00")) +
         "  Degrees of freedom =" + NumToText(r.j.df) + kCrLf;
    const TestConclusionLines c = WriteTestConclusion(r.j.J, r.j.df);
    for (const std::string* line : {&c.pLine, &c.levelLine, &c.criticalLine, &c.conclusionLine}) s += *line + kCrLf;
    s += "Rejection implies that the instruments are correlated with the errors!";
    s += kCrLf;
  }
  s += kCrLf;
  s += "Variance matrix of the model errors:";
  s += kCrLf;
  s += MatrixBlock(r.residuals.Sigma);
  s += kCrLf;
  s += "Asymptotic variance matrix of sqrt(n)[b -true value]";
  s += kCrLf;
  s += MatrixBlock(r.V);
  return out;
}

std::string LinearGmmFailureText(const LinearGmmResult& r) {
  std::string s;
  switch (r.failure) {
    case LinearGmmFailure::SingularWeighting:
      s = "Weighting matrix is singular\r\n";
      break;
    case LinearGmmFailure::SingularVariance:
      s = "Attempt to invert a singular matrix while computing the\r\n"
          "variance matrix of the GMM parameter estimators\r\n";
      break;
    case LinearGmmFailure::NonPositiveVariance:
      s = "The variance matrix of the GMM parameter estimators\r\n"
          "has a diagonal element that is not positive\r\n";
      break;
    case LinearGmmFailure::InvalidInput:
      s = "The model parameters cannot be identified!\r\n";
      break;
    case LinearGmmFailure::None:
      return s;
  }
  return s + "RESPECIFY YOUR MODEL OR THE INSTRUMENTS!\r\n";
}

}  // namespace tav
