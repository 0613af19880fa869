/*
 * Builds the text shown for discrete dependent-variable models: menus of offered models, model
 * descriptions, iteration endings, separation warnings, estimation tables, test reports and series
 * names. The functions keep no state between calls; each builds its result from its arguments, as
 * a list of lines or as one string with CR LF breaks. Two conventions run through them: the models
 * are written for Y shifted to start at 0, with ymin restoring the original values in the text,
 * and parameter and regressor indices are 0-based in the data but printed from 1.
 * WriteDiscreteResults is the largest piece and joins the table, the log likelihood lines and the
 * information criteria of one estimation.
 */
#include "text/discrete/discrete_text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "num/distributions/distributions.h"
#include "num/nonlinear/nonlinear_inference.h"
#include "num/regression/parameter_inference.h"
#include "text/core/information_criteria_text.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/distributions/test_conclusion.h"
#include "text/optim/iteration_ending.h"

namespace tav {

namespace {

// A line that begins, after its blanks, with "P(Y=" takes the shift prefix.
std::string Shifted(const std::string& line, int ymin) {
  // With ymin = 0 the formulas already read correctly, so the line passes through untouched.
  if (ymin == 0) return line;
  const size_t first = line.find_first_not_of(' ');
  // The npos test has to come first: an empty or all-blank line gives npos, and compare throws
  // when its start lies beyond the end of the string.
  if (first == std::string::npos || line.compare(first, 4, "P(Y=") != 0) return line;
  // The prefix replaces the three characters "P(Y" and the rest is taken from the "=" on, so the
  // indentation survives. With ymin = 2, "    P(Y=0|x)" becomes "    P(Y-2=0|x)".
  return line.substr(0, first) + ShiftPrefix(ymin) + line.substr(first + 3);
}

// A variable's name as the tables show it: 28 characters at most.
std::string TableName(std::string name) {
  name = Trimmed(name);
  // 26 characters plus the two dots make exactly 28, so a name of 28 characters stays whole and
  // one of 29 loses its last three.
  if (name.size() > 28) name = name.substr(0, 26) + "..";
  return name;
}

// Returns one string with CR LF breaks, unlike the line lists elsewhere. V is read only when
// showVariance is set, and is then printed as a K by K matrix, so K has to match its dimensions.
std::string CriteriaText(double ll, double n, int K, bool showVariance, const Eigen::MatrixXd& V) {
  const InformationCriteria ic = LikelihoodInformationCriteria(ll, n, K);
  std::string text = InformationCriteriaBlock(ic.akaike, ic.hannanQuinn, ic.schwarz) + kCrLf;
  if (showVariance) {
    std::string explanation =
        "If the model is correctly specified then the maximum likelihood parameter estimators b(1),";
    explanation += K == 2 ? "b(2)," : "..,b(" + Whole(K) + "),";
    explanation +=
        " minus their true values, times the square root of the sample size n, are (asymptotically) jointly normally "
        "distributed with zero mean vector and variance matrix:";
    // The explanation is wrapped before the matrix is attached. Wrapping the joined text would put
    // the matrix rows through the 72-character wrap as well and could break their columns.
    WrapText(explanation, 72);
    text += explanation + kCrLf + ScientificMatrixText(V, K, K, "") + kCrLf;
  }
  return text;
}

// Label and number are each padded to 20 characters, so that the values of the two lines end in
// the same column.
std::vector<std::string> LikelihoodLines(DiscreteModel model, double ll, double n) {
  // For these three models the log likelihood is reported without the terms that contain only the
  // data, such as -ln(y!) for Poisson. Such terms do not move the maximum, but they do change the
  // level of the number, hence the mark and the footnote.
  const bool partial = model == DiscreteModel::Poisson || model == DiscreteModel::BinomialLogit ||
                       model == DiscreteModel::NegativeBinomialLogit;
  std::vector<std::string> lines = {"",
                                    PadRight(partial ? "Log likelihood (*):" : "Log likelihood:", 20) +
                                        PadLeft(FormatNum(ll, "0.00000000000E+000"), 20),
                                    PadRight("Sample size (n):", 20) + PadLeft(FormatNum(n, "########0"), 20)};
  if (partial) lines.push_back("(*) Only the part that depends on the parameters");
  return lines;
}

}  // namespace

// The parenthesis is left open, because callers append the value and the condition: ymin = 3 gives
// "P(Y-3" and later "P(Y-3=1|x)". A negative minimum is written with a plus sign and its absolute
// value, so ymin = -2 gives "P(Y+2".
std::string ShiftPrefix(int ymin) {
  if (ymin > 0) return "P(Y-" + Whole(ymin);
  if (ymin < 0) return "P(Y+" + Whole(-ymin);
  return "P(Y";
}

// Up to three terms are written out, and from four on the middle is elided: k = 3 gives
// "b(1)x(1)+b(2)x(2)+b(3)x(3)", k = 5 gives "b(1)x(1)+..+b(5)x(5)". A k below 2 gives the first
// term alone.
std::string IndexText(int k) {
  std::string s = "b(1)x(1)";
  if (k == 2) s += "+b(2)x(2)";
  if (k == 3) s += "+b(2)x(2)+b(3)x(3)";
  if (k > 3) s += "+..+b(" + Whole(k) + ")x(" + Whole(k) + ")";
  return s;
}

// Expects a Y with two values, where Y-ymin is 0 or 1. The sum of the shifted values is then the
// number of observations at ymax, which is why a sum can serve as a frequency here. n has to be
// positive, since it is the divisor.
BinaryMenuLines BinaryMenuText(int ymin, int ymax, double sumShifted, double n, int k) {
  BinaryMenuLines out;
  // Rounds the percentage to two decimals before it is used twice, so that the two printed
  // frequencies add up to 100. With a sum of 1 and n = 3, 3333.33 rounds to 3333 and P = 33.33,
  // and the other line shows 66.67.
  const double P = std::nearbyint(10000.0 * sumShifted / n) / 100.0;
  out.kept.push_back("Frequency of y =" + NumToText(ymax) + ":" + FormatNum(P, "##0.00") + "%");
  out.kept.push_back("Frequency of y =" + NumToText(ymin) + ":" + FormatNum(100 - P, "##0.00") + "%");
  // The closing parenthesis of F( is added only when the line is stored, after the terms for k
  // have been appended.
  std::string model = "Model: " + ShiftPrefix(ymin) + "=1|x) = F(b(1)x(1)";
  if (k == 2) model += "+b(2)x(2)";
  if (k > 2) model += "+..+b(" + Whole(k) + ")x(" + Whole(k) + ")";
  out.kept.push_back(model + ")");
  out.options = {"Options for F(.):", "Logit: F(u) = 1/[1+EXP(-u)]",
                 "Probit: F(u) = c.d.f. of the N(0,1) distribution"};
  return out;
}

// M is the range Max(Y)-Min(Y) and decides how much of the menu appears. All lines are first
// written as if Y started at 0, and the loop at the end puts the shift in.
std::vector<std::string> CountMenuText(int ymin, int M, int k) {
  // The shared index b'x applies to options 1 to 4 only, because the multinomial logit has a
  // separate parameter vector for each category. When the range exceeds 20, just options 1 and 2
  // remain, so the sentence reads "1-2".
  const int L = M > 20 ? 2 : 4;
  std::vector<std::string> raw = {"Options:",
                                  "In options 1-" + Whole(L) + ",  b'x = b(1)x(1)+...+b(k).x(k), with k = " + Whole(k),
                                  "Options 1 and 2 are suitable if the dependent variable Y has no finite",
                                  "upperbound.",
                                  "(1) Poisson regression:",
                                  "P(Y=j|x) = F(j|exp(b'x)), j=0,1,2,..,, where F(j|u) = (u^j)/j!)exp(-u).",
                                  "(2) Negative binomial regression:",
                                  "P(Y=j|x) = F(j|-b'x), j=0,1,2,...., where F(j|u) = Probability j",
                                  "of the negative binomial (m,p(u)) distribution, with ",
                                  "p(u) = 1/[1+EXP(-u)] (Negative binomial logit)"};
  if (M > 20) {
    raw.insert(raw.end(), {"The following options are not available because Max(Y)-Min(Y) > 20,",
                           "which is too large for:", "(3) Binomial regression", "(4) Ordered Logit regression",
                           "(5) Multinomial logit regression"});
  } else {
    // This line continues the formula above it and begins with "- F", so Shifted will not touch
    // it. Its indentation and trailing blank are therefore chosen here from the sign of ymin.
    const std::string continuation = ymin == 0  ? std::string(17, ' ') + "- F(-b'x+exp(b(k+1))+..+exp(b(k+j-1))) "
                                     : ymin > 0 ? std::string(17, ' ') + "- F(-b'x+exp(b(k+1))+..+exp(b(k+j-1)))"
                                                : std::string(16, ' ') + "- F(-b'x+exp(b(k+1))+..+exp(b(k+j-1)))";
    const std::string trail = ymin == 0 ? " " : "";
    raw.insert(
        raw.end(),
        {"(3) Binomial regression:", "P(Y=j|x) = F(j|b'x), j=0,..,m, where F(j|u) = Probability j of the ",
         "Bin(k,p(u)) distribution, with k =" + NumToText(M) + " and", "p(u) = 1/[1+EXP(-u)] (Binomial logit)",
         "(4) Ordered Logit regression:", "P(Y=0|x) = F(-b'x)", "P(Y=1|x) = F(-b'x+exp(b(k+1)))- F(-b'x)" + trail,
         "    For j=2,..,m-1,", "P(Y=j|x) = F(-b'x+exp(b(k+1))+..+exp(b(k+j)))", continuation, "    and",
         "    P(Y=m|x) = 1 - F(-b'x+exp(b(k+1))+..+exp(b(k+m-1)))" + trail, "    where m =" + Whole(M) + " and",
         "    F(u) = 1/[1+EXP(-u)] (Ordered Logit)",
         "(5) Multinomial logit regression:", "    P(Y=0|x) = 1/[1+exp(b(1)'x)+ ..+ exp(b(m)'x)]",
         "    P(Y=j|x) = exp(b(j)'x)P(Y=0|x), j=1,..,m, where m =" + NumToText(M),
         "    and the b(j)'s are " + Whole(k) + "-vectors of parameters."});
  }
  // One pass over the finished list gives each formula line the same shift; headings and plain
  // sentences come back unchanged because they do not begin with "P(Y=".
  for (std::string& line : raw) line = Shifted(line, ymin);
  return raw;
}

// The order follows the option numbers (1) to (5) in CountMenuText, and the limit of 20 is the
// same one, so a change to either has to be made in both places. A Y without variation (M = 0)
// gets an empty list, and a range of 1 gets the two binary models instead of the count models.
std::vector<std::string> OfferedModels(int M) {
  if (M <= 0) return {};
  if (M == 1) return {"Logit", "Probit"};
  if (M > 20) return {"Poisson", "Negative Binomial Logit"};
  return {"Poisson", "Negative Binomial Logit", "Binomial Logit", "Ordered Logit", "Multinomial Logit"};
}

// The result is the model's name, then the kept lines exactly as passed in, then the body for the
// chosen model; only the body goes through Shifted. The argument m is used by the negative
// binomial alone, while M, the range of Y, is used by the binomial, ordered and multinomial logit.
std::vector<std::string> ModelDescriptionLines(DiscreteModel model, int ymin, int M, int k, int m,
                                               const std::vector<std::string>& kept) {
  std::vector<std::string> lines = {std::string(DiscreteModelName(model)) + " model:"};
  lines.insert(lines.end(), kept.begin(), kept.end());
  const std::string bx = IndexText(k);
  const bool shifted = ymin != 0;
  std::vector<std::string> body;
  switch (model) {
    case DiscreteModel::Logit:
      body = {"Chosen option: F(u) = 1/[1+EXP(-u)] (Logit model)"};
      break;
    case DiscreteModel::Probit:
      body = {"Chosen option: F(u) = c.d.f. of N(0,1) distr. (Probit model)"};
      break;
    case DiscreteModel::Poisson:
      body = {"Model:", "P(Y=j|x) = F(j|b'x), where F(j|u) = Probability j of the Poisson",
              "distribution with mean exp(u), and b'x = " + bx + "."};
      break;
    case DiscreteModel::NegativeBinomialLogit:
      body = {"Model:",
              shifted ? "P(Y=j|x) = F(j|-b'x), where F(j|u) = Probability j of the"
                      : "P(Y=j|x) = F(j|-b'x), where F(j|u) = Probability j of the ",
              "Negative Binomial (m,p(u)) distribution, with m = " + Whole(m) + ", and ", "p(u) = 1/[1+exp(-u)]."};
      break;
    case DiscreteModel::BinomialLogit:
      body = {"Model:", "P(Y=j|x) = F(j|b'x), where F(j|u) = Probability j of the Bin(k,p(u))",
              "distribution, with k =" + NumToText(M) + ", b'x =" + bx + ", ", "and p(u) = 1/[1+exp(-u)]."};
      break;
    case DiscreteModel::OrderedLogit: {
      // The thresholds follow the k regressor coefficients in the parameter vector, so the first
      // is b(k+1). With k = 3 the lines read b(4), b(3+j) for the upper bound of category j, and
      // b(2+j) for its lower bound, one threshold less. The exponentials make each step between
      // thresholds positive, which keeps the categories in order and their probabilities positive.
      const std::string k1 = Whole(k + 1), k0 = Whole(k), km = Whole(k - 1);
      const std::string trail = shifted ? "" : " ";
      body = {"Model:",
              "P(Y=0|x) = F(-b'x)",
              "P(Y=1|x) = F(-b'x+exp(b(" + k1 + ")))- F(-b'x)" + trail,
              "For j=2,..,m-1,",
              "P(Y=j|x) = F(-b'x+exp(b(" + k1 + "))+..+exp(b(" + k0 + "+j)))",
              "          - F(-b'x+exp(b(" + k1 + "))+..+exp(b(" + km + "+j)))" + trail,
              "and",
              "P(Y=m|x) = 1 - F(-b'x+exp(b(" + k1 + "))+..+exp(b(" + km + "+m)))" + trail,
              "where m =" + Whole(M) + ", b'x = " + bx + ", and",
              "F(u) = 1/[1+EXP(-u)]."};
      break;
    }
    case DiscreteModel::MultinomialLogit:
      body = {"Model:", "P(Y=0|x) = 1/[1+exp(b(1)'x)+ ..+ exp(b(m)'x)]",
              std::string("P(Y=j|x) = exp(b(j)'x)P(Y=0|x), j=1,..,m, where m =") + (shifted ? " " : "") + NumToText(M)};
      break;
  }
  // The formulas in the body are written for a Y that starts at 0, and the shift is applied here
  // in one place, so a new case needs no handling of ymin in its formulas that start with "P(Y=".
  for (std::string& line : body) lines.push_back(Shifted(line, ymin));
  return lines;
}

// Both endings get the lines about the last change appended, so a reader can judge how far an
// aborted iteration still was from settling.
std::vector<std::string> IterationEndLines(bool converged, int iterations, double change, double percentChange) {
  std::vector<std::string> lines;
  if (converged)
    lines = {"Newton iteration successfully completed after" + NumToText(iterations) + " iterations"};
  else
    lines = {"WARNING:", " Newton iteration aborted after" + NumToText(iterations) + " iterations",
             "Number of iterations has reached the maximum. Check your model specification.",
             "There may be an identification problem!",
             "The results below may NOT be genuine maximum likelihood estimates!"};
  const std::vector<std::string> changes = NewtonChangeLines(change, percentChange);
  lines.insert(lines.end(), changes.begin(), changes.end());
  return lines;
}

namespace {

// "b(3) (D)", "b(5)" for a parameter beyond the regressors, "b(2,3) (D)" for
// the multinomial logit's coefficient of regressor 3 in block 2.
std::string ParameterName(DiscreteModel model, int j, const std::vector<std::string>& names, int k,
                          const std::string& letter) {
  // The test on k also guards the divisions below, which would otherwise divide by zero.
  const bool multinomial = model == DiscreteModel::MultinomialLogit && k > 0;
  // The multinomial parameters lie in one vector, block after block, with k per block. With k = 4,
  // j = 6 gives regressor 6 % 4 = 2 and block 6 / 4 + 1 = 2, printed as "b(2,3)". In the other
  // models j is the position itself.
  const int regressor = multinomial ? j % k : j;
  const int block = multinomial ? j / k + 1 : 0;
  std::string s =
      multinomial ? letter + "(" + Whole(block) + "," + Whole(regressor + 1) + ")" : letter + "(" + Whole(j + 1) + ")";
  // A multinomial parameter always belongs to a regressor. In the other models the positions from
  // k on, such as the ordered logit's thresholds, have none and stay without a name, even if the
  // list of names were longer than k.
  if (regressor < static_cast<int>(names.size()) && (multinomial || j < k))
    s += " (" + TableName(names[static_cast<size_t>(regressor)]) + ")";
  return s;
}

// A sentence as lines of at most 78 characters, so that it reads whole in the
// form's list as in the output text.
void AppendWrapped(std::vector<std::string>& lines, std::string sentence) {
  WrapText(sentence, 78);
  // Every wrapped line ends in CR LF.
  for (size_t start = 0, end; start < sentence.size(); start = end + 2) {
    end = sentence.find(kCrLf, start);
    // Covers a last line without a line break. Left at npos, end + 2 would overflow to 1 and the
    // loop would start again near the beginning of the sentence.
    if (end == std::string::npos) end = sentence.size();
    lines.push_back(sentence.substr(start, end - start));
  }
}

}  // namespace

// Builds the report in a fixed order: what is separated and by which variables, which parameters
// have no finite estimate, and what was done about the others. The last part appears only when
// wording.estimated is set, so the same text can serve a caller that only reports the finding.
std::vector<std::string> SeparationLines(DiscreteModel model, const DiscreteSeparation& s,
                                         const std::vector<std::string>& regressorNames, int n, int k,
                                         const SeparationWording& wording) {
  std::vector<std::string> lines = {"WARNING:", " Separation: the maximum likelihood estimates do not all exist."};
  std::vector<std::string> predictors;
  // Only positions below k are regressors; others, such as thresholds, cannot be named as
  // predictors and are passed over. A regressor without a name in the list appears as "x(3)" for j
  // = 2.
  for (const int j : s.predictors)
    if (j < k)
      predictors.push_back(j < static_cast<int>(regressorNames.size())
                               ? TableName(regressorNames[static_cast<size_t>(j)])
                               : "x(" + Whole(j + 1) + ")");
  const std::string subject = predictors.empty()
                                  ? std::string("The model")
                                  : ListedInASentence(predictors) + (predictors.size() == 1 ? "" : " together");
  // The verb has to agree with the subject chosen above: "The model predicts" and "D predicts"
  // take the s, "D and E together predict" does not.
  const std::string verb = predictors.size() > 1 ? "" : "s";
  // Those every separating direction drives off, and those the
  // observations left merely do not determine.
  std::vector<std::string> infinite, undetermined, all;
  // The entries of signs go with those of infinite by position. A sign of +1 or -1 puts the
  // parameter among the infinite ones; a sign of 0, or none because signs is shorter, puts it
  // among the undetermined. The list of all names serves the later sentence on what the remaining
  // model leaves out.
  for (size_t i = 0; i < s.infinite.size(); ++i) {
    const std::string name = ParameterName(model, s.infinite[i], regressorNames, k, wording.parameter);
    (i < s.signs.size() && s.signs[i] != 0 ? infinite : undetermined).push_back(name);
    all.push_back(name);
  }
  // A count equal to n reads "all 50 observations", a smaller one "12 of the 50 observations".
  if (s.predictedCount > 0) {
    const std::string share =
        s.predictedCount == n ? "all " + Whole(n) : Whole(s.predictedCount) + " of the " + Whole(n);
    AppendWrapped(lines,
                  subject + " predict" + verb + " " + wording.outcome + " perfectly for " + share + " observations.");
  } else {
    // Each observation keeps one side of its category open: none is
    // predicted perfectly, but a threshold is.
    AppendWrapped(lines, subject + " separate" + verb + " the categories of " + wording.outcome + " at a threshold.");
  }
  if (!infinite.empty())
    AppendWrapped(lines, "No finite estimate exists for " + ListedInASentence(infinite) +
                             (infinite.size() == 1 ? ": it is infinite." : ": they are infinite."));
  if (!undetermined.empty())
    AppendWrapped(lines, ListedInASentence(undetermined) + (undetermined.size() == 1 ? " has" : " have") +
                             " no finite estimate: the observations left do not determine " +
                             (undetermined.size() == 1 ? "it." : "them."));
  lines.push_back(s.predictedCount > 0 ? "The observations predicted perfectly carry no further information."
                                       : "The observations on either side carry no further information on it.");
  if (!wording.estimated) return lines;
  if (s.finiteRest) {
    // This line and the wrapped sentence after it form one statement, so they have to stay
    // together and in this order.
    lines.push_back("The other parameters are estimated at their maximum: that of the model on the");
    AppendWrapped(lines, Whole(n - s.predictedCount) + " other observations without " + ListedInASentence(all) + ".");
    if (s.restConverged)
      lines.push_back("Newton iteration for the other parameters: maximum reached after" + NumToText(s.restIterations) +
                      " iterations");
    else
      lines.push_back("Newton iteration for the other parameters aborted after" + NumToText(s.restIterations) +
                      " iterations: their maximum was not reached.");
  } else if (s.predictedCount == n || static_cast<int>(s.infinite.size()) >= k) {
    // Reached without a finite rest when the perfect predictions cover the whole sample, or when
    // infinite holds at least k parameters. The branch after it takes the cases that are left,
    // where a maximum was simply not computed.
    lines.push_back("No parameter has a finite maximum likelihood estimate: no estimates are given.");
  } else {
    lines.push_back("The maximum of the other parameters is not computed: no estimates are given.");
  }
  return lines;
}

std::vector<std::string> EmptyCategoryLines(const std::vector<int>& empty, int ymin) {
  std::vector<std::string> values;
  values.reserve(empty.size());
  // The categories come in counted from 0, so ymin turns them back into values of Y as the user
  // knows them: with ymin = 1, category 4 is reported as Y = 5.
  for (const int h : empty) values.push_back(Whole(ymin + h));
  const bool one = values.size() == 1;
  std::vector<std::string> lines;
  // An empty category adds no term to the likelihood, so nothing in the data holds apart the two
  // thresholds that bound it. That is why the text speaks of the thresholds around it and not of
  // the regressors.
  AppendWrapped(lines, "No observation has Y = " + ListedInASentence(values) +
                           (one ? ": that category" : ": those categories") +
                           " of the ordered logit model is empty, and the thresholds around it have no estimate.");
  AppendWrapped(lines,
                "Recode Y so that its values run over the categories present (merge the empty one with a "
                "neighbour) and estimate the model again.");
  return lines;
}

// Writes one line for each refused value of Y. r.value is counted from 0 and gets ymin added back,
// and the regressor positions are printed from 1.
std::vector<std::string> ConstantRegressorLines(const std::vector<ConstantRegressors>& refused, int ymin) {
  std::vector<std::string> lines;
  for (const ConstantRegressors& r : refused) {
    std::string s = "X(";
    for (const int j : r.regressors) s += Whole(j + 1) + ") and X(";
    // The loop leaves a trailing ") and X(", of which the last six characters, "and X(", are cut.
    // Regressors 1 and 4 thus give "X(2) and X(5) " with the blank that the next words need. This
    // relies on at least one regressor in the entry.
    s = s.substr(0, s.size() - 6);
    lines.push_back(s + "are constant for Y =" + NumToText(ymin + r.value));
  }
  return lines;
}

// Works in two passes: first every cell is formatted into rows, then the column widths are
// measured and the lines written. The table therefore reaches out.lines only if all parameters
// could be handled. The length of b sets the number of rows, and V and n have to belong to the
// same estimation.
DiscreteResultsText WriteDiscreteResults(const DiscreteResultsInputs& in) {
  DiscreteResultsText out;
  const bool multinomial = in.model == DiscreteModel::MultinomialLogit;
  const int K = static_cast<int>(in.b.size());
  const int c = static_cast<int>(in.regressorNames.size());
  out.lines = {"", "Maximum likelihood estimation results:"};
  if (!in.converged) out.lines.push_back(kNewtonNotConvergedLine);
  // Gives the position of parameter i in in.infinite, or the size of that list when it is not
  // there. A position rather than a yes or no is needed because it also finds the matching entry
  // in infiniteSigns.
  auto infiniteAt = [&in](int i) { return std::find(in.infinite.begin(), in.infinite.end(), i) - in.infinite.begin(); };
  // Cells: Par., estimate, s.e., t, p, variable.
  struct Row {
    std::string par, estimate, se, t, p, variable;
  };
  // The heading is row 0 of the table, so its words count in the column widths and it is laid out
  // by the same code as the data. Without convergence the estimate column is headed "Last
  // estimate".
  std::vector<Row> rows = {
      {"Par.", in.converged ? "ML estimate" : "Last estimate", "s.e.", "t-value", "[p-value]", "Variable"}};
  const ParameterInference inference{in.b, in.V, in.n};
  for (int i = 0; i < K; ++i) {
    // This test comes before the one for a t-value, so that a parameter already known to have no
    // finite estimate gets its own row instead of ending the whole table with an error.
    if (const auto at = infiniteAt(i); at < static_cast<std::ptrdiff_t>(in.infinite.size())) {
      // No estimate, so no standard error, t- or p-value that could look like one.
      const int sign =
          at < static_cast<std::ptrdiff_t>(in.infiniteSigns.size()) ? in.infiniteSigns[static_cast<size_t>(at)] : 0;
      Row r;
      r.par = "b(" + Whole(i + 1) + ")";
      r.variable = i < c ? TableName(in.regressorNames[static_cast<size_t>(i)]) : "";
      // A sign of 0, which is also used when no sign was supplied, means that the data do not
      // determine the parameter, so no direction is claimed for it.
      r.estimate = sign > 0 ? "+infinity" : sign < 0 ? "-infinity" : "none";
      r.se = r.t = "-";
      // Nine characters wide, like "[0.00000]" and the heading "[p-value]", so this column lines
      // up without a measured width.
      r.p = "[   -   ]";
      rows.push_back(r);
      continue;
    }
    // One parameter without a t-value ends the report. The rows gathered so far are dropped with
    // the return, leaving the title and the error message, and neither the log likelihood nor the
    // criteria are written. failedParameter holds the 0-based position.
    if (!inference.hasTValue(i)) {
      out.failedParameter = i;
      out.lines.push_back("");
      out.lines.push_back(multinomial ? " Error while calculating t-value:" : " Error while calculating t-value");
      out.waldLabels.clear();
      return out;
    }
    Row r;
    if (multinomial) {
      // The same block layout as in ParameterName, here with both numbers counted from 1: with k =
      // 3, i = 4 gives set 2 and j = 2, printed as "b(2,2)". It needs a positive in.k.
      const int set = i / in.k + 1, j = i % in.k + 1;
      r.par = "b(" + Whole(set) + "," + Whole(j) + ")";
      // The limit of TableName applies to the whole label, so "x(2)=" uses five of the 28
      // characters and leaves 23 for the name.
      r.variable = j <= c ? TableName("x(" + Whole(j) + ")=" + Trimmed(in.regressorNames[j - 1])) : "";
    } else {
      r.par = "b(" + Whole(i + 1) + ")";
      r.variable = i < c ? TableName(in.regressorNames[i]) : "";
    }
    r.estimate = LeftTrimmed(FormatNumFourSignificant(in.b(i), "#########0.000000"));
    // The standard error from the variance itself, so that an estimate of
    // exactly 0 keeps its finite standard error.
    r.se = LeftTrimmed(FormatNumFourSignificant(inference.standardError(i), "#########0.000000"));
    r.t = LeftTrimmed(FormatNum(inference.tValue(i), "#########0.00"));
    r.p = "[" + FormatNum(inference.pValue(i), "0.00000") + "]";
    rows.push_back(r);
  }
  // Each width is the longest cell of its column, heading included. The p-value has no width here
  // because its cells all have the same form.
  size_t wPar = 0, wEst = 0, wSe = 0, wT = 0, wVar = 0;
  for (const Row& r : rows) {
    wPar = std::max(wPar, r.par.size());
    wEst = std::max(wEst, r.estimate.size());
    wSe = std::max(wSe, r.se.size());
    wT = std::max(wT, r.t.size());
    wVar = std::max(wVar, r.variable.size());
  }
  // Away from the maximum the information matrix is no variance of the
  // estimates: their standard errors, t-values and p-values would read as
  // results, so the last estimates stand alone.
  const bool withInference = in.converged;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    std::string line;
    // The multinomial table starts with the variable and leaves out the standard error; the other
    // models start with the parameter, show the standard error and end with the variable.
    if (multinomial) {
      line = PadRight(r.variable, wVar + 1) + PadRight(r.par, wPar + 1) + PadLeft(r.estimate, wEst + 1);
      if (withInference) line += PadLeft(r.t, wT + 1) + " " + r.p;
    } else {
      line = PadRight(r.par, wPar + 1) + PadLeft(r.estimate, wEst + 1);
      if (withInference) line += PadLeft(r.se, wSe + 1) + PadLeft(r.t, wT + 1) + " " + r.p;
      line += " " + PadRight(r.variable, wVar + 1);
    }
    out.lines.push_back(line);
    // The heading is skipped, so waldLabels[i] is the finished table line of parameter i. The
    // labels keep the order of b, infinite parameters included, and a position in one list is the
    // same in the other.
    if (i > 0) out.waldLabels.push_back(line);
  }
  out.lines.push_back(withInference ? "[The two-sided p-values are based on the normal approximation]"
                                    : kNewtonNoInferenceLine);
  if (!in.infinite.empty())
    out.lines.push_back("[A parameter without a finite estimate has no s.e., t-value or p-value]");
  // LikelihoodLines looks at the model only to decide on the footnote about a partial likelihood.
  // Logit, passed for the multinomial model, gives the plain label, as that model itself would.
  const std::vector<std::string> ll =
      LikelihoodLines(multinomial ? DiscreteModel::Logit : in.model, in.logLikelihood, in.n);
  out.lines.insert(out.lines.end(), ll.begin(), ll.end());
  out.criteriaText = CriteriaText(in.logLikelihood, in.n, K, in.showVariance, in.V);
  return out;
}

