#include "files/folder_write_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <mutex>
#include <system_error>
#include <vector>

#include "files/regular_file.h"
#include "platform/files.h"
#include "platform/process.h"

namespace tav {
namespace {

int OpenFolder(const std::filesystem::path& folder) {
  const std::filesystem::path p = folder.empty() ? std::filesystem::path(".") : folder;
  return ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int Lock(int fd, int operation) {
  int r = 0;
  do r = ::flock(fd, operation);
  while (r != 0 && errno == EINTR);
  return r;
}

// The commit locks this program holds, one a folder, with how many holds
// share each: a second lock of the same file would wait for the first. A
// child forked while one is held is another program: the lock is not its.
struct CommitLock {
  std::string key;
  pid_t pid = 0;
  LockFileTake lock;
  int holds = 0;
  std::filesystem::path path;
};
std::mutex& CommitLocksMutex() {
  static std::mutex m;
  return m;
}
std::vector<CommitLock>& CommitLocks() {
  static std::vector<CommitLock> locks;
  return locks;
}
std::chrono::milliseconds& CommitHoldWait() {
  static std::chrono::milliseconds wait{5000};
  return wait;
}
std::atomic<int>& ReaderWaits() {
  static std::atomic<int> waits{0};
  return waits;
}

// The folder as the system knows it, whatever path leads there.
std::string FolderKey(const std::filesystem::path& folder) {
  struct stat st {};
  const std::filesystem::path p = folder.empty() ? std::filesystem::path(".") : folder;
  if (::stat(p.c_str(), &st) != 0) return {};
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether fd is still the file at path (a holder takes its file away as it
// lets go; a lock on a file no longer there holds nothing).
bool StillAt(int fd, const std::filesystem::path& path) {
  struct stat open {};
  struct stat there {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &there) == 0 && SameFile(open, there);
}

// Who holds a lock file, as its holder wrote it: "pid start boot host", the
// process with when it began, on which start of which computer, so that a
// process id used again by another process is not taken for the holder.
// Older holders wrote the process id alone.
struct LockIdentity {
  long pid = 0;
  std::string start, boot, host;
};

std::string OwnIdentity() {
  const long pid = ui::CurrentProcessId();
  const auto field = [](const std::string& s) { return s.empty() ? std::string("-") : s; };
  return std::to_string(pid) + " " + field(ui::ProcessStartTime(pid)) + " " + field(ui::BootId()) + " " +
         field(ui::HostName()) + "\n";
}

void WriteIdentity(int fd) {
  // Where that cannot be written (another user's lock file) the holder goes
  // unnamed.
  if (::ftruncate(fd, 0) == 0) {
    const std::string id = OwnIdentity();
    [[maybe_unused]] const ssize_t put = ::pwrite(fd, id.data(), id.size(), 0);
  }
}

LockIdentity ReadIdentity(int fd) {
  char text[512] = {};
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  LockIdentity id;
  if (got <= 0) return id;
  const std::string line(text, static_cast<std::size_t>(got));
  std::vector<std::string> fields;
  for (std::size_t at = 0; at < line.size() && line[at] != '\n';) {
    const std::size_t end = std::min(line.find_first_of(" \n", at), line.size());
    fields.push_back(line.substr(at, end - at));
    at = end < line.size() && line[end] == ' ' ? end + 1 : line.size();
  }
  if (fields.empty()) return id;
  std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), id.pid);
  const auto field = [&](std::size_t i) { return i < fields.size() && fields[i] != "-" ? fields[i] : std::string(); };
  id.start = field(1);
  id.boot = field(2);
  id.host = field(3);
  return id;
}

bool OnAnotherComputer(const LockIdentity& id) { return !id.host.empty() && id.host != ui::HostName(); }

// The holder as far as it can be told ("RELABEL, process 4242"), with the
// user it runs for when that is another ("..., of alice") and the computer
// when that is another.
std::string HolderOf(const LockIdentity& id, const struct stat& file) {
  std::string holder = "another program";
  if (id.pid > 0) {
    std::string name;
    if (!OnAnotherComputer(id)) {
      name = ui::ProcessProgramName(id.pid);
      if (name.empty()) name = ui::ProcessName(id.pid);
    }
    holder = (name.empty() ? std::string() : name + ", ") + "process " + std::to_string(id.pid);
    if (OnAnotherComputer(id)) holder += " on " + id.host;
  }
  if (file.st_uid != ::geteuid()) holder += ", of " + ui::UserName(file.st_uid);
  return holder;
}

// Where the system keeps no lock, whether the program that made the lock
// file at path has ended: a file of a process that still runs (the same
// process, not another one given its id since) is held, and so is one of
// another computer, whose processes cannot be seen from here. A file that
// names nobody (an older program's, or one made where the file system can
// neither link nor rename without replacing) is being written by its maker,
// unless it has been so for a while by the clock of the file system that
// keeps it: a share's server may run well behind or ahead of this computer.
bool HolderEnded(const LockIdentity& id, const struct stat& file, const std::filesystem::path& path) {
  if (id.pid <= 0) {
    const auto now = ui::FileSystemNow(path.parent_path().string());
    return now && *now - file.st_mtime > 10;
  }
  if (OnAnotherComputer(id)) return false;
  if (!id.boot.empty() && id.boot != ui::BootId()) return true;
  if (id.pid == ui::CurrentProcessId() || ui::ProcessHasEnded(id.pid)) return true;  // ours would be registered
  const std::string start = ui::ProcessStartTime(id.pid);
  return !id.start.empty() && !start.empty() && start != id.start;
}

// The names a lock file's taker gives its own files beside it, with its
// process id: the lock file made whole before it takes the lock's name, and
// a left lock file moved aside to be taken away.
constexpr std::string_view kMakingSuffix = ".TAKE", kAsideSuffix = ".OLD";
std::filesystem::path OwnFileBeside(const std::filesystem::path& path, std::string_view suffix) {
  return path.string() + "." + std::to_string(ui::CurrentProcessId()) + std::string(suffix);
}

// How a file was given another name without replacing a file there.
enum class Placing { Placed, Taken, Unsupported, Failed };

// Gives the file at from the name to, unless a file has it: a second name
// (from stays), or where the file system has no links (a share, a FAT
// stick) a rename that never replaces (from goes). Taken when a file has
// the name; Unsupported where the file system can do neither.
Placing PlaceWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::link(from.c_str(), to.c_str()) == 0) return Placing::Placed;
  if (errno == EEXIST) return Placing::Taken;
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK) return Placing::Failed;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Placing::Placed;
  if (errno == EEXIST) return Placing::Taken;
  return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ? Placing::Unsupported : Placing::Failed;
}

