#include "common/folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "common/dataset_commit.h"
#include "common/level_switches.h"
#include "common/session.h"
#include "files/file_replace.h"
#include "files/folder_write_hold.h"
#include "files/list_file.h"
#include "files/regular_file.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/process.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace fs = std::filesystem;

namespace {
std::string WithoutTrailingSeparator(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}
}  // namespace

std::string InFolder(const std::string& folder, const std::string& name) {
  return ui::ResolveCase(ui::JoinPath(folder, name));
}

std::string ProgramPath(const std::string& programName) {
  std::string name = Trimmed(programName);
  if (name.size() > 4 && UpperCase(name.substr(name.size() - 4)) == ".EXE") name.resize(name.size() - 4);
  return InFolder(S().MainFolder, name);
}

int FileExists(const std::string& path) {
  // A line can be read when the file opens as a regular file (a folder or a
  // FIFO does not) and holds a byte: its size tells, however large the file
  // (a staged data set runs to megabytes), without a read. On a network
  // mount each call is a round trip: the open and its status are all.
  const RegularFile file(path);
  return file.ok() && file.size() > 0 ? 1 : 0;
}

int FolderExists(const std::string& path) {
  const std::string p = WithoutTrailingSeparator(Trimmed(path));
  if (::mkdir(p.c_str(), 0777) == 0) {
    ::rmdir(p.c_str());
    return 0;
  }
  return 1;
}

void MakeDirPath(const std::string& path) {
  std::error_code ec;
  fs::create_directories(WithoutTrailingSeparator(Trimmed(path)), ec);
}

void MakeWorkFolder() {
  // Once a start for each work folder: the menu's refreshes come back here,
  // and on a network mount each look is a round trip.
  static std::string made;
  if (made == S().WorkFolder) return;
  MakeDirPath(S().WorkFolder);
  made = S().WorkFolder;
}

std::string DriveOf(const std::string& path) { return ui::DriveOf(Trimmed(path)); }

bool FolderIsWritable(const std::string& folder) {
  // A fresh name, created only when nothing has it and never through a
  // link: a file someone placed there under a fixed test name (a link to
  // another file) is never opened, let alone emptied.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 16; ++attempt) {
    char name[40];
    std::snprintf(name, sizeof name, ".TavolinWriteTest.%016llx.tmp", static_cast<unsigned long long>(random()));
    const std::string test = ui::JoinPath(folder, name);
    const int fd = ::open(test.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    ::close(fd);
    return ::unlink(test.c_str()) == 0;
  }
  return false;
}

int DriveIsWritable(const std::string& drive) { return FolderIsWritable(drive) ? 1 : 0; }

std::string FirstWritableDrive() {
  const auto drives = ui::Drives();
  for (const auto& d : drives)
    if (DriveIsWritable(d)) return d;
  return drives.empty() ? ui::HomeFolder() : drives.back();
}

std::string WorkFolderDrive() {
  if (S().WorkFolder.size() < 2) return FirstWritableDrive();
  return DriveOf(S().WorkFolder);
}

std::string UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The base-directory rules ignore a relative path: it would land in
  // whatever folder happens to be current.
  const std::string base = xdg && *xdg == '/' ? WithoutTrailingSeparator(xdg)
                                              : ui::JoinPath(ui::JoinPath(ui::HomeFolder(), ".local"), "share");
  return ui::JoinPath(base, "tavolin");
}

std::string DefaultWorkFolder() {
  const std::string mainFolder = S().MainFolder;
  std::string temp = ui::JoinPath(mainFolder, "TEMP");
  std::error_code ec;
  const bool tempUsable = fs::is_directory(temp, ec) ? FolderIsWritable(temp) : FolderIsWritable(mainFolder);
  if (!mainFolder.empty() && tempUsable) return temp;
  return ui::JoinPath(UserDataFolder(), "TEMP");
}

std::string WorkFolderArgument() {
  const std::vector<std::string>& args = ui::ProgramArguments();
  if (args.empty()) return {};
  if (args.size() > 1) {
    std::string rest;
    for (std::size_t i = 1; i < args.size(); ++i) rest += " \"" + args[i] + "\"";
    const std::string word =
        ProgramName() + ": the work folder is " + args[0] + "; the further arguments are ignored:" + rest + "\n";
    std::fputs(word.c_str(), stderr);
  }
  return std::string(TrimBlanks(args[0]));
}