// A failed test gives two lines, the announcement and the reason; a completed one gives the
// statistic, its distribution and the four lines of the conclusion.
std::vector<std::string> HausmanLines(const HausmanResult& r) {
  if (r.failure != HausmanFailure::None) {
    // The starting text also serves as the fallback: a failure that none of the tests below
    // matches is reported as a near-singular Hessian. A new failure value therefore needs its own
    // line here.
    const char* problem = "Hessian is near-singular.";
    if (r.failure == HausmanFailure::IterationLimit) problem = "Maximum number of iterations exceeded.";
    // The statistic is a quadratic form in the inverse of this variance matrix. In a finite sample
    // the estimated matrix can fail to be positive definite, and the form would then have no
    // chi-square interpretation.
    if (r.failure == HausmanFailure::NotPositiveDefinite)
      problem = "Variance matrix of b(NLLS)-b(ML) is not positive-definite.";
    if (r.failure == HausmanFailure::NotAvailable) problem = "Hausman test is not available for this model";
    return {"The Hausman test could not be conducted due to the following problem:", problem};
  }
  const TestConclusionLines c = WriteTestConclusion(r.statistic, r.degreesOfFreedom);
  return {"Hausman test, based on the difference of the ML and NLLS estimators:",
          "Test statistic = " + Trimmed(FormatNum(r.statistic, "################.00")),
          "Asymptotic null distribution: Chi-square(" + Whole(r.degreesOfFreedom) + ")",
          c.pLine,
          c.levelLine,
          c.criticalLine,
          c.conclusionLine};
}