// Takes the file at path away if it is still the one seen (was): moved
// aside first, so that a file another program made there meanwhile is
// never removed in its place, but put back. False, with cause, when it
// cannot be moved.
bool TakeAway(const std::filesystem::path& path, const struct stat& was, std::string& cause) {
  const std::filesystem::path aside = OwnFileBeside(path, kAsideSuffix);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    if (errno == ENOENT) return true;  // taken away by another program
    cause = ErrorText(errno);
    return false;
  }
  struct stat moved {};
  if (::lstat(aside.c_str(), &moved) == 0 && SameFile(moved, was)) {
    ::unlink(aside.c_str());
    return true;
  }
  // Another program's, made since: put back, never over one made since.
  if (PlaceWithoutReplacing(aside, path) == Placing::Unsupported && ::access(path.c_str(), F_OK) != 0)
    ::rename(aside.c_str(), path.c_str());
  ::unlink(aside.c_str());
  return true;
}

// One try at a lock file.
struct LockTry {
  enum Kind { Held, Busy, Unopenable, Again, Refused, Nowhere } kind = Again;
  int fd = -1;
  bool ownFile = false;
  std::string text;  // Busy: the holder; Unopenable, Refused: why the folder cannot be locked
};

// Another user's program must open the lock file (read-only is enough for
// the lock) and read who holds it, whatever the umask of the program that
// made it; one that may write the folder may write the file too, where the
// file is the lock and its holder's name goes in it.
void LetEveryWriterRead(int fd, const std::filesystem::path& path) {
  struct stat folder {};
  const mode_t writers = ::stat(path.parent_path().c_str(), &folder) == 0 ? folder.st_mode & 0022 : 0;
  ::fchmod(fd, 0644 | writers);
}

