#include "text/distributions/test_conclusion.h"

#include "num/distributions/distributions.h"
#include "num/distributions/f_distribution.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

std::string RightAligned11(const std::string& text) {
  const std::string padded = std::string(11, ' ') + text;
  return padded.substr(padded.size() - 11);
}

TestConclusionLines Conclusion(double statistic, double p, double c10, double c5) {
  TestConclusionLines lines;
  lines.pLine = "p-value = " + FormatNum(p, "0.00000");
  lines.levelLine = "Significance levels:        10%         5%";
  lines.criticalLine = "Critical values:    " + RightAligned11(FormatNum(c10, "########.##")) +
                       RightAligned11(FormatNum(c5, "########.##"));

  const std::string reject = "     reject";
  const std::string accept = "     accept";
  lines.conclusionLine = "Conclusions:        ";
  if (statistic > c10)
    lines.conclusionLine += reject + (statistic > c5 ? reject : accept);
  else
    lines.conclusionLine += accept + accept;
  return lines;
}

}  // namespace

TestConclusionLines WriteTestConclusion(double statistic, int df) {
  return Conclusion(statistic, ChiSquareUpperP(statistic, df), ChiSquareCritical(df, 10), ChiSquareCritical(df, 5));
}

TestConclusionLines WriteFTestConclusion(double statistic, int k1, int k2) {
  return Conclusion(statistic, FUpperP(statistic, k1, k2), FCritical(k1, k2, 10), FCritical(k1, k2, 5));
}

}  // namespace tav
