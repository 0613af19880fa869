// The nonlinear model file and its templates come back from the data folder,
// where anything may have happened to them: the reader refuses a damaged
// file or reads steps that the writer puts back into a file that reads the
// same again.
#include <cstdlib>

#include "common/model_files.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"

TAVOLIN_FUZZ_TARGET(nlmodel) {
  const std::string path = tav::test::ScratchFile("OPTLIKMOD.TMP", data, size);
  const auto list = tav::ReadModelFile(path);
  if (!list) return 0;
  if (list->initialVariables && *list->initialVariables < 1) std::abort();
  for (const tav::ModelStep& step : list->steps) {
    if (step.arguments.empty()) std::abort();
    if (step.transformation.find('#') != std::string::npos) std::abort();
  }
  const std::string again = tav::test::ScratchFile("AGAIN.TMP", nullptr, 0);
  if (!tav::WriteModelFile(again, *list)) std::abort();
  const auto reread = tav::ReadModelFile(again);
  if (!reread || !(*reread == *list)) std::abort();
  return 0;
}