// What the user may do about a lock file that this program can neither open
// nor take away: one whose program has ended stays until someone who may
// remove it does (its owner, or, in a folder without the sticky bit,
// anyone who may write there).
std::string WhoMayRemove(const std::filesystem::path& path, const struct stat& file) {
  const std::string owner = ui::UserName(file.st_uid);
  struct stat folder {};
  const std::filesystem::path dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  const bool sticky = ::stat(dir.c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) != 0;
  return ". Unless a program of " + owner + "'s is writing there now, " + owner +
         (sticky ? std::string() : ", or anyone who may write in " + dir.string() + ",") + " may remove " +
         path.string() + " and let the others write";
}

// A new lock file at path, its holder's line in it before it has the
// lock's name, so that no program ever reads it naming nobody and takes it
// for one whose maker died: made whole beside it and then given the name
// without replacing a file there. Where the file system can do neither, it
// is made in its place (Unsupported), and a reader judges a file that names
// nobody by its age. fd: the file placed, open; errors as open's.
struct NewLockFile {
  Placing placing = Placing::Failed;
  int fd = -1;
};
NewLockFile MakeLockFile(const std::filesystem::path& path) {
  const std::filesystem::path making = OwnFileBeside(path, kMakingSuffix);
  ::unlink(making.c_str());  // of a process that had this id before
  const int fd = ::open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (fd < 0) return {};
  LetEveryWriterRead(fd, path);
  WriteIdentity(fd);
  Placing placing = PlaceWithoutReplacing(making, path);
  const int error = errno;
  // Taken away meanwhile (a start's clearing, another computer's process of
  // the same id): tried again, as after a lock file gone.
  if (placing == Placing::Failed && error == ENOENT) placing = Placing::Taken;
  ::unlink(making.c_str());  // nothing where it was renamed
  if (placing == Placing::Placed) return {placing, fd};
  ::close(fd);
  errno = error;
  return {placing, -1};
}

LockTry TryLockFile(const std::filesystem::path& path) {
  bool made = true, named = false;
  int fd = -1;
  struct stat there {};
  Placing placing = ::lstat(path.c_str(), &there) == 0 ? Placing::Taken : Placing::Unsupported;
  if (placing != Placing::Taken) {
    const NewLockFile fresh = MakeLockFile(path);
    placing = fresh.placing;
    if (placing == Placing::Failed) return {LockTry::Nowhere, -1, false, {}};
    fd = fresh.fd;
    named = fd >= 0;
  }
  if (placing == Placing::Unsupported) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd >= 0) LetEveryWriterRead(fd, path);
  } else if (placing == Placing::Taken) {
    errno = EEXIST;
  }
  if (fd < 0 && errno == EEXIST) {
    made = false;
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);  // another user's
    if (fd < 0 && errno == ENOENT) return {};                                     // gone meanwhile
  }
  struct stat st {};
  if (fd < 0) {
    // Only a folder where no file can be made is one that cannot be
    // written. A file there that cannot be opened is another's lock, or
    // something in its place: never passed by as though the folder were
    // unlocked.
    std::string cause = ErrorText(errno);
    if (made || ::lstat(path.c_str(), &st) != 0) return {made ? LockTry::Nowhere : LockTry::Again, -1, false, {}};
    if (S_ISDIR(st.st_mode)) return {LockTry::Refused, -1, false, path.string() + " is a folder, not a file"};
    if (!S_ISLNK(st.st_mode))
      return {LockTry::Unopenable, -1, false,
              path.string() + " cannot be opened" + CauseSuffix(cause) + ": it belongs to " + ui::UserName(st.st_uid) +
                  WhoMayRemove(path, st)};
    // A link in the lock file's place is never followed (it could lead to
    // any file), nor does it leave the folder unlocked: it is taken away
    // and a lock file made.
    if (TakeAway(path, st, cause)) return {};
    std::string why = path.string() + " is a symbolic link, and it cannot be taken away" + CauseSuffix(cause);
    if (st.st_uid != ::geteuid()) why += ": it belongs to " + ui::UserName(st.st_uid);
    return {LockTry::Refused, -1, false, why};
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {LockTry::Refused, -1, false, path.string() + " is no plain file"};
  }
  if (Lock(fd, LOCK_EX | LOCK_NB) == 0) {
    if (!StillAt(fd, path)) {
      ::close(fd);
      return {};
    }
    if (!named) WriteIdentity(fd);
    return {LockTry::Held, fd, false, {}};
  }
  if (errno == EWOULDBLOCK) {
    LockTry busy{LockTry::Busy, -1, false, HolderOf(ReadIdentity(fd), st)};
    ::close(fd);
    return busy;
  }
  // The file system keeps no locks (an NFS mount without its lock service,
  // a FUSE file system): the lock file itself is the lock, held by the
  // program that made it until it takes it away or ends.
  if (made) {
    if (!named) WriteIdentity(fd);
    return {LockTry::Held, fd, true, {}};
  }
  const LockIdentity id = ReadIdentity(fd);
  ::close(fd);
  if (!HolderEnded(id, st, path)) return {LockTry::Busy, -1, false, HolderOf(id, st)};
  std::string cause;
  if (TakeAway(path, st, cause)) return {};
  std::string why = path.string() + ", which a program that has ended left (" + HolderOf(id, st) +
                    "), cannot be taken away" + CauseSuffix(cause);
  return {LockTry::Refused, -1, false, why};
}

}  // namespace

