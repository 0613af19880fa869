/*
 * Lays out the results of a VAR's estimation steps as fixed-width text. VarCoefficientLines and
 * VarEstimatesText both walk the equations with one running index into the stacked coefficients
 * e.b, so the line made for a coefficient is found again by its position. The functions for L
 * after the maximum likelihood step walk f.theta in the same spirit, as the lower triangle stored
 * row by row. Both groups take their t-values from TValue, which scales a variance by n.
 */
#include "text/var/var_estimation_text.h"

#include <cmath>

#include "num/distributions/distributions.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {

namespace {

// Gives exactly w characters, cutting a longer text and padding a shorter one with blanks, so the
// columns after it keep their place.
std::string Left(const std::string& s, size_t w) {
  if (s.size() >= w) return s.substr(0, w);
  return s + std::string(w - s.size(), ' ');
}
// The format's optional digits may leave blanks in front; they are trimmed so that callers can put
// brackets tight around the number or align it themselves.
std::string TValueText(double t) { return std::string(TrimBlanks(FormatNum(t, "########0.00"))); }

// The variance is that of sqrt(n) times the estimate, hence the factor sqrt(n): with n = 100,
// estimate 0.5 and variance 4 the t-value is 10 * 0.5 / 2 = 2.5. A variance that is zero, negative
// or NaN gives 0 instead of a division by zero or the root of a negative number.
double TValue(double estimate, double variance, double n) {
  return variance > 0.0 ? std::sqrt(n) * estimate / std::sqrt(variance) : 0.0;
}

}  // namespace

// The index c is not reset between equations: with 3 regressors in the first equation, x(2,1) is
// e.b(3) and its variance e.V(3, 3).
std::vector<std::string> VarCoefficientLines(const VarReportNames& names, const VarEstimate& e, double n) {
  std::vector<std::string> lines;
  int c = 0;
  for (size_t i = 0; i < names.regressors.size(); ++i) {
    for (size_t k = 0; k < names.regressors[i].size(); ++k, ++c) {
      std::string label = "x(" + Whole(static_cast<int>(i + 1)) + "," + Whole(static_cast<int>(k + 1)) +
                          ") = " + std::string(TrimBlanks(names.regressors[i][k]));
      // Both branches give 41 characters: 38 plus the three of ".. ", or padding to 41. A label of
      // exactly 40 characters is kept whole and still gets one blank before the estimate.
      label = label.size() > 40 ? label.substr(0, 38) + ".. " : Left(label, 41);
      const double t = TValue(e.b(c), e.V(c, c), n);
      lines.push_back(label + RightAligned(FormatNum(e.b(c), "00.00000E+00"), 15) + RightAligned(TValueText(t), 10));
    }
  }
  return lines;
}

// Makes the coefficient lines itself, for callers that do not need them elsewhere.
std::string VarEstimatesText(const std::string& modelText, const VarReportNames& names, const VarEstimate& e, double n,
                             VarStepKind kind, int round) {
  return VarEstimatesText(modelText, names, e, n, kind, round, VarCoefficientLines(names, e, n));
}

// The argument lines must hold one entry per coefficient in the order of VarCoefficientLines,
// since it is indexed by the same running c as e.b and e.V.
std::string VarEstimatesText(const std::string& modelText, const VarReportNames& names, const VarEstimate& e, double n,
                             VarStepKind kind, int round, const std::vector<std::string>& lines) {
  const std::string mode = kind == VarStepKind::Ols ? "OLS" : "SUR";
  std::string s = modelText + kCrLf;
  // The first SUR round falls through to the plain title, so a round number appears from round 2
  // on.
  if (kind == VarStepKind::Sur && round > 1)
    s += "SUR estimation results for SUR iteration round" + NumToText(round);
  else
    s += mode + " estimation results:";
  s += std::string(kCrLf) + kCrLf;
  int c = 0;
  for (size_t i = 0; i < names.regressors.size(); ++i) {
    s += "y(" + Whole(static_cast<int>(i + 1)) + ") = " + std::string(TrimBlanks(names.series[i])) + kCrLf;
    s.append(Left("Explanatory variables", 41)).append(RightAligned(mode + " estimate", 15));
    s.append(RightAligned("t-value", 10)).append(kCrLf);
    // The width 66 is 41 + 15 + 10, the length of a coefficient line, which puts this heading
    // under "t-value".
    s += RightAligned(RightAligned("[p-value]", 10), 66) + kCrLf;
    for (size_t k = 0; k < names.regressors[i].size(); ++k, ++c) {
      s += lines[c] + kCrLf;
      // The t-value is computed again from e because the line holds it only as rounded text; the
      // p-value thus rests on its full precision.
      const double p = NormalTwoSidedP(std::abs(TValue(e.b(c), e.V(c, c), n)));
      s += std::string(56, ' ') + RightAligned("[" + FormatNum(p, "0.00000") + "]", 10) + kCrLf;
    }
    s += std::string("[The p-values are two-sided and based on the normal approximation]") + kCrLf;
    const double k = static_cast<double>(names.regressors[i].size());
    // The t-values rest on the error variance matrix below, which divides
    // by n; said here because most least-squares reports divide by n - k.
    s += "[The t-values' standard errors divide the residual sums of squares by n;" + std::string(kCrLf) +
         " the s.e. below divides by n - " + Whole(k) + "]" + kCrLf;
    // The degrees of freedom are the equation's own, n less its k regressors, so n must exceed k
    // for the root to be finite.
    s += Left("s.e.:", 31) + RightAligned(FormatNum(std::sqrt(e.rss(i) / (n - k)), "00.00000E+00"), 15) + kCrLf;
    // With rss = 20 and tss = 80 this shows 0.7500.
    s += Left("R-Square:", 31) + RightAligned(FormatNum(1 - e.rss(i) / e.tss(i), "0.0000"), 15) + kCrLf;
    s.append(Left("n:", 31)).append(RightAligned(FormatNum(n, "########0"), 15)).append(kCrLf).append(kCrLf);
  }
  s += std::string(kCrLf) + "Error variance matrix based on " + mode + " residuals:" + kCrLf;
  for (Eigen::Index i = 0; i < e.sigma.rows(); ++i) {
    for (Eigen::Index j = 0; j < e.sigma.cols(); ++j) s += RightAligned(FormatNum(e.sigma(i, j), "0.00000E+000"), 15);
    s += kCrLf;
  }
  s += kCrLf;
  // A step that has no factor leaves e.L empty, and the report then ends after the variance
  // matrix.
  if (e.L.size() > 0) s += VarFactorText(e.L);
  return s;
}

