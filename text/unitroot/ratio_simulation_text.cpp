/*
 * Writes the report texts of two kinds of unit root tests, the HOAC tests and Breitung's ratio
 * test, and of simulated p-values under an autoregressive null model. The numbers come from the
 * result structures or from calls into the numerical code; what is decided here is wording,
 * rounding, alignment and which notes are needed. The HOAC report is built in two passes, since
 * its column widths depend on the values of both lines. The simulation texts are separate pieces
 * for the caller to put together, and they pair statistics with names by position.
 */
#include "text/unitroot/ratio_simulation_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "num/core/c_number.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

// Takes its argument by value because WrapText changes the string in place; the caller's text
// stays as it was.
std::string Wrapped(std::string text) {
  WrapText(text, 70);
  return text;
}

}  // namespace

// The defaults are literals here and are not read from HoacParameters, so a change of the defaults
// has to be made in both places. With these values q = 0.5 * 2 / (3 * 2 + 2) = 0.125, and at n =
// 256 the printed formula gives n^q = 2 and p = 1 + 5 * 2 = 11.
std::string HoacDescriptionText(bool detrended) {
  std::string t;
  t += "Vanter's unit root tests on the basis of higher-order sample auto-" + kCrLf;
  t += "correlations: The following two tests will be conducted:" + kCrLf;
  t += (detrended ? "DHOAC(1,1) and DHOAC(2,2), which test the unit root with drift"
                  : "HOAC(1,1) and HOAC(2,2), which test the unit root hypothesis") +
       kCrLf;
  t += (detrended ? "hypothesis against linear trend stationarity. " : "against the stationarity hypothesis.") + kCrLf;
  t += "These tests depend on parameters Mu > 0, Alpha > 0, and 0 < Delta < 1," + kCrLf;
  t += "and the lag length p of the sample autocorrelations is: " + kCrLf;
  t += "p = 1 + [Alpha * (n ^ q)], where q = Delta * Mu / (3 * Mu + 2)." + kCrLf;
  t += "The default values of these test parameters are:" + kCrLf;
  t += "Mu =" + NumToText(2) + ", " + "Alpha =" + NumToText(5) + ", " + "Delta =" + NumToText(0.5) + kCrLf;
  t += "The test is Vanter's test of the unit root hypothesis by higher-order" + kCrLf;
  t += "sample autocorrelations." + kCrLf;
  return t;
}

// Lag length and exponent come from the numerical functions and are not recomputed from the
// printed formula. The caller's end is appended unchanged, so punctuation and line end are its
// business.
std::string HoacLagLine(int n, const HoacParameters& parameters, const std::string& end) {
  return "p = 1 + [Alpha*(n^q)] =" + NumToText(HoacLagLength(n, parameters)) +
         ", where q = Delta*Mu / (3*Mu + 2) =" + FormatNum(HoacExponent(parameters), "######0.00000") + end;
}

// Ends without a line end, so more text can follow on the same line.
std::string HoacParameterLine(int n, const HoacParameters& p) {
  return "with n =" + NumToText(n) + ", Mu =" + NumToText(p.mu) + ", Alpha =" + NumToText(p.alpha) +
         ", Delta =" + NumToText(p.delta);
}

namespace {

// Where the fallbacks reject, a level's quantile just past them lies among
// the rare statistics far below the rest: the simulation leaves it without
// a digit (an error above the value, or the quantile itself a fallback),
// and what decides at that level is the fallback.
bool HoacValueUnknown(double value, double error, double fallbackShare) {
  // A value of -3 with an error of 4 counts as unknown, one of -8 with an error of 0.5 does not.
  // Above kHoacFallbackLimit the answer is false whatever the value, because there the fallback is
  // no evidence and cannot be what decides.
  return fallbackShare <= kHoacFallbackLimit && (!std::isfinite(value) || error > std::fabs(value));
}

// Two decimals, the same number that is passed on for the critical values below; the check for
// contradicting marks compares the two as shown.
std::string HoacStatisticText(double value) { return Trimmed(FormatNum(value, "##########0.00")); }

}  // namespace

