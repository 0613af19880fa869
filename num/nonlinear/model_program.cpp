#include "num/nonlinear/model_program.h"

#include <algorithm>

namespace tav {

namespace {

constexpr int kMaxVariables = 32767;

PreparedModelProgram Refuse(ProgramProblem problem, int step) {
  PreparedModelProgram p;
  p.status = NumericStatus::InvalidInput;
  p.problem = problem;
  p.step = step;
  return p;
}

}  // namespace

PreparedModelProgram PrepareModelProgram(std::span<const ModelStepSource> steps, int k, const ProgramOptions& options) {
  if (k < 1 || k > kMaxVariables) return Refuse(ProgramProblem::NoInitialVariables, 0);
  PreparedModelProgram prepared;
  ModelProgram& program = prepared.program;
  program.initialVariables = k;
  program.steps.reserve(steps.size());
  int defined = k;
  int parameters = 0;
  bool recordSeen = false;
  for (size_t i = 0; i < steps.size(); ++i) {
    const ModelStepSource& source = steps[i];
    const int number = static_cast<int>(i) + 1;
    const auto code = RecogniseTransformation(source.transformation);
    if (!code) return Refuse(ProgramProblem::UnknownTransformation, number);
    if (*code == Transformation::TreatmentProbability && !options.treatmentAvailable)
      return Refuse(ProgramProblem::TreatmentNotAvailable, number);
    const int count = static_cast<int>(source.arguments.size());
    // An elementwise step is defined argument by argument, so a file may give
    // it more arguments than the menu offers (a sample mean of two variables);
    // a combining step needs exactly what its formula takes.
    const int maxCount = ShapeOf(*code) == StepShape::Combining ? MaxArguments(*code) : 0;
    if (count < MinArguments(*code) || (maxCount > 0 && count > maxCount))
      return Refuse(ProgramProblem::ArgumentCount, number);
    for (int a : source.arguments)
      if (a < 1 || a > defined) return Refuse(ProgramProblem::ArgumentIndex, number);

    ProgramStep step;
    step.code = *code;
    step.argumentCount = static_cast<int16_t>(count);
    step.firstArgument = static_cast<int32_t>(program.arguments.size());
    step.firstParameter = parameters;
    step.constant = source.constant;
    program.arguments.insert(program.arguments.end(), source.arguments.begin(), source.arguments.end());
    switch (ShapeOf(*code)) {
      case StepShape::Elementwise:
        step.firstVariable = defined + 1;
        defined += count;
        break;
      case StepShape::Combining:
        step.firstVariable = defined + 1;
        defined += 1;
        break;
      case StepShape::Record:
        program.recordCount += 1;
        program.momentCount += count - 1;
        break;
    }
    if (defined > kMaxVariables) return Refuse(ProgramProblem::TooManyVariables, number);
    if (UsesParameters(*code)) parameters += count;
    if (*code == Transformation::SampleSum || *code == Transformation::SampleMean)
      program.sampleStepMaxArgument =
          std::max(program.sampleStepMaxArgument, *std::max_element(source.arguments.begin(), source.arguments.end()));
    if (*code == Transformation::Model && !recordSeen) {
      recordSeen = true;
      program.evaluatedSteps = static_cast<int>(i);
      program.variableCount = defined;
      program.parameterCount = parameters;
    }
    program.steps.push_back(step);
    program.transformationParts.push_back(source.transformation);
    program.comments.push_back(source.comment);
  }
  if (!recordSeen) {
    program.evaluatedSteps = static_cast<int>(program.steps.size());
    program.variableCount = defined;
    program.parameterCount = parameters;
  }
  program.totalVariables = defined;
  program.totalParameters = parameters;
  return prepared;
}

}  // namespace tav
