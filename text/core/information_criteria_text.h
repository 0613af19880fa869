#pragma once
// The information-criteria block of the likelihood-based results texts
// (nonlinear, discrete, censored and GARCH models): one printer, so that the
// block reads alike wherever the criteria are shown.
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Nine decimals, as most results texts show the criteria.
inline constexpr std::string_view kCriteriaPattern = "########################0.000000000";

// The lines of the three criteria, without line ends: the label
// ("     Akaike:", "     Hannan-Quinn:", "     Schwarz:") in a column of 26,
// a blank and the value formatted with `pattern`, its blanks trimmed.
std::vector<std::string> InformationCriteriaLines(double akaike, double hannanQuinn, double schwarz,
                                                  std::string_view pattern = kCriteriaPattern);

// The block as text: the header "Information criteria:" in the label column
// with the blank after it, then the three lines, each line ending in CR LF.
std::string InformationCriteriaBlock(double akaike, double hannanQuinn, double schwarz,
                                     std::string_view pattern = kCriteriaPattern);

}  // namespace tav
