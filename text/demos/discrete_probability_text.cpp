/*
 * Turns the computed binomial number and probabilities into display text; a result of zero or less
 * from BinomialNumber selects the message instead of digits.
 */
#include "text/demos/discrete_probability_text.h"

#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {

std::string BinomialNumberText(double n, double k) {
  const int32_t v = BinomialNumber(n, k);
  if (v <= 0) return "Too big a number";
  return FormatNum(v, "####################0");
}

std::string ProbabilityTableText(const ProbabilityTable& t) {
  const std::string k = FormatNum(t.k, "#######0");
  auto line = [&k](const char* relation, double p) {
    return std::string("P(X") + relation + k + ") = " + FormatNum(p, "0.000000000");
  };
  std::string text = line("=", t.equal);
  // Later lines bring their own kCrLf in front, so leaving this one out leaves no gap.
  if (t.k > 0) text += kCrLf + line("<", t.below);
  return text + kCrLf + line(">", t.above);
}

}  // namespace tav
