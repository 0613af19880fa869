/*
 * Composes the output of Breitung's cointegration test, from the explanation of its statistics to
 * the simulated check of its critical values. The description is first assembled as one long
 * string and then wrapped line by line. Results for a case are gathered as text cells before
 * printing, because column widths depend on the longest cell. The simulation text looks up the
 * statistic and critical values in the same case results, with index 0 for no drift and 1 for
 * drift, so both must use that order.
 */
#include "text/unitroot/breitung_coint_text.h"

#include <algorithm>
#include <array>

#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {

std::string BreitungDescriptionText(const std::vector<std::string>& names, int n, const std::string& firstLabel,
                                    const std::string& lastLabel) {
  const int k = static_cast<int>(names.size());
  // The hyphen serves two purposes: for k = 3 the text "3-" gives "3-dimensional" as well as the
  // index in "c(3-r)", where it reads as a minus sign.
  const std::string kt = Whole(k) + "-";
  std::string t = "Breitung's nonparametric cointegration test is based on the following ideas: ";
  t += "Let y(t), t=1,...,n, be a " + kt + "dimensional unit root process: y(t) = y(t-1) + m + u(t), ";
  t += "where u(t) is a zero-mean stationary " + kt + "dimensional time series process, and m is ";
  t += "a " + kt + "dimensional vector of drift parameters. If m = 0 (no drift), let z(t) be the ";
  t += "demeaned vector time series y(t), else let z(t) be the detrended vector time series y(t). ";
  t += "Compute the partial sums " + kCrLf + "       Z(t) = z(1) + z(2) + .... + z(t), " + kCrLf +
       "and then the matrices" + kCrLf + "       A = Z(1)Z(1)' + Z(2)Z(2)' + ..... + Z(n)Z(n)' " + kCrLf +
       "       B = z(1)z(1)' + z(2)z(2)' + ..... + z(n)z(n)'" + kCrLf + "Let ";
  // Up to four eigenvalues are listed in full; from five on the list is shortened, as in "c(1),
  // .... , c(5)" for k = 5.
  if (k == 2)
    t += "c(1) and c(2) ";
  else if (k == 3)
    t += "c(1), c(2), c(3) ";
  else if (k == 4)
    t += "c(1), c(2), c(3), c(4) ";
  else
    t += "c(1), .... , c(" + Whole(k) + ") ";
  t += "be the increasingly ordered generalized eigenvalues of B with respect to A. ";
  t += "If y(t) is cointegrated with cointegration rank r then (n^2).[c(1)+...+c(" + kt + "r)] ";
  t += "converges in distribution to a function of a standard Wiener process, which is free of ";
  t += "nuisance parameters, whereas for k > " + kt + "r, (n^2).c(k) ";
  t += "converges to infinity. Therefore, the Breitung test is conducted right-sided, starting from the null "
       "hypothesis r = 0. ";
  t += "The cointegration rank r corresponds to the the first accepted null hypothesis. If none is accepted the "
       "cointegration rank is r = " +
       Whole(k) + ", which implies that y(t) is (trend) stationary. ";
  t += kCrLf + kCrLf +
       "The test needs no model of the short-run dynamics: its statistics are ratios of the sums of "
       "squares of the series and of their partial sums.";
  t += kCrLf + kCrLf + "Components of y(t):";
  // The components are numbered from 1 in the text but stored from 0, hence the i - 1.
  for (int i = 1; i <= k; ++i) t += kCrLf + "   y(t," + Whole(i) + ") = " + names[static_cast<size_t>(i - 1)];
  t += kCrLf + kCrLf + "n = " + Whole(n) + " (" + firstLabel + " -> " + lastLabel + ")" + kCrLf;
  // Each line is wrapped on its own, so that the indented formulas and
  // components keep their indentation.
  std::string wrapped;
  // Walks over the pieces between CR LF pairs. Since the text built above ends with CR LF, start
  // finally equals the size and ends the loop; the break covers a last piece without a line end.
  size_t start = 0;
  while (start < t.size()) {
    const size_t end = t.find(kCrLf, start);
    std::string line = t.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Blank lines are put back by hand as a single line end. For other lines nothing is added
    // after WrapText, so the loop relies on it to leave the line ended.
    if (Trimmed(line).empty())
      line = kCrLf;
    else
      WrapText(line, 70);
    wrapped += line;
    if (end == std::string::npos) break;
    // Steps over both characters, CR and LF.
    start = end + 2;
  }
  return wrapped;
}

