#include "text/unitroot/unitroot_text.h"

#include <algorithm>

#include "text/core/numtext.h"

namespace tav {

std::string LeftTailDecision(double statistic, double cv5, double cv10) {
  if (statistic <= cv5) return "H0 is rejected in favor of H1, at the 5% significance level\r\n";
  if (statistic <= cv10)
    return "H0 is not rejected at the 5% significance level\r\nH0 is rejected in favor of H1 at the 10% significance "
           "level\r\n";
  return "H0 is not rejected at the 10% significance level\r\n";
}

std::string FixedDecimals(double value, int decimals) {
  return FormatNum(value, "0." + std::string(static_cast<size_t>(decimals), '0'));
}

int DecimalsApart(double statistic, double critical, int fewest) {
  // Seventeen decimals tell any two doubles of the statistics' size apart;
  // a cap below them printed 0.46300002 as "0.4630000", the critical value
  // padded with zeros, which decides nothing.
  constexpr int kMostDecimals = 17;
  int decimals = fewest;
  while (decimals < kMostDecimals && statistic != critical &&
         FixedDecimals(statistic, decimals) == FixedDecimals(critical, decimals))
    ++decimals;
  return decimals;
}

std::string PValueText(double p) {
  return FixedDecimals(p, std::max(DecimalsApart(p, 0.05, 3), DecimalsApart(p, 0.10, 3)));
}

}  // namespace tav
