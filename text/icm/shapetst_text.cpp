/*
 * Turns the choices and results of a SHAPETST run into the lines that the session text and the
 * help document show. ShapetstDescription comes first and explains the test, the short line
 * functions then report the instruments, c and the weight, and ShapetstResultBlock closes with the
 * integrals and the decision. No state is kept between the calls: the order of the blocks in the
 * session text is up to the caller. The critical values 3.23 and 4.26 are written out in the
 * conclusion, the results block and the help text, so a change of one must be made in the others
 * too.
 */
#include "text/icm/shapetst_text.h"

#include <cmath>

#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_lines.h"
#include "text/documents/document_texts.h"

namespace tav {

// Gathers the description in t, one call of line per paragraph or formula row, and wraps the
// result at the end. Time-series data get one more reference, the remark on the lagged dependent
// variable and another form of the set K(c).
std::string ShapetstDescription(bool timeSeries, int width) {
  std::string t;
  // Captures t by reference, so the calls append to the string that is wrapped and returned below.
  auto line = [&t](const std::string& s) { t += s + kCrLf; };
  line("Vanter's integrated conditional moment (ICM) test of functional form:");
  line("");
  line("References:");
  line("   Vanter: consistent model specification tests, the first paper on the method.");
  line("   Vanter: a consistent conditional moment test of functional form.");
  line("   Vanter and a co-author: the asymptotic theory of the integrated conditional moment test.");
  line("   Vanter and a co-author: upper bounds of the critical values of the ICM test.");
  line("   Vanter: the chapter on tests of functional form in a textbook of advanced econometrics.");
  if (timeSeries) line("   Vanter: consistent conditional moment tests of time series regression models.");
  line("");
  line(std::string("This test tests the null hypothesis that the specified model represents ") +
       "the conditional expectation of the dependent variable relative to a vector v(t) of" +
       (timeSeries ? " (lagged) " : " ") + "instruments. " +
       "The vector v of instruments may consist of the independent variables and other variables. " +
       (timeSeries ? "However, the lagged dependent variable is always an instrument!" : ""));
  line("");
  line("This null hypothesis is equivalent to:");
  line("    H0: E[u(t)|v(t)] = 0 a.s.,");
  line("where u(t) is the regression error and v(t) is the vector of instrumental variables.");
  line("");
  line("The ICM test is based on a random function of the form:");
  line("z(n,x) = (1/Vn)(u(1)w(x's(t)) +....+u(n)w(x's(t)),");
  line("where either ");
  line("   w(.) = cos(.) + sin(.)");
  line("or ");
  line("   w(.) = exp(.), ");
  line(std::string("and s(t) is the vector of standardized and bounded instruments. ") +
       "Each component i of s(t) is of the form atn(v*(i)), " +
       "where v*(i) is the instrument v(i) in deviation of its mean and " + "standardized by its standard error. " +
       "Under the null hypothesis, z(n,x) converges weakly to a zero mean " +
       "Gaussian process z(x) on a compact set K(c), with covariance function");
  line("   F(x1,x2) = E[z(x1)z(x2)]. ");
  line("The set K(c) is of the form:");
  // The box shrinks with the lag position j for a time series: with c = 5 the range is [-5,5] at j
  // = 1 and [-1.25,1.25] at j = 2. Cross-section data keep [-c,c] for all instruments. The p and
  // the 1 stand above and below the X as the limits of a product, so the blanks matter.
  if (timeSeries) {
    line("                p");
    line("    K(c) = X   {X [-c/j^2,c/j^2]}");
    line("          j>=1  1");
    line("cf. Vanter's paper on time series, where p is the number of instruments.");
  } else {
    line("           p");
    line("    K(c) = X [-c,c]");
    line("           1");
    line("cf. Vanter's first paper, where p is the number of instruments.");
  }
  line("");
  line("Denoting");
  line("    T(1) = Integral (z(n,x))^2 dm(x),");
  line("    T(2) = Integral Fn(x,x)dm(x),");
  line(std::string("where Fn(x1,x2) the estimated covariance function and m(x) is the uniform measure on K(c), ") +
       "the ICM test statistic is of the form");
  line("    T = T(1) / T(2).");
  // Wrapping waits until the whole text stands, which lets the sentences above be written as one
  // long line each. WrapText changes t in place.
  WrapText(t, width);
  return t;
}

std::string ShapetstInstrumentLine(const std::string& name, bool timeSeries, int lag) {
  if (!timeSeries) return name;
  // NumToText puts a blank before a number that is not negative, so no blank follows ">=" here:
  // lag 1 gives "j >= 1".
  return name + "(t-j), j >=" + NumToText(lag);
}

std::string ShapetstPendingInstrumentLine(const std::string& name) { return name + "(t-j), j >= 0 [?]"; }

std::string ShapetstChoiceOfC(double c) { return "Chosen value for c: c =" + NumToText(c); }

std::string ShapetstWeightLine(int weight) {
  // A weight other than 1 is described as exp(.), with no check for an unknown code.
  return weight == 1 ? "Weight function: w(.) = cos(.) + sin(.)" : "Weight function: w(.) = exp(.)";
}

// Tests the higher bound first, so a statistic of 5 gives "reject reject" and one of 4 "reject
// accept". The comparisons are strict: exactly 4.26 still accepts at 5 percent and exactly 3.23 at
// both levels. NaN would fail both tests and read as an acceptance, which is why
// ShapetstResultBlock sorts it out before calling this.
std::string ShapetstConclusion(double statistic) {
  if (statistic > 4.26) return "reject reject";
  if (statistic > 3.23) return "reject accept";
  return "accept accept";
}

std::string ShapetstResultBlock(const ShapetstResult& r) {
  constexpr const char* kIntegral = "#####################0.0000000";
  std::string t;
  // The presence of draws is what marks Monte Carlo integrals. Exact integrals have neither a
  // count nor a seed to report, and r.seed is then ignored.
  if (r.draws) {
    t += "Results after" + NumToText(static_cast<double>(*r.draws)) + " Monte Carlo simulations:" + kCrLf;
    t += "Seed of the Monte Carlo draws =" + NumToText(r.seed) + kCrLf;
  }
  t += "T(1) = " + FormatNum(r.t1, kIntegral) + kCrLf;
  t += "T(2) = " + FormatNum(r.t2, kIntegral) + kCrLf;
  // The division may come before the check because a zero T(2) gives infinity or NaN in
  // floating-point arithmetic and does not stop the program. A quotient that overflows is caught
  // by the same check.
  const double statistic = r.t1 / r.t2;
  // Returns before the critical values and the conclusion, as there is no statistic to compare
  // with them. T(1) and T(2) are already in the text, so the reader can see the cause.
  if (r.t2 == 0 || !std::isfinite(statistic)) {
    t += std::string("ICM test statistic = T(1)/T(2) cannot be computed") + (r.draws ? "." : "") + kCrLf;
    return t;
  }
  // Two decimals are for display; the conclusion below uses the unrounded value. A statistic of
  // 4.263 is shown as 4.26 and still gives "reject reject".
  t +=
      "ICM test statistic = T(1)/T(2) = " + std::string(TrimBlanks(FormatNum(statistic, "#####################0.00"))) +
      kCrLf;
  // The blanks in these three lines put the 10 and 5 percent headings, the two bounds and the two
  // words of the conclusion under one another.
  t += std::string("Critical values:       10%     5%") + kCrLf;
  t += std::string("                      3.23   4.26") + kCrLf;
  t += "Conclusion:         " + ShapetstConclusion(statistic) + kCrLf;
  return t;
}

// Joins the pieces that Heading, Paragraph and Formula return, in reading order: the statistic
// first, then the steps of the program.
std::string ShapetstHelpDocument() {
  using rich::Formula;
  using rich::Heading;
  using rich::Paragraph;
  return Heading(1, "The ICM test of model correctness with chosen instruments") +
         Paragraph(
             "SHAPETST tests whether the regression model estimated last represents the conditional "
             "expectation of its dependent variable given a vector of instruments v(t). Under the null "
             "hypothesis E[u(t)|v(t)] = 0 almost surely, where u(t) is the regression error.") +
         Heading(2, "The statistic") +
         Paragraph(
             "Each instrument is centred at its sample mean, divided by its sample standard deviation and "
             "bounded by the arctangent, which gives s(t). With the residuals U(t) and a weight function w, "
             "either cos(.) + sin(.) or exp(.), the random function") +
         Formula("z(x) = n^(-1/2) sum over t of U(t) w(x's(t))") +
         Paragraph(
             "is integrated over the uniform measure on the box K(c): [-c,c] for every instrument of "
             "cross-section data; for a time series, lag position j of every instrument ranges over "
             "[-c/j^2, c/j^2]. T(1) is the integral of z(x)^2 and T(2) the integral of its estimated "
             "variance, which takes the estimation of the model's parameters into account. The statistic is") +
         Formula("T = T(1) / T(2)") +
         Paragraph(
             "A statistic above 3.23 rejects the model at the 10 percent level, above 4.26 at the 5 percent "
             "level: these are upper bounds of the critical values, so the test is conservative.") +
         Heading(2, "The steps") +
         Paragraph(
             "Choose the instruments (the instrument list is kept in the program's own file; the estimation's "
             "files stay as they are), the minimum lag of each instrument of a time series (the dependent "
             "variable always enters with lags of 1 and more), the number c > 0 and the weight function. "
             "The integrals are computed exactly, by sums over all pairs of observations, or by Monte Carlo "
             "integration in batches of m random points, repeated until the statistic settles. An exact "
             "computation that takes longer than k minutes offers to switch to Monte Carlo integration.") +
         Paragraph(
             "With w(.) = exp(.) the weights grow exponentially in c; a c for which they would leave the "
             "range of the computer's numbers is refused. Numbers are typed with a decimal point or comma.");
}

}  // namespace tav
