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

int StopAtEachCommitStep(const std::function<void()>& restore, const std::function<int()>& work,
                         const std::function<void(int step)>& meanwhile,
                         const std::function<void(int step, int exitCode)>& afterwards) {
  int stops = 0;
  for (int step = 1;; ++step) {
    restore();
    int stopped[2], resume[2];
    if (::pipe(stopped) != 0 || ::pipe(resume) != 0) {
      ADD_FAILURE() << "no pipe";
      return stops;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      ::close(stopped[0]);
      ::close(resume[1]);
      int calls = 0;
      SetFileFaultInjector([&calls, step, &stopped, &resume](std::string_view, const std::filesystem::path&) {
        if (++calls == step) {
          char c = 's';
          char got = 0;
          if (::write(stopped[1], &c, 1) != 1 || ::read(resume[0], &got, 1) < 0) _exit(98);
        }
        return true;
      });
      _exit(work());
    }
    ::close(stopped[1]);
    ::close(resume[0]);
    char c = 0;
    const bool reached = ::read(stopped[0], &c, 1) == 1;  // none: the work ran through
    if (reached) {
      SCOPED_TRACE("stopped at step " + std::to_string(step));
      meanwhile(step);
      const char go = 'g';
      if (::write(resume[1], &go, 1) != 1) ADD_FAILURE() << "the child could not be told to go on";
    }
    ::close(stopped[0]);
    ::close(resume[1]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
      ADD_FAILURE() << "the work ended by signal at step " << step;
      return stops;
    }
    if (!reached) return stops;
    ++stops;
    SCOPED_TRACE("stopped at step " + std::to_string(step));
    afterwards(step, WEXITSTATUS(status));
    if (::testing::Test::HasFatalFailure()) return stops;
  }
}

}  // namespace tav::test
