#include "text/nonparametric/kernel_regression_text.h"

#include <cmath>

#include "num/core/not_a_number.h"
#include "num/nonparametric/kernel_regression.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

std::string KernelXLabel(const std::vector<KernelXSummary>& xs, size_t j) {
  return xs.size() == 1 ? "X" : "X(" + Whole(static_cast<double>(j + 1)) + ")";
}

std::string KernelTypeName(bool discrete) { return discrete ? "discrete" : "continuous"; }

// One variable's block of the variables form, with an empty line after it
// when the form lists two X.
std::string KernelSummaryBlock(const std::string& label, const KernelXSummary& x, bool blankAfter) {
  constexpr const char* kPattern = "###########0.#######";
  std::string text = label + " = " + x.name + kCrLf;
  text += "Minimum: " + FormatNumAnySize(x.minimum, kPattern, 15) + kCrLf;
  text += "Maximum: " + FormatNumAnySize(x.maximum, kPattern, 15) + kCrLf;
  text += "Mean:    " + FormatNumAnySize(x.mean, kPattern, 15) + kCrLf;
  text += "Number of available observations:" + NumToText(x.count) + kCrLf;
  if (x.count > 1) text += "Distribution type: " + KernelTypeName(x.discrete) + kCrLf;
  if (blankAfter) text += kCrLf;
  return text;
}

}  // namespace

KernelXSummary SummariseKernelX(const std::string& name, const std::vector<double>& values, double missingCode) {
  KernelXSummary s;
  s.name = name;
  double sum = 0, whole = 0;
  for (const double v : values) {
    if (missingCode != 0 && v == missingCode) continue;
    s.count += 1;
    if (s.count == 1) s.minimum = s.maximum = v;
    if (v < s.minimum) s.minimum = v;
    if (v > s.maximum) s.maximum = v;
    sum += v;
    if (v == std::trunc(v)) whole += 1;
  }
  s.discrete = whole == s.count && s.maximum - s.minimum <= 100;
  if (s.count >= 1) s.mean = sum / s.count;
  // Values near the largest double overflow the sum while their mean does
  // not: then each value is divided by the count first.
  if (!std::isfinite(sum) && std::isfinite(s.minimum) && std::isfinite(s.maximum)) {
    s.mean = 0;
    for (const double v : values)
      if (missingCode == 0 || v != missingCode) s.mean += v / s.count;
  }
  return s;
}

std::string KernelXSummaryText(const std::vector<KernelXSummary>& xs) {
  std::string text;
  for (size_t j = 0; j < xs.size(); ++j) text += KernelSummaryBlock(KernelXLabel(xs, j), xs[j], xs.size() > 1);
  return text;
}

std::string KernelVariablesSummaryText(const KernelXSummary& y, const std::vector<KernelXSummary>& xs) {
  return KernelSummaryBlock("Y", y, xs.size() > 1) + KernelXSummaryText(xs);
}

std::string KernelOptionsSummaryText(const std::string& yName, const std::vector<KernelXSummary>& xs) {
  constexpr const char* kPattern = "##########0.#####";
  std::string text = "Y =" + yName + kCrLf;
  for (size_t j = 0; j < xs.size(); ++j) {
    const std::string label = KernelXLabel(xs, j);
    text.append(label).append(" = ").append(xs[j].name).append(kCrLf);
    text.append("Distribution type of ").append(label).append(": ");
    text += KernelTypeName(xs[j].discrete) + kCrLf;
    text += "Minimum value = " + FormatNumAnySize(xs[j].minimum, kPattern, 15) + kCrLf;
    text += "Maximum value = " + FormatNumAnySize(xs[j].maximum, kPattern, 15) + kCrLf;
  }
  // The bias correction needs a continuous X (kernel_regression.h): on
  // discrete ones alone the estimate has one bandwidth.
  bool continuous = false;
  for (const KernelXSummary& x : xs) continuous = continuous || !x.discrete;
  const std::string bias = continuous       ? "corrects the bias of the estimate by combining two bandwidths"
                           : xs.size() == 1 ? "uses one bandwidth without a bias correction, since X is discrete"
                                            : "uses one bandwidth without a bias correction, since both X are discrete";
  std::string method = "The kernel regression estimation uses a normal kernel, " + bias +
                       ", and chooses the constant c of the bandwidth by cross-validation within the sample: " +
                       std::string(kKernelLeaveOneOutRule) + ".";
  WrapText(method, 70);
  return text + kCrLf + method;
}

std::string KernelBandwidthChoiceText(double c1, double c2) {
  if (c1 == c2) return "Constant c of the window width = " + Whole(c1) + kCrLf;
  return "Range of the constant c: [" + Whole(c1) + "," + Whole(c2) + "]" + kCrLf;
}

std::vector<std::string> KernelBandwidthGridTexts(double c1, double c2, int points) {
  std::vector<std::string> texts;
  for (int j = 0; j < points; ++j) {
    const double c = points == 1 ? c1 : c1 + (c2 - c1) * j / (points - 1);
    texts.push_back(Trimmed(FormatNum(c, "######0.########")));
  }
  return texts;
}

std::string KernelFitText(const KernelFitFigures& fit) {
  const auto se = [](double v) { return LeftTrimmed(FormatNum(v, "0.000000E+00")); };
  const auto r2 = [](double v) { return LeftTrimmed(FormatNum(v, "#0.0000")); };
  const double df = fit.n - (fit.k + 1);
  const double npR2 = fit.yVariance > 0 ? 1 - fit.bestMse / fit.yVariance : kNaN;
  const double olsSe = df > 0 ? std::sqrt(fit.olsSsr / df) : kNaN;
  const double olsR2 = fit.olsTss > 0 ? 1 - fit.olsSsr / fit.olsTss : kNaN;
  std::string text = "Nonparametric model fit: " + kCrLf;
  text += "Standard error = " + se(std::sqrt(fit.bestMse)) + kCrLf;
  text += "R-square = " + r2(npR2) + kCrLf;
  text += "compared with the OLS fit: " + kCrLf;
  text += "Standard error = " + se(olsSe) + kCrLf;
  text += "R-square = " + r2(olsR2) + kCrLf;
  if (fit.gridPoints > 1) text += "Cross-validated c = " + LeftTrimmed(FormatNum(fit.bestC, "#######0.0000")) + kCrLf;
  return text;
}

}  // namespace tav
