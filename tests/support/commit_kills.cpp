#include "tests/support/commit_kills.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace tav::test {

CommitKills KillAtEachCommitStep(const std::function<void()>& restore, const std::function<int()>& work,
                                 const std::function<void(int step)>& killed, const FileFaultInjector& answer) {
  // An exit code no work returns: the child ended where it was told to.
  constexpr int kKilled = 57;
  CommitKills result;
  for (int step = 1;; ++step) {
    restore();
    const pid_t pid = fork();
    if (pid == 0) {
      int calls = 0;
      SetFileFaultInjector([&calls, step, answer](std::string_view op, const std::filesystem::path& path) {
        if (++calls == step) _exit(kKilled);
        return !answer || answer(op, path);
      });
      _exit(work());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
      ADD_FAILURE() << "the work ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << " at step "
                    << step;
      return result;
    }
    if (WEXITSTATUS(status) != kKilled) {
      result.exitCode = WEXITSTATUS(status);
      return result;
    }
    ++result.kills;
    SCOPED_TRACE("killed at step " + std::to_string(step));
    killed(step);
    if (::testing::Test::HasFatalFailure()) return result;
  }
}

}  // namespace tav::test
