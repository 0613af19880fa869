/*
 * Writes the texts of a GARCH estimation: the model's label and equation, the parameter names, the
 * notes on how the simplex runs ended, and the results. WriteGarchResults first settles which
 * variance parameters lie on their lower bound 0, because the ending note, the warnings and the
 * table all depend on it. The note functions return an empty string when there is nothing to say,
 * and the results then leave that note out. Labels and estimates are matched by index throughout.
 */
#include "text/timeseries/garch_text.h"

#include <algorithm>
#include <cmath>

#include "num/regression/parameter_inference.h"
#include "text/core/information_criteria_text.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/optim/iteration_ending.h"
#include "text/optim/simplex_ending.h"

namespace tav {

namespace {

// The likelihood refuses every point at or below 0, so the simplex stops
// short of that bound; besides an estimate below the bound's margin
// (GarchParametersOnBound), one this small against its standard error (its
// t-value prints as 0.000) is the bound itself within the precision of the
// search.
constexpr double kOnBoundTValue = 5e-4;

// onBound holds indices into labels counted from 0; they are used as they come, without a range
// check.
std::string OnBoundNames(const std::vector<std::string>& labels, const std::vector<int>& onBound) {
  std::vector<std::string> names;
  names.reserve(onBound.size());
  for (const int i : onBound) names.push_back(labels[static_cast<size_t>(i)]);
  return ListedInASentence(names);
}

// Gives "gamma(1)L" for lag 1 and "gamma(2)L^2" for lag 2.
std::string LagTerm(const std::string& name, int j) {
  return name + "(" + Whole(j) + ")L" + (j == 1 ? "" : "^" + Whole(j));
}

}  // namespace

// Takes the largest lags, not the number of lags: ARCH lags 1 and 4 alone give "ARCH(4)", and with
// GARCH lag 1 added "GARCH(4,1)", the ARCH order first.
std::string GarchModelLabel(const GarchLags& lags) {
  const int p = lags.largestArchLag(), q = lags.largestGarchLag();
  return q == 0 ? "ARCH(" + Whole(p) + ")" : "GARCH(" + Whole(p) + "," + Whole(q) + ")";
}

// GARCH lag 1 with ARCH lags 1 and 2 gives "[1 - gamma(1)L]V(t) = d + [beta(1)L +
// beta(2)L^2]u(t)^2, ", followed by the lines that explain the symbols.
std::string GarchSpecificationText(const GarchLags& lags) {
  std::string s;
  const auto& garch = lags.groups[GarchLags::Garch];
  const auto& arch = lags.groups[GarchLags::Arch];
  if (!garch.empty()) {
    s = "[1";
    for (int j : garch) s += " - " + LagTerm("gamma", j);
    s += "]";
  }
  s += "V(t) = ";
  // Breaks a long left side: GARCH lags 1 to 3 make 50 characters and stay on the line, lags 1 to
  // 4 make 64 and do not.
  if (s.size() > 60) s += kCrLf;
  s += "d";
  if (!arch.empty()) {
    s += " + [";
    for (size_t i = 0; i < arch.size(); ++i) s += (i == 0 ? "" : " + ") + LagTerm("beta", arch[i]);
    s += "]";
  }
  return s + "u(t)^2, " + kCrLf + "where u(t) = Y(t) - mu, " + kCrLf + "V(t) is its conditional variance, " + kCrLf +
         "d is a constant, and L is the lag operator. " + kCrLf +
         "All the parameters in V(t) should be non-negative.  ";
}

// The order is mu, d, the gammas, then the betas, and has to match the order of the estimates,
// since labels are looked up by parameter index. The variance parameters start with d at index 1.
std::vector<std::string> ConstantMeanGarchLabels(const GarchLags& lags) {
  std::vector<std::string> labels = {"mu", "d"};
  for (int j : lags.groups[GarchLags::Garch]) labels.push_back("gamma(" + Whole(j) + ")");
  for (int j : lags.groups[GarchLags::Arch]) labels.push_back("beta(" + Whole(j) + ")");
  return labels;
}

std::string GarchRunEndingText(IterationEnding ending, const std::vector<std::string>& labels,
                               const std::vector<int>& onBound) {
  if (ending == IterationEnding::Converged) return "The simplex iteration has converged.";
  std::string note = IterationEndingText(ending, EndingWording::GarchBeside);
  // The names are added only when the run itself ended on the bound and the caller knows which
  // parameters are there.
  if (ending == IterationEnding::OnBound && !onBound.empty())
    note += " On the lower bound 0: " + OnBoundNames(labels, onBound) + ".";
  return note;
}

std::string GarchUnconfirmedText(const GarchSearchSummary& search) {
  if (search.confirmed()) return {};
  // "Only one" is fixed wording, so it relies on confirmed() being false just when a single start
  // got there.
  return "Only one of the " + Whole(search.starts) + " starts of the simplex iteration reached this log-likelihood. " +
         SimplexOtherEndsLine(search.otherEnds, "Log-Likelihood", true, {}, OtherEndsReading::Worse) + ".";
}

std::string GarchExplosiveText(double persistence) {
  // Written as a negated comparison so that a NaN persistence gives no warning either. Exactly 1
  // does warn, as does a gamma of 0.92 with a beta of 0.1, which sum to 1.02.
  if (!(persistence >= 1.0)) return {};
  return "Warning: the estimated variance process is explosive: its persistence (the sum of the GARCH and ARCH "
         "coefficients) is " +
         Trimmed(FormatNum(persistence, "###########0.000000")) +
         ", not below 1, so the variance has no finite long-run level and a shock to it never dies out.";
}

std::string GarchStartsText(const GarchSearchSummary& search) {
  // No starts recorded means no line, not a line that reports 0 starts.
  if (search.starts == 0) return {};
  return "Starts of the simplex iteration: " + Whole(search.starts) + " (seed " + std::to_string(search.seed) + "), " +
         Whole(search.reached) + " of them at the estimates below.";
}

GarchResultsText WriteGarchResults(const GarchResultsInputs& in) {
  GarchResultsText out;
  const int m = static_cast<int>(in.b.size());
  std::string& t = out.text;
  t += kCrLf;
  t += std::string("The likelihood has been maximized using the simplex method of ") + kCrLf;
  t += std::string("Nelder and Mead.") + kCrLf;
  if (std::string starts = GarchStartsText(in.search); !starts.empty()) {
    WrapText(starts, 72);
    t += starts;
  }
  t += kCrLf;
  const ParameterInference inference{in.b, in.V, in.n};
  std::vector<bool> onBound(static_cast<size_t>(m), false);
  // First of two tests for the bound, on the estimates themselves. It also takes the mean squared
  // residual rss / n, with 0 standing in when there are no observations.
  for (int i : GarchParametersOnBound(std::span<const double>(in.b.data(), static_cast<size_t>(m)),
                                      in.firstVarianceParameter, in.n > 0 ? in.rss / in.n : 0.0))
    onBound[static_cast<size_t>(i)] = true;
  bool anyOnBound = false;
  for (int i = in.firstVarianceParameter; i < m; ++i) {
    // Second test, on the t-value: an estimate of 0.00003 with a standard error of 0.1 has 0.0003
    // and counts as on the bound. Mean parameters are left out, since a value near 0 is nothing
    // special for them.
    if (inference.hasTValue(i) && std::abs(inference.tValue(i)) < kOnBoundTValue)
      onBound[static_cast<size_t>(i)] = true;
    anyOnBound = anyOnBound || onBound[static_cast<size_t>(i)];
  }
  // Converged runs whose estimate lies on the bound are titled as ending there.
  std::string note = IterationEndingText(OnBoundIf(in.ending, anyOnBound), EndingWording::Garch);
  if (!note.empty()) {
    WrapText(note, 72);
    t += note;
  }
  // The loop takes each text by value because WrapText changes it in place.
  for (std::string warning : {GarchUnconfirmedText(in.search), GarchExplosiveText(in.persistence)})
    if (!warning.empty()) {
      WrapText(warning, 72);
      t += warning;
    }
  for (int i = in.firstVarianceParameter; i < m; ++i)
    if (onBound[static_cast<size_t>(i)]) {
      std::string bound = "Warning: the estimate of " + in.labels[static_cast<size_t>(i)] +
                          " lies on its lower bound 0. The likelihood has no interior maximum there, so this is "
                          "no converged estimate, and no t-value or p-value is given for it, as the normal "
                          "approximation does not hold on a bound.";
      WrapText(bound, 72);
      t += bound;
    }
  t += std::string("Maximum likelihood estimation results:") + kCrLf + kCrLf;

  // The four columns start with their headings, so parameter i stands at index i + 1. Each pass of
  // the loop must add one entry to every column, or the rows below would mix parameters.
  std::vector<std::string> label = {"Parameters"}, est = {"ML estimate"}, tv = {"t-value"}, pv = {"[p-value]"};
  for (int i = 0; i < m; ++i) {
    label.push_back(in.labels[static_cast<size_t>(i)]);
    // An estimate on the bound is 0 within the search's precision.
    est.push_back(Trimmed(onBound[static_cast<size_t>(i)] ? FormatNum(in.b(i), "###########0.000000")
                                                          : FormatNumFourSignificant(in.b(i), "###########0.000000")));
    // Comes before the check for a t-value, so a parameter on the bound whose t-value cannot be
    // computed does not end the report.
    if (onBound[static_cast<size_t>(i)]) {
      tv.push_back("lower bound");
      // The empty entry keeps this column as long as the others.
      pv.push_back("");
      continue;
    }
    if (!inference.hasTValue(i)) {
      // Counted from 1, like the number in the message. The return leaves out.table empty, and the
      // text stops after the message, without the fit statistics.
      out.failedTValue = i + 1;
      t += std::string(kCrLf) + "Error while calculating t-value of parameter no." + NumToText(i + 1) + kCrLf;
      return out;
    }
    tv.push_back(Trimmed(FormatNum(inference.tValue(i), "#######0.000")));
    pv.push_back("[" + FormatNum(inference.pValue(i), "0.00000") + "]");
  }
  const auto width = [](const std::vector<std::string>& c) {
    size_t w = 0;
    for (const auto& s : c) w = std::max(w, s.size());
    return w;
  };
  // Widths include the headings, so the table is built only after all the cells are known.
  const size_t wl = width(label) + 1, we = width(est), wt = width(tv), wp = width(pv);
  // Runs to m inclusive, because row 0 is the heading.
  for (int i = 0; i <= m; ++i) {
    std::string row =
        PadRight(label[i], wl) + " " + PadLeft(est[i], we) + " " + PadLeft(tv[i], wt) + " " + PadLeft(pv[i], wp);
    // A row on a bound has no p-value to fill its last column.
    row.erase(row.find_last_not_of(' ') + 1);
    out.table.push_back(std::move(row));
  }
  for (const auto& line : out.table) t += line + kCrLf;
  t += std::string("[The two-sided p-values are based on the normal approximation]") + kCrLf + kCrLf;
  // Uses n - m degrees of freedom: rss = 90, n = 100 and m = 10 give 1 and an s.e. of 1. With n
  // not above m the s.e. is shown as 0.
  const double s2 = in.n - m > 0 ? in.rss / (in.n - m) : 0.0;
  t += "Log-Likelihood = " + FormatNum(in.logLikelihood, "00.000000000E+00") + kCrLf;
  t += "RSS            = " + FormatNum(in.rss, "00.000000000E+00") + kCrLf;
  t += "s.e.           = " + FormatNum(std::sqrt(s2), "00.000000000E+00") + kCrLf;
  // A constant series leaves no variation to explain.
  t += "R-square       = " +
       (in.tss > 0.0 ? FormatNum(1.0 - in.rss / in.tss, "0.0000")
                     : std::string("not defined (the series is constant)")) +
       kCrLf;
  t += "n              = " + FormatNum(in.n, "################0") + kCrLf;
  // All m parameters count here, those on the bound included.
  const GarchCriteria ic = GarchInformationCriteria(in.logLikelihood, in.n, m, in.criteriaShift);
  if (ic.status == NumericStatus::Success) {
    t += InformationCriteriaBlock(ic.akaike, ic.hannanQuinn, ic.schwarz);
  } else {
    t += std::string("Information criteria: not defined for a sample of one observation") + kCrLf;
  }
  t += kCrLf;
  // An empty route selects the short wording; otherwise the text names the route and states the
  // condition on the error e(t).
  if (in.showVariance) {
    std::string e =
        in.route.empty()
            ? "If the model is correctly specified, then the parameter estimators minus their true values, times the "
              "square root of the sample size n, are (asymptotically) jointly normally distributed with zero mean "
              "vector and variance matrix:"
            : "If the model is correctly specified, in the sense that the conditional expectation of the error e(t) "
              "relative to the X variables and all lagged dependent (Y) variables and lagged X variables equals "
              "zero, then the " +
                  in.route +
                  " parameter estimators minus their true values, times the square root of the sample size n, are "
                  "(asymptotically) jointly normally distributed with zero mean vector and variance matrix:";
    // Only the sentence is wrapped; the matrix is appended afterwards so that its rows keep their
    // layout.
    WrapText(e, 72);
    t += kCrLf + e + ScientificMatrixText(in.V, m, m, "") + kCrLf;
  } else {
    t += kCrLf;
  }
  return out;
}

}  // namespace tav