// The first loop fills cells, marks, widths and notes for both tests, the second only writes
// lines. They cannot be merged: a wide value in the second test also widens the first line and the
// heading.
std::string HoacResultText(const HoacResult& r11, const HoacResult& r22, bool detrended, int n,
                           const HoacCriticalValues4& critical) {
  // Each mark stands in a slot of its own behind the value it marks, so that
  // no text is cut and a mark covers nothing: "(**)" behind the statistic,
  // "(*)" behind a critical value the statistic falls below.
  constexpr size_t kStatisticMark = 4, kLevelMark = 3;
  // The order matters: position k stands for the test (k + 1, k + 1), and that number also selects
  // the slot of the critical values.
  const std::array<const HoacResult*, 2> results = {&r11, &r22};
  std::array<std::string, 2> names, statistics;
  std::array<std::array<std::string, 2>, 2> cells;
  std::array<std::array<bool, 2>, 2> marked{};
  // The widths that held the texts before the values carried their errors;
  // a wider text widens its column for both lines, keeping a blank between
  // it and the mark before it.
  size_t statisticWidth = 15, fiveWidth = 13, tenWidth = 14;
  // These flags gather over both tests and both levels, so that a legend shared by several marks
  // is printed once, and only if it is needed.
  bool rejected = false, fallback = false, contradicted = false, anyError = false;
  std::string fallbackNotes, unknownNotes;
  for (size_t k = 0; k < 2; ++k) {
    const HoacResult& r = *results[k];
    const HoacCritical& c = critical.value[HoacSlot(static_cast<int>(k) + 1, detrended)];
    names[k] = std::string(detrended ? "D" : "") + "HOAC(" + std::to_string(k + 1) + "," + std::to_string(k + 1) + ")";
    statistics[k] = HoacStatisticText(r.value);
    statisticWidth = std::max(statisticWidth, statistics[k].size() + 1);
    for (size_t l = 0; l < 2; ++l) {
      const int level = l == 0 ? 5 : 10;
      const double value = l == 0 ? c.five : c.ten, error = l == 0 ? c.fiveError : c.tenError;
      std::string& cell = cells[k][l];
      // Decided on the unrounded statistic and critical value, before either becomes text.
      marked[k][l] = HoacRejects(r, c, level);
      rejected = rejected || marked[k][l];
      // The mark is kept even when the value is unknown, since the fallback can still reject at
      // this level. Only the number in the cell gives way to "(***)", with a note for this test
      // and level.
      if (HoacValueUnknown(value, error, c.fallbackShare)) {
        cell = "(***)";
        const std::string percent = std::to_string(level) + "%";
        unknownNotes += "(***) At n =" + NumToText(n) + " the " + percent + " critical value of " + names[k];
        unknownNotes += " lies among the" + kCrLf;
        unknownNotes += "      rare values far below the rest, next to the ";
        unknownNotes += FormatNum(100 * c.fallbackShare, "##0.0") + "% of unit root" + kCrLf;
        unknownNotes += "      series that give -n^2, and its Monte Carlo error exceeds it:" + kCrLf;
        unknownNotes += "      at this n the " + percent;
        unknownNotes += " test rests on the fallback statistic." + kCrLf;
      } else {
        // An opening bracket in the cell shows that an error was printed with the value, and only
        // then is the explanation of the brackets added. As for the marks: a statistic of -12.344
        // lies below a critical value of -12.341 and rejects, yet if both show as -12.34 the
        // printed numbers do not say so, and the explaining sentence is needed.
        cell = SimulatedValueText(value, error, 2, "");
        anyError = anyError || cell.find('(') != std::string::npos;
        // The marks follow the unrounded numbers; say so where the rounded
        // ones would read the other way.
        if (r.failure == HoacFailure::None && !r.fallback &&
            (CNumberValue(statistics[k]) < SimulatedValueShown(value, error, 2)) != marked[k][l])
          contradicted = true;
      }
    }
    // The extra character keeps a blank before the cell even when it is the widest of its column.
    fiveWidth = std::max(fiveWidth, cells[k][0].size() + 1);
    tenWidth = std::max(tenWidth, cells[k][1].size() + 1);
    // The notes begin with a line end because they are appended behind the one sentence on -n^2,
    // which serves both tests.
    if (r.fallback) {
      fallback = true;
      // Where walks under the unit root give the fallback more often than
      // the level, the fallback is no evidence against it.
      if (c.fallbackShare > kHoacFallbackLimit)
        fallbackNotes += kCrLf + "     At n =" + NumToText(n) + ", " + FormatNum(100 * c.fallbackShare, "##0.0") +
                         "% of unit root series give " + names[k] + " = -n^2, so here it rejects nothing.";
    }
  }
  // The width of the first name will do, as both names have the same length. The 3 is for " = ".
  // For HOAC(1,1) with the least widths the head is 9 + 3 + 15 = 27 wide, the 5% column ends at 27
  // + 4 + 13 = 44 and the 10% column at 44 + 3 + 14 = 61, in the heading as in the lines.
  const size_t headWidth = names[0].size() + 3 + statisticWidth;
  std::string text = PadRight("Test statistics:", headWidth) + PadLeft("5% Crit. Value", kStatisticMark + fiveWidth) +
                     PadLeft("10% Crit. Value", kLevelMark + tenWidth) + kCrLf;
  for (size_t k = 0; k < 2; ++k) {
    // Without a mark three blanks fill the slot, or the 10% column would shift. Behind the last
    // column nothing follows, so no filler is needed there.
    const std::string mark5 = marked[k][0] ? "(*)" : "   ";
    text += names[k] + " = " + PadLeft(statistics[k], statisticWidth) + (results[k]->fallback ? "(**)" : "    ");
    text += PadLeft(cells[k][0], fiveWidth) + mark5;
    text += PadLeft(cells[k][1], tenWidth) + (marked[k][1] ? "(*)" : "") + kCrLf;
  }
  // One rejection at either level by either test is enough for the first wording, which then
  // serves as the legend of the mark.
  text += (rejected ? "(*) Unit root hypothesis is rejected." : "Conclusion: Unit root hypothesis is not rejected.") +
          kCrLf;
  if (contradicted)
    text += "The marks compare the statistics with the critical values before" + kCrLf +
            "these are rounded to their Monte Carlo errors." + kCrLf;
  if (fallback) text += "(**) Test statistic is -n^2." + fallbackNotes + kCrLf;
  text += unknownNotes;
  const std::string brackets = "(Monte Carlo standard errors in brackets).";
  // The source of the critical values decides the wording: simulated for this n, or interpolated
  // in a table, where the replications are counted by row.
  text += "Critical values for n =" + NumToText(n) +
          (critical.simulated ? ", simulated from" + NumToText(critical.replications) + " random walks" +
                                    (anyError ? kCrLf + brackets : ".")
                              : ", interpolated in a table simulated from" + kCrLf + Whole(critical.replications) +
                                    " random walks a row" + (anyError ? " " + brackets : ".")) +
          kCrLf;
  return text;
}

