#include "common/estimation_set.h"

#include "platform/files.h"

namespace tav {

std::filesystem::path EstimationSetFolder(const std::filesystem::path& dataFolder) {
  return ui::ResolveCase(dataFolder.string());
}

std::vector<std::string> CommitEstimationSet(HandOverSet& set) {
  const HandOverSet::Result r = set.Commit();
  if (r.ok()) return {};
  // A set left pending is read as the new one, but it is not where the
  // user's next program looks for it until it is completed: the estimation
  // goes no further, as with a file that cannot be written.
  return {r.file.empty() ? std::string(kCommitJournalFile) : r.file};
}

}  // namespace tav