bool IsDefaultWorkFolder(const std::string& folder) {
  const std::string named = UpperCase(folder);
  if (named != UpperCase(ui::JoinPath(S().MainFolder, "TEMP")) &&
      named != UpperCase(ui::JoinPath(UserDataFolder(), "TEMP")))
    return false;
  return named == UpperCase(DefaultWorkFolder());
}

std::string DefaultStartFolder() {
  const std::string home = WithoutTrailingSeparator(ui::HomeFolder());
  const std::string documents = ui::JoinPath(home, "Documents");
  std::error_code ec;
  return fs::is_directory(documents, ec) ? documents : home;
}

void ReadMainFolder() {
  Session& s = S();
  s.MainFolder = WithoutTrailingSeparator(ui::ExeFolder());
  s.MainDrive = DriveOf(s.MainFolder);
  s.TestRun = 0;
  const std::string sys = InFolder(s.MainFolder, kSysFile);
  if (FileExists(sys) != 1) return;
  std::string line;
  if (!ReadFirstLine(sys, line)) return;
  StripQuotes(line, 0);
  const std::string named = WithoutTrailingSeparator(Trimmed(line));
  if (named.empty()) return;
  // Compared without regard to case, as the suite always has; a main folder
  // moved elsewhere keeps working because the programs' folder counts.
  if (UpperCase(named) != UpperCase(s.MainFolder)) {
    s.TestRun = 1;
    s.MainFolder = named;
    s.MainDrive = DriveOf(named);
  }
}

namespace {
bool EnterFolder(const std::string& folder) {
  std::error_code ec;
  fs::current_path(folder, ec);
  return !ec;
}

// The default start-up folder for the next start as well; a STARTDIR that
// cannot be written only means the default is chosen again then, so the
// result is not asked.
void WriteStartDir(const std::string& folder) {
  WriteLines(InFolder(S().WorkFolder, kStartDirFile), {Quoted(folder)});
  std::error_code ec;
  CopyFileOver(InFolder(S().WorkFolder, kStartDirFile), InFolder(S().WorkFolder, kStartDirCopyFile), ec);
}
}  // namespace

namespace {
// Why the start-up folder that STARTDIR names could not be entered, when it
// is there; empty for one that has gone.
std::string StartDirProblem(const std::string& startDir, const std::string& folder, const std::error_code& entering) {
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (!fs::exists(status)) return {};
  if (!fs::is_directory(status))
    return "The file " + startDir + " names " + folder + " as the start-up folder, but it is a file, not a folder.";
  return "The file " + startDir + " names the start-up folder " + folder + ", which cannot be entered" +
         CauseSuffix(entering ? entering.message() : std::string()) + ".";
}
}  // namespace

std::string EnterStartFolder() {
  Session& s = S();
  // Never the root folder: a new user is offered a folder of their own.
  const std::string defaultFolder = s.OwnWorkFolder == 1 ? s.WorkFolder : DefaultStartFolder();
  std::error_code ec;
  // The menu enters the start-up folder at each refresh: what one program's
  // start did once for its work folder (the folder made, STARTDIR's copy
  // taken) is not done again while STARTDIR says the same. On a network
  // mount each look is a round trip.
  static std::string copiedFor;
  MakeWorkFolder();

  const std::string startDir = InFolder(s.WorkFolder, kStartDirFile);
  bool entered = false;
  std::string problem;
  // Read once: a missing or empty STARTDIR names no folder.
  if (std::string bytes; ReadRegularFile(startDir, bytes, kSessionFileLimit) && !bytes.empty()) {
    std::string line = FirstLineOf(bytes);
    // The session's clearing of the work folder takes the copy away with
    // the other *.TMP files: it is made again then.
    const std::string copy = InFolder(s.WorkFolder, kStartDirCopyFile);
    if (const std::string copied = s.WorkFolder + '\n' + line; copiedFor != copied || !fs::exists(copy, ec)) {
      // A copy that holds these bytes already is told by one read of it,
      // not by the copy's own look at both files.
      std::string held;
      ec.clear();
      if (!ReadRegularFile(copy, held, bytes.size() + 1) || held != bytes) CopyFileOver(startDir, copy, ec);
      copiedFor = ec ? std::string() : copied;
    }
    StripQuotes(line, 0);
    // Folder names on Linux are case-sensitive: the folder is kept as written.
    const std::string folder = Trimmed(line);
    std::error_code entering;
    if (!folder.empty()) fs::current_path(folder, entering);
    if (!folder.empty() && !entering) {
      s.StartFolder = folder;
      s.StartDrive = DriveOf(folder);
      entered = true;
    } else if (!folder.empty()) {
      problem = StartDirProblem(startDir, folder, entering);
    }
  }
  if (!entered) {
    s.StartFolder = defaultFolder;
    s.StartDrive = DriveOf(defaultFolder);
    EnterFolder(defaultFolder);
    WriteStartDir(defaultFolder);
    if (!problem.empty()) problem += " The folder " + defaultFolder + " is the start-up folder instead.";
  }
  if (s.StartFolder.empty() || s.StartFolder.back() != '/') s.StartFolder += '/';
  EnterFolder(s.StartFolder);
  // A data set replaced by a program that died half-way is completed before
  // anything reads it, and what writes that died left in the work folder goes:
  // once a program, the work folder being the one program's that holds its
  // guard, whose every write between the menu's refreshes would otherwise
  // make the next one read the folder again (on a slow network mount, each
  // reading many round trips).
  CompletePendingDataSetCommit();
  static std::string cleared;
  if (cleared != s.WorkFolder) {
    RemoveLeftoverWrites(s.WorkFolder);
    cleared = s.WorkFolder;
  }
  return problem;
}

