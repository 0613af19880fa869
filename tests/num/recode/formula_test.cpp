// Checked against gretl: tests/reference/recode/formula.inp evaluates the
// same formulas in gretl's own syntax.
#include "num/recode/formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <variant>

#include "tests/support/comma_locale.h"
#include "tests/support/reference_tables.h"

namespace tav {
namespace {

std::optional<double> At(const std::string& text, double x) {
  const auto parsed = Formula::Parse(text);
  if (const auto* e = std::get_if<FormulaError>(&parsed)) {
    ADD_FAILURE() << text << ": " << e->message;
    return std::nullopt;
  }
  return std::get<Formula>(parsed)(x);
}

struct FormulaCase {
  const char* text;
  double x;
  double expected;
};

TEST(Formula, AgreesWithGretlOnTheReferenceFormulas) {
  const auto rows = test::ReferenceCells("recode", "formula.csv");
  ASSERT_GT(rows.size(), 10U);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::optional<double> v = At(rows[i][0], test::ReferenceCellNumber(rows[i][1]));
    ASSERT_TRUE(v.has_value()) << rows[i][0];
    EXPECT_NEAR(*v, test::ReferenceCellNumber(rows[i][2]), 4e-15 * std::fabs(*v) + 1e-300) << rows[i][0];
  }
}

// The language's own forms (signs, blanks, the bracket kinds, the decimal
// comma, the functions' edges) against their values, the same in a
// desktop's decimal-comma locale.
TEST(Formula, EvaluatesByTheUsualRules) {
  test::CommaLocaleScope comma;
  const FormulaCase cases[] = {
      {"X / 2 * 3", 6, 9},  // left to right, not X / 6
      {"8/4/2", 0, 1},
      {"X - 1 - 3", 10, 6},
      {"X - 1 + 3", 10, 12},
      {"2*-X", 3, -6},
      {"3-X", -2, 5},
      {"--X", 2, 2},
      {"+-X", 2, -2},
      {"-X*2", 3, -6},
      {"1+2*3", 0, 7},
      {"(1+2)*3", 0, 9},
      {"[X+1)", 1, 2},
      {"s i n(x)", 0.5, std::sin(0.5)},
      {"EXP(X)+FIX(X)", -2.5, std::exp(-2.5) - 2},
      {"INT(-2.5)", 0, -3},
      {"FIX(-2.5)", 0, -2},
      {"SGN(X)", -4, -1},
      {"SGN(X)", 0, 0},
      {"ABS(X)", -1.5, 1.5},
      {"ATN(X)", 1, std::atan(1.0)},
      {"SQR(X)", 2.25, 1.5},
      {"COS(X)*TAN(X)", 0.3, std::cos(0.3) * std::tan(0.3)},
      {"{X^2}", 3, std::exp(2 * std::log(3.0))},
      {"{2^{3^2}}", 0, std::exp(std::exp(2 * std::log(3.0)) * std::log(2.0))},
      {"{{2^3}^2}", 0, std::exp(2 * std::log(std::exp(3 * std::log(2.0))))},
      {"{X^-2.14}", 1.7, std::exp(-2.14 * std::log(1.7))},
      {"1E3+1e-3+2E+1", 0, 1020.001},
      {"1,5*X", 2, 3},
      {".5*X", 4, 2},
      {"X*1.5", 2, 3},
      {"X+0.25", 2, 2.25},
      {"{X^0.5}", 2.25, 1.5},
      {"1E-400+X", 2, 2},   // below the doubles: 0
      {"3 * (1/3)", 0, 1},  // full precision, not 15 digits
  };
  for (const FormulaCase& c : cases) {
    const std::optional<double> v = At(c.text, c.x);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*v, c.expected) << c.text << " at " << c.x;
  }
  const auto example = At("{EXP(X+2)^-4} + {LOG(ABS(X)+1)^(X-1)}", 0.5);
  ASSERT_TRUE(example.has_value());
  EXPECT_DOUBLE_EQ(*example, std::exp(-4 * std::log(std::exp(2.5))) + std::exp(-0.5 * std::log(std::log(1.5))));
}

// Where F has no value at x the result is none; elsewhere the same formula works.
TEST(Formula, HasNoValueWhereUndefined) {
  const FormulaCase cases[] = {
      {"1/(X-1)", 1, 0}, {"LOG(X)", 0, 0},   {"LOG(X)", -1, 0},   {"SQR(X)", -0.1, 0}, {"{X^2}", 0, 0},
      {"{X^2}", -3, 0},  {"EXP(X)", 800, 0}, {"X*X*X", 1e200, 0}, {"X/0", 1, 0},       {"{X^1000}", 1e10, 0},
  };
  for (const FormulaCase& c : cases) EXPECT_FALSE(At(c.text, c.x).has_value()) << c.text << " at " << c.x;
  EXPECT_TRUE(At("1/(X-1)", 2).has_value());
  EXPECT_TRUE(At("SQR(X)", 0).has_value());
}

struct Refusal {
  const char* text;
  std::size_t position;
  const char* words;  // part of the message
};

// Texts that are no formula are refused at once, with the place and the cause.
TEST(Formula, RefusesTextsThatAreNoFormula) {
  const Refusal cases[] = {
      {"", 0, "empty"},
      {"   ", 0, "empty"},
      {"2(3)", 2, "operator is missing"},
      {"2X", 2, "operator is missing"},
      {"X2", 2, "operator is missing"},
      {"(X)(X)", 4, "operator is missing"},
      {"LN(X)", 1, "\"LN\" is no function"},
      {"Y+1", 1, "\"Y\" is no function"},
      {"SIN X", 5, "SIN is a function"},
      {"X^2", 2, "braces"},
      {"{X}", 3, "{base ^ exponent}"},
      {"{X^2", 1, "not closed"},
      {"X^2}", 2, "braces"},
      {"X}", 2, "closing brace"},
      {"{2^3^2}", 5, "one ^"},
      {"(X+1", 1, "not closed"},
      {"X+1)", 4, "closing bracket"},
      {"()", 2, "hold nothing"},
      {"SIN()", 5, "hold nothing"},
      {"/X", 1, "no number"},
      {"X**2", 3, "no number"},
      {"X/", 3, "ends"},
      {"X+", 3, "ends"},
      {"X;1", 2, "\";\" has no meaning"},
      {"1.2.3", 4, "operator is missing"},
      {"X+1E400", 3, "too large"},
  };
  for (const Refusal& c : cases) {
    const auto parsed = Formula::Parse(c.text);
    const auto* e = std::get_if<FormulaError>(&parsed);
    ASSERT_NE(e, nullptr) << c.text << " was accepted";
    EXPECT_EQ(e->position, c.position) << c.text << ": " << e->message;
    EXPECT_NE(e->message.find(c.words), std::string::npos) << c.text << ": " << e->message;
  }
}

TEST(Formula, DeepNestingNeedsNoFixedStack) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "(1+";
  text += "X";
  for (int i = 0; i < 40; ++i) text += ")";
  EXPECT_EQ(At(text, 2), 42.0);
}

}  // namespace
}  // namespace tav