// The second regression follows from the first by filling in g(m) = m^2, which makes g(m)/m equal
// to m. The breaks written here keep each formula on a line of its own, apart from the running
// sentences.
std::string OverdispersionText(const OverdispersionResult& r) {
  std::string text = std::string("Cameron-Trivedi test") + kCrLf +
                     "The Cameron-Trivedi test is based on the regression" + kCrLf +
                     "((Y-m)^2-Y)/m = alpha.g(m)/m + error" + kCrLf +
                     "where m is the ML estimate of E[Y|X] and g(m) is an a priori chosen function. The test will be "
                     "based on the choice g(m) = m^2. Thus" +
                     kCrLf + "((Y-m)^2-Y)/m = alpha.m + error" + kCrLf +
                     "Under the null hypothesis that Var(Y|X) = E(Y|X) the parameter alpha should be close to zero. "
                     "The t-value of alpha is the test statistic involved, which under the null hypothesis has a "
                     "standard normal limiting distribution." +
                     kCrLf;
  // Without a successful computation alpha and t are not read at all, and a sentence takes the
  // place of the numbers.
  if (r.status == NumericStatus::Success) {
    text += "Result: alpha = " + Trimmed(FormatNum(r.alpha, "#############0.000000")) +
            " (t-value = " + Trimmed(FormatNum(r.t, "#####################0.0000")) + ")" + kCrLf;
  } else {
    text += std::string("Result: alpha and its t-value cannot be computed for this sample.") + kCrLf;
  }
  // Wrapping comes last, so that the explanation and the result line added above are both held to
  // 72 characters.
  WrapText(text, 72);
  return text;
}