bool ReadGlobalVar() {
  std::vector<std::string> items;
  if (!ReadListItems(InFolder(S().WorkFolder, kGlobalVarFile), items)) return false;
  // Errors are passed over one value at a time: an item that is no whole
  // number leaves its switch as it was, and the items after it are read all
  // the same.
  for (size_t i = 0; i < items.size() && i < 23; ++i) {
    const auto v = WholeNumberItem(items[i]);
    if (v && *v >= INT16_MIN && *v <= INT16_MAX) S().LevelSwitches[i + 1] = static_cast<int16_t>(*v);
  }
  return true;
}

void SetResearchSwitches() { SetResearchSwitches(S().LevelSwitches); }

bool WriteLevelSwitches() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 23; ++i) lines.push_back(std::to_string(S().LevelSwitches[i]));
  return WriteLines(InFolder(S().WorkFolder, kGlobalVarFile), lines);
}

int KeepTempMarkerExists(const std::string& mainFolder) {
  return FileExists(InFolder(mainFolder, kKeepTempMarkerFile));
}

namespace {

std::string GuardPath() { return InFolder(S().WorkFolder, kActiveModuleFile); }
// The lock file beside the guard that a program holds while it takes it.
std::string GuardLockPath() { return ui::JoinPath(S().WorkFolder, ".ACTIVEMODULE.LCK"); }

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Whether the running process pid is the program the guard names. The
// system keeps a process's name cut at 15 characters; the program file's
// own name, where it may be read, settles a longer one.
bool RunsProgram(long pid, const std::string& guardName) {
  const std::string name = Upper(std::string(TrimBlanks(guardName)));
  const std::string process = Upper(ui::ProcessName(pid));
  const std::string program = Upper(ui::ProcessProgramName(pid));
  if (process.empty() && program.empty()) return true;  // cannot be told: taken as running
  if (!program.empty() && program == name) return true;
  if (process.empty() || name.empty()) return false;
  const std::string cut = name.substr(0, 15);
  return process == cut || process.rfind(name + ".", 0) == 0 || (cut.size() == 15 && process.rfind(cut, 0) == 0);
}

// The guard's fourth item, written where locks work on the work folder: the
// program that wrote it holds a lock on the guard file for as long as it
// runs, so that the lock, not a process id the system may give to another
// process, tells whether it still runs.
constexpr const char* kHeldMark = "held";

// The open guard file whose lock this program holds; -1 when none. The
// system lets go of the lock however the program ends.
int& HeldGuardFd() {
  static int fd = -1;
  return fd;
}

// The name it was held under, and the work folder then.
std::string& HeldGuardPath() {
  static std::string path;
  return path;
}
std::string& HeldGuardFolder() {
  static std::string folder;
  return folder;
}

void LetGoOfGuard() {
  if (HeldGuardFd() >= 0) ::close(HeldGuardFd());
  HeldGuardFd() = -1;
}

void HoldGuard(const std::string& path) {
  LetGoOfGuard();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  HeldGuardFd() = fd;
  HeldGuardPath() = path;
  HeldGuardFolder() = S().WorkFolder;
}

// Whether the guard this program holds the lock of is still the file of
// the guard's name: taken again, it would only be written as it stands. Two
// looks, where a taking costs some thirty on a slow share.
bool OwnGuardInPlace() {
  if (HeldGuardFd() < 0 || HeldGuardFolder() != S().WorkFolder) return false;
  struct stat held {
  }, named{};
  return ::fstat(HeldGuardFd(), &held) == 0 && held.st_nlink > 0 && ::stat(HeldGuardPath().c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Whether a program holds the lock on the guard file now; nullopt where the
// file system cannot tell. A shared lock tried and let go at once: two
// programs asking together do not take each other for the holder.
std::optional<bool> GuardHeld(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  const int rc = ::flock(fd, LOCK_SH | LOCK_NB);
  const int error = errno;
  ::close(fd);
  if (rc == 0) return false;
  if (error == EWOULDBLOCK) return true;
  return std::nullopt;
}

int& GuardLockWait() {
  static int milliseconds = 5000;
  return milliseconds;
}

// The lock file beside the guard, held for as long as the object lives, as
// a commit holds its folder's (TakeLockFile): an exclusive lock on it, or,
// on a file system that keeps no locks (a network share), the file made
// only where there is none. One that another program goes on holding is
// busy: that program stands between its check of the guard and the guard
// in place. Where no file can be made (a folder that cannot be written) the
// guard is tried all the same, and its writing names the cause.
class GuardLock {
 public:
  GuardLock()
      : path_(GuardLockPath()),
        // A program holds the lock only while it reads and writes the
        // guard: a few seconds of waiting cover any of them.
        taken_(TakeLockFile(path_, std::chrono::milliseconds(GuardLockWait()))) {}
  GuardLock(const GuardLock&) = delete;
  GuardLock& operator=(const GuardLock&) = delete;
  // The file stays where the system keeps the lock: one of the work
  // folder's session files, whose coming and going at every start and end
  // would have the folder read again.
  ~GuardLock() { LetGoOfLockFile(taken_, path_, /*keep=*/true); }
  bool busy() const { return taken_.result == LockFileTake::Result::Busy; }
  // Why the lock can neither be had nor passed by (a folder in its place);
  // empty otherwise.
  std::string refusal() const { return taken_.result == LockFileTake::Result::Refused ? taken_.text : std::string(); }
  // Held by a lock of the system: locks work on the work folder.
  bool held() const { return taken_.fd >= 0 && !taken_.ownFile; }

 private:
  std::string path_;
  LockFileTake taken_;
};

// The guard at path, the guard's name as found in the work folder.
ActiveModuleGuard ReadGuardFile(const std::string& path) {
  ActiveModuleGuard g;
  const auto items = ReadListItems(path);
  if (items.empty()) return g;
  g.present = true;
  g.name = items[0];
  if (items.size() < 2) return g;  // an older program's guard: it cannot be checked
  const std::string id = Trimmed(items[1]);
  long long pid = 0;
  const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), pid);
  const bool number = !id.empty() && ec == std::errc() && end == id.data() + id.size();
  if (!number || pid <= 0 || pid > ui::MaxProcessId()) {
    g.stale = true;
    return g;
  }
  g.pid = static_cast<long>(pid);
  if (items.size() > 2) g.host = Trimmed(items[2]);
  const std::string here = ui::HostName();
  if (!g.host.empty() && !here.empty() && g.host != here) return g;  // another computer's process
  g.ours = g.pid == ui::CurrentProcessId();
  if (g.ours) return g;
  if (items.size() > 3 && Trimmed(items[3]) == kHeldMark)
    if (const auto held = GuardHeld(path)) {
      g.stale = !*held;
      return g;
    }
  g.stale = !ui::ProcessIsRunning(g.pid) || !RunsProgram(g.pid, g.name);
  return g;
}

ActiveModuleGuard ReadGuardFile() { return ReadGuardFile(GuardPath()); }

void RemoveOwnGuard() {
  // Most programs that end hold no guard of their own (a test run): they
  // leave the folder alone, lock file included.
  if (!ReadGuardFile().ours) return;
  GuardLock lock;
  if (ReadGuardFile().ours) {
    std::error_code ec;
    fs::remove(GuardPath(), ec);
    LetGoOfGuard();
  }
}

}  // namespace

