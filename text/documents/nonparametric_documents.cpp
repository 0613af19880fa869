/*
 * Writes the rich text of four help documents on nonparametric density and regression estimation.
 * Each function appends headings, paragraphs and formulas to a string in reading order, and later
 * paragraphs lean on symbols that earlier ones define. The two SMINK documents share one section
 * on the density and its window width. The sentences on which observations cross-validation leaves
 * out come from constants of the numeric headers, so those rules are worded in one place and
 * spliced into the prose here.
 */
#include "text/documents/nonparametric_documents.h"

#include "num/nonparametric/kernel_regression.h"
#include "num/nonparametric/smink.h"
#include "num/nonparametric/smink_regression.h"
#include "text/documents/document_texts.h"

namespace tav {
namespace {

// The SMINK density is the common ground of FLEXMEAN and FLEXDENS: both
// documents explain it in the same words.
std::string SminkDensitySection() {
  // Opens with a level 2 heading, so a caller must have written its title and introduction first.
  // The symbols n, p, phi, a and m set here are used again by the regression document.
  std::string d;
  d += rich::Heading(2, "The SMINK density estimate");
  d += rich::Paragraph(
      "The SMINK density estimate of one or two variables X is a mixture of n normal densities, one for each "
      "observation X(t). Each component has the shape of the normal density fitted to the whole sample (with the "
      "sample standard deviation s, or the sample variance matrix S of two variables), scaled down by the window "
      "width gamma, 0 &lt; gamma &lt;= 1, and it is centred between its observation and the sample mean m:");
  // The choice a = sqrt(1 - gamma^2) makes the spread of the centres and that of the components
  // add up to the sample's: a^2 S + gamma^2 S = S, with S taken with divisor n. For gamma = 0.6, a
  // is 0.8. The factor gamma^(-p) keeps the integral of each component at 1.
  d += rich::Formula(
      "f(x) = (1/n) sum over t of gamma^(-p) phi((x - a X(t) - (1 - a) m) / gamma),  a = sqrt(1 - gamma^2),");
  d += rich::Paragraph(
      "where p is the number of variables (1 or 2) and phi is the normal density with mean zero and the sample's "
      "variance. At gamma = 1 the estimate is the normal density with the sample mean and variance; as gamma falls "
      "towards 0 the components shrink onto the observations, and the estimate becomes a normal kernel estimate "
      "with a bandwidth of gamma times the sample's standard deviation. A small gamma therefore lets the data speak, "
      "a gamma near 1 keeps the estimate close to the normal density.");
  d += rich::Heading(2, "Choosing the window width");
  d += rich::Paragraph("The program first asks for a number alpha, 0 &lt; alpha &lt; 1, and proposes the window width");
  // With alpha and k positive the exponent is negative, so the proposal stays within 0 and 1 for
  // any n above 1.
  d += rich::Formula("gamma = n^(-alpha / (2 k)),");
  // The worked number belongs to the formula above and must change with it: 100^(-0.5/2) =
  // 100^(-0.25) = 0.316228. Two variables would give 100^(-0.125) = 0.562341.
  d += rich::Paragraph(
      "where n is the number of complete observations and k the number of variables whose density is estimated. "
      "A larger alpha gives a smaller gamma; with the proposed alpha = 0.5 and n = 100 one variable gives gamma = "
      "0.316228. You may adjust the proposal. When \"Optimize gamma\" is ticked, the program searches an evenly "
      "spaced grid of window widths from the proposal up to 1 and keeps the one with the smallest cross-validation "
      "criterion");
  // This is the integrated squared error of f without the part that does not depend on gamma, so
  // it can be negative and only differences between window widths matter. The symbol f(-t) is
  // explained by the paragraph that follows, so the two must stay together.
  d += rich::Formula("Q(gamma) = integral of f(x)^2 - (2/n) sum over t of f(-t)(X(t)),");
  // The constant has to read as a clause that fits between "where " and the full stop. The
  // conversion to std::string gives the + operators a string to work on, as two literals cannot be
  // added.
  d += rich::Paragraph(
      "where " + std::string(kSminkDensityLeaveOutRule) +
      ". Choose the number of grid points with \"Up\" and \"Down\" and confirm it with \"Grid OK\"; more points "
      "take longer, and the title bar shows how far the search has come.");
  return d;
}

}  // namespace

// The shared section knows one window width, gamma. This document goes on to use two, gamma for
// the regression and delta for the density, and has to say which is meant wherever either appears.
std::string SminkRegressionDocument() {
  std::string d;
  d += rich::Heading(1, "SMINK density and regression estimators");
  d += rich::Paragraph(
      "FLEXMEAN estimates the regression function m(x) = E[Y | X = x] of a dependent variable Y on one or two "
      "explanatory variables X without assuming a form for it. Choose Y and the X variables and the observations; "
      "observations at which a selected variable is missing are left out. The estimate for one X variable is drawn "
      "in a plot window beside the least-squares line; for two X variables its surface is shown by the surface "
      "viewer.");
  // Must come before the regression section, whose formula divides by this density and whose text
  // refers to "the criterion above", the Q(gamma) defined here.
  d += SminkDensitySection();
  d += rich::Heading(2, "The SMINK regression estimate");
  d += rich::Paragraph(
      "The regression estimate starts from the least-squares line b(0) + b'x with residuals e(t), and adds a "
      "smoothing of the residuals, all divided by the SMINK density estimate of X:");
  // At gamma = delta = 1 the factor a is 0, so the residual term drops out, the two densities
  // cancel and b(0) + b'x is left. That is the case the next paragraph describes.
  d += rich::Formula(
      "m(x) = [ (b(0) + b'x) f[gamma](x) + a (1/n) sum over t of e(t) gamma^(-p) phi((x - a X(t) - (1 - a) m) / "
      "gamma) ] / f[delta](x),");
  d += rich::Paragraph(
      "where f[gamma] and f[delta] are the SMINK density estimates with the window widths gamma and delta: the "
      "numerator's density and the residual smoothing use the regression window width gamma, the denominator the "
      "density window width delta. When both window widths equal 1 the estimate is the least-squares line itself, and "
      "the program says so: the data then show no departure from a linear regression that the estimator could "
      "resolve.");
  // Here the rule is spliced into the middle of a sentence that goes on with a comma, so the
  // constant must not end in a full stop. The squared density weight offsets the division by the
  // density in m(x), which would otherwise let points with a density near 0 dominate the mean.
  d += rich::Paragraph(
      "With \"Optimize gamma\" the density window width is chosen first, by the criterion above; then the "
      "regression window width is chosen on the same grid by weighted cross-validation: the mean over the "
      "observations of the squared prediction error of Y(t), where " +
      std::string(kSminkRegressionLeaveOutRule) +
      ", each weighted by the squared density estimate at X(t), so that sparse regions, where every estimate is "
      "poor, weigh little. Without the search both window widths equal the gamma you confirmed.");
  d += rich::Heading(2, "The results");
  d += rich::Paragraph(
      "The options form's text lists the sample size, alpha, the window widths and, after a search, the grid and "
      "the criteria. Next you choose the range of the plot. The plot window draws the estimated regression "
      "function and, when you ask for it, the least-squares line; the picture can be saved in the data folder, "
      "and the text of the run can be appended to the output text.");
  return d;
}

// Introduces h, d and c step by step: the plain estimate g first, then the bandwidth, then the
// correction that needs a second bandwidth. The section on choosing c relies on all of these.
std::string KernelRegressionDocument() {
  std::string d;
  d += rich::Heading(1, "Kernel regression");
  d += rich::Paragraph(
      "SMOOTHFIT estimates the regression function m(x) = E[Y | X = x] of a dependent variable Y on one or two "
      "explanatory variables X by kernel regression, and compares the fit with least squares. Choose Y, the X "
      "variables and the observations; observations at which a selected variable is missing are left out. The "
      "variables form shows for each X variable whether it is taken as discrete (every value whole and the range "
      "at most 100) or as continuous.");
  d += rich::Heading(2, "The estimator");
  d += rich::Paragraph(
      "The estimate at a point x is a weighted mean of the observed Y(t), the weights given by a normal kernel of "
      "the distance between x and X(t):");
  // K is written without a normalizing constant because the same constant would stand in the
  // numerator and the denominator and cancel.
  d += rich::Formula("g(x) = sum over t of K((x - X(t)) / h) Y(t) / sum over t of K((x - X(t)) / h),");
  d += rich::Paragraph(
      "where K(u) = exp(-u' V^(-1) u / 2) and V is the variance matrix of the X variables, so that the estimate "
      "does not change when the X variables are shifted, rescaled or replaced by a linear combination of "
      "themselves. With n complete observations and d continuous X variables the bandwidth is");
  // For n = 100 and one continuous variable h = c 100^(-1/5) = 0.398 c; with two it is c
  // 100^(-1/6) = 0.464 c.
  d += rich::Formula("h = c n^(-1/(4 + d)),");
  d += rich::Paragraph(
      "with a constant c &gt; 0 that you choose. When at least one X variable is continuous, the bias of the "
      "estimate is reduced by combining it with a second estimate g2 computed with the wider bandwidth h2 = c "
      "n^(-1/(2(4 + d))):");
  // L equals (h/h2)^2, so the part of the bias that grows with the square of the bandwidth
  // cancels: h^2 - L h2^2 = 0. For n = 100, d = 1 and c = 1, h = 0.398, h2 = 0.631 and L = 0.398,
  // and both terms are 0.158. Changing one of the three exponents alone would undo this.
  d += rich::Formula("m(x) = (g(x) - L g2(x)) / (1 - L),  L = n^(-1/(4 + d)).");
  // The rate c n^(-1/4) is the bandwidth formula above at d = 0.
  d += rich::Paragraph(
      "Discrete X variables do not count in d; when every X variable is discrete, h = c n^(-1/4) and no "
      "correction is made. As n grows the bandwidth shrinks, so observations whose discrete values differ from "
      "those of the point lose their weight.");
  d += rich::Heading(2, "Choosing the constant c");
  // The rule follows "for each c on the grid " and is followed by a comma, so it has to be a main
  // clause without a full stop.
  d += rich::Paragraph(
      "Enter a lower and an upper bound of c. When they are equal, c is that number. Otherwise c is chosen by "
      "cross-validation over an evenly spaced grid of the interval: for each c on the grid " +
      std::string(kKernelLeaveOneOutRule) +
      ", and the program keeps the c with the smallest mean squared prediction error. Set the number of grid "
      "points with the grid buttons and confirm them with \"Grid OK\"; the title bar shows how far the search has "
      "come.");
  d += rich::Heading(2, "The results");
  d += rich::Paragraph(
      "The result text, which is appended to the output text after every fit, lists Y and each X with its type "
      "and range, the one c or the interval of c and its grid, and the fit: the standard error of the kernel "
      "regression (the "
      "square root of the mean squared cross-validation error at the chosen c) and its R-square, beside the "
      "standard error and the R-square of least squares of Y on X and a constant, and, after a grid search, the "
      "chosen c. Next you choose the range of the plot. For one X variable the plot window draws the kernel estimate "
      "and, when "
      "you ask for it, the least-squares line; for two X variables the surface viewer shows the estimate.");
  return d;
}

// Needs no formulas of its own: the shared section covers the estimator and the window width, and
// this function adds the introduction and the steps on the forms.
std::string SminkDensityDocument() {
  std::string d;
  d += rich::Heading(1, "SMINK density estimation");
  d += rich::Paragraph(
      "FLEXDENS estimates the density of one variable, or the joint density of two, without assuming a form for "
      "it. Choose the variables and the observations; observations at which a selected variable is missing are "
      "left out. For one variable the plot window draws the estimate, if you wish beside the normal density with "
      "the sample's mean and standard deviation or beside the standard normal density; for two variables the "
      "surface viewer shows the estimate on a grid over the range you choose.");
  d += SminkDensitySection();
  d += rich::Heading(2, "The steps");
  d += rich::Paragraph(
      "On the options form choose the range of the plot and the comparison density, then click \"SMINK density "
      "estimation options\" to set alpha, the window width and the grid search. \"Options OK\" then computes the "
      "estimate and opens the plot window. The picture can be saved in the data folder; its name is noted in the "
      "output text.");
  return d;
}

// Does not use the SMINK section, since this kernel is centred on the observations themselves and
// its constant c is confirmed by the user, without a search.
std::string KernelDensityDocument() {
  std::string d;
  d += rich::Heading(1, "Kernel density estimation");
  d += rich::Paragraph(
      "HUMPVIEW estimates the density of one variable, or the joint density of two, by a normal kernel. Choose "
      "the variables and the observations; observations at which a selected variable is missing are left out. "
      "For one variable the plot window draws the estimate, if you wish beside the normal density with the "
      "sample's mean and standard deviation or beside the standard normal density; for two variables the surface "
      "viewer shows the estimate on a grid over the range you choose.");
  d += rich::Heading(2, "The estimator");
  d += rich::Paragraph("The kernel density estimate of one variable with observations X(1), ..., X(n) is");
  // With c = 1, s = 2 and n = 32 the bandwidth is 2 * 32^(-1/5) = 1.
  d += rich::Formula("f(x) = (1/(n h)) sum over t of phi((x - X(t)) / h),  h = c s n^(-1/5),");
  // The matrix is a variance, so its factor is a squared bandwidth: n^(-1/3) is the square of
  // n^(-1/6), the two-variable counterpart of n^(-1/5). For n = 64 and c = 1 the factor is 0.25, a
  // bandwidth of half the sample's spread.
  d += rich::Paragraph(
      "where phi is the standard normal density, s the sample standard deviation and c &gt; 0 a constant that you "
      "choose. For two variables the kernel is the normal density with the variance matrix c^2 n^(-1/3) S, where "
      "S is the sample variance matrix, so that the kernel follows the spread and the correlation of the data.");
  // The well-known normal reference value is (4/3)^(1/5) = 1.06 for one variable and 1 for two,
  // which is what "near 1" rests on.
  d += rich::Paragraph(
      "The constant c sets how smooth the estimate is. A small c follows the observations closely and shows many "
      "humps, a large c smooths them away; for data from a normal distribution c near 1 is about right. Try a few "
      "values and compare the pictures.");
  d += rich::Heading(2, "The steps");
  d += rich::Paragraph(
      "On the options form choose the range of the plot and the comparison density, then click \"Choose the "
      "constant c of the bandwidth\" and confirm c. \"Options OK\" then computes the estimate and opens the plot "
      "window. The picture can be saved in the data folder; its name is noted in the output text.");
  return d;
}

}  // namespace tav
