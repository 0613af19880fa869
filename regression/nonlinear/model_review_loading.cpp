#include "regression/nonlinear/model_review_loading.h"

#include "files/handover_lines.h"
#include "files/model_files.h"
#include "forms/model_form_support.h"
#include "text/nonlinear/model_listing.h"

namespace tav {

namespace {

// The names of a moment model's series, which the GMM results give to the
// moment functions and moments they write: one quoted line per conditional
// moment restriction and one per unconditional moment. Empty files when the
// model does not load.
void WriteMomentSeriesNames(const std::vector<std::string>& conditional,
                            const std::vector<std::string>& unconditional) {
  auto quoted = [](const std::vector<std::string>& texts) {
    std::vector<std::string> lines;
    lines.reserve(texts.size());
    for (const std::string& t : texts) lines.push_back(WrittenText(t));
    return lines;
  };
  // A name file that cannot be written leaves the series with numbered names.
  if (!ReplaceWithLines(DataFolderFile(kMomentFunctionNamesFile), quoted(conditional)))
    model_forms::ReportUnwrittenFile(DataFolderFile(kMomentFunctionNamesFile));
  if (!ReplaceWithLines(DataFolderFile(kMomentNamesFile), quoted(unconditional)))
    model_forms::ReportUnwrittenFile(DataFolderFile(kMomentNamesFile));
}

}  // namespace

ModelLoad LoadModelForReview(const std::filesystem::path& file, const NonlinearMode& mode,
                             const std::vector<std::string>& initialNames) {
  ModelLoad load;
  if (mode.moments()) WriteMomentSeriesNames({}, {});
  // The builder's file is reviewed as it stands, closed by its model step or not.
  const auto read = ReadModelFileContent(file, {.growing = true});
  if (!read) return load;
  const ModelFileContent& content = *read;
  ModelListingInputs in;
  in.regressorNames = initialNames;
  in.style.letter = mode.createdLetter;
  in.kind = mode.likelihood() ? ModelLineKind::LogLikelihood
            : mode.moments()  ? ModelLineKind::Moments
                              : ModelLineKind::Function;
  in.treatmentAvailable = mode.evaluatesTreatment();
  in.programName = mode.name;
  const ModelListingResult listed = ListModelProgram(content, in);
  if (!listed.ok) {
    load.message = listed.message;
    return load;
  }
  if (mode.moments()) WriteMomentSeriesNames(listed.listing.conditionalMoments, listed.listing.unconditionalMoments);
  ReviewedModel m;
  m.fields = listed.listing.rawList;
  m.lines = listed.listing.displayLines;
  m.variables = listed.listing.variableCount;
  m.parameters = listed.listing.parameterCount;
  m.hasIntegral = listed.listing.needsIntegrationGrid;
  load.model = std::move(m);
  return load;
}

}  // namespace tav