// The type selects the alternative: 1 zero-mean stationary, 2 stationary, 3 trend stationary. Only
// type 3 puts a drift into the null. The sentences are joined without line ends and wrapped once
// at the end; the lines of the formula carry their own line ends and are shorter than the wrapping
// width, so the fraction keeps its shape.
std::string BreitungDescriptionText(int type) {
  std::string t;
  t += "Breitung's nonparametric unit root test is based on the following simple but very clever idea: ";
  t += "Let y(t), t=1,...,n, be a unit root process: ";
  t += "y(t) = y(t-1) + u(t), ";
  t += "where u(t) is a zero-mean stationary process. Compute the partial sums " + kCrLf;
  t += "       Y(t) = y(1) + y(2) + .... + y(t), " + kCrLf + "and then the ratio " + kCrLf + kCrLf;
  t += "       [Y(1)^2 + Y(2)^2 + ..... + Y(n)^2]/(n^2) " + kCrLf;
  t += "B(n) = ________________________________________ . " + kCrLf + kCrLf;
  t += "         [y(1)^2 + y(2)^2 + ..... + y(n)^2]/n " + kCrLf + kCrLf;
  t += "Under the unit root hypothesis B(n)/n converges in distribution to a function of a standard Wiener "
       "process, which is free of nuisance parameters. On the other hand, if y(t) is stationary then B(n) itself "
       "converges in distribution, hence B(n)/n converges in probability to zero. ";
  t += "If the alternative hypothesis is that y(t) is stationary with a non-zero mean, then y(t) is first "
       "demeaned, and if the alternative is that y(t) is trend stationary, then y(t) is first detrended.  " +
       kCrLf + kCrLf;
  t += "Null hypothesis:" + kCrLf + "       H0: y(t) is a unit root " +
       (type == 3 ? "with drift process. " : "process. ") + kCrLf;
  t += "Alternative hypothesis:" + kCrLf + "       H1: y(t) is a " +
       (type == 1   ? "zero-mean stationary process. (*) "
        : type == 2 ? "stationary process. "
                    : "trend stationary process. ") +
       kCrLf;
  if (type == 1) t += "(*) Note that this is a very rare case!" + kCrLf;
  t += kCrLf + kCrLf;
  return Wrapped(t);
}

