#include "text/selection/selection_text.h"

#include <algorithm>
#include <cmath>

#include "num/distributions/distributions.h"
#include "num/regression/parameter_inference.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/discrete/discrete_text.h"
#include "text/nonlinear/nonlinear_results_text.h"
#include "text/optim/iteration_ending.h"

namespace tav {
namespace {

std::string Trim(std::string_view s) { return std::string(TrimBlanks(s)); }

}  // namespace

std::string SelectionSampleText(const SelectionSampleFacts& f) {
  std::string t = kCrLf;
  t += (f.first == f.firstAvailable && f.last == f.lastAvailable) ? "Chosen sample: Observations "
                                                                  : "Chosen subsample: Observations ";
  t += Whole(f.first) + " to " + Whole(f.last) + kCrLf;
  const int m0 = (f.last - f.first + 1) - f.n;
  if (m0 == 1) t += std::string("minus 1 missing value in between.") + kCrLf;
  if (m0 > 1) t += "minus " + Whole(m0) + " missing values in between." + kCrLf;
  t += "Effective sample size: " + Whole(f.n) + kCrLf;
  const double n = f.n;
  const double p = 100.0 * f.selected / n;
  t += "Frequency of " + f.dummyName + " = 1: " + Trim(FormatNum(p, "#0.00")) + kCrLf;
  const double a = 100.0 * f.kz / n;
  const double m = 100.0 * std::max(f.kx, f.kz) / n;
  if (p > 2 * m && p < 100 - 2 * a) return t;
  if (p > m && p < 100 - a) {
    t += "WARNING: This frequency is too ";
    if (p <= 2 * m) t += "low! ";
    if (p >= 100 - 2 * a) t += "high! ";
    t += std::string("The model may not be sufficiently identified.") + kCrLf;
  } else {
    t += std::string("OOPS: The model is not identified!") + kCrLf;
  }
  return t;
}

std::string ProbitIterationCaption(const DiscreteEstimate& e) {
  if (!e.converged) return " Newton iteration aborted after" + NumToText(e.iterations) + " iterations";
  return " Probit estimation results";
}

std::string ProbitSeparationText(const DiscreteEstimate& e, const std::vector<std::string>& zNames,
                                 const std::string& dummyName) {
  const int n = static_cast<int>(e.separation.predicted.size());
  std::string t = kCrLf;
  for (const std::string& line :
       SeparationLines(DiscreteModel::Probit, e.separation, zNames, n, static_cast<int>(zNames.size()),
                       {.estimated = false, .parameter = "c", .outcome = dummyName}))
    t += line + kCrLf;
  return t + "Program aborted!" + kCrLf;
}

std::string ProbitIterationReport(const DiscreteEstimate& e, double /*tolerance*/) {
  std::string t = kCrLf;
  if (!e.converged) {
    t += std::string("WARNING:") + kCrLf +
         "The number of iterations has reached the maximum. Check your model specification." + kCrLf +
         "There may be an identification problem!" + kCrLf +
         "The results below may NOT be genuine maximum likelihood estimates!" + kCrLf;
  } else {
    t += "Newton iteration successfully completed after" + NumToText(e.iterations) + " iterations" + kCrLf;
  }
  for (const std::string& line : NewtonChangeLines(e.change, e.percentChange)) t += line + kCrLf;
  return t;
}

ProbitResultsTable WriteProbitResults(const std::vector<std::string>& zNames, const Eigen::VectorXd& c,
                                      const Eigen::MatrixXd& V, double logLikelihood, double n) {
  ProbitResultsTable out;
  const int kz = static_cast<int>(c.size());
  const ParameterInference inf{c, V, n};
  std::vector<std::array<std::string, 4>> cells;
  cells.push_back({"Z variables", "c(.)", "(t-value)", "[p-value]"});
  for (int j = 0; j < kz; ++j) {
    if (!inf.hasTValue(j)) {
      out.failedAt = j + 1;
      return out;
    }
    std::string name = "Z(" + Whole(j + 1) + ")=" + zNames[static_cast<size_t>(j)];
    if (name.size() > 30) name = name.substr(0, 28) + "..";
    cells.push_back({name, FormatNum(c(j), "0.000000E+00"), "(" + Trim(FormatNum(inf.tValue(j), "#########0.00")) + ")",
                     " [" + FormatNum(inf.pValue(j), "0.00000") + "]"});
  }
  std::array<size_t, 4> w{};
  for (const auto& row : cells)
    for (size_t k = 0; k < 4; ++k) w[k] = std::max(w[k], row[k].size());
  for (const auto& row : cells)
    out.lines.push_back(PadRight(row[0], w[0]) + PadLeft(row[1], w[1] + 1) + PadLeft(row[2], w[2] + 1) +
                        PadLeft(row[3], w[3] + 1));
  std::string& t = out.text;
  t = std::string(kCrLf) + "Maximum likelihood estimation results:" + kCrLf;
  for (const std::string& line : out.lines) t += line + kCrLf;
  t += std::string("[The two-sided p-values are based on the normal approximation]") + kCrLf;
  t += "Log likelihood: " + Trim(FormatNum(logLikelihood, "0.00000000000E+000")) + kCrLf;
  t += "Sample size (n): " + Whole(n) + kCrLf + kCrLf;
  out.ok = true;
  return out;
}

std::vector<std::string> SelectionParameterNames(int kx, int kz) {
  std::vector<std::string> names;
  for (int j = 1; j <= kx; ++j) names.push_back("b(" + Whole(j) + ")");
  for (int j = 1; j <= kz; ++j) names.push_back("c(" + Whole(j) + ")");
  names.push_back("r");
  names.push_back("s");
  return names;
}

std::string InitialEstimatesText(const std::vector<std::string>& names, const Eigen::VectorXd& theta) {
  std::vector<std::string> values;
  size_t wl = 0, wv = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    values.push_back(Trim(FormatNum(theta(static_cast<Eigen::Index>(i)), "0.000000E+00")));
    wl = std::max(wl, names[i].size());
    wv = std::max(wv, values.back().size());
  }
  std::string t = std::string(kCrLf) + "Initial parameter estimates:" + kCrLf;
  for (size_t i = 0; i < names.size(); ++i) t += PadRight(names[i], wl) + " = " + PadLeft(values[i], wv) + kCrLf;
  return t;
}

