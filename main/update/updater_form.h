#pragma once
// The one window of each updater: it checks the web folder's list against
// the main folder, shows what is newer or missing, downloads that on the
// user's word and copies it into the main folder, all or nothing, and ends
// by starting the main program again when its box stays ticked. Both
// updaters are this form; they differ in their web folder, their list and
// how the list's entries lie in the main folder.
#include <string>

namespace tav::update {

enum class UpdaterFiles { Suite, Tours };

struct UpdaterKind {
  UpdaterFiles files = UpdaterFiles::Suite;
  const char* webFolder = "TavolinUpgrade";
  const char* caption = "Upgrade Tavolin";
  const char* upToDate = "All Tavolin system files are up-to-date!";
  // The record of the release installed last, in the main folder.
  const char* releaseFile = "UPGRADE.REL";
};
inline constexpr UpdaterKind kSuiteUpdater{};
inline constexpr UpdaterKind kTourUpdater{UpdaterFiles::Tours, "TavolinTours", "Upgrade the Tavolin guided tours",
                                          "All Tavolin guided tours are up-to-date!", "TOURS.REL"};

// The updater's main(): takes no argument.
int RunUpdater(int argc, char** argv, const UpdaterKind& kind);

}  // namespace tav::update
