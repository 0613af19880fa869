/*
 * Writes the rich text that explains a refused dependent variable, in three steps: what the Tobit
 * model assumes, which of those assumptions such a variable breaks, and which models to use
 * instead. The reasons in the second section answer the conditions listed in the first, so the two
 * have to be changed together.
 */
#include "text/documents/tobit_document.h"

#include <string_view>

#include "text/documents/document_texts.h"

namespace tav {

std::string TobitRefusalDocument() {
  std::string d;
  d += rich::Heading(1, "When a Tobit model applies");
  d += rich::Paragraph(
      "The Tobit model describes a dependent variable Y that is censored at zero: Y = Y* when Y* &gt; 0 and "
      "Y = 0 otherwise, where Y* = b'x + u and u is normally distributed with mean 0 and variance s^2, given "
      "the regressors x. Such a Y is non-negative, takes the value 0 with positive probability, and given "
      "Y &gt; 0 and x it is continuously distributed: hours worked, expenditure on a durable good, the amount "
      "of a loan taken up.");
  d += rich::Heading(2, "Why your dependent variable was refused");
  d += rich::Paragraph(
      "A Y that takes whole values only (a count such as the number of children or of visits to a doctor) "
      "is discrete: given Y &gt; 0 it is not continuously distributed, and the normal density that the Tobit "
      "likelihood gives to every positive value describes it wrongly. A Y without a value 0, or with negative "
      "values, is not censored at zero, so the censoring that the model is built on is absent.");
  d += rich::Heading(2, "What to do instead");
  // The shift works for censoring from below: with c = 10, a Y of 10 becomes 0 and a Y of 25
  // becomes 15, which is the form the first section describes.
  d += rich::Paragraph(
      "For a count, or a Y with a few ordered values, use the discrete dependent variable models (Poisson, "
      "negative binomial, ordered logit) of the Tobit program's neighbour in the menu. For a Y that is "
      "continuous but not censored, ordinary least squares or a nonlinear regression suits it. When Y is "
      "continuous and censored at another value c, the variable Y - c is censored at 0 and can be analysed "
      "with the Tobit program after a transformation.");
  return d;
}

}  // namespace tav
