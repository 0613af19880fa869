#pragma once
// The transformations of the nonlinear model language: the menu the model
// builder offers, the text a step stores in the model file, and the code by
// which the run-time executes it.
//
// A model is a chain of steps; each step applies one transformation to the
// variables the user selected and creates new variables. The menu text of an
// entry is also its stored step text, except for the five entries that take
// a constant c: they are stored as their prefix ("c*z, with c") followed by
// " = " and the value (text/nonlinear/step_text.h), and recognised by that
// prefix. The same catalogue serves every program that carries the model
// language; only the two sample entries depend on the data (they are offered
// for cross-section data alone).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// One code per transformation the run-time can execute, the menu's 49 in
// menu order, then the treatment-duration step (never in the menu) and the
// closing "Model" record.
enum class Transformation : uint8_t {
  LinearCombination,
  MultiplicativeCombination,
  Logit,
  Probit,
  NormalDensity,
  NormalIntegral,
  NormalIntegralUp,
  NormalIntegralDown,
  ExpLogPowerIntegral,
  ExpExpLogPowerIntegral,
  ParetoTypeIntegral,
  IntegralUp,
  FixedPoint,
  Exp,
  ExpMinusOneRatio,
  Log,
  LogOnePlusRatio,
  Sin,
  SinRatio,
  Cos,
  CosMinusOneRatio,
  Tan,
  Atn,
  LogGamma,
  Square,
  SquareRoot,
  Abs,
  Negative,
  Reciprocal,
  AddUp,
  Subtract,
  Ratio,
  Multiply,
  Minimum,
  Maximum,
  DummyPositive,
  DummyZero,
  DummyNegative,
  IfOneThenZero,
  IfZeroThenZero,
  IfOneThenOne,
  IfZeroThenOne,
  SampleSum,
  SampleMean,
  DummyAboveConstant,
  DummyEqualConstant,
  DummyBelowConstant,
  ConstantTimes,
  ConstantPower,
  TreatmentProbability,
  Model,
};

// How a step turns its arguments into new variables.
enum class StepShape : uint8_t {
  Elementwise,  // one new variable per argument
  Combining,    // one new variable from all arguments
  Record,       // the "Model" record: no variable
};

struct CatalogueEntry {
  Transformation code;
  std::string_view text;  // as the menu lists it
  int16_t minArguments;   // at least 1
  int16_t maxArguments;   // 0: no upper limit
  bool crossSectionOnly;  // offered only when the data type is below 1
};

// The number of entries at the end of every non-empty menu that take a
// constant c; the builder asks for c when one of them is chosen.
inline constexpr int16_t kConstantEntryCount = 5;

// The catalogue's room: at most this many entries.
inline constexpr int kCatalogueCapacity = 100;

// All 49 entries in menu order, whatever the data.
std::span<const CatalogueEntry> FullTransformationCatalogue();

// The catalogue for data of the given type (0 cross-section, 1 and above
// time series): 49 entries, or 47 without "Sample sum" and "Sample mean".
std::vector<CatalogueEntry> TransformationCatalogue(int dataType);

// Whether the entry accepts n selected variables.
bool AcceptsArgumentCount(const CatalogueEntry& entry, int n);

// The menu texts, in catalogue order, of the entries that accept n selected
// variables; empty for n below 1. Whenever it is not empty its last
// kConstantEntryCount texts are the constant-taking entries.
std::vector<std::string> ApplicableTransformations(int n, int dataType);

// The code of a transformation part (a step text without its comment), as
// the run-time recognises it: exact, case-sensitive comparison with the
// stored texts, the constant-taking steps by their prefix; also the older
// spellings "NormalIntegral(z1,z2)", "NormalIntegralUp(z1,z2,z3)",
// "NormalIntegralDown(z1,z2,z3)" and "z>0: z^z1=z2*z+z3, z1>0". nullopt for
// any other text.
std::optional<Transformation> RecogniseTransformation(std::string_view part);

// The prefix by which a constant-taking step is stored and recognised
// ("c*z, with c"); empty for the others.
std::string_view ConstantPrefix(Transformation t);
bool TakesConstant(Transformation t);

// The menu text of the code (for the treatment step its stored text, for the
// record "Model").
std::string_view TransformationText(Transformation t);

StepShape ShapeOf(Transformation t);

// The admitted numbers of arguments of a stored step: those of the menu
// entry; 11 exactly for the treatment step; at least 1 for "Model".
int16_t MinArguments(Transformation t);
int16_t MaxArguments(Transformation t);  // 0: no upper limit

// Only the two combinations carry parameters, one per argument.
bool UsesParameters(Transformation t);

// The steps whose value is a numerical integral on the integration grid (the
// estimation then offers the choice of the grid size).
bool NeedsIntegrationGrid(Transformation t);

}  // namespace tav
