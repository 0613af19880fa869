#include "tests/regression/handover_kills.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/dataset_commit.h"
#include "files/estimation_handover.h"
#include "tests/support/run_program.h"

namespace tav::test {

namespace fs = std::filesystem;

HandOverFiles ReadHandOverFiles(const fs::path& folder, const std::vector<std::string>& names) {
  HandOverFiles files;
  for (const std::string& name : names) {
    const fs::path path = folder / name;
    std::error_code ec;
    files[name] = fs::is_regular_file(path, ec) ? std::optional(ReadWholeFile(path.string())) : std::nullopt;
  }
  return files;
}

void RestoreHandOverFiles(const fs::path& folder, const HandOverFiles& files) {
  for (const auto& [name, bytes] : files) {
    std::error_code ec;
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
  constexpr int kKilled = 57;
  int kills = 0;
  for (int step = 1;; ++step) {
    restore();
    const pid_t pid = fork();
    if (pid == 0) {
      int done = 0;
      SetFileFaultInjector([&done, step](std::string_view, const fs::path&) {
        if (++done == step) _exit(kKilled);
        return true;
      });
      end();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) {
      ADD_FAILURE() << "the end ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << " at step "
                    << step;
      return kills;
    }
    if (WEXITSTATUS(status) == 0) return kills;
    EXPECT_EQ(WEXITSTATUS(status), kKilled) << "at step " << step;
    ++kills;
    std::string cause;
    EXPECT_TRUE(CompletePendingCommit(folder, &cause)) << cause << " after a kill at step " << step;
    check(step);
  }
}

}  // namespace tav::test