std::string BreitungCaseText(const BreitungCase& result) {
  const int k = result.k;
  std::string t = std::string("Test results for the case that y(t) has ") + (result.drift ? "" : "no ") +
                  "drift:" + kCrLf + "Generalized eigenvalues of B with respect to A:" + kCrLf;
  // Copies the eigenvalues into a standard vector for VectorText, which is asked for positions 0
  // to k - 1; result.k therefore has to agree with their number.
  const std::vector<double> c(result.eigenvalues.data(), result.eigenvalues.data() + result.eigenvalues.size());
  t += VectorText(c, 0, k - 1, true, "") + kCrLf;
  // Despite the name, each entry becomes one printed line and its five strings are the cells of
  // that line: heading first, then one entry per tested rank, then the conclusion.
  std::vector<std::array<std::string, 5>> columns;
  columns.push_back({"H0:", "H1:", "Test statistic:", "10% Critical value:", "5% Critical value:"});
  for (const BreitungRankLine& line : result.lines)
    columns.push_back({"r = " + Whole(line.r), "r > " + Whole(line.r),
                       FormatNum(line.statistic, "####################0.00"), FormatNum(line.critical10, "######0.00"),
                       FormatNum(line.critical5, "######0.00")});
  // The two estimates of r sit in the fourth and fifth cells, so that each stands below the
  // critical values it was derived from. The first two cells stay empty.
  columns.push_back({"", "", "Conclusion:", "r = " + Whole(result.r10), "r = " + Whole(result.r5)});
  // The braces start all widths at 0; each then grows to the longest cell in its position,
  // headings included.
  std::array<size_t, 5> width{};
  for (const auto& column : columns)
    for (size_t f = 0; f < 5; ++f) width[f] = std::max(width[f], column[f].size());
  for (size_t col = 0; col < columns.size(); ++col) {
    for (size_t f = 0; f < 5; ++f) {
      // The heading line and the two hypothesis cells are aligned left, the numbers and the
      // conclusion right.
      const bool flushLeft = col == 0 || f < 2;
      t += (flushLeft ? PadRight(columns[col][f], width[f]) : PadLeft(columns[col][f], width[f])) + " ";
    }
    t += kCrLf;
  }
  return t + kCrLf;
}

std::string BreitungRemarksText() {
  return "Remarks:" + kCrLf + "(1) The critical values are based on n = 500." + kCrLf +
         "(2) In order to determine which case applies, look at the plots of " + kCrLf +
         "    the variables in y(t) to see whether there is drift." + kCrLf;
}

std::string BreitungSimulationHeading() {
  return kCrLf + "Simulation results:" + kCrLf + "S = simulated test statistic" + kCrLf;
}

// Each simulated cell finds its observed counterpart by drift and r, so the lines of a case must
// be stored by rank from 0, and a case with simulated cells must have its lines filled.
std::string BreitungSimulationText(const BreitungSimulationResult& result, const std::array<BreitungCase, 2>& cases,
                                   int replications, uint32_t seed) {
  const auto head = [](const BreitungSimulatedCell& c, double bound) {
    return PadRight(std::string("Case: ") + (c.drift ? "Drift" : "No drift"), 15) + " r = " + Whole(c.r) +
           " Prob[S > " + Trimmed(FormatNum(bound, "##################0.00")) + "] = ";
  };
  // The row labels of the three blocks: against the observed statistic, the 10% value and the 5%
  // value. Each list runs parallel to result.cells, which lets block() join label i with cell i.
  std::array<std::vector<std::string>, 3> texts;
  size_t width = 0;
  long failed = 0;
  for (const BreitungSimulatedCell& c : result.cells) {
    const BreitungRankLine& line = cases[c.drift ? 1 : 0].lines[static_cast<size_t>(c.r)];
    texts[0].push_back(head(c, line.statistic));
    texts[1].push_back(head(c, line.critical10));
    texts[2].push_back(head(c, line.critical5));
    // One width is shared by the three blocks, so their shares line up from one block to the next.
    for (const auto& block : texts) width = std::max(width, block.back().size());
    failed += c.failed;
  }
  const auto share = [](double v) { return Trimmed(FormatNum(v, "0.00000")); };
  // Takes the share as a pointer to a member function, so one loop serves all blocks. The index
  // and the function have to belong together: 0 with PValue, 1 with Size10, 2 with Size5.
  const auto block = [&](size_t which, double (BreitungSimulatedCell::*value)() const) {
    std::string b;
    for (size_t i = 0; i < result.cells.size(); ++i)
      b += PadRight(texts[which][i], width) + " " + share((result.cells[i].*value)()) + kCrLf;
    return b;
  };
  std::string t = block(0, &BreitungSimulatedCell::PValue);
  t += kCrLf + "Actual size at 10% significance level:" + kCrLf + block(1, &BreitungSimulatedCell::Size10);
  t += kCrLf + "Actual size at 5% significance level:" + kCrLf + block(2, &BreitungSimulatedCell::Size5);
  // If the no-drift case carries no sample size, the length is taken from the drift case.
  const int n = cases[0].n > 0 ? cases[0].n : cases[1].n;
  t += kCrLf + "Based on " + Whole(replications) +
       " replications of Gaussian random walks with length n = " + Whole(n) + "." + kCrLf;
  // The count is summed over the cells, and the sentence appears only if at least one walk failed.
  if (failed > 0)
    t += Whole(static_cast<double>(failed)) +
         " simulated walks gave a singular partial-sum matrix; the shares are of the other walks." + kCrLf;
  t += "Random numbers seeded with " + std::to_string(seed) + "." + kCrLf;
  return t;
}

}  // namespace tav
