/*
 * Turns the outcome of a quantile regression into session text. The percent, a whole number, picks
 * the wording throughout, and exactly 50 switches to the median's. The results writer first sorts
 * the outcome by its failure code: singular moments and non-positive variances end in the singular
 * report, other failures in a wrapped message, and only a success goes on to the table and the
 * notes. The flag that permits the hand-over is set last, so each early return leaves it false and
 * the labels empty.
 */
#include "text/quantile/quantile_text.h"

#include <cmath>

#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

// The result has exactly width characters, cut or filled with blanks at the right: "b(12)" at
// width 6 gains one blank. The columns after it rely on this.
std::string Fitted(std::string s, size_t width) {
  if (s.size() > width) return s.substr(0, width);
  s.append(width - s.size(), ' ');
  return s;
}

// A coefficient as the linear program hands it over, in single precision:
// to the digits it carries, in exponent form where the decimals would show
// fewer than four.
std::string Coefficient(double b) {
  constexpr const char* kPattern = "############0.000000";
  return FormatNumFourSignificant(b, SinglePrecisionPattern(b, kPattern));
}

// The flag has no effect on the median's head. For other quantiles a blank takes the colon's
// place, so both forms have the same length.
std::string ResultsHead(int percent, bool colon) {
  if (percent == 50) return "Median regression results:";
  return Whole(percent) + (colon ? "% Quantile regression results:" : "% Quantile regression results ");
}

// Lists the coefficients in r.b without t-values; the count comes from r.b itself, so an empty
// vector gives no coefficient lines, just the explanation.
std::string SingularBlock(const QuantileRegressionResult& r, int percent, bool withHead) {
  std::string t;
  if (withHead) t += ResultsHead(percent, true) + kCrLf;
  for (int i = 0; i < r.b.size(); ++i)
    t += Fitted("b(" + Whole(i + 1) + ")", 6) + "= " + PadLeft(Coefficient(r.b(i)), 20) + kCrLf;
  t += kCrLf;
  t += "Due to the singularity of the X'X matrix, the t-values could not";
  t += kCrLf;
  t += "be computed! Consequently, Tavolin cannot continue.";
  t += kCrLf;
  return t;
}

}  // namespace

// Rounding matters because the product can fall just short of the whole number: 100 * 0.29 is
// slightly below 29 in double precision, and a plain cast would give 28. The result is later
// compared with 50 by equality.
int QuantilePercent(double q) { return static_cast<int>(std::lround(100 * q)); }

std::string QuantileResultsTitle(int percent) {
  if (percent == 50) return " Median regression results";
  return " " + Whole(percent) + "% Quantile regression results";
}

std::string QuantileHeaderText(int percent, int k, const std::string& summaryText) {
  std::string t = "Method:";
  t += kCrLf;
  t += "     Regression quantiles: the sum of the asymmetrically weighted absolute";
  t += kCrLf;
  t += "errors is minimized as a linear program by the simplex method.";
  t += kCrLf;
  t += kCrLf;
  t += summaryText;
  t += kCrLf;
  t += kCrLf;
  if (percent != 50) t += "Quantile =" + NumToText(percent) + "%" + kCrLf;
  // Each term brings its own closing " + ", so the error term "u," can follow whichever branch
  // ran.
  auto term = [](int i) { return "b(" + Whole(i) + ")X(" + Whole(i) + ") + "; };
  t += "Model: Y = b(1)X(1) + ";
  // Up to four regressors are written in full. With k = 6 the line becomes "Y = b(1)X(1) + ... +
  // b(6)X(6) + u,".
  if (k > 4) {
    t += "... + " + term(k);
  } else {
    for (int i = 2; i <= k; ++i) t += term(i);
  }
  t += "u,";
  t += kCrLf;
  t += "where: P[u < 0|X(1)";
  // The condition is shortened one regressor earlier than the model line: k = 4 gives
  // "X(1),...,X(4)" here while the model still shows all four terms.
  if (k > 3) {
    t += ",...,X(" + Whole(k) + ")";
  } else {
    for (int i = 2; i <= k; ++i) t += ",X(" + Whole(i) + ")";
  }
  // The divisor must be a double, since 25 / 100 in integers would print a probability of 0.
  t += "] = " + FormatNum(percent / 100.0, "0.00") + kCrLf;
  return t;
}

