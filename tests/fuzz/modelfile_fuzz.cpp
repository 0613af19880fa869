// The nonlinear model file and its templates come back from the data folder,
// where anything may have happened to them, damaged or edited by hand: the
// reader refuses them or reads whole steps that the writer puts back into a
// file that reads the same again, in the builder's view too; a finished
// model is listed, prepared and evaluated without a crash, and a program the
// preparation accepted runs on any data without leaving its workspace.
#include <Eigen/Core>
#include <cstdlib>
#include <vector>

#include "files/model_files.h"
#include "num/nonlinear/model_evaluation.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"
#include "text/nonlinear/model_listing.h"

namespace {

void CheckWrittenBack(const tav::ModelFileContent& file) {
  if (file.steps.empty() || file.initialVariables < 0) std::abort();
  for (const auto& step : file.steps)
    if (step.arguments.empty()) std::abort();
  const std::string again = tav::test::ScratchFile("AGAIN.TMP", nullptr, 0);
  if (!tav::WriteModelFileContent(again, file)) std::abort();
  const auto reread = tav::ReadModelFileContent(again, {.growing = true});
  if (!reread || !(*reread == file)) std::abort();
}

void CheckBuilderView(const std::string& path) {
  const auto list = tav::ReadModelFile(path);
  if (!list) return;
  if (list->initialVariables && *list->initialVariables < 1) std::abort();
  for (const tav::ModelStep& step : list->steps) {
    if (step.arguments.empty()) std::abort();
    if (step.transformation.find('#') != std::string::npos) std::abort();
  }
  const std::string again = tav::test::ScratchFile("AGAIN.TMP", nullptr, 0);
  if (!tav::WriteModelFile(again, *list)) std::abort();
  const auto reread = tav::ReadModelFile(again);
  if (!reread || !(*reread == *list)) std::abort();
}

void CheckRunTime(const tav::ModelFileContent& file) {
  for (int k = 1; k <= 3; ++k) {
    tav::ModelListingInputs in;
    in.regressorNames.assign(static_cast<size_t>(k), "v");
    in.programName = "CURVFIT";
    const auto listing = tav::ListModelProgram(file, in);
    if (!listing.ok && listing.message.empty()) std::abort();
    const auto sources = tav::StepSourcesOf(file);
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
    options.treatmentProbability = [](std::span<const double, 11>, int) { return 0.5; };
    const auto r = tav::EvaluateObjective(program, values, b, tav::ObjectiveKind::SumOfSquares, options, ws);
    if (r.status == tav::NumericStatus::InvalidInput) std::abort();
    if (r.status == tav::NumericStatus::Success && !(r.value >= 0.0)) std::abort();
  }
}

}  // namespace

TAVOLIN_FUZZ_TARGET(modelfile) {
  const std::string path = tav::test::ScratchFile("CURVFITMOD.TMP", data, size);
  const auto growing = tav::ReadModelFileContent(path, {.growing = true});
  const auto finished = tav::ReadModelFileContent(path);
  const auto linear = tav::ReadModelFileContent(path, {.growing = false, .header = false});
  // Each stricter reading accepts only what the looser one does, as it reads it.
  if ((finished && (!growing || !(*finished == *growing))) || (linear && (!finished || !(*linear == *finished))))
    std::abort();
  if (linear && linear.value().initialVariables != 0) std::abort();
  CheckBuilderView(path);
  if (!growing) return 0;
  const tav::ModelFileContent file = *growing;
  CheckWrittenBack(file);
  if (finished) CheckRunTime(*finished);
  return 0;
}
