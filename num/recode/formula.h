#pragma once
// A formula F(X) of one variable as the user types it for a new variable:
// the number X, numbers, + - * /, brackets ( ) or [ ], powers written
// {base ^ exponent} and the functions SIN COS TAN ATN ABS EXP LOG SQR INT FIX
// SGN before a bracket. Letters may be typed in either case, and blanks are
// ignored anywhere. * and / bind more strongly than + and -, and operators of
// one level are taken from left to right (X / 2 * 3 is 1.5 X, 8 / 4 / 2 is 1);
// a sign may begin a term or follow * or /, and adjacent signs combine.
//
// The text is checked once, when it is entered: a name that is no function,
// a missing operator (2(3), 2X), an empty bracket or an unmatched one is a
// message then, with the place where the formula stops making sense. A
// formula that passes is evaluated for every observation in full double
// precision; a value without a result there (the logarithm of a number that
// is not positive, a division by 0, a power of a base that is not positive,
// an overflow) is no number, which the caller writes as missing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tav {

struct FormulaError {
  std::size_t position = 0;  // of the character where the text fails, from 1 (blanks counted)
  std::string message;       // one sentence, for the user
};

class Formula {
 public:
  // The formula of a text, or why the text is none.
  static std::variant<Formula, FormulaError> Parse(std::string_view text);

  // F(x); no value where F is not defined at x or the result overflows.
  std::optional<double> operator()(double x) const;

  // Steps of the compiled formula, evaluated on a stack.
  enum class Op : unsigned char {
    Number,
    X,
    Add,
    Subtract,
    Multiply,
    Divide,
    Negate,
    Power,
    Sin,
    Cos,
    Tan,
    Atn,
    Abs,
    Exp,
    Log,
    Sqr,
    Int,
    Fix,
    Sgn,
  };
  struct Step {
    Op op = Op::Number;
    double number = 0;
  };

 private:
  std::vector<Step> steps_;
  std::size_t depth_ = 0;  // the most values the stack holds at once
};

}  // namespace tav