LockFileTake TakeLockFile(const std::filesystem::path& path, std::chrono::milliseconds wait) {
  using Result = LockFileTake::Result;
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    LockTry got = TryLockFile(path);
    switch (got.kind) {
      case LockTry::Held:
        return {Result::Held, got.fd, got.ownFile, {}};
      case LockTry::Nowhere:
        return {Result::Nowhere, -1, false, {}};
      case LockTry::Refused:
        return {Result::Refused, -1, false, std::move(got.text)};
      case LockTry::Busy:
      case LockTry::Unopenable:
        // A file that cannot be opened may be the lock of a commit under
        // way, gone when it ends: it is waited for as a holder is.
        if (std::chrono::steady_clock::now() >= until)
          return {got.kind == LockTry::Busy ? Result::Busy : Result::Refused, -1, false, std::move(got.text)};
        ::usleep(10000);
        break;
      case LockTry::Again:
        break;
    }
  }
}

void LetGoOfLockFile(const LockFileTake& taken, const std::filesystem::path& path, bool keep) {
  if (taken.fd < 0) return;
  if (keep && !taken.ownFile) {
    ::close(taken.fd);
    return;
  }
  // Taken away while still held, so that no holder leaves a file behind
  // (one that cannot be, another user's, stays and serves as well). A lock
  // file that is the lock itself goes only while it is this program's:
  // never one that another program made since.
  if (!taken.ownFile || StillAt(taken.fd, path)) ::unlink(path.c_str());
  ::close(taken.fd);  // the lock goes with the file
}

