#include "num/recode/formula.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "num/core/c_number.h"

namespace tav {
namespace {

using Op = Formula::Op;
using Step = Formula::Step;

struct FunctionName {
  std::string_view name;
  Op op;
};
constexpr std::array<FunctionName, 11> kFunctions{{{"SIN", Op::Sin},
                                                   {"COS", Op::Cos},
                                                   {"TAN", Op::Tan},
                                                   {"ATN", Op::Atn},
                                                   {"ABS", Op::Abs},
                                                   {"EXP", Op::Exp},
                                                   {"LOG", Op::Log},
                                                   {"SQR", Op::Sqr},
                                                   {"INT", Op::Int},
                                                   {"FIX", Op::Fix},
                                                   {"SGN", Op::Sgn}}};

// The formula's characters without blanks, upper case, square brackets as
// round ones, each with its place in the typed text.
struct Scanned {
  std::string text;
  std::vector<std::size_t> place;  // from 1
};

Scanned Scan(std::string_view typed) {
  Scanned s;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    char c = typed[i];
    if (c == ' ') continue;
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c == '[') c = '(';
    if (c == ']') c = ')';
    s.text += c;
    s.place.push_back(i + 1);
  }
  return s;
}

struct Failure {
  FormulaError error;
};

class Parser {
 public:
  explicit Parser(Scanned s) : s_(std::move(s)) {}

  std::vector<Step> Run() {
    if (s_.text.empty()) Fail(0, "The formula is empty.");
    Sum();
    if (at_ < s_.text.size()) Unexpected();
    return std::move(steps_);
  }

 private:
  char Peek() const { return at_ < s_.text.size() ? s_.text[at_] : '\0'; }
  std::size_t Place(std::size_t i) const {
    if (s_.place.empty()) return 0;
    return i < s_.place.size() ? s_.place[i] : s_.place.back() + 1;
  }
  [[noreturn]] void Fail(std::size_t i, std::string message) const { throw Failure{{Place(i), std::move(message)}}; }
  [[noreturn]] void Unexpected() const {
    const char c = Peek();
    if (c == ')') Fail(at_, "A closing bracket has no opening bracket before it.");
    if (c == '}') Fail(at_, "A closing brace has no opening brace before it.");
    if (c == '^') Fail(at_, "A power is written {base ^ exponent}, in braces.");
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != ',' && c != '(' && c != '{')
      Fail(at_, "\"" + std::string(1, c) + "\" has no meaning in a formula.");
    Fail(at_, "An operator is missing before \"" + std::string(1, c) + "\": write * for a product.");
  }
  void Emit(Op op, double number = 0) { steps_.push_back({op, number}); }

  void Sum() {
    Product();
    while (Peek() == '+' || Peek() == '-') {
      const Op op = Peek() == '+' ? Op::Add : Op::Subtract;
      ++at_;
      Product();
      Emit(op);
    }
  }

  void Product() {
    Signed();
    while (Peek() == '*' || Peek() == '/') {
      const Op op = Peek() == '*' ? Op::Multiply : Op::Divide;
      ++at_;
      Signed();
      Emit(op);
    }
  }

  // A term with its signs: "+-X" is -X, "--X" is X.
  void Signed() {
    bool negative = false;
    while (Peek() == '+' || Peek() == '-') {
      negative ^= Peek() == '-';
      ++at_;
    }
    Primary();
    if (negative) Emit(Op::Negate);
  }

  void Primary() {
    const char c = Peek();
    if (c == '\0') Fail(at_, "The formula ends where a number, X or a bracket is expected.");
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',') return Number();
    if (c == 'X') {
      ++at_;
      return Emit(Op::X);
    }
    if (c == '(') return Bracket();
    if (c == '{') return PowerGroup();
    if (std::isalpha(static_cast<unsigned char>(c))) return Function();
    if (c == ')') Fail(at_, "A number, X or a bracket is expected before this closing bracket.");
    if (c == '*' || c == '/') Fail(at_, "An operator has no number, X or bracket before it.");
    Fail(at_, "\"" + std::string(1, c) + "\" has no meaning in a formula.");
  }

  void Bracket() {
    const std::size_t open = at_++;
    if (Peek() == ')') Fail(at_, "The brackets hold nothing.");
    Sum();
    if (Peek() != ')') {
      if (Peek() == '\0') Fail(open, "This bracket is not closed.");
      Unexpected();
    }
    ++at_;
  }

  void PowerGroup() {
    const std::size_t open = at_++;
    Sum();
    if (Peek() != '^') {
      if (Peek() == '\0') Fail(open, "This brace is not closed.");
      if (Peek() == '}') Fail(at_, "Braces hold a power: {base ^ exponent}.");
      Unexpected();
    }
    ++at_;
    Sum();
    if (Peek() != '}') {
      if (Peek() == '\0') Fail(open, "This brace is not closed.");
      if (Peek() == '^') Fail(at_, "A power group has one ^: write {{a ^ b} ^ c} for a power of a power.");
      Unexpected();
    }
    ++at_;
    Emit(Op::Power);
  }

  // Every function name has three letters; what follows them must be a bracket.
  void Function() {
    const std::size_t start = at_;
    std::size_t end = at_;
    while (end < s_.text.size() && std::isalpha(static_cast<unsigned char>(s_.text[end]))) ++end;
    const std::string_view letters(s_.text.data() + start, end - start);
    const auto f = std::find_if(kFunctions.begin(), kFunctions.end(),
                                [&](const FunctionName& n) { return letters.substr(0, 3) == n.name; });
    if (f == kFunctions.end())
      Fail(start, "\"" + std::string(letters) +
                      "\" is no function: the functions are SIN, COS, TAN, ATN, ABS, EXP, LOG, SQR, INT, FIX and SGN.");
    at_ = start + 3;
    if (Peek() != '(') Fail(at_, std::string(f->name) + " is a function: write its argument in brackets.");
    Bracket();
    Emit(f->op);
  }

  // Digits with a decimal mark (a point or a comma) and an exponent, with or
  // without its sign: 2, .5, 1,25, 1E-3, 1E3.
  void Number() {
    const std::size_t start = at_;
    std::string digits;
    bool mark = false, any = false;
    while (true) {
      const char c = Peek();
      if (std::isdigit(static_cast<unsigned char>(c))) {
        digits += c;
        any = true;
      } else if ((c == '.' || c == ',') && !mark) {
        digits += '.';
        mark = true;
      } else {
        break;
      }
      ++at_;
    }
    if (!any) Fail(start, "A decimal mark stands without digits.");
    if (Peek() == 'E') {
      std::size_t e = at_ + 1;
      if (e < s_.text.size() && (s_.text[e] == '+' || s_.text[e] == '-')) ++e;
      if (e < s_.text.size() && std::isdigit(static_cast<unsigned char>(s_.text[e]))) {
        digits += 'E';
        digits.append(s_.text, at_ + 1, e - at_ - 1);
        at_ = e;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) digits += s_.text[at_++];
      }
    }
    const double v = CNumberValue(digits);
    if (!std::isfinite(v)) Fail(start, "The number is too large.");
    Emit(Op::Number, v);
  }

  Scanned s_;
  std::size_t at_ = 0;
  std::vector<Step> steps_;
};