// The test rejects for small values, and a statistic equal to the critical value keeps H0. The
// comparison uses the unrounded numbers, not the five decimals shown.
std::string BreitungResultText(double statistic, int type, int n) {
  std::string t = "Test statistic: B(n)/n = " + Trimmed(FormatNum(statistic, "############0.00000")) +
                  " (n = " + Whole(n) + ")" + kCrLf;
  const CriticalPair c = BreitungCriticalValues(type, n);
  const auto cell = [](double v) { return RightAligned(Trimmed(FormatNum(v, "0.00000")), 14) + " "; };
  const auto decision = [&](double v) { return statistic < v ? "Reject H0" : "Accept H0"; };
  t += "Significance level Critical value Conclusion" + kCrLf;
  t += "                5% " + cell(c.five) + decision(c.five) + kCrLf;
  t += "               10% " + cell(c.ten) + decision(c.ten) + kCrLf;
  t += kCrLf;
  // The wording has to agree with what BreitungCriticalValues does for the same n: at n = 80 it
  // names the values for 100, at n = 600 those for 500, and at n = 300 interpolation. The three
  // tabulated sizes are excluded beforehand and get no note.
  if (n != 100 && n != 250 && n != 500) {
    std::string note =
        "Note that Breitung only reports the critical values for n = 100, n = 250 and n = 500. "
        "Therefore, the critical values used here are ";
    note += n < 100 ? "the ones for n = 100. " : n > 500 ? "the ones for n = 500. " : "based on linear interpolation. ";
    t += Wrapped(note) + kCrLf + kCrLf;
  }
  return t;
}

