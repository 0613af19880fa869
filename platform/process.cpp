// Starting programs: argument lists, no shell, detached from the starter.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>
#include <pwd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/app.h"
#include "platform/script.h"

extern char** environ;

namespace tav::ui {
namespace {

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

// A program the suite starts is detached from it: an intermediate process
// starts it in a session of its own and reports through a pipe first
// posix_spawn's answer, then, when the start is followed, the program's exit
// code (128 + the signal that ended it) once it has ended. Not followed, the
// intermediate process ends at once and the program, left to the system,
// leaves no zombie behind; followed, the intermediate process reaps it.
struct DetachedStart {
  int error = 0;   // posix_spawn's answer, or why there was no start
  int fd = -1;     // followed: where the exit code comes, to be closed
  pid_t mid = -1;  // followed: the intermediate process, to be reaped
};

int ReadInt(int fd, int& value) {
  ssize_t n;
  do {
    n = read(fd, &value, sizeof value);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof value);
}

DetachedStart StartDetached(const std::string& path, const std::vector<std::string>& args, bool follow) {
  ArgumentList argv(path, args);
  DetachedStart started;
  int pipefd[2];
  if (pipe2(pipefd, O_CLOEXEC) != 0) {
    started.error = errno;
    return started;
  }
  const pid_t mid = fork();
  if (mid < 0) {
    started.error = errno;
    close(pipefd[0]);
    close(pipefd[1]);
    return started;
  }
  if (mid == 0) {
    // Only async-signal-safe calls here: the starter may run threads. A
    // starter that has ended hears nothing: the write fails, harmlessly.
    close(pipefd[0]);
    // The go-between lives as long as what it follows: it keeps none of
    // the starter's open files, whose locks (the work folder's guard) would
    // otherwise outlive the starter.
    const auto keep = static_cast<unsigned>(pipefd[1]);
    if (keep > 3) close_range(3, keep - 1, 0);
    close_range(keep + 1, ~0U, 0);
    signal(SIGPIPE, SIG_IGN);
    setsid();
    pid_t child = 0;
    const int rc = posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ);
    (void)!write(pipefd[1], &rc, sizeof rc);
    if (rc == 0 && follow) {
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      (void)!write(pipefd[1], &code, sizeof code);
    }
    _exit(0);
  }
  close(pipefd[1]);
  if (!ReadInt(pipefd[0], started.error)) started.error = EIO;
  if (follow && started.error == 0) {
    started.fd = pipefd[0];
    started.mid = mid;
    return started;
  }
  close(pipefd[0]);
  int status = 0;
  waitpid(mid, &status, 0);
  return started;
}

bool IsExecutable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// An opener that still runs this long has started its viewer itself (it
// ends with the viewer); one that finds no program ends well before.
constexpr int kOpenerRunsMs = 2000;

// Looks at the pipe every 100 ms, without blocking the window, until the
// exit code has come or the pipe has closed without it. The follow-up's
// opened runs once: when the opener has ended well or still runs after
// kOpenerRunsMs; closed and ended run when it has ended.
void WatchOpener(int fd, pid_t mid, int waitedMs, const std::shared_ptr<OpenerFollowUp>& follow) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 0) == 0) {
    // Followed on while opened runs: what it says (a box) may stand until
    // the opener has ended.
    After(100, [fd, mid, waitedMs, follow] { WatchOpener(fd, mid, waitedMs + 100, follow); });
    if (waitedMs >= kOpenerRunsMs && follow->opened) std::exchange(follow->opened, {})();
    return;
  }
  int code = -1;
  const bool heard = ReadInt(fd, code);
  close(fd);
  int status = 0;
  waitpid(mid, &status, 0);
  const bool shown = heard && code == 0;
  // An opened already heard came from an opener that ran on with its viewer.
  if (shown && !follow->opened && follow->closed) follow->closed();
  if (shown && follow->opened) std::exchange(follow->opened, {})();
  if (follow->ended) follow->ended(shown);
}

