#include "text/nonlinear/nonlinear_results_text.h"

#include <algorithm>
#include <cmath>

#include "num/distributions/distributions.h"
#include "num/nonlinear/nonlinear_inference.h"
#include "text/core/information_criteria_text.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/distributions/test_conclusion.h"
#include "text/optim/iteration_ending.h"
#include "text/optim/simplex_ending.h"

namespace tav {
namespace {

constexpr int kWidth = 75;

std::string TrimmedFormat(double v, std::string_view pattern) { return std::string(TrimBlanks(FormatNum(v, pattern))); }

std::string PaddedRight(std::string s, size_t w) {
  if (s.size() < w) s.append(w - s.size(), ' ');
  return s;
}

// The text right-aligned in a field of w characters. A longer text stays
// whole: cutting it would drop the leading digits of a value in exponent
// form ("1.234567890E-003" is 16 characters).
std::string InField(const std::string& s, size_t w) { return s.size() >= w ? s : std::string(w - s.size(), ' ') + s; }

std::string EstimateText(double b, bool floatingPoint) {
  return floatingPoint ? TrimmedFormat(b, "0.0000000E+00")
                       : std::string(TrimBlanks(FormatNumFourSignificant(b, "###########0.000000")));
}

std::string ObjectiveText(double v, bool floatingPoint) {
  return floatingPoint ? FormatNum(v, "0.000000000E+000") : FormatNumFourSignificant(v, "#############0.000000");
}

// The t-value and p-value of parameter i (from 0); on a bound, the bound
// instead: the normal approximation behind them does not hold there.
TableCell TCell(const NonlinearEstimate& r, const ParameterInference& p, int i) {
  switch (r.bound(i)) {
    case BoundSide::Lower:
      return {"lower bound", ""};
    case BoundSide::Upper:
      return {"upper bound", ""};
    case BoundSide::Interior:
      break;
  }
  return {TrimmedFormat(p.tValue(i), "#######0.000"), "[" + FormatNum(p.pValue(i), "0.00000") + "]"};
}

// Below the table, after an empty line: which estimates lie on a bound,
// and why they have no t-value; empty when none does.
std::string BoundNote(const NonlinearEstimate& r) {
  std::string out;
  for (int i = 0; i < r.k(); ++i) {
    if (!r.onBound(i)) continue;
    if (out.empty()) out = kCrLf;
    const bool lower = r.bound(i) == BoundSide::Lower;
    const std::vector<double>& bounds = lower ? r.lower : r.upper;
    const std::string at =
        static_cast<size_t>(i) < bounds.size() ? " " + Whole(bounds[static_cast<size_t>(i)]) : std::string();
    AppendWrappedText(out,
                      ParameterLabel(i + 1) + " lies on its " + (lower ? "lower" : "upper") + " bound" + at +
                          ": no t-value or p-value is given, as the normal approximation does not hold on a bound.",
                      kWidth);
    out += kCrLf;
  }
  return out;
}

// The results text's head: the method note, the ending's warning where
// the iteration did not succeed, and the title of the table.
std::string ResultsHead(const NonlinearEstimate& r) {
  std::string out = kCrLf;
  out += SimplexMethodNote(r.mode, kWidth);
  out += std::string(kCrLf) + kCrLf;
  const std::string note = EstimateEndingNote(r);
  if (!note.empty()) out += note + kCrLf + kCrLf;
  return out + "Estimation results:" + kCrLf;
}

// Short of a converged end the variance, and every t-value, p-value and
// test made from it, describe no estimator: the table keeps the values
// alone, under their own heading, and the note says why.
bool HasInference(const NonlinearEstimate& r) { return r.converged(); }
void KeepValuesOnly(const NonlinearEstimate& r, std::vector<std::vector<TableCell>>& rows) {
  if (HasInference(r)) return;
  for (std::vector<TableCell>& row : rows) row.resize(2);
  rows[0][1] = {"Last values", ""};
}
std::string PValueNote(const NonlinearEstimate& r, const char* withInference) {
  return HasInference(r) ? withInference
                         : "[No t-values or p-values: they hold at the optimum only, which was not reached]";
}

// "b(1),b(2), " or "b(1),...,b(k), ".
std::string EstimatorList(int k) { return "b(1)," + (k == 2 ? std::string("b(2), ") : "...,b(" + Whole(k) + "), "); }

void AppendTable(NonlinearResultText& out, const std::vector<std::vector<TableCell>>& rows) {
  out.modelLines = LayOutResultTable(rows);
  for (const std::string& line : out.modelLines) out.text += line + kCrLf;
  for (size_t r = 1; r < rows.size(); ++r) out.labels.push_back(out.modelLines[2 * r]);
}

std::string MatrixBelow() {
  return std::string("This matrix is the inverse of the matrix below, which is probably near-singular. ") + kCrLf;
}

const char* const kOuterProductSentence = "This is the average of the outer products of the vectors of derivatives";

// The text of a variance entry that is not positive, for the t-value of b(i).
std::string TValueFailure(bool robust, int i, const Eigen::MatrixXd& V, const Eigen::MatrixXd& A) {
  const int k = static_cast<int>(V.rows());
  std::string s = kCrLf;
  s += robust ? "Error while calculating H.C. t-value" : "Error while calculating t-value:";
  s += kCrLf;
  s += (robust ? "H.C. Variance of sqr(n)" : "Variance of sqr(n)") + ParameterLabel(i) + ":" +
       NumToText(V(i - 1, i - 1));
  s += kCrLf;
  s += ScientificMatrixText(V, k, k, robust ? "HC Variance matrix:" : "Variance matrix:");
  s += kCrLf;
  s += "There is a non-positive entry on the diagonal at position " + Whole(i) + "!" + kCrLf;
  s += robust
           ? std::string("This matrix is based on the inverse of the matrix below, which is probably near-singular. ") +
                 kCrLf
           : MatrixBelow();
  s += ScientificMatrixText(A, k, k, "Singular matrix:");
  s += kCrLf;
  s += kOuterProductSentence;
  s += ZeroRowNote(A, MatrixRowSubject::Parameters);
  return s;
}

}  // namespace

void AppendWrappedText(std::string& box, std::string_view text, int width) {
  const size_t w = static_cast<size_t>(std::max(width, 1));
  std::string rest(TrimBlanks(text));
  while (rest.size() > w) {
    std::string head(rest.substr(0, w));
    head.erase(head.find_last_not_of(' ') + 1);
    const size_t blank = head.rfind(' ');
    const size_t e = blank == std::string::npos ? head.size() : blank + 1;
    std::string piece = rest.substr(0, e);
    piece.erase(piece.find_last_not_of(' ') + 1);
    if (!piece.empty()) box += piece + kCrLf;
    rest = std::string(TrimBlanks(std::string_view(rest).substr(e)));
  }
  box += rest;
}

std::string ZeroRowNote(const Eigen::MatrixXd& M, MatrixRowSubject subject) {
  std::vector<int> zero;
  for (Eigen::Index i = 0; i < M.rows(); ++i)
    if ((M.row(i).array() == 0.0).all()) zero.push_back(static_cast<int>(i) + 1);
  if (zero.empty()) return {};
  const bool one = zero.size() == 1;
  const std::string count = one ? "one" : Whole(static_cast<double>(zero.size()));
  const std::string s = one ? "" : "s";
  const std::string verb = one ? "is" : "are";
  std::string list;
  for (size_t i = 0; i < zero.size(); ++i) {
    list += subject == MatrixRowSubject::Parameters ? ParameterLabel(zero[i]) : Whole(zero[i]);
    list += i + 1 < zero.size() ? ", " : ". ";
  }
  std::string note = "Note that this matrix has " + count + " zero row" + s + " and column" + s;
  if (subject == MatrixRowSubject::Parameters) {
    note += " corresponding to parameter" + s + " " + list + "This problem indicates that either the parameter" + s +
            " involved " + verb + " not identified, or that the code is incorrect. As to the latter, check whether " +
            "the parameter" + s + " involved " + verb + " used in the model.";
  } else {
    note += " corresponding to moment" + s + " " + list + "This problem indicates that the moment" + s + " involved " +
            verb + " zero at every observation of the sample. Check the moment function" + s +
            " and the instruments involved.";
  }
  std::string out = std::string(kCrLf) + kCrLf;
  AppendWrappedText(out, note, 70);
  return out + kCrLf + kCrLf;
}

std::string SimplexMethodNote(ObjectiveMode mode, int width) {
  std::string first;
  switch (mode) {
    case ObjectiveMode::NegativeLogLikelihood:
      first = "The log-likelihood function has been maximized ";
      break;
    case ObjectiveMode::SumOfSquares:
      first = "The objective function (RSS) has been minimized ";
      break;
    case ObjectiveMode::Moments:
      first = "The GMM objective function has been minimized ";
      break;
    case ObjectiveMode::None:
      break;
  }
  std::string out;
  AppendWrappedText(out, first + "using the simplex method of Nelder and Mead.", width);
  return out;
}

std::string ParameterLabel(int i) { return "b(" + Whole(i) + ")"; }

std::vector<std::string> LayOutResultTable(const std::vector<std::vector<TableCell>>& rows) {
  std::vector<size_t> w;
  for (const auto& row : rows)
    for (size_t c = 0; c < row.size(); ++c) {
      if (w.size() <= c) w.resize(c + 1, 0);
      for (const std::string& cell : row[c]) w[c] = std::max(w[c], cell.size());
    }
  std::vector<std::string> lines;
  for (const auto& row : rows)
    for (size_t l = 0; l < 2; ++l) {
      std::string line;
      for (size_t c = 0; c < row.size(); ++c) {
        const std::string& cell = row[c][l];
        if (c == 0) {
          line += PaddedRight(cell, w[0]);
        } else {
          line += ' ';
          line += std::string(w[c] - cell.size(), ' ') + cell;
        }
      }
      lines.push_back(std::move(line));
    }
  return lines;
}

std::string InformationCriteriaText(double logLikelihood, double n, double k, bool floatingPoint) {
  const InformationCriteria ic = LikelihoodInformationCriteria(logLikelihood, n, k);
  return InformationCriteriaBlock(ic.akaike, ic.hannanQuinn, ic.schwarz,
                                  floatingPoint ? "0.000000000E+000" : "########################0.000000");
}

NonlinearResultText WriteMaximumLikelihoodResults(const NonlinearEstimate& r, const NonlinearTextOptions& o) {
  NonlinearResultText out;
  const int k = r.k();
  const ParameterInference p = r.inference();
  out.text = ResultsHead(r);
  std::vector<std::vector<TableCell>> rows = {{{"Parameters", ""}, {"ML estimate", ""}, {"t-value", "[p-value]"}}};
  for (int i = 1; i <= k; ++i)
    rows.push_back({{ParameterLabel(i), ""}, {EstimateText(r.b(i - 1), o.floatingPoint), ""}, TCell(r, p, i - 1)});
  KeepValuesOnly(r, rows);
  AppendTable(out, rows);
  out.text += BoundNote(r);
  out.text += std::string(kCrLf) + PValueNote(r, "[The two-sided p-values are based on the normal approximation]") +
              kCrLf + kCrLf;
  out.text += "Log-Likelihood:" + InField(ObjectiveText(r.criterion, o.floatingPoint), 20) + kCrLf;
  out.text += PaddedRight("n:", 15) + InField(FormatNum(r.n, "################0"), 20) + kCrLf + kCrLf;
  out.text += InformationCriteriaText(r.criterion, r.n, k, o.floatingPoint) + kCrLf;
  if (o.showVariance && HasInference(r)) {
    AppendWrappedText(out.text,
                      "If the model is correctly specified then the ML parameter estimators " + EstimatorList(k) +
                          "minus their true values, times the square root of the sample size n, are "
                          "(asymptotically) jointly normally distributed with zero mean vector and variance matrix: ",
                      kWidth);
    out.text += std::string(kCrLf) + kCrLf + ScientificMatrixText(r.V, k, k, "") + kCrLf;
  }
  return out;
}

NonlinearResultText WriteNonlinearLeastSquaresResults(const NonlinearEstimate& r, const NonlinearTextOptions& o) {
  NonlinearResultText out;
  const int k = r.k();
  const ParameterInference standard = r.inference(), robust = r.robust();
  out.text = ResultsHead(r);
  std::vector<std::vector<TableCell>> rows = {
      {{"Parameters", ""}, {"Estimate", ""}, {"t-value", "[p-value]"}, {"H.C. t-value(*)", "[H.C. p-value]"}}};
  for (int i = 1; i <= k; ++i)
    rows.push_back({{ParameterLabel(i), ""},
                    {EstimateText(r.b(i - 1), o.floatingPoint), ""},
                    TCell(r, standard, i - 1),
                    TCell(r, robust, i - 1)});
  KeepValuesOnly(r, rows);
  AppendTable(out, rows);
  out.text += BoundNote(r);
  out.text += std::string(kCrLf) +
              PValueNote(r,
                         "(*) Based on White's heteroskedasticity consistent variance matrix.\r\n"
                         "[The two-sided p-values are based on the normal approximation]") +
              kCrLf + kCrLf;
  const auto summary = [&](const std::string& label, const std::string& value) {
    out.text += (label + std::string(15, ' ')).substr(0, 15) + InField(value, 15) + kCrLf;
  };
  // A constant Y leaves R-square undefined; it is shown as 0.
  const double r2 = r.tss > 0 ? 1.0 - r.criterion / r.tss : 0.0;
  summary("RSS:", ObjectiveText(r.criterion, o.floatingPoint));
  summary("s.e.", ObjectiveText(std::sqrt(r.s2), o.floatingPoint));
  summary("R-square:", FormatNum(r2, "0.0000"));
  summary("n:", FormatNum(r.n, "################0"));
  if (o.showVariance && HasInference(r)) {
    out.text += kCrLf;
    std::string p = "If the model is correctly specified, in the sense that the conditional ";
    p += "expectation of the model error U relative to the X variables ";
    p += o.timeSeries ? "and all lagged dependent (Y) variables and lagged X variables equals zero, " : "equals zero, ";
    p += "then the NLLS parameter estimators " + EstimatorList(k);
    p += "minus their true values, times the square root of the sample size n, are (asymptotically) jointly ";
    p += "normally distributed with zero mean vector and variance matrix:";
    AppendWrappedText(out.text, p, kWidth);
    out.text += std::string(kCrLf) + kCrLf + ScientificMatrixText(r.V, k, k, "");
    out.text += std::string(kCrLf) + "provided that the conditional variance of the model error U is constant";
    out.text += std::string(kCrLf) + "(U is homoskedastic), or" + kCrLf + kCrLf;
    out.text += ScientificMatrixText(r.H, k, k, "");
    out.text += std::string(kCrLf) + "if the conditional variance of the model error U is not constant";
    out.text += std::string(kCrLf) + "(U is heteroskedastic)." + kCrLf;
  }
  return out;
}

NonlinearResultText WriteGmmResults(const NonlinearEstimate& r, const NonlinearTextOptions& o) {
  NonlinearResultText out;
  const int k = r.k();
  const ParameterInference p = r.inference();
  out.text = ResultsHead(r);
  std::vector<std::vector<TableCell>> rows = {{{"Parameters", ""}, {"GMM estimate", ""}, {"t-value", "[p-value]"}}};
  for (int i = 1; i <= k; ++i)
    rows.push_back({{ParameterLabel(i), ""}, {EstimateText(r.b(i - 1), o.floatingPoint), ""}, TCell(r, p, i - 1)});
  KeepValuesOnly(r, rows);
  AppendTable(out, rows);
  out.text += BoundNote(r);
  out.text += std::string(kCrLf) + PValueNote(r, "[The two-sided p-values are based on the normal approximation]") +
              kCrLf + kCrLf;
  out.text +=
      PaddedRight("GMM objective function:", 25) + InField(ObjectiveText(r.criterion, o.floatingPoint), 15) + kCrLf;
  out.text += PaddedRight("n:", 25) + InField(FormatNum(r.n, "################0"), 15) + kCrLf;
  const int df = r.moments - k;
  if (df > 0 && HasInference(r)) {
    out.text += kCrLf;
    AppendWrappedText(out.text,
                      "If the moment restrictions hold, the value of the GMM objective function, times the sample "
                      "size n, will be asymptotically Chi-square(" +
                          Whole(df) + ") distributed:",
                      kWidth);
    const double j = r.n * r.criterion;
    out.text += std::string(kCrLf) + "Test statistic = " + TrimmedFormat(j, "#################0.000000") + kCrLf;
    const TestConclusionLines c = WriteTestConclusion(j, df);
    for (const std::string* line : {&c.pLine, &c.levelLine, &c.criticalLine, &c.conclusionLine})
      out.text += *line + kCrLf;
    out.text += kCrLf;
  }
  if (o.showVariance && HasInference(r)) {
    out.text += kCrLf;
    AppendWrappedText(out.text,
                      "If the model is correctly specified then the GMM parameter estimators " + EstimatorList(k) +
                          "minus their true values, times the square root of the sample size n, are "
                          "(asymptotically) jointly normally distributed with zero mean vector and variance matrix: ",
                      kWidth);
    out.text += std::string(kCrLf) + kCrLf + ScientificMatrixText(r.V, k, k, "") + kCrLf;
  }
  return out;
}

std::string SingularOuterProductText(const Eigen::MatrixXd& M, bool singularHereOnly) {
  const int k = static_cast<int>(M.rows());
  std::string text = std::string("Attempt to invert a singular matrix.") +
                     (singularHereOnly ? "" : " Respecify your model!") + kCrLf +
                     ScientificMatrixText(M, k, k, "Singular matrix:") + kCrLf + kOuterProductSentence +
                     ZeroRowNote(M, MatrixRowSubject::Parameters);
  if (singularHereOnly) {
    if (text.back() != '\n') text += std::string(kCrLf) + kCrLf;
    AppendWrappedText(text, kSingularHereOnlySentence, 70);
    text += kCrLf;
  }
  return text;
}

std::string NonPositiveVarianceText(const Eigen::MatrixXd& inverse, int position, const Eigen::MatrixXd& M) {
  const int k = static_cast<int>(M.rows());
  return ScientificMatrixText(inverse, k, k, "Variance matrix:") + kCrLf +
         "There is a non-positive entry on the diagonal at position " + Whole(position) + "!" + kCrLf + MatrixBelow() +
         ScientificMatrixText(M, k, k, "Singular matrix:") + kCrLf + kOuterProductSentence +
         ZeroRowNote(M, MatrixRowSubject::Parameters);
}

std::string SingularMomentProductText(const Eigen::MatrixXd& A) {
  const int m = static_cast<int>(A.rows());
  return std::string("W is (near) singular!") + kCrLf + "Attempt to invert a singular matrix. Respecify your model!" +
         kCrLf + ScientificMatrixText(A, m, m, "Singular matrix A:") + kCrLf +
         "This is the average of the outer products of the vectors of unconditional moments" +
         ZeroRowNote(A, MatrixRowSubject::Moments);
}

NonlinearResultText WriteNonlinearResults(const NonlinearEstimate& r, const NonlinearTextOptions& options) {
  switch (r.mode) {
    case ObjectiveMode::SumOfSquares:
      return WriteNonlinearLeastSquaresResults(r, options);
    case ObjectiveMode::Moments:
      return WriteGmmResults(r, options);
    case ObjectiveMode::NegativeLogLikelihood:
    case ObjectiveMode::None:
      break;
  }
  return WriteMaximumLikelihoodResults(r, options);
}

std::string ParameterNames(const std::vector<size_t>& indices) {
  std::vector<std::string> names;
  names.reserve(indices.size());
  for (const size_t i : indices) names.push_back(ParameterLabel(static_cast<int>(i) + 1));
  return ListedInASentence(names);
}

std::string BoundParameterNames(const NonlinearEstimate& r) {
  std::vector<size_t> onBound;
  for (int i = 0; i < r.k(); ++i)
    if (r.onBound(i)) onBound.push_back(static_cast<size_t>(i));
  return ParameterNames(onBound);
}

std::string EstimateEndingTitle(const NonlinearEstimate& r) {
  return IterationEndingText(OnBoundIf(r.ending, !r.interior()), EndingWording::NonlinearTitle);
}

std::string EstimateEndingNote(const NonlinearEstimate& r) {
  return EstimateEndingNote(r, BoundParameterNames(r),
                            "Widen the bounds and estimate again, unless the bound belongs to the model.");
}

std::string EstimateEndingNote(const NonlinearEstimate& r, const std::string& boundNames,
                               const std::string& boundAdvice) {
  const std::string why = IterationEndingText(r.ending, EndingWording::NonlinearReason);
  std::string text;
  if (!why.empty()) text = "WARNING: " + why + "The solution below is not optimal.";
  if (!r.interior()) {
    const std::string bound = "the estimate of " + boundNames +
                              " lies on its bound, so the solution is not an interior optimum. " + boundAdvice;
    text += text.empty() ? "WARNING: " + bound : " Moreover, " + bound;
  }
  std::string out;
  if (!text.empty()) AppendWrappedText(out, text, kWidth);
  return out;
}

std::string SeriesFailureText(std::string_view file) {
  return std::string(kCrLf) + "The file " + std::string(file) + " of the model does not fit it. Program aborted" +
         kCrLf;
}

NonlinearProgressText WriteNonlinearProgress(const NonlinearEstimate& r, std::string_view seriesFile,
                                             bool singularHereOnly) {
  using F = NonlinearEstimateFailure;
  const std::string done = std::string("Done") + kCrLf;
  const std::string notEnough = "Not enough observations. Program aborted";
  const int k = r.k();
  if (r.failure == F::InvalidInput) return {"The estimates do not fit the model. Program aborted"};
  // The derivatives of the model value, their outer product and its inverse.
  const auto variance = [&](std::string& s, const char* derivativesStep, const char* varianceStep) -> bool {
    s += done + derivativesStep;
    if (r.failure == F::DerivativesFailed) return false;
    s += done + varianceStep;
    if (r.failure == F::SingularOuterProduct) {
      s += SingularOuterProductText(r.outerProduct, singularHereOnly);
      return false;
    }
    if (r.failure == F::NonPositiveInverseDiagonal) {
      s += NonPositiveVarianceText(r.outerProductInverse, r.position, r.outerProduct);
      return false;
    }
    return true;
  };
  NonlinearProgressText modelError{std::string("Error in function ") +
                                       (r.failure == F::ResponseFailed ? "g(x,b)" : "g(z,b)") +
                                       ". Program aborted!Error",
                                   true};
  std::string s;
  switch (r.mode) {
    case ObjectiveMode::NegativeLogLikelihood:
    case ObjectiveMode::None:
      if (r.failure == F::NotEnoughObservations) return {notEnough};
      if (r.failure == F::SeriesMismatch) return {SeriesFailureText(seriesFile)};
      if (!variance(s, "Making derivatives of ln[f(z|b)]: ", "Making variance matrix: "))
        return r.failure == F::DerivativesFailed ? modelError : NonlinearProgressText{s};
      return {s + done + "Making output: "};
    case ObjectiveMode::SumOfSquares:
      if (r.failure == F::SeriesMismatch) return {SeriesFailureText(seriesFile)};
      s = std::string(kCrLf) + "Making TSS: ";
      if (r.failure == F::NotEnoughObservations) return {s + notEnough};
      s += done + "Making residuals: ";
      if (r.failure == F::ResponseFailed) return modelError;
      if (!variance(s, "Making derivatives of g: ", "Making standard variance matrix: "))
        return r.failure == F::DerivativesFailed ? modelError : NonlinearProgressText{s};
      s += done + "Making HC variance matrix: " + done + "Making output: ";
      if (r.failure == F::NonPositiveVariance) s += TValueFailure(false, r.position, r.V, r.outerProduct);
      if (r.failure == F::NonPositiveRobustVariance) s += TValueFailure(true, r.position, r.H, r.outerProduct);
      return {s};
    case ObjectiveMode::Moments:
      s = kCrLf;
      if (r.failure == F::NotEnoughObservations) return {s + notEnough};
      if (r.firstGmmStage) {
        s += "Making GMM weight matrix W = A^-1: ";
        if (r.failure == F::SingularMomentProduct) return {s + SingularMomentProductText(r.momentProduct)};
        return {s + done};
      }
      s += "Making variance matrix: ";
      if (r.failure == F::MomentEvaluationFailed) return {s + "Oops! Error." + kCrLf};
      if (r.failure == F::SingularGmmVariance)
        return {s + "Attempt to invert a singular matrix. Respecify your model!" + kCrLf};
      s += done + kCrLf + ScientificMatrixText(r.V, k, k, "Variance matrix") + kCrLf + "Making output: ";
      if (r.failure == F::NonPositiveVariance) {
        const int i = r.position;
        s += std::string(kCrLf) + "Error while calculating t-value: " + kCrLf + "Variance of sqr(n)" +
             ParameterLabel(i) + ":" + NumToText(r.V(i - 1, i - 1)) + kCrLf +
             ScientificMatrixText(r.V, k, k, "Variance matrix:") + kCrLf +
             "There is a non-positive entry on the diagonal at position " + Whole(i) + "!" + kCrLf;
      }
      return {s};
  }
  return {s};
}

}  // namespace tav
