// Interim: removed once the model builder and the model loader land.
#include "common/model_files.h"
#include "regression/model_review_loading.h"

namespace tav {
void RegisterModelBuilderForm() {}
ModelLoad LoadModelForReview(const std::filesystem::path& file, const NonlinearMode& mode,
                             const std::vector<std::string>& initialNames) {
  ModelLoad load;
  const auto list = ReadModelFile(file);
  if (!list) return load;
  ReviewedModel m;
  for (size_t i = 0; i < initialNames.size(); ++i)
    m.lines.push_back(std::string(1, mode.initialLetter) + "(" + std::to_string(i + 1) + ")=" + initialNames[i]);
  for (const auto& s : list->steps) m.lines.push_back(StepText(s));
  m.variables = static_cast<int>(initialNames.size());
  m.parameters = 1;
  load.model = m;
  return load;
}
}  // namespace tav