// Elements above the diagonal use a format without decimals, so that their zeros stand out from
// estimated elements that happen to be small.
std::string VarFactorText(const Eigen::MatrixXd& L) {
  std::string s = std::string("= LL', where L =") + kCrLf;
  for (Eigen::Index i = 0; i < L.rows(); ++i) {
    for (Eigen::Index j = 0; j < L.cols(); ++j)
      s += RightAligned(j <= i ? FormatNum(L(i, j), "0.00000E+000") : FormatNum(L(i, j), "#0"), 15);
    s += kCrLf;
  }
  return s;
}

std::string VarConvergenceText(double change) {
  return std::string(kCrLf) + "Maximum absolute difference of the elements of the matrix L with" + kCrLf +
         "the corresponding elements of the previous matrix L: " +
         std::string(TrimBlanks(FormatNum(change, "00.00000E+000"))) + kCrLf + kCrLf;
}

// Uses the widths 41, 15 and 10 of a coefficient line, so both kinds of label line up in one list.
std::string VarFactorElementLabel(int i, int j, double element, double tValue) {
  return Left("L(" + Whole(i) + "," + Whole(j) + ")", 41) + RightAligned(FormatNum(element, "00.00000E+00"), 15) +
         RightAligned(TValueText(tValue), 10);
}

// The outer loop stops on the size of theta alone, so that size must be m(m+1)/2 (3 for m = 2, 6
// for m = 3); with another size the inner loop would run past the end.
std::vector<std::string> VarFactorElementLabels(const VarFimlVariance& f, double n) {
  std::vector<std::string> labels;
  int k = 0;
  for (int i = 1; k < f.theta.size(); ++i)
    for (int j = 1; j <= i; ++j, ++k)
      labels.push_back(VarFactorElementLabel(i, j, f.theta(k), TValue(f.theta(k), f.W(k, k), n)));
  return labels;
}

std::string VarFimlText(const VarFimlVariance& f, double n, int m) {
  std::string s = std::string(kCrLf) + "L = " + kCrLf;
  // Index in theta of the first element of row i. It grows by the row's length, giving 0, 1, 3, 6,
  // so L(3,2) is read at 3 + 1 = 4.
  int first = 0;
  for (int i = 0; i < m; ++i) {
    std::string elements, tLine, pLine;
    for (int j = 0; j < m; ++j) {
      // The zeros fill the element line alone. They come last in a row, so the shorter t- and
      // p-value lines still stand under their elements.
      if (j > i) {
        elements += RightAligned("0", 15);
        continue;
      }
      const int k = first + j;
      const double t = TValue(f.theta(k), f.W(k, k), n);
      elements += RightAligned(FormatNum(f.theta(k), "0.00000E+000"), 15);
      tLine += RightAligned("(" + TValueText(t) + ")", 15);
      pLine += RightAligned("[" + FormatNum(NormalTwoSidedP(std::abs(t)), "0.00000") + "]", 15);
    }
    first += i + 1;
    for (const std::string* line : {&elements, &tLine, &pLine}) {
      s += *line;
      s += kCrLf;
    }
  }
  s += std::string("(t-values in parentheses)") + kCrLf +
       "[p-values in square brackets (two-sided, based on the normal approximation)]" + kCrLf;
  s += std::string(kCrLf) + "Log-likelihood: " + FormatNum(f.logLikelihood, "00.000000E+000") + kCrLf;
  return s;
}

}  // namespace tav