// The shift is written into the name as the operation on Y: a positive minimum is subtracted, and
// a negative one is added with its sign removed. With ymin = 0 the name ends at the variable.
std::string ResidualSeriesName(DiscreteModel model, const std::string& yName, int ymin) {
  std::string name = std::string(DiscreteModelName(model)) + " residuals of " + yName;
  if (ymin > 0) name += " -" + NumToText(ymin);
  if (ymin < 0) name += " +" + NumToText(-ymin);
  return name;
}

std::vector<std::string> ProbabilityColumnNames(DiscreteModel model, const std::string& yName, int ymin, int M,
                                                bool inSample) {
  std::string y = Trimmed(StripQuotesCopy(yName, 0));
  // 18 characters plus two dots make 20, so a long variable name leaves room in the label for the
  // value and the model.
  if (y.size() > 20) y = y.substr(0, 18) + "..";
  const std::string block = inSample ? ": In-sample)" : ": Out-of-sample)";
  const std::string name = DiscreteModelName(model);
  // These two models put no upper bound on Y, so there is no finite set of columns to name. They
  // get a single one, the probability of the value actually observed.
  if (model == DiscreteModel::Poisson || model == DiscreteModel::NegativeBinomialLogit)
    return {"P[" + y + " = actual value] (" + name + block};
  std::vector<std::string> names;
  // One name for each category from 0 to M, thus M + 1 names, labelled with the original values.
  // With ymin = 1 and M = 2 the labels carry 1, 2 and 3.
  for (int j = 0; j <= M; ++j) {
    std::string label = "P[" + y;
    label += "=" + Whole(ymin + j);
    label += "]  (" + name;
    label += block;
    names.push_back(std::move(label));
  }
  return names;
}

