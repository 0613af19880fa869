/*
 * Turns the numbers of a proportional hazard estimation into the captions, tables and messages the
 * user reads. Parameters are held in one vector throughout: the betas of the covariates first,
 * then the alphas, then any coefficients of the heterogeneity, and names and bounds are looked up
 * by the same zero-based position. Tables are built as text cells first and padded to the widest
 * cell afterwards. WriteHazardResults brings the pieces together and writes a full or a short
 * report depending on whether it is given a variance matrix.
 */
#include "text/duration/hazard_text.h"

#include <algorithm>
#include <cmath>

#include "num/distributions/distributions.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/nonlinear/nonlinear_results_text.h"

namespace tav {
namespace {

// Trims the formatted number so that callers can measure its width and pad it themselves.
std::string Fmt(double v, const char* pattern) { return Trimmed(FormatNum(v, pattern)); }

// Gives the positions in [from, to) whose parameter ended on a bound, counted from the start of
// the whole vector and not from "from". The bounds may be fewer than the parameters; those without
// an entry count as interior.
std::vector<size_t> OnBound(const std::vector<BoundSide>& bounds, int from, int to) {
  std::vector<size_t> out;
  for (int i = from; i < to && static_cast<size_t>(i) < bounds.size(); ++i)
    if (bounds[static_cast<size_t>(i)] != BoundSide::Interior) out.push_back(static_cast<size_t>(i));
  return out;
}

// "beta(1)", "beta(1) and alpha(2)", "beta(1), beta(2) and alpha(1)".
std::string NamesOf(const std::vector<std::string>& names, const std::vector<size_t>& indices) {
  std::vector<std::string> listed;
  listed.reserve(indices.size());
  // A position without a name is listed as an empty string, so a short list of names is not read
  // past its end.
  for (const size_t i : indices) listed.push_back(i < names.size() ? names[i] : "");
  return ListedInASentence(listed);
}

// The bounds of the betas were the user's on the first stage's form; those
// of the alphas and of the heterogeneity's coefficients are the program's
// and no form changes them.
std::string HazardBoundAdvice(const std::vector<std::string>& names, const std::vector<BoundSide>& bounds, int k) {
  // The first k positions are the betas and the rest belongs to the program, which is why k splits
  // the advice. With k = 2 and five bounds, positions 0 and 1 are betas and 2 to 4 are the others.
  const std::vector<size_t> betas = OnBound(bounds, 0, k);
  const std::vector<size_t> others = OnBound(bounds, k, static_cast<int>(bounds.size()));
  std::string s;
  if (!betas.empty())
    s = "Widen the bounds of " + NamesOf(names, betas) +
        " in the first stage's list of parameter bounds and estimate again, unless the bound belongs to the "
        "model.";
  if (!others.empty())
    s += std::string(s.empty() ? "" : " ") + "The bounds of " + NamesOf(names, others) +
         " are fixed: the baseline hazard or the heterogeneity chosen does not suit these durations; choose "
         "another option.";
  // Empty when nothing is on a bound.
  return s;
}

}  // namespace

// Prints a row for each order tried and then the order each criterion prefers. Orders that did not
// converge are shown but cannot be chosen; those on a bound are marked and still compete.
std::string HeterogeneityOrderTable(const std::vector<HeterogeneityOrderFit>& fits, bool floatingPoint) {
  const char* pattern = floatingPoint ? "0.000000000E+000" : "##########0.000000";
  constexpr size_t w = 17;
  std::string s = std::string("Information criteria of the orders q of the heterogeneity distribution:") + kCrLf +
                  "  q" + PadLeft("Log-likelihood", w) + PadLeft("Parameters", 12) + PadLeft("Akaike", w) +
                  PadLeft("Hannan-Quinn", w) + PadLeft("Schwarz", w) + kCrLf;
  // The first of equal smallest values keeps the lower order.
  int best[3] = {0, 0, 0};
  // A best order of 0 means that none has been found yet, so these zeros are not compared with
  // anything. It also means that real orders must start at 1.
  double smallest[3] = {0, 0, 0};
  for (const HeterogeneityOrderFit& f : fits) {
    // The sequence must match the column headings, because the last row prints the chosen orders
    // by the same positions.
    const double c[3] = {f.criteria.akaike, f.criteria.hannanQuinn, f.criteria.schwarz};
    s += PadLeft(Whole(f.order), 3) + PadLeft(Fmt(f.logLikelihood, pattern), w) + PadLeft(Whole(f.parameters), 12);
    for (double v : c) s += PadLeft(Fmt(v, pattern), w);
    if (!f.converged()) {
      s += "  not converged";
    } else {
      if (f.onBound) s += "  on a bound";
      for (int i = 0; i < 3; ++i)
        if (best[i] == 0 || c[i] < smallest[i]) {
          // Values of 2.10, 2.05 and 2.05 for q = 1, 2 and 3 choose q = 2.
          best[i] = f.order;
          smallest[i] = c[i];
        }
    }
    s += kCrLf;
  }
  // Testing the first criterion is enough: the first converged order fills the three entries
  // together.
  if (best[0] == 0) return s + "No order converged, so none is chosen by the criteria." + kCrLf;
  // The label spans the q, log-likelihood and parameters columns, 3 + 17 + 12 = 32 characters, so
  // that each chosen order lands under its criterion.
  s += PadRight("Smallest at q =", 3 + w + 12);
  for (int order : best) s += PadLeft(Whole(order), w);
  return s + kCrLf;
}

std::string HazardOptionName(HazardOption option) {
  switch (option) {
    case HazardOption::PiecewiseLinear:
      return "Piecewise linear integrated hazard";
    case HazardOption::Weibull:
      return "Weibull baseline hazard";
    case HazardOption::GeneralizedWeibull:
      return "Generalized Weibull baseline hazard";
    case HazardOption::Unimodal:
      return "Unimodal baseline hazard";
    case HazardOption::GeneralizedUnimodal:
      return "Generalized unimodal baseline hazard";
  }
  // Reached only by a value outside the named options. The switch has no default, so a compiler
  // can warn when a new option is not handled.
  return "";
}

std::string HazardOptionCaption(HazardOption option) {
  const int o = static_cast<int>(option);
  return "Option " + Whole(o) + (o == 0 ? " (default): " : ": ") + HazardOptionName(option);
}

// The piecewise linear option is named after its integrated hazard already, so prefixing it as the
// others are would say "integrated" twice.
std::string IntegratedHazardCaption(HazardOption option) {
  if (option == HazardOption::PiecewiseLinear) return "Piecewise linear integrated baseline hazard";
  std::string name = HazardOptionName(option);
  // Lowers the first letter for use within the caption, except where the name starts with the
  // proper name Weibull: "Integrated unimodal baseline hazard" but "Integrated Weibull baseline
  // hazard". The cast to unsigned char is needed because std::tolower is undefined for negative
  // values.
  if (name.rfind("Weibull", 0) != 0) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  return "Integrated " + name;
}

// The option name of the piecewise case speaks of the integrated hazard, which would be wrong
// above a plot of the hazard itself.
std::string HazardCurveCaption(HazardOption option) {
  return option == HazardOption::PiecewiseLinear ? "Piecewise linear baseline hazard" : HazardOptionName(option);
}

// Names count from 1 and positions from 0: k = 2 and M = 1 give beta(1), beta(2), alpha(1), so
// alpha(1) is at position 2. Heterogeneity coefficients get no name here.
std::vector<std::string> HazardParameterNames(int k, int M) {
  std::vector<std::string> names;
  for (int i = 1; i <= k; ++i) names.push_back("beta(" + Whole(i) + ")");
  for (int j = 1; j <= M; ++j) names.push_back("alpha(" + Whole(j) + ")");
  return names;
}

// Shows the bounds of parameter i in the units of the data, although the estimation may have run
// on rescaled durations. Parameters other than the alphas, and all parameters when units.unit()
// holds, are printed as given.
std::string HazardBoundsLine(const DurationUnits& units, int i, const std::string& name, double lower, double upper) {
  const int j = i - units.k;
  std::string middle = name;
  if (!units.unit() && j >= 0 && j < units.alphaCount) {
    if (units.WeibullConstant(j)) {
      // Not a pair of numbers in the data's units: the bounds hold for the
      // constant of the durations in the estimation's unit.
      const std::string scale =
          units.scale >= 1 ? Whole(units.scale) : Trimmed(FormatNum(units.scale, "0.###############"));
      // The factor between the two constants is scale^alpha(2), which depends on another
      // parameter, so the bounds cannot be converted to fixed numbers. The line bounds the product
      // instead, for example alpha(1)*12^alpha(2) at a scale of 12.
      middle = name + "*" + scale + "^alpha(2)";
    } else {
      // The other alphas change by a fixed power of the scale: at scale 10 and power 1, bounds of
      // 0.1 and 5 become 1 and 50. A positive scale keeps the lower bound below the upper one.
      const double f = std::pow(units.scale, units.AlphaPower(j));
      lower *= f;
      upper *= f;
    }
  }
  return Fmt(lower, "0.00000E+00") + " < " + middle + " < " + Fmt(upper, "0.00000E+00");
}

std::string HazardParameterLine(const Eigen::VectorXd& b) {
  std::string s;
  for (Eigen::Index i = 0; i < b.size(); ++i) {
    // Zero is taken out first because the other branch writes a sign in front of every number.
    // That branch formats the absolute value, so a negative number does not get two signs.
    if (b(i) == 0.0)
      s += "0.00000000000000";
    else
      s += (b(i) < 0 ? "-" : "+") + Fmt(std::abs(b(i)), "00.0000000E+000");
    s += " ";
  }
  return s;
}

std::string HazardSolutionText(double logLikelihood, const Eigen::VectorXd& b) {
  return "Log-Likelihood: " + Fmt(logLikelihood, "00.000000E+000") + kCrLf + "Parameters:" + kCrLf +
         HazardParameterLine(b);
}

// The criteria are divided by n, and smaller is better. With LL = -100, k = 3 and n = 100 they are
// 2.06, 2.0916 and 2.1382. Hannan-Quinn takes the log of log(n), so n must be above 1. The reduced
// form leaves out the number of parameters.
std::string HazardInformationCriteria(double LL, double n, int k, bool floatingPoint, bool reduced) {
  const char* llPattern = floatingPoint ? "0.000000000E+000"
                          : reduced     ? "#############0.000000"
                                        : "########################0.000000";
  const char* critPattern = floatingPoint ? "0.000000000E+000"
                            : reduced     ? "###############0.000000"
                                          : "########################0.000000";
  const double kk = k;
  std::vector<std::pair<std::string, std::string>> rows = {{"Log-likelihood:", Fmt(LL, llPattern)}};
  if (!reduced) rows.push_back({"Number of parameters:", Whole(kk)});
  rows.push_back({"Effective sample size (n):", Whole(n)});
  rows.push_back({"Information criteria:", ""});
  rows.push_back({"     Akaike:", Fmt(2 * kk / n - 2 * LL / n, critPattern)});
  rows.push_back({"     Hannan-Quinn:", Fmt((2 * kk * std::log(std::log(n)) - 2 * LL) / n, critPattern)});
  rows.push_back({"     Schwarz:", Fmt((kk * std::log(n) - 2 * LL) / n, critPattern)});
  // This is the longest label; a longer one would need to take its place here or its value would
  // fall out of line.
  const size_t w = std::string("Effective sample size (n):").size();
  std::string s;
  for (const auto& [label, value] : rows) s.append(PadRight(label, w)).append(" ").append(value).append(kCrLf);
  return s;
}

// A non-empty V selects the full report with t-values and p-values. The names must cover every
// parameter in b, as they are read without a check, and the number of covariate names is taken as
// the number of betas.
HazardResultsText WriteHazardResults(const HazardResultsInputs& in) {
  HazardResultsText out;
  const bool full = in.V.size() > 0;
  const int K = static_cast<int>(in.b.size());
  const int m = static_cast<int>(in.covariateNames.size());
  // Only the ending and the bounds are filled in, to borrow the title and the note of the
  // nonlinear results for this estimation.
  NonlinearEstimate ending;
  ending.ending = in.ending;
  ending.bounds = in.bounds;
  out.title = EstimateEndingTitle(ending);
  std::vector<std::vector<std::string>> cells;
  // Without a variance matrix the heading says "ML estimates" only if the search converged with
  // every parameter inside its bounds; otherwise the numbers are called last values.
  const bool estimate = in.ending == IterationEnding::Converged && OnBound(in.bounds, 0, K).empty();
  cells.push_back(full       ? std::vector<std::string>{"Parameters", "ML estimate", "t-value", "p-value"}
                  : estimate ? std::vector<std::string>{"Parameters", "ML estimates"}
                             : std::vector<std::string>{"Parameters", "Last values"});
  const ParameterInference inf{in.b, in.V, in.n};
  for (int i = 0; i < K; ++i) {
    const BoundSide side =
        static_cast<size_t>(i) < in.bounds.size() ? in.bounds[static_cast<size_t>(i)] : BoundSide::Interior;
    // An estimate on its bound is the bound within the search's precision.
    std::vector<std::string> row{in.names[static_cast<size_t>(i)],
                                 in.floatingPoint ? Fmt(in.b(i), "0.0000000E+00")
                                 : side != BoundSide::Interior
                                     ? Fmt(in.b(i), "###########0.000000")
                                     : Trimmed(FormatNumFourSignificant(in.b(i), "###########0.000000"))};
    if (full) {
      if (side != BoundSide::Interior) {
        row.push_back(side == BoundSide::Lower ? "lower bound" : "upper bound");
        // The empty p-value keeps the row at four cells like the heading, with the bound's side
        // standing in the t-value column.
        row.push_back("");
      } else {
        row.push_back(Fmt(inf.tValue(i), "#######0.000"));
        row.push_back(Fmt(inf.pValue(i), "0.00000"));
      }
    }
    cells.push_back(row);
  }
  // Sized by the heading, so no row may have more cells than the heading has.
  std::vector<size_t> w(cells[0].size(), 0);
  for (const auto& row : cells)
    for (size_t c = 0; c < row.size(); ++c) w[c] = std::max(w[c], row[c].size());
  std::vector<std::string> lines;
  for (const auto& row : cells) {
    std::string line = PadRight(row[0], w[0]);
    for (size_t c = 1; c < row.size(); ++c) line += " " + PadLeft(row[c], w[c]);
    lines.push_back(line);
  }
  std::string& s = out.text;
  s += kCrLf;
  s += SimplexMethodNote(ObjectiveMode::NegativeLogLikelihood, 75);
  s += kCrLf;
  s += kCrLf;
  const std::string note = EstimateEndingNote(ending, NamesOf(in.names, OnBound(in.bounds, 0, K)),
                                              HazardBoundAdvice(in.names, in.bounds, m));
  if (!note.empty()) s += note + kCrLf + kCrLf;
  s += std::string("Estimation results:") + kCrLf;
  for (size_t r = 0; r < lines.size(); ++r) {
    std::string covariate;
    if (r == 0 && m > 0) covariate = "Covariates";
    if (r >= 1 && static_cast<int>(r) <= m) covariate = in.covariateNames[r - 1];
    s.append(lines[r]).append(covariate.empty() ? "" : " " + covariate).append(kCrLf);
    out.modelLines.push_back(lines[r] + " " + covariate);
    // Row 0 is the heading, so row r belongs to parameter r - 1. The labels leave the heading out
    // and therefore share the parameters' positions, while modelLines keeps it and is one longer.
    if (r >= 1) out.labels.push_back(lines[r]);
  }
  s += kCrLf;
  if (full) {
    s += std::string("The two-sided p-values are based on the normal approximation") + kCrLf + kCrLf;
    s += HazardInformationCriteria(in.logLikelihood, in.n, K, in.floatingPoint, false) + kCrLf;
    if (in.showVariance) {
      AppendWrappedText(s,
                        "If the model is correctly specified then the ML parameter estimators minus their true "
                        "values, times the square root of the sample size n, are (asymptotically) jointly "
                        "normally distributed with zero mean vector and variance matrix: ",
                        75);
      // V is the variance of the differences after scaling by the square root of n, as the
      // sentence before it says. A diagonal entry of 4 at n = 100 thus means a standard error of
      // sqrt(4/100) = 0.2.
      s += std::string(kCrLf) + kCrLf + ScientificMatrixText(in.V, K, K, "") + kCrLf;
    }
  } else {
    s += kCrLf;
    s += HazardInformationCriteria(in.logLikelihood, in.n, K, in.floatingPoint, true) + kCrLf;
  }
  return out;
}

// Returns an empty string when nothing failed, so the caller can test the text itself. The
// matrices are printed only for failures that concern them: A when it could not be inverted, V and
// A when the inverse has a bad diagonal.
std::string HazardVarianceFailureText(const HazardVariance& v) {
  // The size is taken from A and used for V as well, so V must have the same dimensions when it is
  // printed.
  const int K = static_cast<int>(v.A.rows());
  const std::string outer = "This is the average of the outer products of the vectors of derivatives";
  switch (v.failure) {
    case HazardVarianceFailure::None:
      return "";
    case HazardVarianceFailure::ScoreFailed:
      return std::string("Error") + kCrLf + "Unable to make the variance matrix of the ML estimates!" + kCrLf;
    case HazardVarianceFailure::Singular:
      return std::string("Attempt to invert a singular matrix. Respecify your model!") + kCrLf +
             ScientificMatrixText(v.A, K, K, "Singular matrix:") + kCrLf + outer;
    case HazardVarianceFailure::NonPositiveDiagonal:
      // The position is stored from 0 and shown from 1, so a stored 0 reads "position 1".
      return ScientificMatrixText(v.V, K, K, "Variance matrix:") + kCrLf +
             "There is a non-positive entry on the diagonal at position " + Whole(v.diagonalPosition + 1) + "!" +
             kCrLf + "This matrix is the inverse of the matrix below, which is probably near-singular. " + kCrLf +
             ScientificMatrixText(v.A, K, K, "Singular matrix:") + kCrLf + outer;
  }
  return "";
}

// Starts at the second entry of both vectors, so the first point is not shown. The integrated
// values must be at least as many as the points; with no points or one, only the heading is
// printed.
std::string PiecewiseHazardTable(const std::vector<double>& points, const std::vector<double>& integrated) {
  std::vector<std::string> c1{"Bracket point"}, c2{"Integrated hazard"};
  for (size_t j = 1; j < points.size(); ++j) {
    std::string p = Fmt(points[j], "########0.#######");
    // The decimals of the pattern are optional, so a whole number could end in a bare point, such
    // as "3.", which is removed.
    if (!p.empty() && p.back() == '.') p.pop_back();
    c1.push_back(p);
    c2.push_back(Fmt(integrated[j], "##################0.000000"));
  }
  size_t w1 = 0, w2 = 0;
  for (size_t i = 0; i < c1.size(); ++i) {
    w1 = std::max(w1, c1[i].size());
    w2 = std::max(w2, c2[i].size());
  }
  std::string s = kCrLf;
  for (size_t i = 0; i < c1.size(); ++i) s += PadRight(c1[i], w1) + " " + PadLeft(c2[i], w2) + kCrLf;
  return s;
}

}  // namespace tav