// model.b holds the q lag coefficients first and, if there is a drift, the drift behind them at
// b[q]. The equation is put together term by term, with the signs written apart from the absolute
// values.
std::string SimulationModelText(const ArNullModel& model, SimulatedErrors errors, int n,
                                const std::vector<double>& actual, const std::vector<std::string>& names) {
  std::string t = "Data generating process: " + kCrLf + "z(t)-z(t-1) = ";
  const int q = model.q;
  for (int j = 1; j <= q; ++j) {
    const double b = model.b[j - 1];
    // Coefficients 0.5 and -0.25 give " 0.50000[z(t-1)-z(t-2)]" and " - 0.25000[z(t-2)-z(t-3)]". A
    // positive first term gets only a blank, as it follows the equals sign.
    t += b < 0 ? " - " : j == 1 ? " " : " + ";
    t += Trimmed(FormatNum(std::fabs(b), "#######0.00000")) + "[z(t-" + std::to_string(j) + ")-z(t-" +
         std::to_string(j + 1) + ")]";
    // Breaks after terms 1, 3, 5 and so on: the first line also holds the left-hand side and has
    // room for one term, later lines take two.
    if (j % 2 == 1) t += kCrLf;
  }
  if (model.drift) {
    const double d = model.b[q];
    // With no lag terms the drift comes first on the right-hand side, so a plus sign would be out
    // of place and a minus stands without blanks.
    t += q == 0 ? (d < 0 ? "-" : "") : (d < 0 ? " - " : " + ");
    t += Trimmed(FormatNum(std::fabs(d), "#######0.00000"));
    t += " + u(t), ";
  } else {
    t += q == 0 ? "u(t), " : " + u(t), ";
  }
  t += kCrLf;
  // sigma is a standard deviation and is squared for the text: 0.5 is shown as N(0,0.25000).
  if (errors == SimulatedErrors::Normal) {
    t += "where u(t) is i.i.d. N(0," + Trimmed(FormatNum(model.sigma * model.sigma, "#######0.00000")) +
         ") and t = 1,...," + std::to_string(n) + "." + kCrLf;
  } else {
    t += "where u(t) is N(0,r(t)^2) distributed, with r(t) the OLS residual, " + kCrLf + "and t = 1,...," +
         std::to_string(n) + "." + kCrLf;
  }
  t += "The coefficients involved are estimated by OLS, using the data for z(t)." + kCrLf;
  // q lagged differences reach back over q + 1 levels. With q = 2 the first simulated value is
  // z(4), which needs z(3), z(2) and z(1).
  t += "The first " + std::to_string(q + 1) + " observations are taken from the actual time series." + kCrLf;
  t += kCrLf;
  for (size_t i = 0; i < actual.size(); ++i)
    t += "Actual test statistic = " + FormatNum(actual[i], "######0.0000") + " (" + names[i] + ")" + kCrLf;
  return t;
}

std::string SimulatedPValue(const SimulatedCount& count) { return FormatNum(count.PValue(), "0.0000"); }

// counts must not be empty, since its first element is read at once. names must match counts by
// position; with a single count the name is used only if some replications failed.
std::string SimulationPValueText(const std::vector<SimulatedCount>& counts, const std::vector<std::string>& names) {
  // Both limits belong to the rejection, and p is unrounded here: 0.05004 is printed as 0.0500 but
  // counts as rejected at 10% only.
  const auto conclusion = [](double p) {
    return std::string(p <= 0.05  ? "Conclusion: H0 is rejected at the 5% significance level"
                       : p <= 0.1 ? "Conclusion: H0 is rejected at the 10% significance level"
                                  : "Conclusion: H0 is not rejected at the 10% significance level") +
           kCrLf;
  };
  std::string t = kCrLf;
  const SimulatedCount& first = counts.front();
  const std::string based = "p-value based on" + NumToText(static_cast<double>(first.valid)) + " simulations: ";
  if (counts.size() == 1) {
    t += based + SimulatedPValue(first) + kCrLf + conclusion(first.PValue());
  } else {
    t += based + kCrLf;
    for (size_t i = 0; i < counts.size(); ++i) {
      // The conclusion has already ended its line, so this leaves an empty line between two
      // statistics.
      if (i > 0) t += kCrLf;
      t += names[i] + ":" + SimulatedPValue(counts[i]) + kCrLf + conclusion(counts[i].PValue());
    }
  }
  // Runs for one statistic as for several, and stays silent where nothing failed.
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i].failed > 0)
      t += "The statistic " + names[i] + " could not be computed on" +
           NumToText(static_cast<double>(counts[i].failed)) + " simulated series; they are left out of its p-value." +
           kCrLf;
  }
  return t;
}

// The last line says which series z(t) stands for, the symbol in which SimulationModelText writes
// its equation, so this head belongs before that text.
std::string SimulationOutputHead(const std::string& title, SimulatedErrors errors, const std::string& seriesName) {
  return Trimmed(title) + kCrLf + "Simulation option:" + kCrLf +
         "The errors have been drawn from the normal distribution with zero mean " + kCrLf +
         (errors == SimulatedErrors::Normal
              ? "and variance the estimated variance."
              : "and variances the squared OLS residuals (This is called wild bootstrapping).") +
         kCrLf + "z(t) = " + seriesName + kCrLf;
}

}  // namespace tav
