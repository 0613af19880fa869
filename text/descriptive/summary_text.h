#pragma once
// The session text of the summary statistics: the block that explains the
// chosen missing-value option and, per variable, the statistics and deciles.
#include <string>
#include <vector>

#include "num/descriptive/summary_statistics.h"

namespace tav {

// The value rounded half away from zero to the given decimals, as NumToText
// writes it without blanks; 0 gives "0".
std::string RoundedText(double value, int decimals);

// The lines that explain the missing-value options, ending in the chosen one
// (1 or 2); the first line is empty.
std::vector<std::string> MissingValueOptionLines(int option);

// The block of one variable: an empty line, "Variable = name" when several
// variables are described, the statistics and the deciles. With fewer than
// two usable values only the count and what can be computed are written,
// followed by a line that says why the rest is missing.
std::vector<std::string> SummaryStatisticsLines(const std::string& name, bool showName, const SummaryStatistics& s);

}  // namespace tav
