#include "common/nonlinear_run.h"

#include "common/read_failure.h"
#include "files/model_files.h"
#include "text/core/numtext.h"
#include "text/nonlinear/evaluation_messages.h"

namespace tav {

RunPreparation PrepareModelProgramFile(const std::filesystem::path& path, int k, bool treatmentAvailable,
                                       const std::string& programName) {
  const auto file = ReadModelFileContent(path);
  if (!file) {
    const ReadFailureMessage m = MessageFor(file.failure());
    return {false, m.text, m.title, {}};
  }
  const ModelStepSources sources = StepSourcesOf(*file);
  if (!sources.ok)
    return {false,
            "The constant in step " + std::string(TrimBlanks(NumToText(sources.badStep))) +
                " of the model is not a number.",
            UpperCase(programName),
            {}};
  PreparedModelProgram prepared = PrepareModelProgram(sources.steps, k, {.treatmentAvailable = treatmentAvailable});
  if (prepared.status != NumericStatus::Success) {
    std::vector<std::string> parts;
    for (const ModelStepSource& s : sources.steps) parts.push_back(s.transformation);
    const ProgramRefusal r = ModelProgramRefusal(prepared, parts, programName);
    return {false, r.text, r.title, {}};
  }
  return {true, {}, {}, std::move(prepared.program)};
}

BoundsReading ReadParameterBounds(const std::vector<std::string>& lowerTexts,
                                  const std::vector<std::string>& upperTexts, int p) {
  BoundsReading out;
  for (int upper = 0; upper < 2; ++upper) {
    const auto& texts = upper ? upperTexts : lowerTexts;
    auto& values = upper ? out.upper : out.lower;
    for (int i = 0; i < p; ++i) {
      const NumberReading r =
          static_cast<size_t>(i) < texts.size() ? ReadNumber(texts[static_cast<size_t>(i)]) : NumberReading{};
      if (!r.valid || static_cast<size_t>(i) >= texts.size()) {
        out.badItem = i;
        out.badInUpper = upper == 1;
        return out;
      }
      values.push_back(r.value);
    }
  }
  return out;
}

}  // namespace tav