FolderWriteHold::FolderWriteHold(const std::filesystem::path& folder) : fd_(OpenFolder(folder)) {
  if (fd_ < 0) return;
  const auto until = std::chrono::steady_clock::now() + CommitHoldWait();
  while (Lock(fd_, LOCK_SH | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK && std::chrono::steady_clock::now() < until) {
      ::usleep(10000);
      continue;
    }
    if (errno == EWOULDBLOCK)
      refusal_ = (folder.empty() ? std::string(".") : folder.string()) +
                 " is being cleared by another program that is starting, and it has not finished in a few seconds "
                 "(it may be stopped, or its disk may not answer)";
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

FolderWriteHold::~FolderWriteHold() {
  if (fd_ >= 0) ::close(fd_);
}

FolderClearHold::FolderClearHold(const std::filesystem::path& folder) : fd_(OpenFolder(folder)) {
  if (fd_ >= 0 && Lock(fd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FolderClearHold::~FolderClearHold() {
  if (fd_ >= 0) ::close(fd_);
}

FolderCommitHold::FolderCommitHold(const std::filesystem::path& folder, bool wait)
    : folder_(folder), key_(FolderKey(folder)) {
  if (key_.empty()) return;  // no folder: the writing fails as it would have
  const std::lock_guard guard(CommitLocksMutex());
  for (CommitLock& l : CommitLocks()) {
    if (l.key == key_ && l.pid == ::getpid()) {
      ++l.holds;
      return;
    }
  }
  const std::filesystem::path path = (folder.empty() ? std::filesystem::path(".") : folder) / kCommitLockFile;
  LockFileTake got = TakeLockFile(path, wait ? CommitHoldWait() : std::chrono::milliseconds(0));
  switch (got.result) {
    case LockFileTake::Result::Held:
      CommitLocks().push_back({key_, ::getpid(), got, 1, path});
      return;
    case LockFileTake::Result::Nowhere:
      break;  // nowhere to keep a lock: a folder that cannot be written
    case LockFileTake::Result::Refused:
      refusal_ = std::move(got.text);
      break;
    case LockFileTake::Result::Busy:
      holder_ = std::move(got.text);
      break;
  }
  key_.clear();
}

FolderCommitHold::~FolderCommitHold() {
  if (key_.empty()) return;
  const std::lock_guard guard(CommitLocksMutex());
  auto& locks = CommitLocks();
  for (auto it = locks.begin(); it != locks.end(); ++it) {
    if (it->key != key_ || it->pid != ::getpid()) continue;
    if (--it->holds == 0) {
      LetGoOfLockFile(it->lock, it->path);
      locks.erase(it);
    }
    return;
  }
}

std::string FolderCommitHold::busyCause() const {
  if (!refusal_.empty()) return folder_.string() + " cannot be locked for writing: " + refusal_;
  return folder_.string() + " is being written by another program (" + holder_ + ")";
}

bool AwaitCommitOfOthers(const std::filesystem::path& folder) {
  const std::string key = FolderKey(folder);
  if (key.empty()) return false;
  {
    // Within this program the commit is the reader's own, not to be waited for.
    const std::lock_guard guard(CommitLocksMutex());
    for (const CommitLock& l : CommitLocks())
      if (l.key == key && l.pid == ::getpid()) return false;
  }
  const std::filesystem::path path = (folder.empty() ? std::filesystem::path(".") : folder) / kCommitLockFile;
  const auto until = std::chrono::steady_clock::now() + CommitHoldWait();
  bool waited = false;
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return waited;  // no commit under way (any more)
    struct stat st {};
    bool held = false;
    if (Lock(fd, LOCK_SH | LOCK_NB) == 0)
      held = false;  // a file a killed writer left
    else if (errno == EWOULDBLOCK)
      held = true;
    else
      held = ::fstat(fd, &st) == 0 && !HolderEnded(ReadIdentity(fd), st, path);  // no locks: the file is the lock
    ::close(fd);
    if (!held || std::chrono::steady_clock::now() >= until) return waited || held;
    if (!waited) ++ReaderWaits();
    waited = true;
    ::usleep(10000);
  }
}

int RemoveLockFileLeftovers(const std::filesystem::path& folder) {
  int removed = 0;
  for (const std::string& name : ui::FolderNames(folder.string())) {
    // NAME.LCK.<process>.TAKE or .OLD, of a lock file of the suite's own.
    const std::size_t lck = name.find(".LCK.");
    if (name.empty() || name.front() != '.' || lck == std::string::npos) continue;
    const std::string_view stem = std::string_view(name).substr(0, lck + 5);
    long pid = 0;
    for (const std::string_view suffix : {kMakingSuffix, kAsideSuffix})
      if (pid == 0) pid = ui::ProcessOfName(name, stem, suffix);
    if (pid > 0 && pid != ui::CurrentProcessId() && ui::ProcessHasEnded(pid) &&
        ui::RemovePath((folder / name).string()))
      ++removed;
  }
  return removed;
}

void RemoveStaleCommitLock(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(folder / kCommitLockFile, ec))) return;
  const FolderCommitHold hold(folder, /*wait=*/false);  // letting go takes it away
}

void SetCommitHoldWait(std::chrono::milliseconds wait) { CommitHoldWait() = wait; }

int ReaderCommitWaits() { return ReaderWaits().load(); }

}  // namespace tav
