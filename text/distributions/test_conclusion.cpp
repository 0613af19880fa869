#include "text/distributions/test_conclusion.h"

#include "num/distributions/distributions.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

std::string RightAligned11(const std::string& text) {
  const std::string padded = std::string(11, ' ') + text;
  return padded.substr(padded.size() - 11);
}

}  // namespace

TestConclusionLines WriteTestConclusion(double statistic, int df) {
  TestConclusionLines lines;
  lines.pLine = "p-value = " + FormatNum(ChiSquareUpperP(statistic, df), "0.00000");
  lines.levelLine = "Significance levels:        10%         5%";

  const double c5 = ChiSquareCritical(df, 5);
  const double c10 = ChiSquareCritical(df, 10);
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

}  // namespace tav