// An empty string means that this function has nothing to say: success and the two singular
// outcomes get their text from WriteQuantileResults.
std::string QuantileFailureMessage(const QuantileRegressionResult& r) {
  switch (r.failure) {
    case QuantileRegressionFailure::None:
    case QuantileRegressionFailure::SingularMoments:
    case QuantileRegressionFailure::NonPositiveVariance:
      return "";
    case QuantileRegressionFailure::InvalidInput:
      return "The model data or the options cannot be used for a quantile regression.";
    case QuantileRegressionFailure::NoObservations:
      return "The estimation sample holds no observations: nothing can be estimated.";
    case QuantileRegressionFailure::StoredCountMismatch:
      return "The stored coefficients (QUANTB.TMP) do not belong to this model: their number differs from the "
             "number of regressors.";
    // A failed linear program carries a second code, lpFailure, which tells the reasons apart;
    // both limits share one message, as r.pivots supplies the number in either case.
    case QuantileRegressionFailure::LinearProgram:
      switch (r.lpFailure) {
        case RegressionQuantileFailure::PivotLimit:
        case RegressionQuantileFailure::PassThroughLimit:
          return "The linear program stopped at its limit of" + NumToText(static_cast<double>(r.pivots)) +
                 " pivots without reaching the optimum (cycling on degenerate data): no estimates.";
        case RegressionQuantileFailure::NoPivotRow:
          return "The linear program broke down through rounding errors before it reached the optimum: no "
                 "estimates.";
        case RegressionQuantileFailure::Overflow:
          return "The linear program left the range of the computer's numbers (extreme data values): no estimates.";
        default:
          return "The linear program could not be solved: no estimates.";
      }
    case QuantileRegressionFailure::ZeroScale:
      return "All residuals are equal, so s = 0 and the window width h = c.s.n^(-.2) is 0: f(0) and the variances "
             "cannot be estimated. Set s = 1.";
    case QuantileRegressionFailure::ZeroDensity:
      return "The kernel estimate of f(0) is 0 (no residual lies within reach of the window width), so the variances "
             "would be infinite. Choose a larger c.";
    case QuantileRegressionFailure::Cancelled:
      return "The estimation was cancelled.";
    case QuantileRegressionFailure::SinglePrecisionY:
    case QuantileRegressionFailure::SinglePrecisionX:
      return std::string("The values of ") +
             (r.failure == QuantileRegressionFailure::SinglePrecisionY ? "Y" : "an X variable") +
             " lie beyond the range of the single-precision numbers the linear program works in (about 3.4E+38 in "
             "absolute value), so it cannot be solved: no estimates. Divide the variable by a power of ten and "
             "estimate again.";
  }
  return "";
}