std::size_t StackDepth(const std::vector<Step>& steps) {
  std::size_t depth = 0, most = 0;
  for (const Step& s : steps) {
    switch (s.op) {
      case Op::Number:
      case Op::X:
        most = std::max(most, ++depth);
        break;
      case Op::Add:
      case Op::Subtract:
      case Op::Multiply:
      case Op::Divide:
      case Op::Power:
        --depth;
        break;
      default:
        break;
    }
  }
  return most;
}

}  // namespace

std::variant<Formula, FormulaError> Formula::Parse(std::string_view text) {
  try {
    Formula f;
    f.steps_ = Parser(Scan(text)).Run();
    f.depth_ = StackDepth(f.steps_);
    return f;
  } catch (const Failure& failure) {
    return failure.error;
  }
}

std::optional<double> Formula::operator()(double x) const {
  // Small formulas, the usual case, need no allocation.
  std::array<double, 32> fixed{};
  std::vector<double> grown;
  double* stack = fixed.data();
  if (depth_ > fixed.size()) {
    grown.resize(depth_);
    stack = grown.data();
  }
  std::size_t n = 0;
  for (const Step& s : steps_) {
    double& top = stack[n > 0 ? n - 1 : 0];
    switch (s.op) {
      case Op::Number:
        stack[n++] = s.number;
        continue;
      case Op::X:
        stack[n++] = x;
        continue;
      case Op::Add:
        stack[n - 2] += top;
        --n;
        break;
      case Op::Subtract:
        stack[n - 2] -= top;
        --n;
        break;
      case Op::Multiply:
        stack[n - 2] *= top;
        --n;
        break;
      case Op::Divide:
        if (top == 0) return std::nullopt;
        stack[n - 2] /= top;
        --n;
        break;
      case Op::Power: {
        const double base = stack[n - 2];
        if (!(base > 0)) return std::nullopt;
        stack[n - 2] = std::exp(top * std::log(base));
        --n;
        break;
      }
      case Op::Negate:
        top = -top;
        break;
      case Op::Sin:
        top = std::sin(top);
        break;
      case Op::Cos:
        top = std::cos(top);
        break;
      case Op::Tan:
        top = std::tan(top);
        break;
      case Op::Atn:
        top = std::atan(top);
        break;
      case Op::Abs:
        top = std::fabs(top);
        break;
      case Op::Exp:
        top = std::exp(top);
        break;
      case Op::Log:
        if (!(top > 0)) return std::nullopt;
        top = std::log(top);
        break;
      case Op::Sqr:
        if (!(top >= 0)) return std::nullopt;
        top = std::sqrt(top);
        break;
      case Op::Int:
        top = std::floor(top);
        break;
      case Op::Fix:
        top = std::trunc(top);
        break;
      case Op::Sgn:
        top = top > 0 ? 1.0 : (top < 0 ? -1.0 : 0.0);
        break;
    }
    if (!std::isfinite(stack[n - 1])) return std::nullopt;
  }
  if (n != 1 || !std::isfinite(stack[0])) return std::nullopt;
  return stack[0];
}

}  // namespace tav