ActiveModuleGuard ReadActiveModule() { return ReadGuardFile(); }

std::string GuardBeingTakenMessage() {
  // The lock of a start that crashed on another computer stays where the
  // file system keeps no locks: its process cannot be seen from here.
  return "Another program of Tavolin is starting on the folder " + S().WorkFolder +
         "! End it first. If none is (a start that ended on another computer), remove the file " + GuardLockPath() +
         ".";
}

std::string GuardElsewhereAdvice(const ActiveModuleGuard& guard) {
  const std::string here = ui::HostName();
  if (!guard.present || guard.host.empty() || here.empty() || guard.host == here) return {};
  return " It runs on the computer " + guard.host + ": if it no longer runs there, remove the file " + GuardPath() +
         ".";
}

std::string WorkFolderNotWritableMessage(const std::string& cause) {
  // Only a refused permission is a write-protected folder; anything else in
  // the way of the guard (a folder of its name, a failing disk) is named.
  if (cause.empty() || cause == ErrorText(EACCES) || cause == ErrorText(EPERM) || cause == ErrorText(EROFS))
    return "The folder " + S().WorkFolder + " is write-protected! Choose another folder." + CauseSuffix(cause);
  return "Tavolin cannot keep its file " + std::string(kActiveModuleFile) + " in the folder " + S().WorkFolder + " (" +
         cause + ")! Choose another folder.";
}

