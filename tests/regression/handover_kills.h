#pragma once
// An estimation's end killed at each step of its hand-over, for the tests
// that POSTFIT, or any program after it, finds the files of the estimation
// before or those of this one, never some of each.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tav::test {

// The hand-over files of folder by name: their bytes, none for a file that
// is not there.
using HandOverFiles = std::map<std::string, std::optional<std::string>>;
HandOverFiles ReadHandOverFiles(const std::filesystem::path& folder, const std::vector<std::string>& names);
// Makes folder hold exactly files (those without bytes removed).
void RestoreHandOverFiles(const std::filesystem::path& folder, const HandOverFiles& files);

// What POSTFIT reads of a set: the route and, from WALDT.TMP, the labels and
// the estimates; empty where a file cannot be read.
struct PostfitView {
  std::string route;
  std::vector<std::string> labels;
  std::vector<double> estimates;
  bool operator==(const PostfitView&) const = default;
};
PostfitView ReadPostfitView(const std::filesystem::path& folder);

// Runs end in a child process that is killed at its step-th operation on the
// files of a commit (a copy, a link, the journal, a rename or a removal),
// for step = 1, 2, ... until end runs through without being killed; before
// each run the folder is put back as restore makes it. After each kill the
// commit left is completed, as the next program's start completes it, and
// check is called with the step. The number of kills is returned.
int KillAtEachHandOverStep(const std::filesystem::path& folder, const std::function<void()>& restore,
                           const std::function<void()>& end, const std::function<void(int step)>& check);

}  // namespace tav::test
