/*
 * Formats the search for cycles in a series and the two kinds of test made on them. The
 * periodogram listing is produced piecewise: a header first, then one call per row, and both must
 * get the same head because it fixes the layout and the widths. The unit root report treats the
 * chosen cycles together, whereas the AR(p) report runs over a range of orders and can add a table
 * per cycle. Numbers too long for their column widen the line or the column instead of being cut.
 */
#include "text/unitroot/complex_root_text.h"

#include <algorithm>
#include <cmath>

#include "num/distributions/distributions.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

constexpr size_t kListingColumn = 20;

// A number right-aligned in its column; one that fills it or more keeps all
// its digits behind one blank, so that it never runs into the column before.
std::string NumberCell(const std::string& text, size_t width) {
  // The comparison is strict so that a blank always comes first: with width 20, a text of 19
  // characters is padded to 20, and one of 20 characters becomes 21.
  return text.size() < width ? PadLeft(text, width) : " " + text;
}

std::string StatisticText(double v) { return LeftTrimmed(FormatNum(v, "##############0.00")); }

std::string BracketedP(double statistic, int df) {
  // The p-value is computed from the full statistic, not from the two decimals printed beside it.
  return "[" + FormatNum(ChiSquareUpperP(statistic, df), "0.00000") + "]";
}

}  // namespace

std::string PeriodogramListingHeader(const PeriodogramListingHead& head) {
  std::string out = "Standardized continuous periodogram 'rho hat' of Y(t), where " + kCrLf;
  out += "Y(t) = " + head.variable + kCrLf;
  out += "for t=1(=" + head.firstLabel + ") to" + NumToText(head.n) + "(=" + head.lastLabel + ")" + kCrLf;
  const std::string reference1 = "The test for complex-conjugate unit roots compares rho hat/n at the chosen";
  const std::string reference2 = "cycles with the quantiles of its null distribution shipped with Tavolin.";
  // Zero grid points selects the listing by whole cycle periods, where k itself is the period and
  // needs no cycle column. Any other value selects the grid listing, which shows index and cycle
  // separately.
  if (head.gridPoints == 0) {
    out += "rho hat' = standardized periodogram for xi = 2*pi/k, k = 1,..," + std::to_string(head.n) +
           ", where k is the gridpoint index, which is equal to the potential cycle period." + kCrLf;
    out += kCrLf + "Reference:" + kCrLf + reference1 + kCrLf + reference2 + kCrLf + kCrLf;
    // At least 5 wide, the length of the word "cycle"; a sample of 100000 or more observations
    // widens it. The row function repeats this formula, so change both.
    const size_t w = std::max<size_t>(5, std::to_string(head.n).size());
    out +=
        RightAligned("cycle", w) + " " + PadLeft("radius", kListingColumn) + PadLeft("rho hat", kListingColumn) + kCrLf;
  } else {
    out += "rho hat' = standardized periodogram, k = 1,..," + std::to_string(head.gridPoints) +
           ", where k is the gridpoint index." + kCrLf;
    out += reference1 + kCrLf + reference2 + kCrLf;
    // The digits of the largest index, at least 1, so L - 1 cannot wrap below zero. The rows use
    // the same width.
    const size_t L = std::to_string(head.gridPoints).size();
    out += std::string(L - 1, ' ') + "k " + PadLeft("radius", kListingColumn) + PadLeft("cycle", kListingColumn) +
           PadLeft("rho hat", kListingColumn) + kCrLf;
  }
  return out;
}

std::string PeriodogramListingRow(const PeriodogramListingHead& head, int k, double radius, double rhoHat) {
  const std::string r = NumberCell(FormatNum(radius, "########0.00000"), kListingColumn);
  const std::string rho = NumberCell(FormatNum(rhoHat, "########0.00000"), kListingColumn);
  if (head.gridPoints == 0) {
    const size_t w = std::max<size_t>(5, std::to_string(head.n).size());
    return RightAligned(NumToText(k), w) + " " + r + rho + kCrLf;
  }
  const size_t L = std::to_string(head.gridPoints).size();
  // The cycle belonging to grid index k, computed in floating point because of the leading 2.0:
  // 100 grid points and k = 30 give 6.67. Rows count from k = 1, as the header says; 0 would be a
  // division by zero.
  const double cycle = 2.0 * head.gridPoints / k;
  return RightAligned(NumToText(k), L) + " " + r + NumberCell(FormatNum(cycle, "########0.00"), kListingColumn) + rho +
         kCrLf;
}

