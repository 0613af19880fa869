/*
 * Produces the summary as separate lines, without line ends. The number of usable values decides
 * how far SummaryStatisticsLines goes: it stops after the count for 0 and before the variance for
 * 1, because the later statistics need more values.
 */
#include "text/descriptive/summary_text.h"

#include <algorithm>
#include <cmath>

#include "text/core/text_cells.h"

namespace tav {

std::string RoundedText(double value, int decimals) {
  if (value == 0) return "0";
  const double scale = std::pow(10.0, decimals);
  // A value this large has no decimals to round (and its shifted digits
  // would overflow).
  if (!std::isfinite(std::fabs(value) * scale)) return Trimmed(NumToText(value));
  // The sign is taken off and put back because floor(x + 0.5) alone would pull negative halves
  // towards zero: -2.5 with 0 decimals becomes floor(3.0) = 3 and then -3, where the bare formula
  // gives -2.
  const double sign = value < 0 ? -1.0 : 1.0;
  const double m = std::floor(std::fabs(value) * scale + 0.5);
  return Trimmed(NumToText(sign * m / scale));
}

namespace {

// A sum or a variance that lies beyond the range of doubles is said to be so.
std::string InRangeText(double value) {
  return std::isfinite(value) ? RoundedText(value, 5) : "too large to be computed (beyond 1.7E+308)";
}

}  // namespace

std::vector<std::string> MissingValueOptionLines(int option) {
  return {"",
          "Missing values options",
          "1: Skip all observations for which one of the selected variables has",
          "   a missing value.",
          "2: Skip the missing observations for each selected variable separately.",
          "   In the latter case the effective number of observations may differ",
          "   per variable.",
          "Chosen option: " + Whole(option)};
}

std::vector<std::string> SummaryStatisticsLines(const std::string& name, bool showName, const SummaryStatistics& s) {
  std::vector<std::string> lines{""};
  if (showName) lines.push_back("Variable = " + name);
  lines.push_back("Effective number of observations: " + Whole(s.n));
  if (s.n == 0) {
    lines.push_back("No usable observation: no statistics can be computed.");
    return lines;
  }
  lines.push_back("Minimum: " + RoundedText(s.minimum, 5));
  lines.push_back("Maximum: " + RoundedText(s.maximum, 5));
  lines.push_back("Sum: " + InRangeText(s.sum));
  lines.push_back("Sample mean: " + RoundedText(s.mean, 5));
  if (s.n < 2) {
    lines.push_back("One usable observation: the sample variance cannot be computed.");
    return lines;
  }
  lines.push_back("Sample variance: " + InRangeText(s.variance));
  lines.push_back("Sample standard error: " + RoundedText(s.standardError, 5));
  std::vector<std::string> texts(9);
  std::size_t width = 0;
  for (int j = 0; j < 9; ++j) {
    // A position below 1 marks a decile that is not shown; it must be skipped here and in the loop
    // below alike, or an empty text would be printed.
    if (s.decilePosition[j] < 1) continue;
    texts[j] = RoundedText(s.decile[j], 5);
    width = std::max(width, texts[j].size());
  }
  // A second loop is needed because the common width is known only after the last decile. Index 0
  // is the 10% quantile, index 8 the 90% one.
  for (int j = 0; j < 9; ++j)
    if (s.decilePosition[j] >= 1) lines.push_back(Whole(10 * (j + 1)) + "% quantile: " + PadLeft(texts[j], width));
  return lines;
}

}  // namespace tav