// Returns a fixed worked example; nothing in it is computed from the user's data. The quoted
// message about X(2) and X(5) has the wording that ConstantRegressorLines produces, so the two
// should be changed together. The figures agree with one another: levels 1 to 9 give m = 8, and
// the seven merged levels give m = 6.
std::vector<std::string> MultinomialHelpLines() {
  std::vector<std::string> lines = {"What to do if you get the message that some X variables are constant",
                                    "for some values of Y in the multinomial logit model?",
                                    "",
                                    "       As an example, try to estimate the following multinomial",
                                    "logit model, using the cross-section data of wage earners in",
                                    "the Tavolin database:",
                                    "",
                                    " Model variables:",
                                    " y = function level (1-9)",
                                    " x(1) = education level (1-7)",
                                    " x(2) = male/female (1/2)",
                                    " x(3) = age in years",
                                    " x(4) = experience in years",
                                    " x(5) = 1",
                                    "",
                                    " Available observations: t = 1 -> 2000",
                                    " = Chosen.",
                                    " ",
                                    " Model:",
                                    " P(y-1=0|x) = 1/[1+exp(b(1)'x)+ ..+ exp(b(m)'x)]",
                                    " P(y-1=j|x) = exp(b(j)'x)P(y=0|x), j=1,..,m, where m =  8",
                                    "",
                                    "Then you will get the message:",
                                    "",
                                    "X(2) and X(5) are constant for Y = 5",
                                    "Program aborted!",
                                    "",
                                    "The problem is that there are no females in function level 5, so that",
                                    "X(2) = 1 for all workers in function level 5. The variable X(2) is",
                                    "therefore perfectly multicollinear with the intercept X(5)!",
                                    "       The solution is to merge function level 5 with other function",
                                    "levels, for example with function levels 4 and 6, yielding a new",
                                    "dependent variable with values ranging from 1 to 7. In order to do",
                                    "this, we have to transform the function levels to dummy variables.",
                                    "       Create the following dummy variables, using the I(x=a) option",
                                    "in the transformation menu:"};
  // One dummy variable for each of the nine original function levels, the same nine that the
  // linear combination below uses.
  for (int i = 1; i <= 9; ++i) lines.push_back(" I[function level (1-9)=" + Whole(i) + "]");
  // Levels 4, 5 and 6 all get the weight 4, which merges them, and the levels above move down by
  // two, so that 7 becomes 5 and 9 becomes 7. The new variable then has no gaps.
  const std::vector<std::string> middle = {"where I(.) is the indicator function: I(true) = 1, I(false) = 0).",
                                           "       Next, create the following new dependent variable, using",
                                           "the linear combination option in the transformation menu:",
                                           " New function level (1-7) =",
                                           "  1 x I[function level = 1]",
                                           " +2 x I[function level = 2]",
                                           " +3 x I[function level = 3]",
                                           " +4 x I[function level = 4]",
                                           " +4 x I[function level = 5]",
                                           " +4 x I[function level = 6]",
                                           " +5 x I[function level = 7]",
                                           " +6 x I[function level = 8]",
                                           " +7 x I[function level = 9]",
                                           "       Using this new dependent variable, the multinomial logit",
                                           "estimation results are:",
                                           "",
                                           " Model variables:",
                                           " y = New function level (1-7)",
                                           " x(1) = education level (1-7)",
                                           " x(2) = male/female (1/2)",
                                           " x(3) = age in years",
                                           " x(4) = experience in years",
                                           " x(5) = 1",
                                           "",
                                           " Available observations: t = 1 -> 2000",
                                           " = Chosen.",
                                           "",
                                           " Model:",
                                           " P(y-1=0|x) = 1/[1+exp(b(1)'x)+ ..+ exp(b(m)'x)]",
                                           " P(y-1=j|x) = exp(b(j)'x)P(y=0|x), j=1,..,m, where m =  6",
                                           "",
                                           " Maximum likelihood estimation results:",
                                           " Variable                       ML estimate of b(.) (t-value)"};
  lines.insert(lines.end(), middle.begin(), middle.end());
  // The order has to follow that of the five values within each block of the table below, because
  // both are read with the same regressor number.
  const char* labels[] = {"x(1)=education level (1-7)", "x(2)=male/female (1/2)", "x(3)=age in years",
                          "x(4)=experience in years", "x(5)=1"};
  struct Value {
    double estimate, t, p;
  };
  // Thirty entries for six blocks of five regressors, stored block after block. Each holds the
  // estimate, its t-value and its p-value.
  const Value values[30] = {{0.6617117, 5.46, 0.00000},     {-0.2669086, -1.02, 0.30564}, {-0.0161398, -1.41, 0.15763},
                            {0.0489719, 2.35, 0.01897},     {0.8470765, 1.37, 0.17029},   {1.2491677, 10.15, 0.00000},
                            {-0.2660622, -1.00, 0.31854},   {-0.0132317, -1.13, 0.25919}, {0.0968024, 4.62, 0.00000},
                            {-0.9266000, -1.45, 0.14587},   {1.9351154, 14.47, 0.00000},  {-0.8985736, -2.80, 0.00510},
                            {0.0201374, 1.52, 0.12764},     {0.0994764, 4.48, 0.00001},   {-4.5914640, -6.18, 0.00000},
                            {2.5490455, 16.76, 0.00000},    {-1.3678589, -2.75, 0.00598}, {0.0453044, 2.60, 0.00939},
                            {0.0929477, 3.57, 0.00035},     {-8.9553810, -8.57, 0.00000}, {2.8232526, 18.12, 0.00000},
                            {-0.8957252, -1.93, 0.05404},   {0.0847234, 4.87, 0.00000},   {0.0526355, 1.98, 0.04734},
                            {-12.0151756, -11.05, 0.00000}, {2.4593404, 14.13, 0.00000},  {-2.3332418, -2.20, 0.02763},
                            {0.0763263, 3.54, 0.00041},     {0.0456722, 1.45, 0.14763},   {-9.2689909, -5.73, 0.00000}};
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 5; ++i) {
      // Turns block and regressor, both counted from 1, into a position: j = 2 and i = 3 give 5 +
      // 3 - 1 = 7, the estimate -0.0132317 for age in b(2,3).
      const Value& v = values[(j - 1) * 5 + i - 1];
      std::string line = PadRight(" " + std::string(labels[i - 1]), 32) + "b(" + Whole(j) + "," + Whole(i) + ") =";
      line += PadLeft(FormatNum(v.estimate, "0.0000000"), 13);
      line += PadLeft("(" + LeftTrimmed(FormatNum(v.t, "0.00")) + ")", 9);
      lines.push_back(std::move(line));
      // The 43 blanks make the p-value end in the same column as the t-value above it: the first
      // line takes 32 + 8 + 13 + 9 = 62 characters, and this one 43 + 19 = 62. A change to one of
      // these widths has to be matched here.
      lines.push_back(std::string(43, ' ') + "[p-value = " + FormatNum(v.p, "0.00000") + "]");
    }
  // These closing lines imitate the layout of LikelihoodLines with one blank in front. The numbers
  // are literal text that belongs to the table above, so they have to be replaced together with
  // it.
  lines.insert(lines.end(), {" [The two-sided p-values are based on the normal approximation]", "",
                             " Log likelihood:      -2.54992886753E+003", " Sample size (n):                    2000"});
  return lines;
}

}  // namespace tav
