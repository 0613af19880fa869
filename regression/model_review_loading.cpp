#include "regression/model_review_loading.h"

#include "common/model_files.h"
#include "text/nonlinear/model_listing.h"

namespace tav {

ModelLoad LoadModelForReview(const std::filesystem::path& file, const NonlinearMode& mode,
                             const std::vector<std::string>& initialNames) {
  ModelLoad load;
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
