#pragma once
// A model program of the nonlinear model language, prepared once for
// evaluation: the steps as codes with their arguments in one flat list, so
// that running the program at an observation compares no texts and
// allocates nothing.
//
// Variables are numbered from 1: X(1)..X(k) are the initial variables (the
// regressors, the constant 1 included); every step creates the next numbers
// (an elementwise step one per argument, a combining step one in all).
// Parameters b(1), b(2), ... are numbered in step order; only the two
// combinations use them, one per argument.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/nonlinear/transformation_catalogue.h"

namespace tav {

// One step as the model file states it, taken apart (text/nonlinear/step_text.h).
struct ModelStepSource {
  std::vector<int> arguments;  // variable numbers
  std::string transformation;  // the step text before "#", trimmed
  std::string comment;         // after "#", trimmed
  double constant = 0.0;       // the constant of a constant-taking step, else 0
};

struct ProgramStep {
  Transformation code = Transformation::Model;
  int16_t argumentCount = 0;
  int32_t firstArgument = 0;   // position in ModelProgram::arguments
  int32_t firstVariable = 0;   // number of the first variable the step creates (Model records: 0)
  int32_t firstParameter = 0;  // parameters used before the step
  double constant = 0.0;
};

struct ModelProgram {
  int initialVariables = 0;  // k
  std::vector<ProgramStep> steps;
  std::vector<int32_t> arguments;                // all steps' arguments, in order
  std::vector<std::string> transformationParts;  // per step, as stored
  std::vector<std::string> comments;             // per step
  int evaluatedSteps = 0;                        // the steps before the first "Model" record
  int variableCount = 0;                         // variables defined before the first "Model" record
  int parameterCount = 0;                        // parameters used before the first "Model" record
  int totalVariables = 0;                        // variables defined by all steps (>= variableCount)
  int totalParameters = 0;
  int sampleStepMaxArgument = 0;  // largest argument of "Sample sum"/"Sample mean" steps; 0 without
  int recordCount = 0;            // "Model" records
  int momentCount = 0;            // sum over the records of (arguments - 1)

  std::span<const int32_t> ArgumentsOf(const ProgramStep& s) const {
    return std::span<const int32_t>(arguments).subspan(static_cast<size_t>(s.firstArgument),
                                                       static_cast<size_t>(s.argumentCount));
  }
};

enum class ProgramProblem {
  None,
  UnknownTransformation,  // no step of the language has this text
  ArgumentCount,          // fewer or more arguments than the step admits
  ArgumentIndex,          // an argument that names no variable defined before the step
  TreatmentNotAvailable,  // the treatment step in a program without its routines
  TooManyVariables,       // more than 32767 variables
  NoInitialVariables,     // k < 1
};

struct [[nodiscard]] PreparedModelProgram {
  ModelProgram program;
  NumericStatus status = NumericStatus::Success;  // InvalidInput with a problem
  ProgramProblem problem = ProgramProblem::None;
  int step = 0;  // the step (from 1) the problem was found in
};

struct ProgramOptions {
  bool treatmentAvailable = false;  // the program carries the treatment routines
};

// Checks and compiles the steps for k initial variables. Everything the
// evaluator would otherwise find only at an observation (an unknown text, a
// step with the wrong number of arguments, an argument that does not exist
// yet) is refused here, before any estimation starts.
PreparedModelProgram PrepareModelProgram(std::span<const ModelStepSource> steps, int k,
                                         const ProgramOptions& options = {});

}  // namespace tav
