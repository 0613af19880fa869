// Starting programs: argument lists, no shell, detached from the starter.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/app.h"
#include "platform/script.h"

extern char** environ;

namespace tav::ui {
namespace {

// What the intermediate process reports of a watched program that is still
// running when the watch ends.
constexpr int kStillRunning = -1;

// The program's path and its arguments as posix_spawn takes them.
class ArgumentList {
 public:
  ArgumentList(const std::string& path, const std::vector<std::string>& args) : all_{path} {
    all_.insert(all_.end(), args.begin(), args.end());
    pointers_.reserve(all_.size() + 1);
    for (auto& a : all_) pointers_.push_back(a.data());
    pointers_.push_back(nullptr);
  }
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;
  char** data() { return pointers_.data(); }

 private:
  std::vector<std::string> all_;
  std::vector<char*> pointers_;
};

// Double fork through posix_spawn of a detached child is not available, so
// the started program is reaped by a short-lived intermediate process: the
// suite's programs outlive their starter and leave no zombie behind. With
// watchMs > 0 the intermediate process waits up to that long for the
// program and reports in *exitCode its exit code (128 + the signal that
// ended it), or kStillRunning.
bool SpawnDetached(const std::string& path, const std::vector<std::string>& args, int& error, int watchMs = 0,
                   int* exitCode = nullptr) {
  ArgumentList argv(path, args);

  int pipefd[2];
  if (pipe2(pipefd, O_CLOEXEC) != 0) return false;
  pid_t mid = fork();
  if (mid < 0) {
    close(pipefd[0]);
    close(pipefd[1]);
    return false;
  }
  if (mid == 0) {
    close(pipefd[0]);
    setsid();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    pid_t child = 0;
    int rc = posix_spawn(&child, path.c_str(), &fa, nullptr, argv.data(), environ);
    // Nothing to do about a failed report: the parent then takes EIO.
    (void)!write(pipefd[1], &rc, sizeof rc);
    if (rc == 0 && watchMs > 0) {
      // Only async-signal-safe calls here: the starter may run threads.
      int code = kStillRunning;
      for (int waited = 0; waited < watchMs; waited += 20) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
          code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          break;
        }
        if (done < 0 && errno != EINTR) break;
        poll(nullptr, 0, 20);
      }
      (void)!write(pipefd[1], &code, sizeof code);
    }
    _exit(0);
  }
  close(pipefd[1]);
  auto readInt = [fd = pipefd[0]](int& value) {
    ssize_t n;
    do {
      n = read(fd, &value, sizeof value);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof value);
  };
  int rc = EIO;
  if (!readInt(rc)) rc = EIO;
  if (rc == 0 && watchMs > 0 && exitCode) {
    *exitCode = kStillRunning;
    if (!readInt(*exitCode)) *exitCode = kStillRunning;
  }
  close(pipefd[0]);
  int status = 0;
  waitpid(mid, &status, 0);
  error = rc;
  return rc == 0;
}

bool IsExecutable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// Starts the program detached, as SpawnDetached does, and leaves the
// intermediate process waiting for it for as long as it runs: its exit code
// (128 + the signal that ended it) comes through the pipe's read end, which
// is returned, with the intermediate process's id to be reaped after it. -1
// when it cannot be started.
int SpawnReporting(const std::string& path, const std::vector<std::string>& args, pid_t& mid) {
  ArgumentList argv(path, args);
  int pipefd[2];
  if (pipe2(pipefd, O_CLOEXEC) != 0) return -1;
  mid = fork();
  if (mid < 0) {
    close(pipefd[0]);
    close(pipefd[1]);
    return -1;
  }
  if (mid == 0) {
    close(pipefd[0]);
    setsid();
    pid_t child = 0;
    int code = 127;
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
      code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // A starter that has ended hears nothing: the write fails, harmlessly.
    (void)!write(pipefd[1], &code, sizeof code);
    _exit(0);
  }
  close(pipefd[1]);
  return pipefd[0];
}

// Looks at the pipe every 100 ms, without blocking the window, until the
// exit code has come or the pipe has closed without it.
void WatchOpener(int fd, pid_t mid, std::function<void(bool)> ended) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 0) == 0) {
    After(100, [fd, mid, ended = std::move(ended)]() mutable { WatchOpener(fd, mid, std::move(ended)); });
    return;
  }
  int code = -1;
  ssize_t n;
  do {
    n = read(fd, &code, sizeof code);
  } while (n < 0 && errno == EINTR);
  close(fd);
  int status = 0;
  waitpid(mid, &status, 0);
  if (ended) ended(n == static_cast<ssize_t>(sizeof code) && code == 0);
}

// A desktop tool as the user's own shell would find it: the first of PATH's
// folders that holds it, then the system's usual places.
std::optional<std::string> DesktopTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string all = path ? path : "";
  for (size_t from = 0; from < all.size();) {
    const size_t to = std::min(all.find(':', from), all.size());
    if (to > from) {
      const std::string candidate = all.substr(from, to - from) + "/" + name;
      if (candidate[0] == '/' && IsExecutable(candidate)) return candidate;
    }
    from = to + 1;
  }
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/"})
    if (IsExecutable(dir + name)) return dir + name;
  return std::nullopt;
}

// Why a file cannot be run, as far as its kind and permissions tell; 0 when
// it can. A scripted run logs only what could really be started.
int RunnableError(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return errno;
  if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) return EACCES;
  return 0;
}

}  // namespace

