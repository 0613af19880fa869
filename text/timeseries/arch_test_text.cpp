#include "text/timeseries/arch_test_text.h"

#include "text/core/numtext.h"
#include "text/distributions/test_conclusion.h"

namespace tav {

std::string ArchTestHeader(const std::string& residualName) {
  const char* lines[] = {"Test for ARCH(p) of u(t) = True value of ",
                         nullptr,
                         "Null hypothesis: u(t) is Gaussian white noise",
                         "Alternative hypothesis: V(t) = a(0) + a(1)u(t-1)^2 +.. +a(p)u(t-p)^2, ",
                         "where V(t) is the conditional variance of u(t).",
                         "The ARCH test is the LM test of the joint hypothesis ",
                         "a(1) =..= a(p) = 0"};
  std::string text;
  for (const char* line : lines) text += (line ? std::string(line) : residualName) + "\r\n";
  return text;
}

std::string ArchOrderBlock(int q, const ArchLMResult& result) {
  std::string block = "\r\n\r\np = " + std::to_string(q) + "\r\n";
  if (result.status != NumericStatus::Success) {
    block += result.status == NumericStatus::InvalidInput
                 ? "The test cannot be conducted: the sample is too small for this order.\r\n"
                 : "The test cannot be conducted: the moment matrix of the lagged squared residuals is singular.\r\n";
    return block;
  }
  block +=
      "Test statistic = " + std::string(TrimBlanks(FormatNumSignificant(result.statistic, "########0.00"))) + "\r\n";
  block += "Null distribution: Chi-square with" + NumToText(q) + " degrees of freedom\r\n";
  const TestConclusionLines c = WriteTestConclusion(result.statistic, q);
  for (const std::string* line : {&c.pLine, &c.levelLine, &c.criticalLine, &c.conclusionLine}) block += *line + "\r\n";
  return block;
}

}  // namespace tav