QuantileText WriteQuantileResults(const QuantileRegressionResult& r, const QuantileTextInputs& in) {
  QuantileText out;
  const int percent = in.percent;
  if (r.failure == QuantileRegressionFailure::SingularMoments) {
    out.text = SingularBlock(r, percent, true);
    return out;
  }
  // NonPositiveVariance is let through here because its report comes after the table's heading
  // lines. The other failures become one message, wrapped at 70.
  if (r.failure != QuantileRegressionFailure::None && r.failure != QuantileRegressionFailure::NonPositiveVariance) {
    out.text = QuantileFailureMessage(r);
    WrapText(out.text, 70);
    return out;
  }
  std::string& t = out.text;
  t += ResultsHead(percent, false) + kCrLf;
  t += "(t-values in parentheses)";
  t += kCrLf;
  t += "[p-values in square brackets]";
  t += kCrLf;
  if (r.failure == QuantileRegressionFailure::NonPositiveVariance) {
    t += SingularBlock(r, percent, true);
    return out;
  }
  const int k = static_cast<int>(r.b.size());
  const ParameterInference inference = r.inference();
  // Two passes are needed: the first formats the numbers and finds the widest of each column, the
  // second pads to those widths. With a longest estimate of 9 characters the column is 10 wide,
  // which keeps a blank before it.
  std::vector<std::string> est(k), tv(k);
  size_t estWidth = 0, tWidth = 0;
  for (int i = 0; i < k; ++i) {
    est[i] = Trimmed(Coefficient(r.b(i)));
    tv[i] = "(" + Trimmed(FormatNum(inference.tValue(i), "##########0.000")) + ")";
    estWidth = std::max(estWidth, est[i].size());
    tWidth = std::max(tWidth, tv[i].size());
  }
  for (int i = 0; i < k; ++i) {
    // A regressor without an entry in regressorNames is shown by its number alone rather than read
    // past the end. Trailing blanks go before the length test, so a padded short name is not taken
    // for a long one.
    std::string name =
        "X(" + Whole(i + 1) + ") = " +
        (i < static_cast<int>(in.regressorNames.size()) ? in.regressorNames[static_cast<size_t>(i)] : std::string());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Both branches give 30 characters: a longer name keeps its first 28 and ends in two dots.
    name = name.size() > 30 ? name.substr(0, 28) + ".." : Fitted(name, 30);
    const std::string line = name + " " + Fitted("b(" + Whole(i + 1) + ")", 6) + " = " + PadLeft(est[i], estWidth + 1) +
                             PadLeft(tv[i], tWidth + 1) + " [" + FormatNum(inference.pValue(i), "0.00000") + "]";
    // The label is the table line without its line end, stored in parameter order.
    out.waldLabels.push_back(line);
    t += line + kCrLf;
  }
  t += "[The p-values are two-sided and based on the normal approximation]";
  t += kCrLf;
  const std::string nText = NumToText(r.n);
  t += "n =" + nText + kCrLf;
  if (percent == 50)
    t += "LAD/n = " + Trimmed(FormatNumFourSignificant(r.absSum / r.n, "###############0.00000")) + kCrLf;
  // Taking the width of n's text for both counts lines them up with each other at the right.
  t += "Number of positive residuals:" + PadLeft(Whole(r.positive), nText.size()) + kCrLf;
  t += "Number of negative residuals:" + PadLeft(Whole(r.negative), nText.size()) + kCrLf;
  if (in.showVarianceMatrix) {
    t += "Asymptotic variance matrix of square root n times the difference";
    t += kCrLf;
    t += "of the estimated and true b:";
    t += kCrLf;
    t += kCrLf;
    t += ScientificMatrixText(r.V, k, k, "");
  }
  t += kCrLf;
  t += std::string("N.B.: The t-values ") + (in.showVarianceMatrix ? "and the variance matrix " : "") +
       "are based on the assumption that the error u";
  t += kCrLf;
  t += "is independent of the X variables!";
  t += kCrLf;
  t += "The error density f(u) has been estimated by a kernel density estimator";
  t += kCrLf;
  t += "with standard normal kernel and window width h = c.s.n^(-.2), where";
  t += kCrLf;
  // With c = 1, s = 2 and n = 100000 the width h is 1 * 2 * 0.1 = 0.2. An s of exactly 1 is
  // printed plainly and skips the note on how s was found.
  t += "c = " + Trimmed(NumToText(in.c)) + " and " +
       (r.s == 1 ? std::string("s = 1") : "s = " + Trimmed(FormatNum(r.s, "0.00000E+00"))) + kCrLf;
  // The spread is a choice of ours, not the textbooks' one rule: say it.
  if (r.s != 1) {
    t += "s: the smaller of the residuals' standard deviation and their";
    t += kCrLf;
    t += "interquartile range divided by 1.34";
    t += kCrLf;
  }
  // Set only here, after the labels and the whole text are in place.
  out.complete = true;
  return out;
}

}  // namespace tav