std::string CyclePeriodText(double period) {
  const std::string two = LeftTrimmed(FormatNum(period, "###########0.00"));
  // Whole periods lose their decimals, others keep both: 12 gives "12" and 12.5 gives "12.50".
  // Since the test is made on the rounded text, 12.004 also gives "12".
  return two.ends_with(".00") ? two.substr(0, two.size() - 3) : two;
}

// The radius and rhoOverN entries run parallel to periods and need at least as many elements,
// since one loop over the periods reads all three.
std::string ComplexRootTestText(const ComplexRootTestReport& r) {
  std::string out = "Test for complex unit roots in the time series " + kCrLf;
  out += "Y(t) = " + r.variable + kCrLf + kCrLf;
  out += "Null hypothesis: " + kCrLf;
  out += "Y(t) has exactly" + NumToText(static_cast<double>(r.periods.size())) +
         (r.periods.size() == 1 ? " pair of complex-conjugate unit roots,"
                                : " pairs of different complex-conjugate unit roots,") +
         kCrLf;
  out += "corresponding to:" + kCrLf;
  out += PadLeft("radius", 20) + PadLeft("cycle period", 20) + PadLeft("[value of rho hat/n", 20) + "]" + kCrLf;
  for (size_t i = 0; i < r.periods.size(); ++i)
    out += NumberCell(FormatNum(r.radius[i], "#######0.00000"), 20) +
           NumberCell(FormatNum(r.periods[i], "##########0.00"), 20) +
           NumberCell("[" + FormatNum(r.rhoOverN[i], "#######0.00000"), 20) + "]" + kCrLf;
  out += kCrLf;
  const double t = r.statistic;
  out += PadRight("Test statistic = maximum of rho hat/n:", 40) + PadLeft(FormatNum(t, "#######0.00000"), 20) + kCrLf;
  out += PadRight("10% critical region:", 40) + PadLeft("<" + FormatNum(r.critical10, "#######0.00000"), 20) +
         (r.statistic <= r.critical10 ? " (*)" : "") + kCrLf;
  out += PadRight(" 5% critical region:", 40) + PadLeft("<" + FormatNum(r.critical5, "#######0.00000"), 20) +
         (r.statistic <= r.critical5 ? " (**)" : "") + kCrLf;
  out += PadRight("p-value:", 40) + PadLeft(FormatNum(r.pValue, "0.00000"), 20) + kCrLf;
  // What follows concerns how several cycles relate to each other, so a report on one cycle ends
  // here.
  if (r.periods.size() < 2) return out;
  out += kCrLf + "The critical values for" + NumToText(static_cast<double>(r.periods.size())) +
         " cycles assume unit root components" + kCrLf + "of equal scale at the chosen cycles." + kCrLf;
  if (r.scalesUnequal) {
    // Yields iterators to the smallest and largest value, which is why they are dereferenced
    // below. The ratio is reported as a whole number: 0.62 over 0.05 is 12.4 and prints as 12.
    const auto [low, high] = std::minmax_element(r.rhoOverN.begin(), r.rhoOverN.end());
    out += "Warning: the values of rho hat/n differ more than equal components" + kCrLf +
           "give in 99% of series (largest/smallest =" + NumToText(std::round(*high / *low)) + ")," + kCrLf +
           "so the level of the test is not guaranteed." + kCrLf;
  }
  return out;
}