bool StartProgram(const std::string& path, const std::vector<std::string>& args, std::string* cause) {
  int error = 0;
  if (ScriptActive()) {
    error = RunnableError(path);
    if (error == 0) LogProgramStart(std::filesystem::path(path).filename().string(), args);
  } else if (!IsExecutable(path)) {
    error = errno;
  } else {
    SpawnDetached(path, args, error);
  }
  if (error != 0 && cause) *cause = std::generic_category().message(error);
  return error == 0;
}

bool OpenDocument(const std::string& pathOrAddress) {
  if (ScriptActive()) {
    // Lets a scripted run take the road of a desktop without such a program.
    if (const char* none = std::getenv("TAVOLIN_SCRIPT_NO_DESKTOP"); none && *none) return false;
    LogProgramStart("xdg-open", {pathOrAddress});
    return true;
  }
  const auto opener = DesktopTool("xdg-open");
  if (!opener) return false;
  // The opener may find nothing to show the document with ("no method
  // available") and say so only by its exit code, a moment after it has
  // started. It is watched that long: one that hands the document to a
  // running desktop ends at once, and one still running when the watch
  // ends has started the viewer itself.
  constexpr int kOpenerWatchMs = 2000;
  int error = 0;
  int exitCode = kStillRunning;
  if (!SpawnDetached(*opener, {pathOrAddress}, error, kOpenerWatchMs, &exitCode)) return false;
  return exitCode == 0 || exitCode == kStillRunning;
}

namespace {
// Runs a short query program and returns what it wrote, trimmed; nullopt
// when it cannot be run, fails or takes longer than a few seconds.
std::optional<std::string> QueryOutput(const std::string& path, const std::vector<std::string>& args) {
  ArgumentList argv(path, args);
  int fd[2];
  if (pipe2(fd, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fd[1], 1);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, path.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fd[1]);
  if (rc != 0) {
    close(fd[0]);
    return std::nullopt;
  }
  std::string out;
  char buf[512];
  pollfd p{fd[0], POLLIN, 0};
  for (int waited = 0; waited < 3000;) {
    const int r = poll(&p, 1, 100);
    if (r < 0 && errno != EINTR) break;
    if (r == 0) {
      waited += 100;
      continue;
    }
    const ssize_t n = read(fd[0], buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fd[0]);
  // The output ends a moment before the process does: give it a second.
  int status = 0;
  pid_t done = 0;
  for (int tries = 0; tries < 100 && (done = waitpid(pid, &status, WNOHANG)) == 0; ++tries) usleep(10000);
  if (done != pid) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
  return out;
}
}  // namespace

bool HasAssociatedProgram(const std::string& pathOrAddress) {
  if (ScriptActive()) {
    const char* none = std::getenv("TAVOLIN_SCRIPT_NO_ASSOCIATION");
    return !(none && *none);
  }
  const auto found = DesktopTool("xdg-mime");
  if (!found) return true;
  const std::string& tool = *found;
  std::string type;
  const auto colon = pathOrAddress.find(':');
  if (colon != std::string::npos && colon > 1 && pathOrAddress.find('/') > colon) {
    type = "x-scheme-handler/" + pathOrAddress.substr(0, colon);
  } else {
    const auto t = QueryOutput(tool, {"query", "filetype", pathOrAddress});
    if (!t || t->empty()) return true;
    type = *t;
  }
  const auto program = QueryOutput(tool, {"query", "default", type});
  if (!program) return true;
  return !program->empty();
}

bool OpenInImageProgram(const std::string& path) { return OpenDocument(path); }

void OpenInViewer(const std::string& path, std::function<void(bool shown)> ended) {
  std::optional<std::string> opener;
  if (ScriptActive()) {
    // As OpenDocument: a desktop without an opener starts nothing.
    const char* none = std::getenv("TAVOLIN_SCRIPT_NO_DESKTOP");
    const bool shown = !(none && *none);
    if (shown) LogProgramStart("xdg-open", {path});
    const char* stand = std::getenv("TAVOLIN_SCRIPT_OPENER");
    if (!shown || !(stand && *stand)) {
      Post([shown, ended = std::move(ended)] {
        if (ended) ended(shown);
      });
      return;
    }
    opener = stand;
  } else {
    opener = DesktopTool("xdg-open");
  }
  pid_t mid = 0;
  const int fd = opener ? SpawnReporting(*opener, {path}, mid) : -1;
  if (fd < 0) {
    Post([ended = std::move(ended)] {
      if (ended) ended(false);
    });
    return;
  }
  WatchOpener(fd, mid, std::move(ended));
}

long CurrentProcessId() { return static_cast<long>(getpid()); }

bool ProcessIsRunning(long pid) {
  if (pid <= 0 || pid > MaxProcessId()) return false;
  if (kill(static_cast<pid_t>(pid), 0) == 0) return true;
  return errno == EPERM;
}

long MaxProcessId() {
  // The kernel's limit (PID_MAX_LIMIT) when the setting cannot be read.
  long max = 4194304;
  if (std::FILE* f = std::fopen("/proc/sys/kernel/pid_max", "re")) {
    long v = 0;
    if (std::fscanf(f, "%ld", &v) == 1 && v > 0) max = v;
    std::fclose(f);
  }
  return max;
}

std::string ProcessName(long pid) {
  if (pid <= 0) return {};
  // "pid (name) state ...": the name may itself hold blanks and parentheses.
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "re");
  if (!f) return {};
  char buf[512];
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  const std::string stat(buf, n);
  const auto open = stat.find('(');
  const auto close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  return stat.substr(open + 1, close - open - 1);
}

std::string ProcessProgramName(long pid) {
  if (pid <= 0) return {};
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
  return ec ? std::string() : exe.stem().string();
}

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace tav::ui
