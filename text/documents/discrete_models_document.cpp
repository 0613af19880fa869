/*
 * Builds one fixed rich-text page by appending headings, paragraphs and formula lines to a single
 * string in reading order. Three file-local helpers wrap each piece in its tags, and the function
 * reads no input and keeps no state, so each call returns the same text. The helpers copy their
 * text unescaped, which lets the literals carry tags such as <b> but obliges them to write a
 * less-than sign as an entity.
 */
#include "text/documents/discrete_models_document.h"

#include <string_view>

namespace tav {

namespace {

// Ends the paragraph with a line feed outside the tags. It only keeps the source readable, since
// the closing tag is what separates the blocks.
std::string P(std::string_view text) { return "<p>" + std::string(text) + "</p>\n"; }
std::string H(int level, std::string_view text) {
  const std::string tag = "h" + std::to_string(level);
  return "<" + tag + ">" + std::string(text) + "</" + tag + ">\n";
}
std::string F(std::string_view text) {
  return "<p style=\"margin-left:24px\"><tt>" + std::string(text) + "</tt></p>\n";
}

}  // namespace

std::string DiscreteModelsDocument() {
  std::string d;
  d += H(1, "Discrete dependent variable models");
  d +=
      P("The discrete dependent variable program estimates models of a dependent variable Y that takes whole "
        "values: a choice between two alternatives, a count, a rating on an ordered scale, or one of several "
        "unordered categories. Every model describes Y - min(Y), whose values run from 0 to m = max(Y) - min(Y); "
        "the texts write this shift as P(Y-2=j|x) when the smallest value is 2. The regressors x(1), ..., x(k) "
        "are those of the model summary, the intercept among them when it was chosen, and b'x = "
        "b(1)x(1)+..+b(k)x(k).");
  d += H(2, "Which models are offered");
  // The offer depends on the range and not on the values themselves: Y taking 2 and 3 has m = 1
  // and gets the binary models just as 0 and 1 do, while Y from 2 to 5 has m = 3 and gets the
  // second group.
  d +=
      P("The menu looks at the range m of Y (each value rounded to a whole number). For m = 1 it offers the "
        "binary models, for m from 2 to 20 the count, binomial, ordered and multinomial models, and above 20 "
        "only the two count models, whose Y has no upper bound. A constant Y cannot be modelled.");
  d += H(2, "The models");
  d +=
      P("<b>Logit</b> and <b>Probit</b>: P(Y=1|x) = F(b'x), with F the logistic distribution function "
        "1/[1+exp(-u)] or the standard normal one.");
  d += P("<b>Poisson</b>: P(Y=j|x) = exp(-u) u^j / j!, with mean u = exp(b'x).");
  // Here m is the integer the user chooses, not the range of Y as in the paragraphs around it. The
  // variance is the mean times 1 + exp(b'x): with m = 2 and exp(b'x) = 0.5 the mean is 1 and the
  // variance 1.5.
  d +=
      P("<b>Negative Binomial Logit</b>: the negative binomial (m, p) probability of j, with an integer m "
        "that you choose and p = 1/[1+exp(b'x)]; the mean is m exp(b'x) and the variance exceeds it.");
  d +=
      P("<b>Binomial Logit</b>: the binomial (m, p) probability of j, p = 1/[1+exp(-b'x)]: Y counts "
        "successes in m trials.");
  // The formula serves j below the highest value, where the probability is 1. That makes m-1 extra
  // parameters after the k coefficients: for m = 3 with b(k+1) = b(k+2) = 0, the thresholds are 0,
  // 1 and 2. The less-than sign must stay an entity, because the helper passes it through as
  // markup.
  d +=
      P("<b>Ordered Logit</b>: P(Y &lt;= j|x) = F(c(j) - b'x) with thresholds c(0) = 0 and c(j) = c(j-1) + "
        "exp(b(k+j)), so they always increase; the intercept plays the part of the first threshold.");
  // The base value has numerator 1, so the m+1 probabilities add up to one. The parameter count is
  // m times k, for example 6 with m = 2 and three regressors.
  d +=
      P("<b>Multinomial Logit</b>: P(Y=j|x) = exp(b(j)'x)/[1 + exp(b(1)'x) + .. + exp(b(m)'x)] for "
        "j = 1..m, with the lowest value as the base. Each value of Y has its own vector b(j). The model cannot "
        "be estimated when a regressor other than the intercept is constant among the observations with one "
        "value of Y; the program then names those regressors and explains how to merge values of Y.");
  d += H(2, "Estimation");
  d +=
      P("The parameters are estimated by maximum likelihood with Newton iteration from zero start values: "
        "each step solves with the matrix of second derivatives of the log-likelihood (for the ordered logit, "
        "minus the average outer product of the scores). The iteration stops where the likelihood no longer "
        "changes by more than the stopping value (0.00001) in a step and the next step, measured in standard "
        "errors, is shorter than it, whatever the units of the regressors; or after 100 steps. Both rules "
        "can be changed. An iteration that "
        "reaches its limit has not converged: the results then carry a warning, and the estimates are those "
        "of the last step. When exp(b'x) of the Poisson model overflows, the iteration goes on once from the "
        "least-squares fit of exp(b'x) to Y.");
  d +=
      P("The standard errors come from the inverse of the information matrix at the estimates. The "
        "log-likelihoods of the Poisson, binomial and negative binomial models leave out the terms that do "
        "not depend on the parameters, which the results mark with (*). The information criteria are those "
        "of the maximum likelihood programs:");
  d += F("Akaike:       -2LL/n + 2K/n");
  d += F("Hannan-Quinn: -2LL/n + 2K.ln(ln(n))/n");
  d += F("Schwarz:      -2LL/n + K.ln(n)/n");
  d += H(2, "Tests");
  d +=
      P("<b>Hausman test</b> (logit and probit). If the model is right, both maximum likelihood and nonlinear "
        "least squares of Y on F(b'x) estimate b consistently, and maximum likelihood is efficient. The "
        "statistic n (b(NLLS) - b(ML))' [V(NLLS) - V(ML)]^-1 (b(NLLS) - b(ML)) is asymptotically chi-square "
        "with K degrees of freedom; a large value speaks against the model. When V(NLLS) - V(ML) is not "
        "positive definite in the sample, the test is not conducted.");
  // Under the Poisson model (Y-m)^2 - Y has mean zero, hence alpha = 0. If the variance is m +
  // alpha.m^2 instead, dividing by m leaves alpha.m, which is the regression stated here.
  d +=
      P("<b>Overdispersion test</b> (Poisson). The Poisson model makes the variance of Y equal to its "
        "mean m. The regression ((Y-m)^2-Y)/m = alpha.m + error by least squares without intercept gives "
        "alpha, whose t-value is asymptotically standard normal when the variance equals the mean; a large "
        "positive value points to overdispersion, for which the negative binomial model may suit better.");
  d += H(2, "What follows the estimation");
  d +=
      P("Continue opens the post-estimation menu with the estimates and their variance matrix for Wald "
        "tests, the residuals Y - E(Y|x), and the predicted probabilities of every observation, which the "
        "menu can add to the data set: for the models with a bounded Y one column for each value, for the "
        "count models the probability of the value observed, separately for the observations inside and "
        "outside the estimation sample.");
  return d;
}

}  // namespace tav
