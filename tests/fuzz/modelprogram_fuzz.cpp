// Model files and templates may be damaged or edited by hand: the reader
// refuses them or reads whole steps ending in the model step, and what it
// reads is listed, prepared and evaluated without a crash; a program the
// preparation accepted runs on any data without leaving its workspace.
#include <Eigen/Core>
#include <cstdlib>
#include <vector>

#include "common/model_program_file.h"
#include "num/nonlinear/model_evaluation.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"
#include "text/nonlinear/model_listing.h"

TAVOLIN_FUZZ_TARGET(modelprogram) {
  const std::string path = tav::test::ScratchFile("CURVFITMOD.TMP", data, size);
  const auto read = tav::ReadModelProgramFile(path);
  if (!read) return 0;
  const tav::ModelFileContent* file = &read.value();
  if (file->steps.empty() || file->initialVariables < 0) std::abort();
  for (const auto& step : file->steps)
    if (step.arguments.empty()) std::abort();
  for (int k = 1; k <= 3; ++k) {
    tav::ModelListingInputs in;
    in.regressorNames.assign(static_cast<size_t>(k), "v");
    in.programName = "CURVFIT";
    const auto listing = tav::ListModelProgram(*file, in);
    if (!listing.ok && listing.message.empty()) std::abort();
    const auto sources = tav::StepSourcesOf(*file);
    const auto prepared = tav::PrepareModelProgram(sources.steps, k, {.treatmentAvailable = true});
    if (prepared.status != tav::NumericStatus::Success) continue;
    const tav::ModelProgram& program = prepared.program;
    if (program.variableCount > program.totalVariables || program.parameterCount > program.totalParameters)
      std::abort();
    tav::ModelWorkspace ws(program);
    Eigen::MatrixXd values(2, k + 1);
    values << Eigen::MatrixXd::Constant(1, k + 1, 0.5), Eigen::MatrixXd::Constant(1, k + 1, -2.0);
    const std::vector<double> b(static_cast<size_t>(program.totalParameters), 1.5);
    tav::EvaluationOptions options;
    options.integrationGridSize = 20;
    options.treatmentProbability = [](std::span<const double, 11>) { return 0.5; };
    const auto r = tav::EvaluateObjective(program, values, b, tav::ObjectiveKind::SumOfSquares, options, ws);
    if (r.status == tav::NumericStatus::InvalidInput) std::abort();
    if (r.status == tav::NumericStatus::Success && !(r.value >= 0.0)) std::abort();
  }
  return 0;
}
