/*
 * Produces the suite's help texts as rich-text strings and converts such text to a full HTML page
 * or to plain text. The document functions append pieces made by the small tag helpers; the
 * transformation document also walks the catalogue and joins each entry's fixed description with
 * facts and an example line derived from its properties. Text that is already markup goes in as it
 * is, while plain text from the catalogue or a page title is escaped first, exactly once. No
 * function keeps state between calls, so they can be called in any order.
 */
#include "text/documents/document_texts.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <vector>

#include "text/nonlinear/display_lines.h"

namespace tav {

namespace rich {

// Takes markup, not plain text: tags and entities in the argument reach the page unchanged. A
// caller holding plain text has to pass it through EscapedHtml first.
std::string Paragraph(std::string_view text) { return "<p>" + std::string(text) + "</p>\n"; }
std::string Heading(int level, std::string_view text) {
  const std::string tag = "h" + std::to_string(level);
  return "<" + tag + ">" + std::string(text) + "</" + tag + ">\n";
}
// The style attribute does more than indent. The style sheet in HtmlPage selects paragraphs by the
// presence of that attribute and sets them in a monospaced font, so removing it here would change
// both the margin and the font rule that applies.
std::string Formula(std::string_view text) {
  return "<p style=\"margin-left:24px\"><tt>" + std::string(text) + "</tt></p>\n";
}

}  // namespace rich

namespace {

using T = Transformation;
using rich::Formula;
using rich::Heading;
using rich::Paragraph;

// How many arguments the entry admits, in words.
std::string ArgumentCountText(const CatalogueEntry& e) {
  const auto n = [](int v) { return std::to_string(v); };
  // A maximum of 0 stands for no upper limit, so it must be tested before the other cases;
  // otherwise a minimum of 2 would read "2 to 0". With it, 1 and 0 give "one or more", and 2 and 0
  // give "2 or more".
  if (e.maxArguments == 0) return e.minArguments == 1 ? std::string("one or more") : n(e.minArguments) + " or more";
  if (e.minArguments == e.maxArguments)
    return e.minArguments == 1 ? std::string("exactly one") : "exactly " + n(e.minArguments);
  // Reached only with a stated maximum that differs from the minimum, for example "2 to 3".
  return n(e.minArguments) + " to " + n(e.maxArguments);
}

// The arguments of the example line: X(1), X(2), ... as many as the step
// needs (two for a combination open to any number).
std::vector<int> ExampleArguments(const CatalogueEntry& e) {
  // The minimum is enough for a valid example, so optional arguments are left out. A combining
  // step with minimum 1 and no maximum is raised to 2, giving X(1) and X(2), because a combination
  // of a single variable would not show how the terms are joined. An elementwise step open to any
  // number keeps its minimum.
  int count = e.minArguments;
  if (ShapeOf(e.code) == StepShape::Combining && e.maxArguments == 0) count = std::max(count, 2);
  std::vector<int> args;
  for (int i = 1; i <= count; ++i) args.push_back(i);
  return args;
}

std::string ExampleLine(const CatalogueEntry& e) {
  const std::vector<int> args = ExampleArguments(e);
  const DisplayStyle style;  // X(j), no regressor set apart
  // The value 2 is also quoted in the introduction to the entries in TransformationDocument ("with
  // c = 2"), so the two have to change together.
  const double c = TakesConstant(e.code) ? 2.0 : 0.0;
  // New variables are numbered on from the last existing one. With arguments X(1) and X(2) the
  // result is therefore X(3), as if the arguments were the whole set of initial variables.
  const int first = static_cast<int>(args.size()) + 1;
  return FormulaLine(e.code, c, args, 1, first, 0, style);
}

}  // namespace

// Works in one pass over the input, so the ampersand of an entity it has just written is not
// escaped again: "a<b&c" becomes "a&lt;b&amp;c". Applying it twice would show the entities
// literally. Quotation marks are left alone, which suits text between tags but not an attribute
// value. Bytes of multi-byte characters pass through unchanged.
std::string EscapedHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// The texts are string literals, so the returned views stay valid for the whole run. They are rich
// text with their entities already written, and must not be escaped again. An empty view means
// there is no description. As the switch has no default label, a compiler that warns about
// unhandled enumerators can point out a new transformation without a text.
std::string_view TransformationMeaning(Transformation t) {
  switch (t) {
    case T::LinearCombination:
      // The numbering continues across steps: if two parameters exist and three variables are
      // selected, the sum is b(3) z1 + b(4) z2 + b(5) z3.
      return "A weighted sum of the selected variables with a new parameter as the weight of each: "
             "b(p+1) z1 + b(p+2) z2 + ..., where p is the number of parameters defined before the step. "
             "Selecting the constant 1 among the arguments gives the sum an intercept.";
    case T::MultiplicativeCombination:
      return "A product of powers of the selected variables with a new parameter as the exponent of each: "
             "z1^b(p+1) . z2^b(p+2) . ..., where p is the number of parameters defined before the step.";
    case T::Logit:
      // The two bounds are symmetric, as 0.9999999999 is 1 - 1E-10. At the lower one the logarithm
      // is about -23.03 rather than minus infinity.
      return "The logistic distribution function 1/(1+exp(-z)). Values that would reach 0 or 1 are kept at "
             "1E-10 and 0.9999999999, so that the logarithm of a probability stays finite.";
    case T::Probit:
      return "The distribution function of the standard normal distribution at z, kept within 1E-10 and "
             "0.9999999999 in the same way as the logit.";
    case T::NormalDensity:
      return "The density of the standard normal distribution at z: exp(-z^2/2)/sqrt(2 pi).";
    case T::NormalIntegral:
      return "The integral over all real x of F(a+b.x) f(x), where F and f are the distribution function and "
             "the density of the standard normal distribution. It equals F(a/sqrt(1+b^2)).";
    case T::NormalIntegralUp:
      return "The same integral of F(a+b.x) f(x), taken only over x above c.";
    case T::NormalIntegralDown:
      return "The same integral of F(a+b.x) f(x), taken only over x below c. The upward and downward "
             "integrals add up to NormalIntegral(a,b).";
    case T::ExpLogPowerIntegral:
      return "The integral over a &lt; x &lt; b of exp(-c.(ln(1/x))^d), computed numerically on the integration "
             "grid.";
    case T::ExpExpLogPowerIntegral:
      return "The integral over a &lt; x &lt; b of exp(-c.exp(d.(ln(1/x))^e).(ln(1/x))^f), computed numerically "
             "on the integration grid.";
    case T::ParetoTypeIntegral:
      // With c = 0 or r = 0 the bracket reduces to b+x, since q^0 - x^0 is 0, and the integral is
      // (b+p)^(-a) - (b+q)^(-a). With r = 1 the bracket is linear in x, and with p = q the
      // interval has no length.
      return "The integral over p &lt; x &lt; q of a.[b+x+c.(q^r-x^r)]^(-a-1), computed from a closed form where "
             "one exists (p = q, c = 0, r = 0 or r = 1) and numerically on the integration grid otherwise.";
    case T::IntegralUp:
      // At r = 0 both powers are 1 and the bracket becomes 1+x+b, which integrates to (1+b)^(-a):
      // 0.5 for a = b = 1. At b = 0 the integral is exactly 1, so the upper bound takes effect.
      return "The integral over all x &gt; 0 of a.[1+x+d.b.(x+c)^r+(1-d).b.x^r]^(-a-1), kept within 1E-10 and "
             "0.9999999999; closed forms for b = 0, r = 0 and r = 1, the integration grid otherwise.";
    case T::FixedPoint:
      // For example, a = 2, b = 1 and c = 2 give z^2 = z + 2, whose positive root is 2.
      return "The positive root z of the equation z^a = b.z + c. The root is found in closed form where the "
             "signs of a, b and c allow it and by bisection otherwise.";
    case T::Exp:
      return "The exponential function of z.";
    case T::ExpMinusOneRatio:
      return "(exp(z)-1)/z, with its limit 1 at z = 0; accurate also for z close to 0.";
    case T::Log:
      return "The natural logarithm of z.";
    case T::LogOnePlusRatio:
      return "ln(1+z)/z, with its limit 1 at z = 0; accurate also for z close to 0. A z between -1 and "
             "-0.9999999 is raised to -0.9999999.";
    case T::Sin:
      return "The sine of z (z in radians).";
    case T::SinRatio:
      return "sin(z)/z, with its limit 1 at z = 0.";
    case T::Cos:
      return "The cosine of z (z in radians).";
    case T::CosMinusOneRatio:
      return "(cos(z)-1)/z^2, with its limit -1/2 at z = 0.";
    case T::Tan:
      return "The tangent of z (z in radians).";
    case T::Atn:
      return "The arc tangent of z, in radians between -pi/2 and pi/2.";
    case T::LogGamma:
      return "The natural logarithm of the gamma function at z.";
    case T::Square:
      return "The square of z.";
    case T::SquareRoot:
      return "The square root of z.";
    case T::Abs:
      return "The absolute value of z.";
    case T::Negative:
      return "Minus z.";
    case T::Reciprocal:
      return "One divided by z.";
    case T::AddUp:
      return "The sum of the selected variables.";
    case T::Subtract:
      return "The first selected variable minus the second.";
    case T::Ratio:
      return "The first selected variable divided by the second.";
    case T::Multiply:
      return "The product of the selected variables.";
    case T::Minimum:
      return "The smallest of the selected variables.";
    case T::Maximum:
      return "The largest of the selected variables.";
    case T::DummyPositive:
      return "1 where z is above 0, else 0.";
    case T::DummyZero:
      return "1 where z equals 0, else 0.";
    case T::DummyNegative:
      return "1 where z is below 0, else 0.";
    case T::IfOneThenZero:
      // The effect falls on the next step, not on this one, so the order of the chain matters. The
      // same holds for the three cases below. They let a chain pass over observations where the
      // next step has no value, such as a logarithm at 0.
      return "A copy of z. Where z equals 1, the variable the next step creates first is not computed but "
             "set to 0.";
    case T::IfZeroThenZero:
      return "A copy of z. Where z equals 0, the variable the next step creates first is not computed but "
             "set to 0.";
    case T::IfOneThenOne:
      return "A copy of z. Where z equals 1, the variable the next step creates first is not computed but "
             "set to 1.";
    case T::IfZeroThenOne:
      return "A copy of z. Where z equals 0, the variable the next step creates first is not computed but "
             "set to 1.";
    case T::SampleSum:
      return "The sum of z over the estimation sample: the same value at every observation.";
    case T::SampleMean:
      return "The mean of z over the estimation sample: the same value at every observation.";
    case T::DummyAboveConstant:
      return "1 where z is above the constant c, else 0.";
    case T::DummyEqualConstant:
      return "1 where z equals the constant c, else 0.";
    case T::DummyBelowConstant:
      return "1 where z is below the constant c, else 0.";
    case T::ConstantTimes:
      return "z multiplied by the constant c.";
    case T::ConstantPower:
      // A whole exponent keeps the sign rules of multiplication: (-2)^3 is -8. The matching entry
      // in TransformationDomain states what remains excluded, so both texts should be changed
      // together.
      return "z raised to the power c. A whole c is applied by repeated multiplication, so that negative z "
             "are admitted with it and 0^0 is 1.";
    case T::TreatmentProbability:
    case T::Model:
      return {};
  }
  return {};
}

// An empty result means that the function states no restriction, and TransformationDocument then
// prints "every value." A new transformation with a restricted domain therefore needs its own case
// here, or it is described as unrestricted. The texts are rich text, like those of
// TransformationMeaning.
std::string_view TransformationDomain(Transformation t) {
  switch (t) {
    case T::Log:
    case T::LogGamma:
      return "z must be above 0.";
    case T::LogOnePlusRatio:
      return "z must be above -1.";
    case T::Reciprocal:
      return "z must not be 0.";
    case T::Ratio:
      return "The second variable must not be 0.";
    case T::SquareRoot:
      return "z must not be negative.";
    case T::ConstantPower:
      // So 0^(-1) and (-2)^0.5 fail, while (-2)^(-1) is -0.5. A zero base with a fractional power
      // is excluded too, even where the power is positive.
      return "0 cannot be raised to a negative whole power, and a z at or below 0 cannot be raised to a "
             "power that is not whole.";
    case T::MultiplicativeCombination:
      return "Each factor is a power with a parameter as exponent: it fails, naming the argument, where the "
             "variable is 0 and the exponent a negative whole number, or where the variable is at or below "
             "0 and the exponent is not whole.";
    case T::ExpLogPowerIntegral:
      return "The arguments must satisfy 0 &lt;= a &lt;= b &lt;= 1 and d &gt; 0; the message lists every "
             "condition that fails.";
    case T::ExpExpLogPowerIntegral:
      return "The arguments must satisfy 0 &lt;= a &lt;= b &lt;= 1, d &gt; 0 and e &gt; 0; the message lists "
             "every condition that fails.";
    case T::ParetoTypeIntegral:
      // The limit on c keeps the bracket above zero at the lower end x = p. With b = 1, p = 0, q =
      // 1 and r = 1 the limit is -1: at c = -1 the bracket is 2x, which vanishes at x = 0.
      return "The arguments must satisfy a &gt; 0, b &gt;= 0, 0 &lt;= p &lt;= q and r &gt;= 0; the message "
             "lists every condition that fails. The calculation also fails where c is at or below "
             "-(b+p)/(q^r-p^r), or where the integral cannot be computed.";
    case T::IntegralUp:
      return "The arguments must satisfy a &gt; 0 and b, c, d, r &gt;= 0; the message lists every condition "
             "that fails.";
    case T::FixedPoint:
      // The sign conditions count roots. For instance a = 2, b = 3 and c = -2 give z^2 = 3z - 2,
      // which has the two positive roots 1 and 2 and is therefore refused.
      return "The equation must have exactly one positive root: a must be above 0, and the signs of a-1, b "
             "and c must not leave the equation without a positive root or with more than one. The message "
             "names the case that occurred.";
    default:
      return {};
  }
}

std::string InformationCriteriaDocument() {
  std::string d;
  d += Heading(1, "The Akaike, Hannan-Quinn and Schwarz information criteria");
  d += Paragraph(
      "An information criterion weighs how well a model fits the data against how many parameters it spends "
      "to do so. The fit part falls as parameters are added; the penalty part rises with them. Tavolin prints "
      "three criteria under the heading \"Information criteria\" in the results of a model: Akaike, "
      "Hannan-Quinn and Schwarz. They share the fit part and differ only in the penalty.");
  d += Heading(2, "How they are computed");
  d += Paragraph(
      "Write n for the number of observations used in the estimation and k for the number of estimated "
      "parameters. For a model estimated by least squares, with RSS the sum of squared residuals, the fit "
      "part is ln(RSS/n):");
  // With n = 100 and k = 3 the penalties in these three lines are 0.06, about 0.092 and about
  // 0.138. The maximum likelihood lines further down use the same penalties, so a change to one
  // set belongs in the other as well.
  d += Formula("Akaike:       ln(RSS/n) + 2k/n");
  d += Formula("Hannan-Quinn: ln(RSS/n) + 2k.ln(ln(n))/n");
  d += Formula("Schwarz:      ln(RSS/n) + k.ln(n)/n");
  d += Paragraph(
      "For a model estimated by maximum likelihood, with LL the maximised log-likelihood, the fit part is "
      "-2LL/n:");
  d += Formula("Akaike:       -2LL/n + 2k/n");
  d += Formula("Hannan-Quinn: -2LL/n + 2k.ln(ln(n))/n");
  d += Formula("Schwarz:      -2LL/n + k.ln(n)/n");
  // The constant is about 2.838. It is the same for all models on the sample, so it cancels in
  // differences within one form but not between the two forms.
  d += Paragraph(
      "All values are per observation: multiplying by n gives the criteria in the other common scale "
      "(for instance -2LL + 2k for Akaike). Dividing by n changes no ranking of models fitted to the same "
      "sample. For a linear model with normal errors, -2LL/n equals ln(RSS/n) plus the constant "
      "1 + ln(2 pi), so the two forms rank such models alike, but a value of one form must not be set "
      "against a value of the other.");
  d += Heading(2, "How to read them");
  d += Paragraph(
      "<b>Smaller is better.</b> Among the candidate models, prefer the one with the smallest value of the "
      "criterion. The value of a single model means nothing on its own, and it may be negative; only "
      "differences between models count.");
  d += Paragraph(
      "<b>Compare like with like.</b> The models must be estimated on the same observations and explain the "
      "same dependent variable in the same form. Adding a lagged variable or a variable with missing values "
      "shortens the sample; a model for ln(y) is not comparable with a model for y. Re-estimate the "
      "candidates on the common sample before comparing them.");
  // The limits follow from the formulas: ln(n) exceeds 2 once n is above e^2, about 7.39, and
  // ln(ln(n)) exceeds 1 once n is above e^e, about 15.15. Rounded up to whole observations these
  // are 8 and 16.
  d += Paragraph(
      "<b>The penalties differ.</b> Per parameter the penalty is 2/n for Akaike, 2.ln(ln(n))/n for "
      "Hannan-Quinn and ln(n)/n for Schwarz. The Schwarz penalty is always the largest of the last two, and "
      "it exceeds the Akaike penalty once n is 8 or more; the Hannan-Quinn penalty exceeds the Akaike one "
      "once n is 16 or more. In all but the smallest samples Schwarz therefore chooses the smallest models, "
      "Akaike the largest, and Hannan-Quinn lies between them.");
  d += Paragraph(
      "<b>Consistency.</b> Suppose that one of the candidate models is the true one. As the sample grows, "
      "the Schwarz and Hannan-Quinn criteria choose it with a probability that tends to one: they are "
      "consistent. Hannan-Quinn's penalty grows about as slowly as a penalty may while keeping this "
      "property. The Akaike criterion is not consistent: even in large samples it keeps a positive chance "
      "of choosing a model with superfluous parameters. It aims instead at the model that predicts best, "
      "and it does well when no candidate is exactly true, for instance when the true model is richer than "
      "any of them.");
  // As an example of the rescaling, a printed difference of 0.015 with n = 100 is 1.5 on the usual
  // scale, which counts as weak.
  d += Paragraph(
      "<b>In practice.</b> When the criteria agree, the choice is easy. When they disagree, Schwarz (and "
      "often Hannan-Quinn) points to the more parsimonious model and Akaike to the richer one; the purpose "
      "of the model decides. Prefer Schwarz or Hannan-Quinn to find the structure of the process (such as "
      "the order of a lag polynomial), and Akaike for forecasting. As the printed values are divided by n, "
      "n times the difference between two models is the difference on the usual scale; a difference of "
      "one or two on that scale separates the models only weakly.");
  return d;
}

// The introduction is fixed text and the entries below it are generated, so catalogue changes
// reach only the entries by themselves. Statements in the introduction about the list, such as
// which steps take a constant or use parameters, have to be kept in line by hand.
std::string TransformationDocument() {
  std::string d;
  d += Heading(1, "Transformations of the nonlinear model language");
  d += Heading(2, "Building a model step by step");
  d += Paragraph(
      "A nonlinear model is built in the model builder as a chain of steps. It starts from the initial "
      "variables X(1), X(2), ...: the selected regressors and the constant 1. Each step applies one "
      "transformation to variables you select and creates new variables, numbered on from the last one. "
      "A step that works elementwise creates one new variable for each selected variable; a step that "
      "combines creates one new variable from all of them. Only the linear and the multiplicative "
      "combination bring in parameters, b(1), b(2), ..., one for each selected variable and numbered in the "
      "order of the steps. The builder previews every step as a formula line such as "
      "X(5)=LOG[X(2)], and the review of the model lists these lines.");
  // The number five and the place at the end of the list are written out here and not read from
  // the catalogue. Adding or moving a transformation that takes a constant means revising this
  // sentence.
  d += Paragraph(
      "The builder offers only the transformations that accept the number of variables you selected. The "
      "five transformations at the end of the list take a constant c, which the builder asks for when you "
      "choose one; the step stores it after its text (as in \"c*z, with c = 2.5\"). A step may carry a "
      "comment, written after \"#\" and shown after the formula line. \"Sample sum\" and \"Sample mean\" are "
      "offered for cross-section data only.");
  d += Heading(2, "What the model is in each program");
  d += Paragraph(
      "<b>OPTLIK</b> (maximum likelihood): the variable created last is the contribution of one observation "
      "to the log-likelihood, ln f(y | x, b). The program maximises the sum of these values over the sample, "
      "so the chain must compute the logarithm of a density or of a probability, with the dependent "
      "variable among the initial variables.");
  d += Paragraph(
      "<b>CURVFIT</b> (nonlinear least squares): the variable created last is the response function "
      "g(x, b), the expected value of the dependent variable. The program minimises the sum of the squared "
      "residuals y - g(x, b).");
  d += Paragraph(
      "<b>CURVMOM</b> (generalized method of moments): the steps compute the moment functions, and each "
      "conditional moment restriction is stated by a \"Model\" record: its moment function followed by its "
      "instruments. A record with moment function u and instruments z1, ..., zm gives the m unconditional "
      "moments u.z1, ..., u.zm, whose sample averages the program drives towards zero.");
  d += Heading(2, "When a step cannot be computed");
  d += Paragraph(
      "If a step meets a value outside its domain at some observation, the evaluation stops there and a "
      "\"Transformation error\" message names the step by its formula line and the observation. An "
      "overflow or an undefined result (for instance EXP of a very large number) is reported in the same "
      "way even where the list below gives no domain. During estimation such parameter values are "
      "rejected and the search moves away from them. The integrals marked below are computed on the "
      "integration grid, whose number of points the estimation lets you choose (500 by default).");
  d += Heading(2, "The transformations");
  d += Paragraph(
      "In the entries, z stands for each selected variable of an elementwise step; a, b, c, ... stand for "
      "the selected variables of a combining step in the order of selection. The example line shows the "
      "step applied to X(1), X(2), ... as the builder would display it (with c = 2 where the step takes a "
      "constant).");
  // Entries appear in catalogue order, and each is built from the same pieces: heading, meaning,
  // example, facts and domain. Everything but the meaning and the domain is derived from the entry
  // or its code, so those two are the texts to write for a new transformation.
  for (const CatalogueEntry& e : FullTransformationCatalogue()) {
    d += Heading(3, EscapedHtml(e.text));
    // The meaning goes in unescaped because it already contains entities. Escaping it would turn
    // "&lt;" into "&amp;lt;" and show the entity to the reader. The heading and the example line
    // are plain text and do need escaping.
    d += Paragraph(TransformationMeaning(e.code));
    d += Formula(EscapedHtml(ExampleLine(e)));
    std::string facts = "<i>Arguments:</i> " + ArgumentCountText(e) + "; ";
    // Any shape other than elementwise gets the second wording, so a further step shape would be
    // described as a combining one until it has a branch here.
    facts += ShapeOf(e.code) == StepShape::Elementwise ? "one new variable for each argument."
                                                       : "one new variable from all arguments.";
    facts += UsesParameters(e.code) ? " <i>Parameters:</i> one new parameter for each argument."
                                    : " <i>Parameters:</i> none.";
    if (TakesConstant(e.code)) facts += " <i>Constant:</i> c, asked for by the builder.";
    if (NeedsIntegrationGrid(e.code)) facts += " Computed on the integration grid.";
    if (e.crossSectionOnly) facts += " Offered for cross-section data only.";
    d += Paragraph(facts);
    const std::string_view domain = TransformationDomain(e.code);
    d += Paragraph("<i>Domain:</i> " + (domain.empty() ? std::string("every value.") : std::string(domain)));
  }
  return d;
}

namespace {
// Each item is copied as markup, so it may hold tags but must write its own entities. The views
// are read only during the call, and an empty list still yields the outer tags.
std::string Items(std::initializer_list<std::string_view> items) {
  std::string s = "<ul>\n";
  for (std::string_view i : items) s += "<li>" + std::string(i) + "</li>\n";
  return s + "</ul>\n";
}
}  // namespace

std::string HelpDocument() {
  std::string d;
  d += Heading(1, "Tavolin: how the suite is used");
  d += Paragraph(
      "Tavolin is a suite of econometrics programs. The main window shows a menu of analyses; each analysis is a "
      "program of its own. When you pick one, the main window closes and the analysis opens in its place; when you "
      "are done with it, the main window comes back. One analysis runs at a time.");
  d += Heading(2, "The menus of the main window");
  // Each item is one literal split over lines, not two items short of a comma.
  d += Items({
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
      "<b>Level</b>: how much the menus offer, from the novice student level (bivariate least squares) to the "
      "research level (everything).",
      "<b>File</b>: the current data set and where to get data: import a CSV file or a space-delimited text file, "
      "take variables from the Tavolin database, create artificial data, or continue with a previous session. "
      "\"How to get data\" explains each way.",
      "<b>Menu</b>: the analyses: data analysis, single and multiple equation models, user-defined nonlinear "
      "models, and the output text.",
      "<b>Tools</b>: teaching tools, distributions and p-values, the matrix calculator, plots of functions and the "
      "tools for spreadsheet files in CSV format.",
      "<b>Tours</b> and <b>WWW</b>: guided tours and the suite's web pages, opened in your web browser.",
  });
  d += Heading(2, "Folders and files");
  d += Paragraph(
      "The data you work on lives in the start-up folder, in its sub-folder TAVOLIN.DAT: the current data set "
      "(INPUT1.RAN and INPUT2.RAN, with a copy INPUT.CSV that a spreadsheet program can open) and the output text "
      "OUTPUT.TXT. Choose or change the start-up folder when you get data; at the first start Tavolin offers your "
      "Documents folder, or your home folder where there is none.");
  d += Paragraph(
      "The programs keep their session files in a work folder. Where the suite's own folder cannot be written, as "
      "after a system-wide installation, the work folder is TEMP in the folder tavolin of your data folder "
      "(~/.local/share/tavolin, or the folder named by XDG_DATA_HOME).");
  d += Heading(2, "Results");
  d += Paragraph(
      "Each analysis shows its results in a window; select text there with the mouse and copy it with Ctrl+C. "
      "When you leave an analysis with the box for writing the output ticked, its results are added to "
      "TAVOLIN.DAT/OUTPUT.TXT. \"Menu &gt; Output &gt; View output text file\" opens that file in your text editor; "
      "the CSV files open in your spreadsheet program. Both are the programs your desktop uses for these kinds of "
      "file.");
  d += Heading(2, "Numbers");
  d += Paragraph(
      "Tavolin writes numbers with a dot as the decimal mark, whatever your system's number format. CSV files "
      "follow your system's number format: with a decimal comma the fields are separated by semicolons, with a "
      "decimal dot by commas. \"File &gt; Current data &gt; Number setting\" shows which applies on your computer.");
  return d;
}

std::string GettingDataDocument() {
  std::string d;
  d += Heading(1, "How to get data into Tavolin");
  d += Paragraph(
      "Tavolin works on one current data set at a time, kept in the folder TAVOLIN.DAT of the start-up folder. "
      "Until there is one, the analyses that need data are unavailable. The File menu, under \"Get data\", offers "
      "five ways to make one.");
  d += Heading(2, "A CSV file");
  d += Paragraph(
      "\"Choose a data file in CSV format\" imports a file of comma- or semicolon-separated values, as a "
      "spreadsheet program writes it with \"Save as\" and the CSV type. The first line holds the variable names, "
      "each following line one observation:");
  d += Formula("\"Year\",\"GDP\",\"Consumption\"");
  d += Formula("1990,512.3,301.7");
  d += Formula("1991,530.0,310.2");
  // The separator has to differ from the decimal mark: if commas also separated the fields,
  // "512,3" would be read as two fields. The quoted row is the 1990 line of the example above in
  // the other format.
  d += Paragraph(
      "The separator follows your system's number format: with a decimal comma the fields are separated by "
      "semicolons (\"1990;512,3;301,7\"), with a decimal dot by commas. An empty field is a missing value. The "
      "import asks what kind of data the file holds (cross-section, annual, quarterly, monthly or another number "
      "of periods per year) and where the sample starts, and checks the file before it writes the data set.");
  d += Heading(2, "A space-delimited text file");
  d += Paragraph(
      "\"Choose a Tavolin data file in space delimited text format\" reads a plain text file, written in any text "
      "editor, whose values are separated by blanks, one observation a line, with the variable names on the first "
      "line.");
  d += Heading(2, "The Tavolin database");
  d += Paragraph(
      "\"Choose data from the Tavolin database\" picks variables from the database of variables that comes with "
      "the suite. You can add your own variables to the database and take them out again.");
  d += Heading(2, "Artificial data");
  d += Paragraph(
      "\"Create artificial data\" generates cross-section, time series, panel and vector time series data from "
      "models you specify, for practice and for teaching.");
  d += Heading(2, "A previous session");
  d += Paragraph(
      "\"Continue with a previous session\" returns to a start-up folder used before, with its data set and its "
      "output text.");
  d += Heading(2, "After the import");
  d += Paragraph(
      "The data set is written to TAVOLIN.DAT as INPUT1.RAN and INPUT2.RAN, with a copy INPUT.CSV that any "
      "spreadsheet program opens. \"File &gt; Current data\" shows the data set and lets you edit its comments; "
      "the Tools menu takes a subsample of a CSV file.");
  return d;
}

// Only the title is escaped; the body is inserted as finished markup. The page declares UTF-8
// without converting anything, so both arguments must already be in that encoding. The rule for
// p[style] picks out the paragraphs written by Formula.
std::string HtmlPage(std::string_view title, std::string_view body) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + EscapedHtml(title) +
         "</title>\n<style>body{font-family:sans-serif;max-width:46em;margin:2em auto;line-height:1.4}"
         "p[style]{font-family:monospace}</style>\n</head>\n<body>\n" +
         std::string(body) + "</body>\n</html>\n";
}

