/*
 * Words one chosen transformation in several ways: as a window title, as the name proposed for the
 * new variable, as the prompt for selecting variables, and as the report when it fails. The first
 * three each switch on the choice's code, which decides whether a, m or the formula appears in the
 * text. A new code therefore needs a case in each of them, or it gets an empty string. The failure
 * report also weighs the cause and the number of observations. No function keeps state or changes
 * the choice.
 */
#include "text/recode/recode_text.h"

#include <algorithm>

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/regression/model_terms_text.h"

namespace tav {

namespace {

// Changes the letters A to Z only, whatever the locale; other bytes pass through. It works on its
// own copy, so the formula in the choice keeps its case.
std::string LowerCase(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

}  // namespace

std::string TransformationTitle(const RecodeChoice& c) {
  // minusM carries its own sign, so the texts write "x(t" straight before it: m = 4 gives
  // "x(t-4)".
  const std::string a = Whole(c.a), m = Whole(c.m), minusM = Whole(-c.m);
  switch (c.code) {
    case RecodeCode::Log:
      return " LOG transformation";
    case RecodeCode::Exp:
      return " EXP transformation";
    case RecodeCode::Max:
      return " Transformation: x -> Max(x," + a + ")";
    case RecodeCode::Min:
      return " Transformation: x -> Min(x," + a + ")";
    case RecodeCode::Above:
      return " Transformation: x -> I(x>" + a + ")";
    case RecodeCode::Below:
      return " Transformation: x -> I(x<" + a + ")";
    case RecodeCode::Equal:
      return " Transformation: x -> I(x=" + a + ")";
    case RecodeCode::OneIfAbove:
      return " Transformation: x -> 1 if x>" + a + ", x -> missing value if not";
    case RecodeCode::OneIfBelow:
      return " Transformation: x -> 1 if x<" + a + ", x -> missing value if not";
    case RecodeCode::OneIfEqual:
      return " Transformation: x -> 1 if x=" + a + ", x -> missing value if not";
    case RecodeCode::Custom:
      return " Transformation: x -> " + LowerCase(c.formula);
    case RecodeCode::Lag:
      return " Transformation: LAG" + m + "[x(t)] = x(t" + minusM + ")";
    case RecodeCode::Difference:
      return " Transformation: DIF" + m + "[x(t)] = x(t) - x(t" + minusM + ")";
    case RecodeCode::PercentChange:
      // The base is the earlier value: from 100 to 110 the change is 100 * (110 - 100) / 100 = 10.
      return " Transformation: %DIF" + m + "[x(t)] = 100[x(t) - x(t" + minusM + ")]/x(t" + minusM + ")";
    case RecodeCode::MovingAverage:
      // A window of m values ends at t and starts m - 1 steps back. For m = 4, 1 - m is -3 and the
      // text reads "x(t-3)]/4".
      return " Transformation: MA" + m + "[x(t)] = [x(t) +...+ x(t" + Whole(1 - c.m) + ")]/" + m;
    case RecodeCode::PartialSum:
      return " Transformation: CUM[x(t)] = x(t) + x(t-1) +...+x(1)";
  }
  return {};
}

// x is the name of the variable being transformed and is put in as given. The parameter is part of
// the name, so lags or bounds with different values give different names.
std::string ProposedName(const RecodeChoice& c, const std::string& x) {
  const std::string a = Whole(c.a), m = Whole(c.m);
  switch (c.code) {
    case RecodeCode::Log:
      return "LN[" + x + "]";
    case RecodeCode::Exp:
      return "EXP[" + x + "]";
    case RecodeCode::Max:
      return "MAX[" + x + "," + a + "]";
    case RecodeCode::Min:
      return "MIN[" + x + "," + a + "]";
    case RecodeCode::Above:
      return "I[" + x + ">" + a + "]";
    case RecodeCode::Below:
      return "I[" + x + "<" + a + "]";
    case RecodeCode::Equal:
      return "I[" + x + "=" + a + "]";
    case RecodeCode::OneIfAbove:
      return "1 if " + x + ">" + a + ", missing value if not";
    case RecodeCode::OneIfBelow:
      return "1 if " + x + "<" + a + ", missing value if not";
    case RecodeCode::OneIfEqual:
      return "1 if " + x + "=" + a + ", missing value if not";
    case RecodeCode::Custom:
      // The formula is kept as typed and x is explained after it, as in "x^2, x = GDP".
      return c.formula + ", x = " + x;
    case RecodeCode::Lag:
      // Lag names are left to LagTermName instead of being put together here, so a change of their
      // form belongs there.
      return LagTermName(x, c.m);
    case RecodeCode::Difference:
      return "DIF" + m + "[" + x + "]";
    case RecodeCode::PercentChange:
      return "%DIF" + m + "[" + x + "]";
    case RecodeCode::MovingAverage:
      return "MA" + m + "[" + x + "]";
    case RecodeCode::PartialSum:
      return "CUM[" + x + "]";
  }
  return {};
}

std::string SelectionTitleOf(const RecodeChoice& c) {
  const std::string a = Whole(c.a), m = Whole(c.m);
  // The ending tells the user how many variables to pick: the comparisons with a, from Above to
  // OneIfEqual, ask for one, the rest for several.
  const std::string many = ". Select variables to be transformed.", one = ". Select variable to be transformed.";
  switch (c.code) {
    case RecodeCode::Log:
      return "x -> ln(x)" + many;
    case RecodeCode::Exp:
      return "x -> exp(x)" + many;
    case RecodeCode::Max:
      return "x -> MAX(x," + a + ")" + many;
    case RecodeCode::Min:
      return "x -> MIN(x," + a + ")" + many;
    case RecodeCode::Above:
      return "x -> I(x>" + a + ")" + one;
    case RecodeCode::Below:
      return "x -> I(x<" + a + ")" + one;
    case RecodeCode::Equal:
      return "x -> I(x=" + a + ")" + one;
    case RecodeCode::OneIfAbove:
      return "x -> 1 if x > " + a + ", x -> missing value if not" + one;
    case RecodeCode::OneIfBelow:
      return "x -> 1 if x < " + a + ", x -> missing value if not" + one;
    case RecodeCode::OneIfEqual:
      return "x -> 1 if x = " + a + ", x -> missing value if not" + one;
    case RecodeCode::Custom:
      return "x -> " + c.formula + many;
    case RecodeCode::Lag:
      return "x(t) -> x(t-" + m + ")" + many;
    case RecodeCode::Difference:
      return "x(t) -> x(t)-x(t-" + m + ")" + many;
    case RecodeCode::PercentChange:
      return "x(t) -> 100(x(t)-x(t-" + m + "))/x(t-" + m + ")" + many;
    case RecodeCode::MovingAverage:
      // The minus stands in the literal here, so the number is m - 1: for m = 4 the last term is
      // x(t-3), the same as in the title.
      return "x(t) -> (x(t)+...+x(t-" + Whole(c.m - 1) + "))/" + m + many;
    case RecodeCode::PartialSum:
      return "x(t) -> x(t)+...+x(1)" + many;
  }
  return {};
}

std::string FailureMessage(const RecodeChoice& c, int chosen, const std::vector<std::string>& failed, int n,
                           RecodeFailure cause) {
  // The ending follows the number of transformations chosen, not the number that failed: 1 gives
  // "transformation is", otherwise "transformations were".
  const std::string r = chosen == 1 ? " is" : "s were";
  std::string first;
  // With m = 5 and n = 3 no window exists at all. That case must skip the missing-value wording,
  // even when the cause is AllMissing, and reach the moving-average case below, which names the
  // order and the number of observations.
  const bool windowless = c.code == RecodeCode::MovingAverage && c.m > n;
  if (cause == RecodeFailure::AllMissing && !windowless) {
    // Nothing overflowed: the values the transformation needs are missing.
    first = "The following transformation" + r + " not feasible: " +
            (c.code == RecodeCode::MovingAverage
                 ? "every window of " + Whole(c.m) + " consecutive observations holds a missing value!"
                 : std::string("no observation has a value!"));
  } else
    switch (c.code) {
      case RecodeCode::Log:
        first = "The following LOG transformation" + r + " not feasible (log of non-positive variable)!";
        break;
      case RecodeCode::Exp:
        first = "The following EXP transformation" + r + " not feasible, due to overflow!";
        break;
      case RecodeCode::MovingAverage:
        // An order beyond the number of observations leaves no window: say
        // so, rather than blaming an overflow that did not happen.
        if (c.m > n)
          first = "The following transformation" + r + " not feasible: a moving average of order " + Whole(c.m) +
                  " needs at least" + NumToText(c.m) + " observations, and the data set has" + NumToText(n) + "!";
        else
          first = "The following transformation" + r + " not feasible, due to overflow!";
        break;
      default:
        // The range test depends on the order of the enumerators: the codes from Max to OneIfEqual
        // must stay together, or a code would get the wrong message.
        if (c.code >= RecodeCode::Max && c.code <= RecodeCode::OneIfEqual)
          first = "The following transformation" + r + " not effective, or just too effective!";
        else
          first = "The following transformation(s) did not work!";
    }
  std::string text = first + "\r\n";
  // At most ten names are listed to keep the message short. With 13 failures ten lines are
  // followed by the count of the other 3; with exactly 10 there is no such line.
  const std::size_t shown = std::min<std::size_t>(failed.size(), 10);
  for (std::size_t i = 0; i < shown; ++i) text += failed[i] + "\r\n";
  // The test also guards the subtraction, which is unsigned and would wrap round below 10.
  if (failed.size() > 10) text += "plus" + NumToText(static_cast<double>(failed.size() - 10)) + " more!\r\n";
  return text + "Try again!";
}

std::string FailureTitle(int chosen) { return chosen > 1 ? "Abort all transformations!" : "Abort transformation!"; }

// The label of the first observation ties the trend to the data: "1990.1" gives "Time trend t
// (1990.1->t=1)".
std::string TrendName(const std::string& firstLabel) {
  return "Time trend t (" + std::string(TrimBlanks(firstLabel)) + "->t=1)";
}

}  // namespace tav
