/*
 * Composes the wording around a regression with ARMA errors: the general and the chosen model, the
 * plan and advice for the simplex runs, and the lines of the results. The model texts and the plan
 * go through the lag lists in the same order, plain before seasonal and AR before MA.
 * ArmaErrorResultsLines collects single lines first, then builds the criteria and variance parts
 * as one text with line breaks, which AppendLinesOf cuts up into the same list.
 */
#include "text/timeseries/boxpost_text.h"

#include <cmath>

#include "num/timeseries/arima_inference.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/optim/iteration_ending.h"
#include "text/timeseries/arima_text.h"

namespace tav {
namespace {

// Cuts text at each CR LF and appends the pieces. Two breaks in a row give an empty line, but a
// break at the very end adds none, and an empty text adds nothing: "a", break, break, "b", break
// becomes "a", "", "b".
void AppendLinesOf(std::vector<std::string>& lines, const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find(kCrLf, at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      return;
    }
    lines.push_back(text.substr(at, end - at));
    // Steps over the two characters of CR LF.
    at = end + 2;
  }
}

}  // namespace

std::string GeneralArmaErrorText(int dataType, int season) {
  // The exponents of the first three seasonal lags: a season of 12 gives 12, 24 and 36.
  const std::string s1 = Whole(season), s2 = Whole(2 * season), s3 = Whole(3 * season);
  std::string t = "General ARMA error structure: [1 - a(1,1)L - a(1,2)L^2 - a(1,3)L^3 -....]";
  if (dataType > 1) t += "[1 - c(1,1)L^" + s1 + "-c(1,2)L^" + s2 + " - c(1,3)L^" + s3 + " -....]";
  t += "u(t) = [1 - a(2,1)L - a(2,2)L^2 - a(2,3)L^3 -....]";
  if (dataType > 1) t += "[1 - c(2,1)L^" + s1 + " - c(2,2)L^" + s2 + " - c(2,3)L^" + s3 + " -....]";
  return t + "e(t), where e(t) is white noise and L is the lag operator.";
}

std::string ArmaLagPolynomialText(const ArmaLagLists& lags, int season) {
  std::string t;
  // The plain polynomials pass 0 where the seasonal ones pass the season. The calls append to t,
  // so their order is the order of the factors in the equation.
  AppendArmaLagPolynomial(t, lags.ar, "a(1,", 0);
  AppendArmaLagPolynomial(t, lags.seasonalAr, "c(1,", season);
  t += "u(t) = ";
  AppendArmaLagPolynomial(t, lags.ma, "a(2,", 0);
  AppendArmaLagPolynomial(t, lags.seasonalMa, "c(2,", season);
  return t + "e(t), with e(t) white noise, and L the lag operator.";
}

std::string ArmaErrorPlanText(const ArmaLagLists& lags, std::string_view subject) {
  // In this case subject is not used, since there is no sequence to describe.
  if (lags.Count() <= 1) return "The parameters will be calculated using the simplex method of Nelder and Mead.";
  std::string t = std::string(subject) + " will be calculated sequentially in order ";
  // Each name brings its own ", ", so the closing phrase can follow directly: AR lags 1 and 3 with
  // MA lag 1 give "a(1,1), a(1,3), a(2,1), using the simplex method".
  for (int j : lags.ar) t += "a(1," + Whole(j) + "), ";
  for (int j : lags.seasonalAr) t += "c(1," + Whole(j) + "), ";
  for (int j : lags.ma) t += "a(2," + Whole(j) + "), ";
  for (int j : lags.seasonalMa) t += "c(2," + Whole(j) + "), ";
  return t + "using the simplex method of Nelder and Mead.";
}

// The bound of 0.0000000001 is fixed wording here; only the button's caption and the name of the
// objective vary.
std::string ArmaErrorAdviceText(const std::string& restartCaption, std::string_view objective) {
  return "It is possible that the current solution is not yet optimal. Restart the simplex iteration starting from "
         "the above solution and see whether the objective function changes. If so, restart again. Alternatively, "
         "check \"Auto restart\" and click on " +
         restartCaption +
         ". Then the simplex iteration will be automatically restarted from the last solution until the improvement "
         "of " +
         std::string(objective) + " is less than 0.0000000001";
}