namespace {
std::string ParameterLine(const std::vector<double>& x) {
  std::string s;
  for (double v : x) s += FormatNum(v, "00.0000000E+000 ");
  return s;
}
}  // namespace

std::string SimplexStateText(double counter, const std::string& objectiveName, double shownValue,
                             const std::vector<double>& x) {
  return "Iteration " + FormatNum(counter, "####0") + " " + objectiveName + ": " +
         FormatNum(shownValue, "00.000000E+000") + " Parameters:  " + kCrLf + ParameterLine(x);
}

std::string SimplexSolutionText(const std::string& objectiveName, double shownValue, const std::vector<double>& x) {
  return std::string("Optimal solution: ") + kCrLf + objectiveName + ": " + FormatNum(shownValue, "00.000000E+000") +
         " Parameters:  " + kCrLf + ParameterLine(x);
}

std::string FimlEndingNote(IterationEnding ending, const std::vector<BoundSide>& bounds,
                           const std::vector<std::string>& names) {
  std::string note;
  if (ending != IterationEnding::Converged) {
    AppendWrappedText(note,
                      "WARNING: The simplex iteration stopped without convergence (" +
                          IterationEndingText(ending, EndingWording::SelectionReason) +
                          "). The estimates below are NOT maximum likelihood estimates.",
                      75);
    note += kCrLf;
  }
  std::string onBound;
  for (size_t i = 0; i < bounds.size() && i < names.size(); ++i)
    if (bounds[i] != BoundSide::Interior)
      onBound += (onBound.empty() ? "" : ", ") + names[i] + (bounds[i] == BoundSide::Lower ? " (lower)" : " (upper)");
  if (!onBound.empty()) {
    AppendWrappedText(note,
                      "WARNING: The solution lies on a parameter bound: " + onBound +
                          ". The likelihood still rises beyond the bound, so the solution is not the maximum "
                          "likelihood estimate; these parameters have no t-value.",
                      75);
    note += kCrLf;
  }
  return note;
}

