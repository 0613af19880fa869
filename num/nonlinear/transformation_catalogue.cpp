#include "num/nonlinear/transformation_catalogue.h"

#include <array>

namespace tav {

namespace {

using T = Transformation;

constexpr std::array<CatalogueEntry, 49> kCatalogue{{
    {T::LinearCombination, "Linear combination", 1, 0, false},
    {T::MultiplicativeCombination, "Multiplicative combination", 1, 0, false},
    {T::Logit, "Logit: 1/(1+EXP(-z))", 1, 0, false},
    {T::Probit, "Probit: c.d.f. of N(0,1)", 1, 0, false},
    {T::NormalDensity, "Normal: density of N(0,1)", 1, 0, false},
    {T::NormalIntegral, "NormalIntegral(a,b)", 2, 2, false},
    {T::NormalIntegralUp, "NormalIntegralUp(a,b,c)", 3, 3, false},
    {T::NormalIntegralDown, "NormalIntegralDown(a,b,c)", 3, 3, false},
    {T::ExpLogPowerIntegral, "Integral(exp[-c.(ln(1/x))^d]dx|a<x<b)(a,b,c,d)", 4, 4, false},
    {T::ExpExpLogPowerIntegral, "Integral(exp[-c.exp(d.(ln(1/x))^e)(ln(1/x))^f]dx|a<x<b)(a,b,c,d,e,f)", 6, 6, false},
    {T::ParetoTypeIntegral, "Integral(a[b+x+c(q^r-x^r)]^(-a-1).dx|p<x<q)(a,b,c,p,q,r)", 6, 6, false},
    {T::IntegralUp, "IntegralUp((a[1+x+d.b.(x+c)^r+(1-d)b.x^r]^(-a-1)dx)(a,b,c,d,r)", 5, 5, false},
    {T::FixedPoint, "FixedPoint(a,b,c)", 3, 3, false},
    {T::Exp, "EXP(z)", 1, 0, false},
    {T::ExpMinusOneRatio, "(EXP(z)-1)/z", 1, 0, false},
    {T::Log, "LOG(z)", 1, 0, false},
    {T::LogOnePlusRatio, "LOG(z+1)/z", 1, 0, false},
    {T::Sin, "SIN(z)", 1, 0, false},
    {T::SinRatio, "SIN(z)/z", 1, 0, false},
    {T::Cos, "COS(z)", 1, 0, false},
    {T::CosMinusOneRatio, "(COS(z)-1)/(z^2)", 1, 0, false},
    {T::Tan, "TAN(z)", 1, 0, false},
    {T::Atn, "ATN(z)", 1, 0, false},
    {T::LogGamma, "LogGamma(z)", 1, 0, false},
    {T::Square, "z^2", 1, 0, false},
    {T::SquareRoot, "SQR(z)", 1, 0, false},
    {T::Abs, "ABS(z)", 1, 0, false},
    {T::Negative, "Negative: -z", 1, 0, false},
    {T::Reciprocal, "Reciprocal: 1/z", 1, 0, false},
    {T::AddUp, "Add up", 2, 0, false},
    {T::Subtract, "Subtract", 2, 2, false},
    {T::Ratio, "Ratio", 2, 2, false},
    {T::Multiply, "Multiply", 2, 0, false},
    {T::Minimum, "Minimum", 2, 0, false},
    {T::Maximum, "Maximum", 2, 0, false},
    {T::DummyPositive, "Dummy z>0", 1, 0, false},
    {T::DummyZero, "Dummy z=0", 1, 0, false},
    {T::DummyNegative, "Dummy z<0", 1, 0, false},
    {T::IfOneThenZero, "If z = 1 then next = 0", 1, 1, false},
    {T::IfZeroThenZero, "If z = 0 then next = 0", 1, 1, false},
    {T::IfOneThenOne, "If z = 1 then next = 1", 1, 1, false},
    {T::IfZeroThenOne, "If z = 0 then next = 1", 1, 1, false},
    {T::SampleSum, "Sample sum", 1, 1, true},
    {T::SampleMean, "Sample mean", 1, 1, true},
    {T::DummyAboveConstant, "Dummy z>c, with c a constant", 1, 0, false},
    {T::DummyEqualConstant, "Dummy z=c, with c a constant", 1, 0, false},
    {T::DummyBelowConstant, "Dummy z<c, with c a constant", 1, 0, false},
    {T::ConstantTimes, "c*z, with c a constant", 1, 0, false},
    {T::ConstantPower, "z^c, with c a constant", 1, 0, false},
}};

// The codes index the menu directly.
constexpr bool CodesFollowMenuOrder() {
  for (size_t i = 0; i < kCatalogue.size(); ++i)
    if (static_cast<size_t>(kCatalogue[i].code) != i) return false;
  return true;
}
static_assert(CodesFollowMenuOrder());

constexpr std::string_view kTreatmentText = "Prob_T_s_T_c(s1,s2,c1,c2,x1,x2,x3,a,L1,L2,W)";
constexpr std::string_view kModelText = "Model";

struct Spelling {
  std::string_view text;
  T code;
};

// Texts older model files may carry for the same steps.
constexpr std::array<Spelling, 4> kOtherSpellings{{
    {"NormalIntegral(z1,z2)", T::NormalIntegral},
    {"NormalIntegralUp(z1,z2,z3)", T::NormalIntegralUp},
    {"NormalIntegralDown(z1,z2,z3)", T::NormalIntegralDown},
    {"z>0: z^z1=z2*z+z3, z1>0", T::FixedPoint},
}};

}  // namespace

std::span<const CatalogueEntry> FullTransformationCatalogue() { return kCatalogue; }

std::vector<CatalogueEntry> TransformationCatalogue(int dataType) {
  std::vector<CatalogueEntry> entries;
  entries.reserve(kCatalogue.size());
  for (const CatalogueEntry& e : kCatalogue)
    if (!e.crossSectionOnly || dataType < 1) entries.push_back(e);
  return entries;
}

bool AcceptsArgumentCount(const CatalogueEntry& entry, int n) {
  return n >= entry.minArguments && (entry.maxArguments == 0 || n <= entry.maxArguments);
}

std::vector<std::string> ApplicableTransformations(int n, int dataType) {
  std::vector<std::string> texts;
  for (const CatalogueEntry& e : TransformationCatalogue(dataType))
    if (AcceptsArgumentCount(e, n)) texts.emplace_back(e.text);
  return texts;
}

std::string_view ConstantPrefix(Transformation t) {
  switch (t) {
    case T::DummyAboveConstant:
      return "Dummy z>c, with c";
    case T::DummyEqualConstant:
      return "Dummy z=c, with c";
    case T::DummyBelowConstant:
      return "Dummy z<c, with c";
    case T::ConstantTimes:
      return "c*z, with c";
    case T::ConstantPower:
      return "z^c, with c";
    default:
      return {};
  }
}

bool TakesConstant(Transformation t) { return !ConstantPrefix(t).empty(); }

std::optional<Transformation> RecogniseTransformation(std::string_view part) {
  // A constant-taking step is known by its prefix whatever follows; the
  // prefixes cannot be confused with any whole text.
  for (T t : {T::ConstantTimes, T::ConstantPower, T::DummyAboveConstant, T::DummyBelowConstant, T::DummyEqualConstant})
    if (part.starts_with(ConstantPrefix(t))) return t;
  for (const CatalogueEntry& e : kCatalogue)
    if (!TakesConstant(e.code) && part == e.text) return e.code;
  for (const Spelling& s : kOtherSpellings)
    if (part == s.text) return s.code;
  if (part == kTreatmentText) return T::TreatmentProbability;
  if (part == kModelText) return T::Model;
  return std::nullopt;
}

std::string_view TransformationText(Transformation t) {
  if (t == T::TreatmentProbability) return kTreatmentText;
  if (t == T::Model) return kModelText;
  return kCatalogue[static_cast<size_t>(t)].text;
}

StepShape ShapeOf(Transformation t) {
  switch (t) {
    case T::LinearCombination:
    case T::MultiplicativeCombination:
    case T::NormalIntegral:
    case T::NormalIntegralUp:
    case T::NormalIntegralDown:
    case T::ExpLogPowerIntegral:
    case T::ExpExpLogPowerIntegral:
    case T::ParetoTypeIntegral:
    case T::IntegralUp:
    case T::FixedPoint:
    case T::AddUp:
    case T::Subtract:
    case T::Ratio:
    case T::Multiply:
    case T::Minimum:
    case T::Maximum:
    case T::TreatmentProbability:
      return StepShape::Combining;
    case T::Model:
      return StepShape::Record;
    default:
      return StepShape::Elementwise;
  }
}

int16_t MinArguments(Transformation t) {
  if (t == T::TreatmentProbability) return 11;
  if (t == T::Model) return 1;
  return kCatalogue[static_cast<size_t>(t)].minArguments;
}

int16_t MaxArguments(Transformation t) {
  if (t == T::TreatmentProbability) return 11;
  if (t == T::Model) return 0;
  return kCatalogue[static_cast<size_t>(t)].maxArguments;
}

bool UsesParameters(Transformation t) { return t == T::LinearCombination || t == T::MultiplicativeCombination; }

bool NeedsIntegrationGrid(Transformation t) {
  return t == T::ExpLogPowerIntegral || t == T::ExpExpLogPowerIntegral || t == T::ParetoTypeIntegral ||
         t == T::IntegralUp || t == T::TreatmentProbability;
}

}  // namespace tav
