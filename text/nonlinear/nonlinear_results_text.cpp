#include "text/nonlinear/nonlinear_results_text.h"

#include <algorithm>
#include <cmath>

#include "num/distributions/distributions.h"
#include "num/nonlinear/nonlinear_inference.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/distributions/test_conclusion.h"

namespace tav {
namespace {

constexpr const char* kCrLf = "\r\n";
constexpr int kWidth = 75;

std::string Trimmed(double v) { return std::string(TrimBlanks(NumToText(v))); }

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
  return TrimmedFormat(b, floatingPoint ? "0.0000000E+00" : "###########0.000000");
}

std::string ObjectiveText(double v, bool floatingPoint) {
  return FormatNum(v, floatingPoint ? "0.000000000E+000" : "#############0.000000");
}

TableCell TCell(double t) {
  return {TrimmedFormat(t, "#######0.000"), "[" + FormatNum(NormalTwoSidedP(std::fabs(t)), "0.00000") + "]"};
}

// "b(1),b(2), " or "b(1),...,b(k), ".
std::string EstimatorList(int k) { return "b(1)," + (k == 2 ? std::string("b(2), ") : "...,b(" + Trimmed(k) + "), "); }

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
  s += "There is a non-positive entry on the diagonal at position " + Trimmed(i) + "!" + kCrLf;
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
  const std::string count = one ? "one" : Trimmed(static_cast<double>(zero.size()));
  const std::string s = one ? "" : "s";
  const std::string verb = one ? "is" : "are";
  std::string list;
  for (size_t i = 0; i < zero.size(); ++i) {
    list += subject == MatrixRowSubject::Parameters ? ParameterLabel(zero[i]) : Trimmed(zero[i]);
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

std::string SimplexMethodNote(std::string_view mode, int width) {
  std::string first;
  if (mode == "OPTLIK" || mode == "TREATMENT")
    first = "The log-likelihood function has been maximized ";
  else if (mode == "CURVFIT")
    first = "The objective function (RSS) has been minimized ";
  else if (mode == "CURVMOM")
    first = "The GMM objective function has been minimized ";
  std::string out;
  AppendWrappedText(out,
                    first + "using the simplex method of Nelder and Mead. " +
                        "The algorithm used here has been adapted from the published algorithm:" + kCrLf,
                    width);
  AppendWrappedText(out,
                    "R. O'Neill, Algorithm AS 47: Function minimization using a simplex procedure. "
                    "Applied Statistics 20 (1971), Royal Statistical Society, pp. 338-345.",
                    width);
  return out;
}

std::string ParameterLabel(int i) { return "b(" + Trimmed(i) + ")"; }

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
  const auto line = [&](const std::string& label, const std::string& value) {
    return PaddedRight(label, 26) + " " + value + kCrLf;
  };
  const auto value = [&](double v) {
    return TrimmedFormat(v, floatingPoint ? "0.000000000E+000" : "########################0.000000");
  };
  return line("Information criteria:", "") + line("     Akaike:", value(ic.akaike)) +
         line("     Hannan-Quinn:", value(ic.hannanQuinn)) + line("     Schwarz:", value(ic.schwarz));
}

NonlinearResultText WriteMaximumLikelihoodResults(const LikelihoodTextInputs& in) {
  NonlinearResultText out;
  const int k = static_cast<int>(in.b.size());
  out.text = kCrLf;
  out.text += SimplexMethodNote(in.mode, kWidth);
  out.text += std::string(kCrLf) + kCrLf + "Estimation results:" + kCrLf;
  std::vector<std::vector<TableCell>> rows = {{{"Parameters", ""}, {"ML estimate", ""}, {"t-value", "[p-value]"}}};
  for (int i = 1; i <= k; ++i) {
    const TValueResult t = TValue(in.n, in.b(i - 1), in.V(i - 1, i - 1));
    rows.push_back({{ParameterLabel(i), ""}, {EstimateText(in.b(i - 1), in.floatingPoint), ""}, TCell(t.t)});
  }
  AppendTable(out, rows);
  out.text += std::string(kCrLf) + "[The two-sided p-values are based on the normal approximation]" + kCrLf + kCrLf;
  out.text += "Log-Likelihood:" + InField(ObjectiveText(in.logLikelihood, in.floatingPoint), 20) + kCrLf;
  out.text += PaddedRight("n:", 15) + InField(FormatNum(in.n, "################0"), 20) + kCrLf + kCrLf;
  out.text += InformationCriteriaText(in.logLikelihood, in.n, k, in.floatingPoint) + kCrLf;
  if (in.showVariance) {
    AppendWrappedText(out.text,
                      "If the model is correctly specified then the ML parameter estimators " + EstimatorList(k) +
                          "minus their true values, times the square root of the sample size n, are "
                          "(asymptotically) jointly normally distributed with zero mean vector and variance matrix: ",
                      kWidth);
    out.text += std::string(kCrLf) + kCrLf + ScientificMatrixText(in.V, k, k, "") + kCrLf;
  }
  return out;
}

NonlinearResultText WriteNonlinearLeastSquaresResults(const LeastSquaresTextInputs& in) {
  NonlinearResultText out;
  const int k = static_cast<int>(in.b.size());
  out.text = kCrLf;
  out.text += SimplexMethodNote("CURVFIT", kWidth);
  out.text += std::string(kCrLf) + kCrLf + "Estimation results:" + kCrLf;
  std::vector<std::vector<TableCell>> rows = {
      {{"Parameters", ""}, {"Estimate", ""}, {"t-value", "[p-value]"}, {"H.C. t-value(*)", "[H.C. p-value]"}}};
  for (int i = 1; i <= k; ++i) {
    const double b = in.b(i - 1);
    const TValueResult t = TValue(in.n, b, in.V(i - 1, i - 1));
    if (t.failed) {
      out.ok = false;
      out.failure = TValueFailure(false, i, in.V, in.A);
      return out;
    }
    const TValueResult th = TValue(in.n, b, in.H(i - 1, i - 1));
    if (th.failed) {
      out.ok = false;
      out.failure = TValueFailure(true, i, in.H, in.A);
      return out;
    }
    rows.push_back({{ParameterLabel(i), ""}, {EstimateText(b, in.floatingPoint), ""}, TCell(t.t), TCell(th.t)});
  }
  AppendTable(out, rows);
  out.text += std::string(kCrLf) + "(*) Based on White's heteroskedasticity consistent variance matrix." + kCrLf +
              "[The two-sided p-values are based on the normal approximation]" + kCrLf + kCrLf;
  const auto summary = [&](const std::string& label, const std::string& value) {
    out.text += (label + std::string(15, ' ')).substr(0, 15) + InField(value, 15) + kCrLf;
  };
  // A constant Y leaves R-square undefined; it is shown as 0.
  const double r2 = in.tss > 0 ? 1.0 - in.rss / in.tss : 0.0;
  summary("RSS:", ObjectiveText(in.rss, in.floatingPoint));
  summary("s.e.", ObjectiveText(std::sqrt(in.s2), in.floatingPoint));
  summary("R-square:", FormatNum(r2, "0.0000"));
  summary("n:", FormatNum(in.n, "################0"));
  if (in.showVariance) {
    out.text += kCrLf;
    std::string p = "If the model is correctly specified, in the sense that the conditional ";
    p += "expectation of the model error U relative to the X variables ";
    p +=
        in.timeSeries ? "and all lagged dependent (Y) variables and lagged X variables equals zero, " : "equals zero, ";
    p += "then the NLLS parameter estimators " + EstimatorList(k);
    p += "minus their true values, times the square root of the sample size n, are (asymptotically) jointly ";
    p += "normally distributed with zero mean vector and variance matrix:";
    AppendWrappedText(out.text, p, kWidth);
    out.text += std::string(kCrLf) + kCrLf + ScientificMatrixText(in.V, k, k, "");
    out.text += std::string(kCrLf) + "provided that the conditional variance of the model error U is constant";
    out.text += std::string(kCrLf) + "(U is homoskedastic), or" + kCrLf + kCrLf;
    out.text += ScientificMatrixText(in.H, k, k, "");
    out.text += std::string(kCrLf) + "if the conditional variance of the model error U is not constant";
    out.text += std::string(kCrLf) + "(U is heteroskedastic)." + kCrLf;
  }
  return out;
}

NonlinearResultText WriteGmmResults(const GmmTextInputs& in) {
  NonlinearResultText out;
  const int k = static_cast<int>(in.b.size());
  out.text = kCrLf;
  out.text += SimplexMethodNote("CURVMOM", kWidth);
  out.text += std::string(kCrLf) + kCrLf + "Estimation results:" + kCrLf;
  std::vector<std::vector<TableCell>> rows = {{{"Parameters", ""}, {"GMM estimate", ""}, {"t-value", "[p-value]"}}};
  for (int i = 1; i <= k; ++i) {
    const TValueResult t = TValue(in.n, in.b(i - 1), in.V(i - 1, i - 1));
    if (t.failed) {
      out.ok = false;
      out.failure = std::string(kCrLf) + "Error while calculating t-value: " + kCrLf + "Variance of sqr(n)" +
                    ParameterLabel(i) + ":" + NumToText(in.V(i - 1, i - 1)) + kCrLf +
                    ScientificMatrixText(in.V, k, k, "Variance matrix:") + kCrLf +
                    "There is a non-positive entry on the diagonal at position " + Trimmed(i) + "!" + kCrLf;
      return out;
    }
    rows.push_back({{ParameterLabel(i), ""}, {EstimateText(in.b(i - 1), in.floatingPoint), ""}, TCell(t.t)});
  }
  AppendTable(out, rows);
  out.text += std::string(kCrLf) + "[The two-sided p-values are based on the normal approximation]" + kCrLf + kCrLf;
  out.text += PaddedRight("GMM objective function:", 25) +
              InField(in.floatingPoint ? FormatNum(in.objective, "0.000000000E+000")
                                       : FormatNum(in.objective, "#############0.000000"),
                      15) +
              kCrLf;
  out.text += PaddedRight("n:", 25) + InField(FormatNum(in.n, "################0"), 15) + kCrLf;
  const int df = in.moments - k;
  if (df > 0) {
    out.text += kCrLf;
    AppendWrappedText(out.text,
                      "If the moment restrictions hold, the value of the GMM objective function, times the sample "
                      "size n, will be asymptotically Chi-square(" +
                          Trimmed(df) + ") distributed:",
                      kWidth);
    const double j = in.n * in.objective;
    out.text += std::string(kCrLf) + "Test statistic = " + TrimmedFormat(j, "#################0.000000") + kCrLf;
    const TestConclusionLines c = WriteTestConclusion(j, df);
    for (const std::string* line : {&c.pLine, &c.levelLine, &c.criticalLine, &c.conclusionLine})
      out.text += *line + kCrLf;
    out.text += kCrLf;
  }
  if (in.showVariance) {
    out.text += kCrLf;
    AppendWrappedText(out.text,
                      "If the model is correctly specified then the GMM parameter estimators " + EstimatorList(k) +
                          "minus their true values, times the square root of the sample size n, are "
                          "(asymptotically) jointly normally distributed with zero mean vector and variance matrix: ",
                      kWidth);
    out.text += std::string(kCrLf) + kCrLf + ScientificMatrixText(in.V, k, k, "") + kCrLf;
  }
  return out;
}

std::string SingularOuterProductText(const Eigen::MatrixXd& M) {
  const int k = static_cast<int>(M.rows());
  return std::string("Attempt to invert a singular matrix. Respecify your model!") + kCrLf +
         ScientificMatrixText(M, k, k, "Singular matrix:") + kCrLf + kOuterProductSentence +
         ZeroRowNote(M, MatrixRowSubject::Parameters);
}

std::string NonPositiveVarianceText(const Eigen::MatrixXd& inverse, int position, const Eigen::MatrixXd& M) {
  const int k = static_cast<int>(M.rows());
  return ScientificMatrixText(inverse, k, k, "Variance matrix:") + kCrLf +
         "There is a non-positive entry on the diagonal at position " + Trimmed(position) + "!" + kCrLf +
         MatrixBelow() + ScientificMatrixText(M, k, k, "Singular matrix:") + kCrLf + kOuterProductSentence +
         ZeroRowNote(M, MatrixRowSubject::Parameters);
}

std::string SingularMomentProductText(const Eigen::MatrixXd& A) {
  const int m = static_cast<int>(A.rows());
  return std::string("W is (near) singular!") + kCrLf + "Attempt to invert a singular matrix. Respecify your model!" +
         kCrLf + ScientificMatrixText(A, m, m, "Singular matrix A:") + kCrLf +
         "This is the average of the outer products of the vectors of unconditional moments" +
         ZeroRowNote(A, MatrixRowSubject::Moments);
}

}  // namespace tav
