#include "text/documents/discrete_distributions_document.h"

#include "text/documents/document_texts.h"

namespace tav {

std::string DiscreteDistributionsDocument() {
  std::string d;
  d += rich::Heading(1, "Binomial numbers and related distributions");
  d += rich::Paragraph(
      "This program computes binomial numbers and the probabilities of four discrete distributions. Choose a "
      "calculator on the menu; its buttons raise or lower the counts one at a time, and the result follows each "
      "click, so that you can watch how the numbers change. \"Done\" returns to the menu, and \"Cancel\" on the "
      "menu returns to the main program.");
  d += rich::Heading(2, "Binomial numbers");
  d += rich::Paragraph(
      "The binomial number \"n choose k\" is the number of ways to choose k objects out of n, without regard to "
      "their order:");
  d += rich::Formula("C(n,k) = n! / (k! (n - k)!),  k = 0, 1, ..., n.");
  d += rich::Paragraph(
      "The calculator shows whole numbers up to 2147483647. Larger numbers are shown as \"Too big a number\"; "
      "this happens first at n = 34, for k from 16 to 18.");
  d += rich::Heading(2, "The probabilities");
  d += rich::Paragraph(
      "Each probability calculator asks first for the fixed parameter of its distribution; type it and click "
      "\"OK\" or press the Enter key. A value outside the admitted range clears the entry box. Then the counts "
      "can be stepped, and the result box shows P(X=k), P(X&lt;k) (for k &gt; 0) and P(X&gt;k) with nine "
      "decimals. \"Again\" starts the calculator afresh with other parameters.");
  d += rich::Paragraph(
      "Binomial (n,p): X is the number of successes in n independent trials, each a success with probability p, "
      "0 &lt; p &lt; 1:");
  d += rich::Formula("P(X=k) = C(n,k) p^k (1 - p)^(n - k),  k = 0, 1, ..., n.");
  d += rich::Paragraph(
      "Negative binomial (m,p): X is the number of failures before the m-th success in a sequence of independent "
      "trials with success probability p:");
  d += rich::Formula("P(X=k) = C(m + k - 1, m - 1) p^m (1 - p)^k,  k = 0, 1, 2, ...");
  d += rich::Paragraph("With m = 1 this is the geometric distribution, P(X=k) = p (1 - p)^k.");
  d += rich::Paragraph(
      "Hypergeometric (n,r,N): X is the number of marked items in a sample of n items drawn without replacement "
      "from N items, r of which are marked. Enter r first and then N, which must exceed r; both are whole numbers "
      "up to 32767. The sample size n cannot exceed N, and k cannot exceed r or n:");
  d += rich::Formula("P(X=k) = C(r,k) C(N - r, n - k) / C(N,n).");
  d += rich::Paragraph(
      "Where n - k exceeds N - r, too few unmarked items exist for the sample, and the probability is 0.");
  d += rich::Paragraph("Poisson (c): X counts events that occur independently at the mean rate c &gt; 0:");
  d += rich::Formula("P(X=k) = exp(-c) c^k / k!,  k = 0, 1, 2, ...");
  d += rich::Heading(2, "How the numbers are computed");
  d += rich::Paragraph(
      "Factorials grow too fast to be formed even for moderate n, so every probability is computed from "
      "logarithms: ln C(n,k) is the sum of ln(n - i + 1) - ln(i) for i = 1 to min(k, n - k), and a probability "
      "is the exponential of the sum of its logarithms. Counts in the thousands therefore give finite results. "
      "P(X&lt;k) is the sum of P(X=i) for i below k, and P(X&gt;k) = 1 - P(X&lt;k) - P(X=k). A probability below "
      "0.0000000005 is shown as 0.000000000.");
  return d;
}

}  // namespace tav
