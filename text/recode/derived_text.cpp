/*
 * Composes the names, captions, explanations and help texts for variables made by block and
 * missing-value dummies, random drawings and combinations. The functions keep no state and return
 * their text by value. Names used in an explanation come from the same functions that give the
 * variables their names, so the two agree. For a combination, the terms are made one by one and
 * then passed, in order, to the function that lays out the definition.
 */
#include "text/recode/derived_text.h"

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {

namespace {

std::string WithoutTrailingBlanks(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

}  // namespace

std::string BlockDummySummary(const std::string& name, int first, int last) {
  return name + " = 1 for t = " + Whole(first) + ",...," + Whole(last) + kCrLf + name + " = 0 elsewhere";
}

std::string ChosenObservationText(const std::string& label, int t) { return label + " (t=" + Whole(t) + ")"; }

std::string NotMissingName(const std::string& x) { return "Dummy not missing[" + x + "]"; }
std::string MissingIsZeroName(const std::string& x) { return "Missing is zero[" + x + "]"; }

// Both rules are written in full for x. Without missing values the first variable would be 1
// throughout and the second a copy of x, which is why the closing note calls them not effective.
std::string MissingDummiesExplanation(const std::string& x, double missingCode, bool hasMissing) {
  const std::string m = Whole(missingCode);
  std::string s = NotMissingName(x) + " = 0 if " + x + " = " + m + " (=missing value), " + NotMissingName(x) +
                  " = 1 if not." + kCrLf + kCrLf;
  s += MissingIsZeroName(x) + " = 0 if " + x + " = " + m + " (=missing value), " + MissingIsZeroName(x) + " = " + x +
       " if not." + kCrLf + kCrLf;
  if (!hasMissing) s += "(*) However, " + x + " has no missing observations, hence these variables are not effective!";
  return s;
}

std::string RandomOptionCaption(RandomKind kind) {
  return kind == RandomKind::Uniform ? "Add independent random drawings from the uniform [0,1] distribution to the data"
                                     : "Add independent random drawings from standard normal distribution to the data";
}

// The brackets differ in meaning: for the uniform they hold the interval, for the normal the mean
// 0 and the variance 1.
std::string RandomDefaultName(RandomKind kind) {
  return kind == RandomKind::Uniform ? "U[0,1] variate" : "N[0,1] variate";
}

std::string RandomVariatesNote() {
  return "Adding random variables to the data may be useful in conducting nonlinear general method of moments "
         "(module CURVMOM), where the moment functions involve expectations with respect to uniform and/or normal "
         "random variables.";
}

std::string CombinationTerm(CombinationKind kind, bool first, double value, const std::string& name) {
  const std::string v = Whole(value);
  // A power of 1 is left out, while other powers, 0 and negative ones included, are written after
  // "^". The sign of the power never affects the " x " that joins the factors.
  if (kind == CombinationKind::Multiplicative) {
    const std::string base = first ? name : " x " + name;
    return value == 1 ? base : base + "^" + v;
  }
  // 1 and -1 are handled first so that the term shows just the name with its sign, not "1xB" or
  // "-1xC".
  if (value == 1) return first ? name : "+" + name;
  if (value == -1) return "-" + name;
  // A later term needs its plus written; a negative value already brings its minus, so -3 on D
  // falls through to "-3xD". A coefficient of 0 is kept, as "+0xB".
  if (!first && value >= 0) return "+" + v + "x" + name;
  return v + "x" + name;
}

std::vector<std::string> CombinationDefinition(const std::string& name, const std::vector<std::string>& terms) {
  // The name loses its trailing blanks so that " =" follows it directly. Terms 2xA and +B give
  // five lines, the last two being the terms; an empty list leaves the three heading lines.
  std::vector<std::string> lines = {"", "New variable:", WithoutTrailingBlanks(name) + " ="};
  lines.insert(lines.end(), terms.begin(), terms.end());
  return lines;
}

std::string FailedPowerMessage() { return "Attempt to take power of zero or negative or too big a number!"; }

std::string LinearOverflowMessage() {
  return "The combination is too big a number at some observation: nothing was added.";
}

std::string RecodeHelpTitle(int topic) {
  switch (topic) {
    case 1:
      return " About 1 if x > a, missing value if not";
    case 2:
      return " About 1 if x < a, missing value if not";
    case 3:
      return " About 1 if x = a, missing value if not";
    // Topic 4 and any number outside 1 to 3 land here, matching the first branch of
    // RecodeHelpText.
    default:
      return " About x = missing value -> dummy = 0, x = 0";
  }
}

std::string RecodeHelpText(int topic, double missingCode) {
  // This test must come before the table lookup below, as topic - 1 is a valid index only for
  // topics 1 to 3. The missing-value code plays no part in this text.
  if (topic < 1 || topic > 3)
    return std::string("Given a selected variable X, this transformation option creates two NEW variables:") + kCrLf +
           "(1) Dummy not missing[X]: Dummy = 0 if the value of X is a missing observation, Dummy = 1 if not." + kCrLf +
           "(2) Missing is zero[X]: Missing values of X are replaced by 0." + kCrLf + kCrLf +
           "These new variables will enable you to specify and estimate Heckman's sample selection model." + kCrLf +
           kCrLf;
  const char* const relation[] = {">", "<", "="};
  const std::string r = relation[topic - 1];
  auto rule = [&relation](int i) { return std::string("z = 1 if x ") + relation[i] + " a, z = missing value if not"; };
  // Indices into relation: topic 1 gives 1 and 2 (< and =), topic 2 gives 0 and 2 (> and =), topic
  // 3 gives 0 and 1 (> and <).
  const int o1 = topic == 1 ? 1 : 0, o2 = topic == 3 ? 1 : 2;  // the other two, in order
  const std::string others = "(" + rule(o1) + ", and " + rule(o2) + ") ";
  // In the observations that are kept z equals 1 throughout, so it does the work of the intercept
  // it replaces.
  return "Transformation z = 1 if x " + r + " a, z = missing value (=" + Whole(missingCode) + ") if not." + kCrLf +
         "This transformation is useful if you want to select a subset of variables depending on the value of a "
         "variable x. If you include this new variable z as an X variable in a regression model instead of an "
         "intercept, only the observations for which z = 1 will be selected." +
         kCrLf + "You may combine this transformation with one or both of the other two transformations of this type " +
         others + "using the multiplicative transformation option. " + kCrLf + kCrLf +
         "This transformation option is only available for cross-section data!";
}

}  // namespace tav
