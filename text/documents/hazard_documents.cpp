/*
 * Puts together the rich text of two documents on proportional hazard models by appending
 * headings, paragraphs and formula lines to one string, in reading order. The model, the four
 * parametric baseline hazards and the estimation are written once in helpers that both documents
 * call, so a change of wording there shows in both. The data, the likelihood contributions and the
 * remaining options are written in each document's own function. The strings are markup already,
 * so a comparison sign inside them is typed as an entity.
 */
#include "text/documents/hazard_documents.h"

#include "text/documents/document_texts.h"

namespace tav {

namespace {

using rich::Formula;
using rich::Heading;
using rich::Paragraph;

// What both documents say of the proportional hazard model itself.
std::string ModelSection() {
  std::string d;
  d += Heading(2, "The model");
  d += Paragraph(
      "A proportional hazard model describes a duration T (the length of a spell of unemployment, the life of a "
      "firm, the time to a default) given a vector x of covariates. The hazard of T at time t, the rate at which "
      "spells end at t among those that lasted until t, is");
  d += Formula("lambda(t|x) = exp(b'x) lambda(t)");
  d += Paragraph(
      "where lambda(t) is the baseline hazard and b'x = b(1)x(1)+..+b(k)x(k). The covariates shift the hazard by "
      "the factor exp(b'x) at every t, so a positive b(i) shortens the spells. With the integrated baseline hazard "
      "Lambda(t), the integral of lambda from 0 to t, the probability that a spell lasts beyond t is");
  // Follows from the hazard above: the log of this probability falls at the rate exp(b'x)
  // lambda(t) and is 0 at t = 0. Both likelihoods further down are built from this one expression.
  d += Formula("P(T &gt; t|x) = exp(-exp(b'x) Lambda(t))");
  d += Paragraph(
      "The model has no intercept of its own: the scale parameter alpha(1) of the baseline hazard plays its part, "
      "so do not select a constant among the covariates.");
  return d;
}

// The baseline hazards of options 1 to 4, which both programs offer.
std::string ParametricOptions() {
  // The option numbers are typed into the prose, while HazardOptionCaption in
  // text/duration/hazard_text.cpp prints the enum's value. Renumbering the options means changing
  // both.
  std::string d;
  d += Paragraph("Option 1: the Weibull baseline hazard, increasing, constant or decreasing:");
  // Integrates to alpha(1) t^alpha(2). The hazard rises for alpha(2) above 1, is constant at 1 and
  // falls below 1.
  d += Formula("lambda(t) = alpha(1) alpha(2) t^(alpha(2)-1)");
  d += Paragraph("Option 2: the generalized Weibull baseline hazard, with a shift alpha(3) of the time axis:");
  d += Formula("lambda(t) = alpha(1) alpha(2) (t+alpha(3))^(alpha(2)-1)");
  d += Paragraph("Option 3: a unimodal baseline hazard, zero at t = 0, rising to a maximum and tapering off:");
  // The maximum lies at t = alpha(2), where the hazard is alpha(1)/alpha(2): alpha(1) = 1 and
  // alpha(2) = 2 give 4/8 = 0.5 at t = 2.
  d += Formula("lambda(t) = 2 alpha(1) t/(t^2+alpha(2)^2)");
  d += Paragraph("Option 4: the generalized unimodal baseline hazard, positive at t = 0:");
  // The sum alpha(2)+alpha(3) in the denominator keeps the maximum at t = alpha(2) despite the
  // shift of the time axis.
  d += Formula("lambda(t) = 2 alpha(1) (t+alpha(3))/((t+alpha(3))^2+(alpha(2)+alpha(3))^2)");
  // This matters for the shifted forms: option 2 integrates to alpha(1) ((t+alpha(3))^alpha(2) -
  // alpha(3)^alpha(2)), and without the subtracted term Lambda(0) would not be 0.
  d += Paragraph(
      "The alphas are positive. Lambda(t) is always taken from 0, so that every spell starts with a probability "
      "1 of lasting.");
  return d;
}

// Closes both documents, so the wording has to hold for the model with heterogeneity and for the
// one without it.
std::string EstimationSection() {
  std::string d;
  d += Heading(2, "Estimation");
  d += Paragraph(
      "The parameters are estimated by maximum likelihood with the simplex method, in stages: first the "
      "coefficients b with the alphas held at their start values, then all parameters together. After each "
      "stage you may change the start values and bounds before the next one. The standard errors come from the "
      "derivatives of the log-likelihood at the estimates.");
  d += Paragraph(
      "When the estimation is done the results are added to the output text, the estimated baseline hazard and "
      "its integral are written for the plots, and the post-estimation menu follows, with the Wald tests of the "
      "coefficients and the plots of the hazard.");
  return d;
}

}  // namespace

// The model section comes before the data because the likelihood formulas use the lambda and
// Lambda it defines.
std::string RightCensoredHazardDocument() {
  std::string d;
  d += Heading(1, "Proportional hazard models of right-censored durations");
  d += Paragraph(
      "This module estimates a proportional hazard model for a duration T that is observed up to an upper bound: "
      "a spell that is still going on when observation stops is right censored, and all that is known of it is "
      "that T was longer than the time observed.");
  d += ModelSection();
  d += Heading(2, "The data");
  d += Paragraph(
      "The module works on cross-section data, one spell an observation. Select at least three variables: the "
      "duration T, the censoring dummy C and one or more covariates. On the next form you point out which of "
      "them is T and which is C; the others are the covariates.");
  d += Paragraph(
      "T is the observed duration, never negative. C is 1 when the spell was still going on at T (the true "
      "duration is then longer than T) and 0 when it ended at T. A C that takes other values than 0 and 1 is "
      "refused. Observations with a missing value in any of the variables are left out.");
  d += Paragraph(
      "An ended spell contributes the density of T at the observed duration to the likelihood, a censored spell "
      "the probability of lasting beyond it:");
  // The density is the hazard times the probability of lasting until T. A censored spell lacks the
  // hazard factor, so in logs the two cases differ by b'x + log lambda(T).
  d += Formula("C = 0: exp(b'x) lambda(T) exp(-exp(b'x) Lambda(T))");
  d += Formula("C = 1: exp(-exp(b'x) Lambda(T))");
  d += Heading(2, "Baseline hazards");
  d += ParametricOptions();
  d += Heading(2, "Unobserved heterogeneity");
  d += Paragraph(
      "The hazard may also be multiplied by an unobserved variable V, common to the whole spell and independent "
      "of x. The options form offers a Gamma distribution of V with mean 1, or a semi-nonparametric distribution "
      "of order q built on Legendre polynomials, with q chosen by you or by the information criteria. Order q = 1 "
      "is the model without heterogeneity.");
  d += EstimationSection();
  return d;
}

// Has no section on heterogeneity, in line with its first paragraph, and adds option 0, which the
// other document does not offer.
std::string IntervalCensoredHazardDocument() {
  std::string d;
  d += Heading(1, "Proportional hazard models of interval-censored durations");
  d += Paragraph(
      "This module estimates a proportional hazard model without unobserved heterogeneity for a duration T that "
      "is not observed itself: only the interval, or bracket, in which it ended is known, as in surveys that ask "
      "whether a spell lasted less than a month, one to three months, and so on.");
  d += ModelSection();
  d += Heading(2, "The data");
  d += Paragraph(
      "Select all the variables of the model at once: the bracket dummies Y(1), ..., Y(m) and the covariates. On "
      "the next form you mark the dummies, in the order of their brackets; the variables left unmarked are the "
      "covariates. Y(j) is 1 when the duration of the observation lies in bracket j and 0 otherwise, so at most "
      "one dummy of an observation is 1. An observation whose dummies are all 0 lasted beyond every bracket.");
  d += Paragraph(
      "After the data check you enter the lower and upper bound of every bracket; a dummy named like "
      "DUR(1,2] offers its bounds 1 and 2 by itself. The brackets must not overlap and must follow each other in "
      "time, and no bound may be negative. A spell that ended in bracket j contributes to the likelihood the "
      "probability that T lies between the bounds:");
  d += Formula("P(lower(j) &lt; T &lt;= upper(j)|x)");
  // The probability of lasting beyond the lower bound minus that of lasting beyond the upper one.
  // With exp(b'x) = 1, Lambda(lower) = 0.5 and Lambda(upper) = 1 it is 0.6065 - 0.3679 = 0.2386.
  d += Formula("  = exp(-exp(b'x) Lambda(lower(j))) - exp(-exp(b'x) Lambda(upper(j)))");
  d += Paragraph(
      "and a spell beyond all brackets the probability of everything the brackets leave out: the time before the "
      "first, the gaps between them and the time after the last.");
  d += Heading(2, "Baseline hazards");
  // Stands between the heading and the shared list, which is why ParametricOptions writes no
  // heading itself. As an example, a hazard of 0.5 up to t = 1 and 0.2 from there to t = 3
  // integrates to 0.5 and 0.9 at those points.
  d += Paragraph(
      "Option 0 is the least restrictive: the integrated baseline hazard is linear between the bracket points, "
      "so the hazard is constant within each stretch between two of them, with one alpha for each stretch.");
  d += ParametricOptions();
  d += EstimationSection();
  return d;
}

}  // namespace tav