// The answer of a follow-up that started nothing, given from the event loop
// as the answer of a followed opener is.
void AnswerLater(OpenerFollowUp follow, bool shown) {
  Post([shown, follow = std::move(follow)] {
    if (shown && follow.opened) follow.opened();
    if (follow.ended) follow.ended(shown);
  });
}

void Follow(const std::optional<std::string>& program, const std::vector<std::string>& args, OpenerFollowUp follow) {
  const DetachedStart started = program ? StartDetached(*program, args, true) : DetachedStart{ENOENT};
  if (started.error != 0) return AnswerLater(std::move(follow), false);
  // Its answers come from the event loop, after the starter has returned.
  Post([fd = started.fd, mid = started.mid, shared = std::make_shared<OpenerFollowUp>(std::move(follow))] {
    WatchOpener(fd, mid, 0, shared);
  });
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
    error = StartDetached(path, args, false).error;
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
  const DetachedStart started = StartDetached(*opener, {pathOrAddress}, true);
  if (started.error != 0) return false;
  // The opener may find nothing to show the document with ("no method
  // available") and say so only by its exit code, a moment after it has
  // started; one still running after that has started the viewer itself,
  // and is left to the event loop to be reaped.
  pollfd p{started.fd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&p, 1, kOpenerRunsMs);
  } while (ready < 0 && errno == EINTR);
  if (ready == 0) {
    WatchOpener(started.fd, started.mid, kOpenerRunsMs, std::make_shared<OpenerFollowUp>());
    return true;
  }
  bool shown = false;
  WatchOpener(started.fd, started.mid, 0,
              std::make_shared<OpenerFollowUp>(OpenerFollowUp{{}, [&shown](bool s) { shown = s; }, {}}));
  return shown;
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