std::vector<std::string> ArmaErrorResultsLines(const ArmaErrorResultsInputs& in) {
  std::vector<std::string> lines = {"", "The objective function (RSS) has been minimized using the ",
                                    "simplex method of Nelder and Mead."};
  // An empty note means there is nothing to warn about, and the table then follows the method
  // lines directly.
  const std::string note = IterationEndingText(in.ending, EndingWording::ArmaErrors);
  if (!note.empty()) {
    lines.push_back("");
    lines.push_back("WARNING: " + note);
    lines.push_back("The estimates below are not optimal.");
  }
  lines.insert(lines.end(), in.table.rows.begin(), in.table.rows.end());
  lines.push_back("The two-sided p-values are based on the normal approximation.");
  lines.push_back("(*) The HC t-values and p-values are based on White's heteroskedasticity");
  lines.push_back("consistent variance matrix");
  lines.push_back("");
  // Divides by the degrees of freedom: rss = 50, n = 30 and K = 5 give 50 / 25 = 2 and an s.e. of
  // about 1.414. With n not above K the s.e. is shown as 0 instead of dividing by zero or taking
  // the root of a negative number.
  const double s2 = in.n - in.K > 0 ? in.rss / (in.n - in.K) : 0.0;
  lines.push_back("RSS = " + FormatNum(in.rss, "00.000000000E+00"));
  lines.push_back("s.e. = " + FormatNum(std::sqrt(s2), "00.000000000E+00"));
  // R-square divides by tss: rss = 25 and tss = 100 give 0.7500.
  if (in.tss > 0)
    lines.push_back("R-square = " + FormatNum(1 - in.rss / in.tss, "0.0000"));
  else
    lines.push_back("R-square: undefined, because the dependent variable is constant over the sample (TSS = 0)");
  lines.push_back("n = " + FormatNum(in.n, "################0"));

  std::string block;
  // Asking for the criteria is not enough: without a positive rss and n the block is left out.
  if (in.criteria && in.rss > 0 && in.n > 0) {
    block += std::string(kCrLf) + "Information criteria:" + kCrLf;
    for (int j = 1; j <= 3; ++j) {
      const InformationCriterionValue c = ArimaInformationCriterion(j, in.n, in.K, in.rss);
      // The name fills 20 characters and the value is set right in the last 13, so a value of 12
      // characters gets one blank in front.
      const std::string name = (c.name + ":" + std::string(20, ' ')).substr(0, 20);
      const std::string value = std::string(20, ' ') + FormatNum(c.value, "######0.000000000");
      block.append(name).append(value.substr(value.size() - 13)).append(kCrLf);
    }
    block += kCrLf;
  }
  if (in.V != nullptr && in.W != nullptr) {
    std::string text =
        "If the model is correctly specified, in the sense that the conditional expectation of the error e(t) "
        "relative to the X variables " +
        std::string(in.dataType > 0 ? "and all lagged dependent (Y) variables and lagged X variables equals zero,"
                                    : "equals zero,") +
        " then the " + in.route +
        " parameter estimators minus their true values, times the square root of the sample size n, are "
        "(asymptotically) jointly normally distributed with zero mean vector and variance matrix:";
    // Wrapped before it joins block, so that the matrices, whose rows have their own layout, are
    // not wrapped with it.
    WrapText(text, 72);
    // The size is taken from V, not from in.K, and is used for W as well, so W needs at least as
    // many rows and columns.
    const int K = static_cast<int>(in.V->rows());
    block += kCrLf + text + kCrLf;
    block += ScientificMatrixText(*in.V, K, K, "");
    block += std::string(kCrLf) + "provided that the conditional variances of the " + in.route + " errors e(t) " +
             kCrLf + "is constant (e(t) is homoskedastic), or" + kCrLf + kCrLf;
    block += ScientificMatrixText(*in.W, K, K, "");
    block += std::string(kCrLf) + "if the conditional variances of the " + in.route + " errors e(t) are not " + kCrLf +
             "constant (e(t) is heteroskedastic)." + kCrLf;
  }
  lines.push_back("");
  AppendLinesOf(lines, block);
  return lines;
}

}  // namespace tav