// Scans the markup once from left to right. Text goes through put, which reduces runs of blanks,
// and block tags go through endLine, which sets line ends; other tags disappear. For example,
// "<p>a  b</p>" followed by "<p>c</p>" gives "a b", an empty line and "c", with line ends written
// as CR LF.
std::string PlainTextOfRichText(std::string_view html) {
  std::string out;
  bool blank = false;  // a blank was last written within the line
  // Drops a blank that follows another blank, starts a line or starts the text. Line feeds between
  // tags in the source therefore leave no trace in the result. All output except line ends must
  // pass through here, or the blank flag no longer matches what was written last.
  auto put = [&](std::string_view s) {
    for (char c : s) {
      if (c == ' ') {
        if (blank || out.empty() || out.back() == '\n') continue;
        blank = true;
      } else {
        blank = false;
      }
      out += c;
    }
  };
  // Makes sure the text ends in at least the given number of line ends, counting those already
  // there instead of adding blindly. After "a" and one line end, a request for 2 adds one more; a
  // second request for 2 adds none. So a closing tag followed by an opening one gives a single
  // empty line.
  auto endLine = [&](int breaks) {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // Block tags before the first text add nothing, which keeps empty lines away from the top.
    if (out.empty()) return;
    int have = 0;
    for (size_t i = out.size(); i >= 2 && out.compare(i - 2, 2, "\r\n") == 0 && have < breaks; i -= 2) ++have;
    for (; have < breaks; ++have) out += "\r\n";
    blank = false;
  };
  static const std::pair<std::string_view, std::string_view> entities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
  size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      const size_t end = html.find('>', i);
      // A "<" with no ">" after it ends the scan, and the text from there on is not written.
      if (end == std::string_view::npos) break;
      std::string tag(html.substr(i + 1, end - i - 1));
      // The character is taken as unsigned because tolower is undefined for negative values other
      // than EOF, which a plain char can hold for bytes outside ASCII.
      std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char ch) { return std::tolower(ch); });
      // Attributes are cut off at the first blank or tab, so the formula paragraphs with their
      // style attribute count as "p". Without a blank the search returns npos and the whole tag is
      // the name.
      std::string name = tag.substr(0, tag.find_first_of(" \t"));
      if (name.size() > 1 && name.back() == '/') name.pop_back();  // <br/>
      // The test for "/h" is a prefix test, so it covers closing headings of any level and also
      // "/head" and "/html". The former comes before any text in a page from HtmlPage and adds
      // nothing; line ends from the latter are trimmed at the end. Opening headings need a digit,
      // which keeps "head", "html" and "hr" out.
      if (name == "p" || name == "/p" || name == "ul" || name == "/ul" || name.rfind("/h", 0) == 0 ||
          (name.size() == 2 && name[0] == 'h' && std::isdigit(static_cast<unsigned char>(name[1]))))
        endLine(2);
      else if (name == "br" || name == "/li")
        endLine(1);
      else if (name == "li")
        put("- ");
      else if (name == "title" || name == "style") {
        // The contents of these elements are not page text, so the scan jumps to the closing tag,
        // which the next round reads and ignores as an ordinary tag. Without a closing tag the
        // rest of the input is skipped.
        const size_t close = html.find("</" + name + ">", end);
        i = close == std::string_view::npos ? html.size() : close;
        continue;
      }
      i = end + 1;
      continue;
    }
    if (c == '&') {
      bool known = false;
      // Entities are decoded once: after "&amp;lt;" the scan continues behind "&amp;", so the
      // result is "&lt;" as literal text. A decoded non-breaking space is put as an ordinary blank
      // and can merge with its neighbours.
      for (const auto& [entity, text] : entities)
        if (html.substr(i, entity.size()) == entity) {
          put(text);
          i += entity.size();
          known = true;
          break;
        }
      // An ampersand that starts none of the listed entities falls through and is written as
      // itself.
      if (known) continue;
    }
    if (c == '\n' || c == '\r' || c == '\t') {
      put(" ");
    } else {
      put(std::string_view(&c, 1));
    }
    ++i;
  }
  // One line end closes the text, however the page ended.
  while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // Text that is empty after trimming stays empty and gets no line end.
  if (!out.empty()) out += "\r\n";
  return out;
}

}  // namespace tav