namespace {
// The desktop's type of a file, as its type query (xdg-mime) names it; empty
// when that cannot be found out.
std::string DesktopFileType(const std::string& tool, const std::string& path) {
  const auto t = QueryOutput(tool, {"query", "filetype", path});
  return t ? *t : std::string();
}

// The desktop entry (a name such as "editor.desktop") the desktop names as
// the default program for a type: empty when it names none, nullopt when
// that cannot be found out.
std::optional<std::string> DefaultProgramFor(const std::string& tool, const std::string& type) {
  return QueryOutput(tool, {"query", "default", type});
}

// Where the desktop keeps its programs' entries, the user's own first.
std::vector<std::string> ApplicationFolders() {
  std::vector<std::string> folders;
  const char* home = std::getenv("XDG_DATA_HOME");
  const char* user = std::getenv("HOME");
  if (home && *home == '/')
    folders.push_back(home);
  else if (user && *user)
    folders.push_back(std::string(user) + "/.local/share");
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  const std::string all = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  for (size_t from = 0; from <= all.size();) {
    const size_t to = std::min(all.find(':', from), all.size());
    if (to > from && all[from] == '/') folders.push_back(all.substr(from, to - from));
    from = to + 1;
  }
  for (auto& f : folders) f += "/applications/";
  return folders;
}

// The Exec line of a desktop entry taken apart into its arguments, with the
// file put in for its field code (after the arguments when it has none), or
// nullopt when the entry is not there, runs in a terminal (needsTerminal
// is then set) or has no program.
std::optional<std::vector<std::string>> DesktopEntryCommand(const std::string& entry, const std::string& file,
                                                            bool& needsTerminal) {
  if (entry.find('/') != std::string::npos) return std::nullopt;
  std::string exec;
  bool terminal = false, found = false;
  for (const std::string& folder : ApplicationFolders()) {
    std::FILE* f = std::fopen((folder + entry).c_str(), "re");
    if (!f) continue;
    found = true;
    bool inEntry = false;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, f)) {
      std::string line(buf);
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      if (!line.empty() && line[0] == '[') {
        inEntry = line == "[Desktop Entry]";
        continue;
      }
      if (!inEntry) continue;
      const auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string key = line.substr(0, eq);
      while (!key.empty() && key.back() == ' ') key.pop_back();
      std::string value = line.substr(eq + 1);
      value.erase(0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
      if (key == "Exec") exec = value;
      if (key == "Terminal") terminal = value == "true";
    }
    std::fclose(f);
    break;
  }
  needsTerminal = found && terminal;
  if (!found || terminal || exec.empty()) return std::nullopt;
  // The value's own escapes first, then the quoting of the arguments.
  std::string text;
  for (size_t i = 0; i < exec.size(); ++i) {
    if (exec[i] != '\\' || i + 1 == exec.size()) {
      text += exec[i];
      continue;
    }
    switch (const char c = exec[++i]) {
      case 's':
        text += ' ';
        break;
      case 't':
        text += '\t';
        break;
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      case '\\':
        text += '\\';
        break;
      default:
        text += {'\\', c};  // the arguments' own quoting
    }
  }
  std::vector<std::string> args;
  bool fileGiven = false;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::string arg;
    bool quoted = false, onlyCode = true;
    for (; i < text.size() && (quoted || text[i] != ' '); ++i) {
      const char c = text[i];
      if (c == '"') {
        quoted = !quoted;
        onlyCode = false;
      } else if (quoted && c == '\\' && i + 1 < text.size()) {
        arg += text[++i];
        onlyCode = false;
      } else if (!quoted && c == '%' && i + 1 < text.size()) {
        const char code = text[++i];
        if (code == '%') {
          arg += '%';
          onlyCode = false;
        } else if (code == 'f' || code == 'F' || code == 'u' || code == 'U') {
          arg += file;
          fileGiven = true;
          onlyCode = false;
        }  // the entry's icon, name and place, and codes no longer used, are left out
      } else {
        arg += c;
        onlyCode = false;
      }
    }
    if (!onlyCode) args.push_back(arg);
  }
  if (args.empty()) return std::nullopt;
  if (!fileGiven) args.push_back(file);
  return args;
}
}  // namespace

bool HasAssociatedProgram(const std::string& pathOrAddress) {
  if (ScriptActive()) {
    const char* none = std::getenv("TAVOLIN_SCRIPT_NO_ASSOCIATION");
    return !(none && *none);
  }
  const auto found = DesktopTool("xdg-mime");
  if (!found) return true;
  std::string type;
  const auto colon = pathOrAddress.find(':');
  if (colon != std::string::npos && colon > 1 && pathOrAddress.find('/') > colon) {
    type = "x-scheme-handler/" + pathOrAddress.substr(0, colon);
  } else {
    type = DesktopFileType(*found, pathOrAddress);
    if (type.empty()) return true;
  }
  const auto program = DefaultProgramFor(*found, type);
  return !program || !program->empty();
}

bool OpenInImageProgram(const std::string& path) { return OpenDocument(path); }

namespace {
// The opener a follow-up starts: under a script none (the start is logged
// and answered at once) unless TAVOLIN_SCRIPT_OPENER names a stand-in.
// False when a scripted run has answered already.
bool ScriptedOpener(const std::string& path, OpenerFollowUp& follow, std::optional<std::string>& opener) {
  const char* none = std::getenv("TAVOLIN_SCRIPT_NO_DESKTOP");
  const bool shown = !(none && *none);
  if (shown) LogProgramStart("xdg-open", {path});
  const char* stand = std::getenv("TAVOLIN_SCRIPT_OPENER");
  if (!shown || !(stand && *stand)) {
    AnswerLater(std::move(follow), shown);
    return false;
  }
  opener = stand;
  return true;
}
}  // namespace

