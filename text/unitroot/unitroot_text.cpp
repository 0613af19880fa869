#include "text/unitroot/unitroot_text.h"

namespace tav {

std::string LeftTailDecision(double statistic, double cv5, double cv10) {
  if (statistic <= cv5) return "H0 is rejected in favor of H1, at the 5% significance level\r\n";
  if (statistic <= cv10)
    return "H0 is not rejected at the 5% significance level\r\nH0 is rejected in favor of H1 at the 10% significance "
           "level\r\n";
  return "H0 is not rejected at the 10% significance level\r\n";
}

}  // namespace tav
