#include "regression/nonlinear/template_store.h"

#include <algorithm>

#include "files/model_files.h"
#include "platform/files.h"
#include "text/core/numtext.h"

namespace tav {

std::vector<std::string> TemplateNames(const std::filesystem::path& folder, const NonlinearMode& mode) {
  const std::string prefix = TemplatePrefix(mode);
  std::vector<std::string> names;
  for (const std::string& name : ui::MatchFiles(folder.string(), prefix + "*")) {
    const size_t extension = name.size() - prefix.size();
    if (extension >= 1 && extension <= 3) names.push_back(name);
  }
  // By name as the listing shows it, whatever the case it is spelled in.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
  return names;
}

int NextTemplateNumber(const std::vector<std::string>& names) {
  std::vector<int> taken;
  for (const std::string& name : names) {
    const std::string last = name.size() >= 3 ? name.substr(name.size() - 3) : name;
    const NumberReading r = ReadNumber(last);
    if (r.valid) taken.push_back(static_cast<int>(r.value));
  }
  int n = 1;
  while (std::find(taken.begin(), taken.end(), n) != taken.end()) ++n;
  return n;
}

bool StoreTemplate(const std::filesystem::path& modelFile, const std::filesystem::path& templateFile,
                   int initialVariables) {
  auto model = ReadModelFile(modelFile);
  if (!model) return false;
  model->initialVariables = initialVariables;
  return WriteModelFile(templateFile, *model);
}

}  // namespace tav