// The statistics in joint, and in each row of separate, start at order pFrom: with pFrom = 3,
// order 5 is at position 2. Each must reach pMax. The rows of separate follow the order of
// periods, since the column headings are taken from there.
std::string ArCycleTestsText(const ArCycleTestReport& r) {
  const int N = static_cast<int>(r.periods.size());
  const size_t L = std::to_string(r.pMax).size();
  std::string cycles;
  size_t longestCycle = 0;
  for (double p : r.periods) {
    cycles += CyclePeriodText(p) + " ";
    longestCycle = std::max(longestCycle, CyclePeriodText(p).size());
  }
  const std::string s = N == 1 ? "" : "s";
  // Fits the 14 letters of "Test statistic" and a blank.
  size_t w = 15;
  // One blank at least between the order and the longest statistic.
  for (double v : r.joint) w = std::max(w, StatisticText(v).size() + 1);
  std::string out = "Test of the stationary AR(p) hypothesis " + kCrLf;
  out += "on the basis of the periodogram ordinate" + s + " for cycle period" + s + ":" + kCrLf;
  out += cycles + kCrLf;
  // Each cycle contributes two degrees of freedom, so three cycles are tested jointly against
  // chi-square(6).
  out += "Null distribution: chi-square(" + std::to_string(2 * N) + ")" + kCrLf;
  out += "10% critical value =" + PadLeft(FormatNum(ChiSquareCritical(2 * N, 10), "########0.00"), 15) + kCrLf;
  out += "5% critical value  =" + PadLeft(FormatNum(ChiSquareCritical(2 * N, 5), "########0.00"), 15) + kCrLf;
  out += PadLeft("p", L) + PadLeft("Test statistic", w) + PadLeft("[p-value]", 10) + kCrLf;
  for (int p = r.pFrom; p <= r.pMax; ++p) {
    const double v = r.joint[static_cast<size_t>(p - r.pFrom)];
    out += RightAligned(NumToText(p), L) + PadLeft(StatisticText(v), w) + PadLeft(BracketedP(v, 2 * N), 10) + kCrLf;
  }
  if (r.separate.empty()) return out;
  // The minimum 9 is the length of a bracketed p-value such as "[0.01234]". Longer period labels
  // or statistics widen all cycle columns alike, and the 1 added afterwards keeps neighbours
  // apart.
  size_t w2 = std::max<size_t>(9, longestCycle);
  for (const auto& row : r.separate)
    for (double v : row) w2 = std::max(w2, StatisticText(v).size());
  w2 += 1;
  // At least 6, the length of "cycle:", which stands in the same column as the orders.
  const size_t L2 = std::max<size_t>(L, 6);
  out += kCrLf;
  out += "Separate tests of the stationary AR(p) hypothesis " + kCrLf;
  out += "on the basis of the periodogram ordinates for each of the cycle periods:" + kCrLf;
  out += cycles + kCrLf;
  out += "Null distribution: chi-square(2)" + kCrLf;
  out += "10% critical value =" + PadLeft(FormatNum(ChiSquareCritical(2, 10), "########0.00"), 10) + kCrLf;
  out += " 5% critical value =" + PadLeft(FormatNum(ChiSquareCritical(2, 5), "########0.00"), 10) + kCrLf;
  out += std::string(L2, ' ') + "Test statistics" + kCrLf;
  out += std::string(L2, ' ') + "     [p-values]" + kCrLf;
  out += PadLeft("cycle:", L2);
  for (double p : r.periods) out += PadLeft(CyclePeriodText(p), w2);
  out += kCrLf + PadLeft("p", L2) + kCrLf;
  // Every order takes two lines: the statistics of all cycles, then their p-values under them,
  // indented by the width of the order column.
  for (int p = r.pFrom; p <= r.pMax; ++p) {
    out += RightAligned(NumToText(p), L2);
    for (const auto& row : r.separate) out += PadLeft(StatisticText(row[static_cast<size_t>(p - r.pFrom)]), w2);
    out += kCrLf + std::string(L2, ' ');
    for (const auto& row : r.separate) out += PadLeft(BracketedP(row[static_cast<size_t>(p - r.pFrom)], 2), w2);
    out += kCrLf;
  }
  return out;
}

}  // namespace tav
