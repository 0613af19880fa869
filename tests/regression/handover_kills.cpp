/*
 * Captures and restores the hand-over files of a folder, and runs an estimation's end through
 * repeated kills. A caller's restore can put a captured set back before each run, and its check
 * can compare the folder with the captured sets.
 */
#include "tests/regression/handover_kills.h"

#include <gtest/gtest.h>

#include "common/dataset_commit.h"
#include "files/estimation_handover.h"
#include "tests/support/commit_kills.h"
#include "tests/support/run_program.h"

namespace tav::test {

namespace fs = std::filesystem;

HandOverFiles ReadHandOverFiles(const fs::path& folder, const std::vector<std::string>& names) {
  HandOverFiles files;
  for (const std::string& name : names) {
    const fs::path path = folder / name;
    std::error_code ec;
    // A folder standing under the name counts as no file, and an empty file stays distinct from an
    // absent one.
    files[name] = fs::is_regular_file(path, ec) ? std::optional(ReadWholeFile(path.string())) : std::nullopt;
  }
  return files;
}

void RestoreHandOverFiles(const fs::path& folder, const HandOverFiles& files) {
  for (const auto& [name, bytes] : files) {
    std::error_code ec;
    // Removing comes first so that a name without bytes ends up absent; the error code keeps a
    // failed removal from throwing.
    fs::remove(folder / name, ec);
    if (bytes) WriteWholeFile((folder / name).string(), *bytes);
  }
}

PostfitView ReadPostfitView(const fs::path& folder) {
  PostfitView view;
  if (const auto route = ReadModelRoute(folder / kRouteFileName)) view.route = route.value();
  if (const auto wald = ReadWaldInputs(folder / kWaldFileName)) {
    view.labels = wald.value().labels;
    view.estimates.assign(wald.value().estimates.data(), wald.value().estimates.data() + wald.value().k());
  }
  return view;
}

int KillAtEachHandOverStep(const fs::path& folder, const std::function<void()>& restore,
                           const std::function<void()>& end, const std::function<void(int step)>& check) {
  const CommitKills r = KillAtEachCommitStep(
      restore,
      [&] {
        end();
        return 0;
      },
      [&](int step) {
        std::string cause;
        // Completion comes before check, which would otherwise see a half-moved set.
        EXPECT_TRUE(CompletePendingCommit(folder, &cause)) << cause << " after a kill at step " << step;
        check(step);
      });
  EXPECT_LE(r.exitCode, 0) << "the end exited with " << r.exitCode;
  return r.kills;
}

}  // namespace tav::test
