#include "text/descriptive/y_information.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "text/core/numtext.h"

namespace tav {

namespace {

std::string Obs(int t, const ObservationDating& dating) {
  std::string text = NumToText(t);
  if (dating.dataType > 0) {
    const std::string label = InformativeLabelOf(t, dating).label;
    if (!label.empty()) text += "(=" + label + ")";
  }
  return text;
}

std::string ZeroLine(int zeros) { return "  This variable is nonnegative, with" + NumToText(zeros) + " zero values."; }

}  // namespace

std::vector<std::string> ObservationLines(int f, int l, int validFirst, int validLast, int n,
                                          const ObservationDating& dating) {
  if (f == validFirst && l == validLast)
    return {"  First observation =" + Obs(f, dating), "  Last observation  =" + Obs(l, dating),
            "  Number of usable observations:" + NumToText(n)};
  return {"  First available observation =" + Obs(validFirst, dating),
          "  Last available observation  =" + Obs(validLast, dating),
          "  First chosen observation =" + Obs(f, dating),
          "  Last chosen observation  =" + Obs(l, dating),
          "  Number of usable chosen observations:" + NumToText(n),
          "Subsample characteristics:"};
}

std::vector<std::string> StatisticsLines(const YCharacteristics& c) {
  std::string texts[3] = {FormatNum(c.minimum, "0.0000000E+000"), FormatNum(c.maximum, "0.0000000E+000"),
                          FormatNum(c.mean(), "0.0000000E+000")};
  size_t w = 0;
  for (const auto& t : texts) w = std::max(w, t.size());
  for (auto& t : texts) t.insert(0, w - t.size(), ' ');
  return {"  Minimum value: " + texts[0], "  Maximum value: " + texts[1], "  Sample mean:   " + texts[2]};
}

namespace {

// The counts the discrete models take: whole numbers within +/-(2^31 - 1)
// and at most that far apart, as the estimation counts in.
bool CountsFitTheModels(const YCharacteristics& c) {
  constexpr double largest = std::numeric_limits<int>::max();
  return std::abs(c.minimum) <= largest && std::abs(c.maximum) <= largest && c.maximum - c.minimum <= largest;
}

// A whole-numbered variable with at least this many different values is
// taken by the Tobit program as a quantity measured in whole units (hours,
// dollars, grams), not as a count. The counts the count models are made
// for (children, visits, accidents, strikes) take a few dozen values at
// most, each observed many times; a quantity such as the hours worked in a
// year takes hundreds. Fifty lies between the two, and a variable with
// fewer values keeps the advice to use a count model.
constexpr int kQuantityDistinctValues = 50;

}  // namespace

YVerdict AdviseY(const YCharacteristics& c, int k, YAdvice program) {
  YVerdict v;
  auto add = [&v](const std::string& line) { v.lines.push_back(line); };
  YClass kind = c.kind();
  if (k == 1 && kind == YClass::IntegerValued && program == YAdvice::Tobit &&
      c.distinctCount >= kQuantityDistinctValues) {
    add("  This variable is integer valued, but with" + NumToText(c.distinctCount) + " different values");
    add("  it is taken as a quantity measured in whole units, not as a count.");
    kind = c.minimum == 0 && c.zeroCount > 0 ? YClass::NonnegativeWithZeros : YClass::Continuous;
  }
  if (k == 1 && kind == YClass::IntegerValued) {
    add("  This variable is integer valued.");
    if (program == YAdvice::DiscreteChoice && !CountsFitTheModels(c)) {
      const std::string largest = std::to_string(std::numeric_limits<int>::max());
      add("  Its values are too large for the models: they must lie");
      add("  within +/-" + largest + " and at most " + largest + " apart.");
      add("  Therefore, you cannot continue! ");
      v.refused = true;
      return v;
    }
    if (program == YAdvice::DiscreteChoice)
      add("  A discrete dependent variable model is suitable.");
    else if (program == YAdvice::Poisson)
      add("  A Poisson model is suitable.");
    else
      add("  A discrete dependent variable model might be more suitable!");
  } else if (k == 1 && kind == YClass::Dummy) {
    add("  This variable is a zero-one dummy variable. ");
    if (program == YAdvice::DiscreteChoice)
      add("  A Probit or Logit model is suitable.");
    else
      add("  A discrete dependent variable model (Probit/Logit) is more suitable!");
  }

  if (program == YAdvice::DiscreteChoice && (kind == YClass::NonnegativeWithZeros || kind == YClass::Continuous)) {
    add("  This variable is NOT discrete valued. Therefore, you cannot continue! ");
    if (kind == YClass::NonnegativeWithZeros) {
      add(ZeroLine(c.zeroCount));
      add("  A Tobit model may be more suitable!");
    } else {
      add("  This variable is continuously distributed!");
      add("  A least squares model may be more suitable!");
    }
    v.refused = true;
    return v;
  }
  if (k != 1) return v;
  if (kind == YClass::NonnegativeWithZeros) {
    add(ZeroLine(c.zeroCount));
    add(program == YAdvice::Tobit ? "  A Tobit model is therefore suitable" : "  A Tobit model may be more suitable!");
  } else if (program == YAdvice::Tobit) {
    add("The dependent variable Y of a Tobit model should be non-negative, ");
    add("where the distribution of Y conditional on Y > 0 and the X variables");
    add("is continuous, and the event Y=0 occurs with positive probability.");
    add(kind == YClass::Continuous ? "The chosen Y variable is NOT truncated!"
                                   : "The chosen Y variable is discrete and therefore NOT of this type!");
    add("A Tobit model is not appropriate!");
    v.refused = true;
    v.tobitInfo = kind == YClass::IntegerValued && c.minimum == 0;
  }
  return v;
}

}  // namespace tav
