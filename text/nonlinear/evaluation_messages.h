#pragma once
// What the user is told when a model cannot be evaluated or prepared: the
// message of a failed evaluation (a domain error at a step, an integral's
// arguments, a fixed point without a unique root, ...) and the text the debug
// log records for it, and the refusal of a model program that could not run.
#include <span>
#include <string>
#include <string_view>

#include "num/nonlinear/model_evaluation.h"
#include "text/nonlinear/display_lines.h"

namespace tav {

struct EvaluationMessage {
  std::string text;   // CR LF between lines
  std::string title;  // "Transformation error"
  // What the debug log writes as the failing transformation: the formula of
  // an elementwise or combining step, the whole message of an integral,
  // fixed-point or treatment step.
  std::string logText;
};

EvaluationMessage EvaluationFailureMessage(const ModelProgram& program, const EvaluationFailure& failure,
                                           const DisplayStyle& style);

// The fixed point's problem text for code (-1 to -11), J the new variable,
// A, B, C its arguments a, b, c.
std::string FixedPointProblemText(double code, std::string_view J, std::string_view A, std::string_view B,
                                  std::string_view C);

struct ProgramRefusal {
  std::string text;
  std::string title;
};

// Why a model program was refused before evaluation (PrepareModelProgram).
ProgramRefusal ModelProgramRefusal(const PreparedModelProgram& prepared, std::span<const std::string> parts,
                                   std::string_view programName);

}  // namespace tav
