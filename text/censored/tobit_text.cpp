#include "text/censored/tobit_text.h"

#include <algorithm>
#include <cmath>

#include "num/nonlinear/nonlinear_inference.h"
#include "num/regression/parameter_inference.h"
#include "text/core/information_criteria_text.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/optim/iteration_ending.h"

namespace tav {

namespace {

constexpr const char* kAborted = "Program aborted!";

// The lines of a text whose lines end in CR LF, as a list reads them back.
std::vector<std::string> ReadBack(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string ModelLine(int k) {
  switch (k) {
    case 1:
      return "Y* = b(1)X(1) + u,";
    case 2:
      return "Y* = b(1)X(1) + b(2)X(2) + u,";
    case 3:
      return "Y* = b(1)X(1) + b(2)X(2) + b(3)X(3) + u,";
    default:
      return "Y* = b(1)X(1) + ... + b(" + Whole(k) + ")X(" + Whole(k) + ") + u,";
  }
}

std::vector<std::string> CriteriaLines(double ll, double n, int parameters) {
  const InformationCriteria ic = LikelihoodInformationCriteria(ll, n, parameters);
  std::vector<std::string> lines = InformationCriteriaLines(ic.akaike, ic.hannanQuinn, ic.schwarz);
  lines.insert(lines.begin(), "Information criteria:");
  return lines;
}

std::vector<std::string> VarianceLines(const Eigen::MatrixXd& V, int k) {
  std::string explanation =
      "If the model is correctly specified then the maximum likelihood parameter estimators b(1),";
  explanation += k == 2 ? "b(2)," : "..,b(" + Whole(k) + "),";
  explanation +=
      " minus their true values, times the square root of the sample size n, are (asymptotically) jointly normally "
      "distributed with zero mean vector and variance matrix:";
  WrapText(explanation, 72);
  std::vector<std::string> lines = ReadBack(explanation);
  lines.push_back("");
  for (const std::string& row : ScientificMatrixListItems(V, k, k, "")) lines.push_back(row);
  lines.push_back("");
  return lines;
}

}  // namespace

std::vector<std::string> TobitModelLines() {
  return {"Tobit model:", "y = y* if y* > 0, y = 0 if y* <= 0, where y* = b'x + u",
          "with x the vector of regressors, b the parameter vector,", "and u a N(0,s^2) distributed error term.", ""};
}

std::vector<std::string> TobitZeroFrequencyLines(int zeros, int n) {
  const double share = n > 0 ? 100.0 * zeros / n : 0.0;
  return {"Frequency of Y = 0: " + LeftTrimmed(FormatNum(share, "##0.00")) + "%",
          "(" + Whole(zeros) + " out of" + NumToText(n) + ")"};
}

std::vector<std::string> TobitIterationEndLines(bool converged, int iterations, double change, double percentChange) {
  std::vector<std::string> lines;
  if (converged) {
    lines.push_back("Newton iteration successfully completed after" + NumToText(iterations) + " iterations");
  } else {
    lines = {"WARNING:", Trimmed(TobitIterationTitle(false, iterations)),
             "Number of iterations has reached the maximum. Check your model specification.",
             "There may be an identification problem!",
             "The results below may NOT be genuine maximum likelihood estimates!"};
  }
  for (const std::string& line : NewtonChangeLines(change, percentChange)) lines.push_back(line);
  return lines;
}

std::string TobitIterationTitle(bool converged, int iterations) {
  if (converged) return " Tobit estimation results";
  return " Newton iteration aborted after" + NumToText(iterations) + " iterations";
}

std::vector<std::string> TobitFailureLines(TobitFailure failure, int iterations) {
  switch (failure) {
    case TobitFailure::None:
    case TobitFailure::Cancelled:
      return {};
    case TobitFailure::NoObservations:
      return {"There are no observations in the estimation sample (n = 0): nothing can be estimated.", kAborted};
    case TobitFailure::SingularStart:
      return {"There is too much multicollinearity among the X variables!", "Respecify your model!"};
    case TobitFailure::TooFewUncensored:
      return {"The censoring leaves too few observations: a combination of the X",
              "variables fits every uncensored Y (Y > 0) exactly while it lies at or",
              "below 0 at every censored one, so the likelihood rises without end",
              "as s falls to 0. No maximum likelihood estimate exists.", "Respecify your model!"};
    case TobitFailure::CensoredSeparated:
      return {"The censoring leaves too few observations: a combination of the X",
              "variables that is 0 at every uncensored observation lies below 0 at",
              "some censored ones and above 0 at none, so these are predicted",
              "perfectly and the likelihood rises without end along it.",
              "No maximum likelihood estimate exists.",
              "Respecify your model!"};
    case TobitFailure::SingularStep:
    case TobitFailure::SingularInformation:
      return {"Attempt to invert a (near-)singular information matrix.", kAborted};
    case TobitFailure::EvaluationFailed:
      return {
          "The log-likelihood or its derivatives could not be evaluated after" + NumToText(iterations) + " iterations.",
          kAborted};
  }
  return {};
}

TobitResultsText WriteTobitResults(const TobitResultsInputs& in) {
  TobitResultsText out;
  std::vector<std::string>& lines = out.lines;
  const int k = static_cast<int>(in.b.size());
  const int m = k + 1;
  lines = {"", "Tobit model: Y = max(Y*,0), with", ModelLine(k),
           "where u is distributed N(0,s^2), conditional on the X variables.", ""};
  if (!in.converged) lines.push_back(kNewtonNotConvergedLine);
  lines.push_back("");
  lines.push_back("Maximum likelihood estimation results:");
  out.tablePosition = static_cast<int>(lines.size());
  lines.push_back(PadRight("Variable", 30) + " ML estimates       (t-value)");
  lines.push_back(std::string(30, ' ') + "                    [p-value]");

  ParameterInference inference;
  inference.b.resize(m);
  inference.b.head(k) = in.b;
  inference.b(k) = in.s;
  inference.V = in.V;
  inference.n = in.n;
  const size_t w = Whole(k).size();
  std::vector<std::string> labels, estimates, tValues, pValues;
  for (int i = 0; i < m; ++i) {
    std::string variable = "standard error of u";
    if (i < k) {
      const std::string name = i < static_cast<int>(in.regressorNames.size()) ? in.regressorNames[i] : "";
      variable = "x(" + Whole(i + 1) + ")=" + Trimmed(StripQuotesCopy(name, 0));
    }
    if (variable.size() > 30) variable = variable.substr(0, 28) + "..";
    const std::string parameter = i < k ? "b(" + Whole(i + 1) + ")=" : "s=";
    labels.push_back(PadRight(variable, 30) + " " + PadRight(parameter, w + 5));
    // Away from the maximum no variance is formed, so none is asked of it.
    if (in.converged && !inference.hasTValue(i)) {
      out.failedParameter = i;
      lines.push_back("Error while calculating t-value");
      return out;
    }
    estimates.push_back(LeftTrimmed(FormatNumFourSignificant(inference.b(i), "#########0.0000000")));
    if (!in.converged) continue;
    tValues.push_back("(" + LeftTrimmed(FormatNum(inference.tValue(i), "#########0.0000")) + ")");
    pValues.push_back("[" + FormatNum(inference.pValue(i), "0.00000") + "]");
  }
  size_t Le = 0, Lt = 0;
  for (int i = 0; i < m; ++i) Le = std::max(Le, estimates[i].size());
  for (const std::string& t : tValues) Lt = std::max(Lt, t.size());
  std::vector<std::string> rows;
  rows.reserve(static_cast<size_t>(m));
  if (!in.converged) {
    // The last estimates alone: away from the maximum the information
    // matrix gives no t-value or p-value that means what they say.
    for (int i = 0; i < m; ++i) rows.push_back(labels[i] + PadLeft(estimates[i], Le + 1));
    lines[out.tablePosition] = PadRight("Variable", 30) + " Last estimates";
    lines.erase(lines.begin() + out.tablePosition + 1);
    for (int i = 0; i < m; ++i) {
      lines.push_back(rows[i]);
      if (i < k) out.waldLabels.push_back(rows[i]);
    }
    lines.push_back(kNewtonNoInferenceLine);
  } else {
    for (int i = 0; i < m; ++i) rows.push_back(labels[i] + PadLeft(estimates[i], Le + 1) + PadLeft(tValues[i], Lt + 1));
    const size_t L = rows[0].size();
    lines[out.tablePosition] =
        (PadRight(PadRight("Variable", 30) + " ML estimates", L - 9)).substr(0, L - 9) + "(t-value)";
    lines[out.tablePosition + 1] = std::string(L - 9, ' ') + "[p-value]";
    for (int i = 0; i < m; ++i) {
      lines.push_back(rows[i]);
      lines.push_back(PadLeft(pValues[i], L));
      if (i < k) out.waldLabels.push_back(rows[i]);
    }
    lines.push_back("[The p-values are two-sided and based on the normal approximation]");
  }
  lines.push_back("");
  const auto summary = [](const std::string& caption, const std::string& value) {
    return PadRight(caption, 20) + PadLeft(value, 20);
  };
  lines.push_back(summary("Log likelihood:", FormatNum(in.logLikelihood, "0.00000000000E+000")));
  // A sample whose y never varies has no R^2; it is shown as 0.
  lines.push_back(summary("Pseudo R^2:", FormatNum(in.tss > 0 ? 1 - in.ssr / in.tss : 0.0, "0.00000")));
  lines.push_back(summary("Sample size (n):", FormatNum(in.n, "######0")));
  for (const std::string& line : CriteriaLines(in.logLikelihood, in.n, m)) lines.push_back(line);
  lines.push_back("");
  lines.push_back("");
  // The variance describes the estimator at the maximum only.
  if (in.converged)
    for (const std::string& line : VarianceLines(in.V, k)) lines.push_back(line);
  return out;
}

std::string TobitResidualName(const std::string& yName) { return "Tobit residuals of Y = " + yName + " (= y-E(y|x))"; }
std::string TobitResponseName(const std::string& yName) { return "Tobit response of y " + yName + " (= E(y|x))"; }

}  // namespace tav