void OpenInViewer(const std::string& pathOrAddress, OpenerFollowUp follow) {
  std::optional<std::string> opener;
  if (ScriptActive()) {
    if (!ScriptedOpener(pathOrAddress, follow, opener)) return;
  } else {
    opener = DesktopTool("xdg-open");
  }
  Follow(opener, {pathOrAddress}, std::move(follow));
}

UnservedText OpenInTextEditor(const std::string& path, OpenerFollowUp follow) {
  std::optional<std::string> opener;
  if (ScriptActive()) {
    if (ScriptedOpener(path, follow, opener)) Follow(opener, {path}, std::move(follow));
    return {};
  }
  opener = DesktopTool("xdg-open");
  const auto tool = DesktopTool("xdg-mime");
  std::string type = tool ? DesktopFileType(*tool, path) : std::string();
  if (type.empty() || type == kPlainText) {
    Follow(opener, {path}, std::move(follow));
    return {};
  }
  const auto own = DefaultProgramFor(*tool, type);
  if (!own || !own->empty()) {
    Follow(opener, {path}, std::move(follow));
    return {};
  }
  // The opener would find nothing for this type (text/csv, say) on a
  // desktop that names a text editor only for text files.
  const auto editor = DefaultProgramFor(*tool, kPlainText);
  UnservedText unserved{type, {}};
  if (editor && !editor->empty()) {
    bool needsTerminal = false;
    if (auto command = DesktopEntryCommand(*editor, path, needsTerminal)) {
      std::optional<std::string> program = (*command)[0];
      if (program->find('/') == std::string::npos) program = DesktopTool(*program);
      command->erase(command->begin());
      Follow(program, *command, std::move(follow));
      return {};
    }
    if (needsTerminal) unserved.terminalEditor = *editor;
  }
  // Nothing named that can be started: the opener may still know a way.
  Follow(opener, {path}, std::move(follow));
  return unserved;
}

long CurrentProcessId() { return static_cast<long>(getpid()); }

bool ProcessIsRunning(long pid) {
  if (pid <= 0 || pid > MaxProcessId()) return false;
  if (kill(static_cast<pid_t>(pid), 0) == 0) return true;
  return errno == EPERM;
}

namespace {
// A process's status line, "pid (name) state ...", empty where there is no
// such process; the name may itself hold blanks and parentheses.
std::string ProcessStatLine(long pid) {
  if (pid <= 0) return {};
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "re");
  if (!f) return {};
  char buf[1024];
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  return std::string(buf, n);
}
}  // namespace

bool ProcessHasEnded(long pid) {
  if (!ProcessIsRunning(pid)) return true;
  // The state follows the name's closing parenthesis: Z or X, ended.
  const std::string stat = ProcessStatLine(pid);
  const auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && (stat[close + 2] == 'Z' || stat[close + 2] == 'X');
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
  const std::string stat = ProcessStatLine(pid);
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

std::string ProcessStartTime(long pid) {
  // The start is the 22nd field, the 20th after the name's closing
  // parenthesis (the name may hold blanks and parentheses itself).
  const std::string stat = ProcessStatLine(pid);
  std::size_t at = stat.rfind(')');
  if (at == std::string::npos) return {};
  for (int field = 2; field < 22 && at != std::string::npos; ++field) at = stat.find(' ', at + 1);
  if (at == std::string::npos) return {};
  const std::size_t end = stat.find(' ', at + 1);
  return stat.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

std::string BootId() {
  std::FILE* f = std::fopen("/proc/sys/kernel/random/boot_id", "re");
  if (!f) return {};
  char buf[64] = {};
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  std::string id(buf, n);
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  return id;
}

std::string UserName(unsigned uid) {
  passwd pw{};
  passwd* found = nullptr;
  char buf[4096];
  if (getpwuid_r(static_cast<uid_t>(uid), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name &&
      *found->pw_name)
    return found->pw_name;
  return "user " + std::to_string(uid);
}

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace tav::ui