GuardAttempt TakeActiveModule() {
  GuardAttempt attempt;
  if (S().TestRun == 1) return attempt;
  if (OwnGuardInPlace()) {
    ui::SetExitHook(RemoveOwnGuard);
    return attempt;
  }
  GuardLock lock;
  // The name is looked up once: on a share each case-blind look costs calls.
  const std::string path = GuardPath();
  const ActiveModuleGuard found = ReadGuardFile(path);
  // A program still taking the guard is not passed by: its guard may not be
  // in place yet, and whatever this one did now would be done beside it.
  if (lock.busy() || (found.present && !found.stale && !found.ours)) {
    attempt.result = GuardAttempt::Result::HeldByOther;
    attempt.holder = found;
    return attempt;
  }
  if (!lock.refusal().empty()) {
    attempt.result = GuardAttempt::Result::NotWritable;
    attempt.cause = lock.refusal();
    return attempt;
  }
  // A FIFO or a device of the guard's name holds no guard; it would only
  // stop the guard from being written.
  std::error_code ec;
  const auto kind = fs::symlink_status(path, ec);
  if (fs::exists(kind) && !fs::is_regular_file(kind) && !fs::is_directory(kind) && !fs::is_symlink(kind))
    fs::remove(path, ec);
  const std::string text = Quoted(ProgramFileName()) + "\r\n" + std::to_string(ui::CurrentProcessId()) + "\r\n" +
                           Quoted(ui::HostName()) + "\r\n" + (lock.held() ? Quoted(kHeldMark) + "\r\n" : "");
  std::string cause;
  if (fs::is_directory(kind)) {
    attempt.result = GuardAttempt::Result::NotWritable;
    attempt.cause = std::string(kActiveModuleFile) + " is a folder, not a file";
    return attempt;
  }
  if (!ReplaceHandOverFileContents(path, text, &cause)) {
    // A share refuses to rename over a file that another program has open:
    // another program of the suite reading the guard as it starts there.
    // The folder itself is fine.
    if (cause == ErrorText(EBUSY)) {
      attempt.result = GuardAttempt::Result::HeldByOther;
      return attempt;
    }
    attempt.result = GuardAttempt::Result::NotWritable;
    attempt.cause = cause;
    return attempt;
  }
  if (lock.held()) HoldGuard(path);
  ui::SetExitHook(RemoveOwnGuard);
  return attempt;
}

void WriteActiveModule() { TakeActiveModule(); }

void SetGuardLockWait(std::chrono::milliseconds wait) { GuardLockWait() = static_cast<int>(wait.count()); }

void DeleteActiveModule() { RemoveOwnGuard(); }

}  // namespace tav