FimlResultsText WriteFimlResults(const FimlResultsInputs& in) {
  FimlResultsText out;
  const int d = static_cast<int>(in.theta.size());
  const ParameterInference inf{in.theta, in.V, in.n};
  // Short of a converged end the values stand alone: no variance describes
  // them, so no t-value, p-value or variance matrix is shown.
  const bool estimate = in.ending == IterationEnding::Converged;
  std::vector<std::array<std::string, 4>> T;
  T.push_back({"Parameters", estimate ? "ML estimates" : "Last values", estimate ? "t-value" : "",
               estimate ? "[p-value]" : ""});
  for (int i = 0; i < d; ++i) {
    const auto k = static_cast<size_t>(i);
    const BoundSide side = k < in.bounds.size() ? in.bounds[k] : BoundSide::Interior;
    std::array<std::string, 4> row;
    row[0] = in.names[k];
    row[1] = Trim(in.floatingPoint ? FormatNum(in.theta(i), "0.0000000E+00")
                                   : FormatNumFourSignificant(in.theta(i), "#####################0.000000"));
    if (!estimate) {
      // The values alone.
    } else if (side != BoundSide::Interior) {
      row[2] = side == BoundSide::Lower ? "on lower" : "on upper";
      row[3] = "bound";
    } else {
      if (!inf.hasTValue(i)) {
        out.failedAt = i + 1;
        return out;
      }
      row[2] = Trim(FormatNum(inf.tValue(i), "#######0.000"));
      row[3] = "[" + FormatNum(inf.pValue(i), "0.00000") + "]";
    }
    T.push_back(row);
  }
  std::array<size_t, 4> W{10, 12, 7, 9};
  for (const auto& row : T)
    for (size_t j = 0; j < 4; ++j) W[j] = std::max(W[j], row[j].size());
  std::vector<std::string> rows;
  rows.reserve(T.size());
  for (const auto& row : T)
    rows.push_back(estimate ? PadRight(row[0], W[0]) + " " + PadLeft(row[1], W[1]) + " " + PadLeft(row[2], W[2]) + " " +
                                  PadLeft(row[3], W[3])
                            : PadRight(row[0], W[0]) + " " + PadLeft(row[1], W[1]));
  std::string& t = out.text;
  t = kCrLf;
  t += in.methodNote;
  t += std::string(kCrLf) + kCrLf + "Full information maximum likelihood estimation results:" + kCrLf;
  t += FimlEndingNote(in.ending, in.bounds, in.names);
  for (const std::string& r : rows) t += r + kCrLf;
  t += std::string(estimate ? "[The two-sided p-values are based on the normal approximation]"
                            : "[No t-values or p-values: they hold at the maximum only, which was not reached]") +
       kCrLf;
  t += "Log-Likelihood = " +
       (in.floatingPoint ? FormatNum(in.logLikelihood, "0.000000000E+000") : Trim(NumToText(in.logLikelihood))) + kCrLf;
  t += "n = " + Whole(in.n) + kCrLf;
  t += InformationCriteriaText(in.logLikelihood, in.n, d, in.floatingPoint) + kCrLf;
  if (in.showVariance && estimate) {
    AppendWrappedText(t,
                      "If the model is correctly specified then the ML parameter estimators minus their true values, "
                      "times the square root of the sample size n, are (asymptotically) jointly normally distributed "
                      "with zero mean vector and variance matrix: ",
                      75);
    t += std::string(kCrLf) + kCrLf;
    t += ScientificMatrixText(in.V, d, d, "");
    t += kCrLf;
  }
  out.rows.assign(rows.begin() + 1, rows.end());
  out.ok = true;
  return out;
}

}  // namespace tav
