#pragma once
// The four lines printed under a chi-square or F test: its p-value, the 10 %
// and 5 % significance levels, the critical values and the decisions, in
// columns of 11 characters behind 20-character labels.
#include <string>

namespace tav {

struct [[nodiscard]] TestConclusionLines {
  std::string pLine;           // "p-value = 0.02535"
  std::string levelLine;       // "Significance levels:        10%         5%"
  std::string criticalLine;    // "Critical values:           2.71       3.84"
  std::string conclusionLine;  // "Conclusions:             reject     reject"
};

// A level rejects only when the statistic lies strictly above its critical
// value.
TestConclusionLines WriteTestConclusion(double statistic, int df);
// The same for an F(k1, k2) statistic (the overall F test of least squares).
TestConclusionLines WriteFTestConclusion(double statistic, int k1, int k2);

}  // namespace tav
