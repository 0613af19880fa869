#pragma once
// Who is writing new files into a folder. A program that writes files
// beside their targets, to be renamed into place later (a commit's NEW files
// and journal, a hand-over set's scratch files, the hidden new file of a
// replacement), holds the folder while it does: a shared lock on the folder,
// which the system lets go when the program ends, however it ends. A start
// that finds the folder held by nobody knows that every such file in it is
// what a program left when it died, whatever its age.
#include <chrono>
#include <filesystem>
#include <string>

namespace tav {

class FolderWriteHold {
 public:
  // Waits while a start clears the folder, as long as a commit waits for
  // another's: a clearing takes a moment, and one that goes on longer is a
  // program stopped in it (a debugger, a suspended program, a mount that
  // does not answer), which is named, not waited for. A folder that cannot
  // be opened or locked is not held, and the writing fails as it would have.
  explicit FolderWriteHold(const std::filesystem::path& folder);
  ~FolderWriteHold();
  FolderWriteHold(const FolderWriteHold&) = delete;
  FolderWriteHold& operator=(const FolderWriteHold&) = delete;
  // Why nothing may be written into the folder now ("/d/TAVOLIN.DAT is
  // being cleared by another program ..."); empty when the writing may go on.
  const std::string& refusal() const { return refusal_; }

 private:
  int fd_ = -1;
  std::string refusal_;
};

// The folder taken for clearing: held while no program holds it for
// writing (and none can begin to until this ends); not held otherwise.
class FolderClearHold {
 public:
  explicit FolderClearHold(const std::filesystem::path& folder);
  ~FolderClearHold();
  FolderClearHold(const FolderClearHold&) = delete;
  FolderClearHold& operator=(const FolderClearHold&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The one writer of a folder's commits (common/dataset_commit.h): an
// exclusive lock on a hidden file of the folder (kCommitLockFile), held from
// before anything of a commit is written until its last rename, so that two
// programs never stage, journal or rename in one folder at once. The system
// lets the lock go when its program ends, however it ends: a killed writer
// leaves no stale hold, only its journal, which the next holder completes.
// The holder takes the file away as it lets go, so that a folder keeps no
// trace of a commit; one that a killed writer left goes with the next hold
// (RemoveStaleCommitLock). Within one program a second hold of the same
// folder shares the first. Where the file system keeps no locks (an NFS
// mount without its lock service), the lock file is the lock: made only
// where there is none, it names its holder's process, and one left by a
// process that has ended is taken over. A symbolic link in its place is
// never followed: it is taken away for a lock file.
inline constexpr const char* kCommitLockFile = ".COMMIT.LCK";

// A lock file held by this program: an exclusive lock on the file, or,
// where the file system keeps no locks, the file itself, made only where
// there is none and naming its holder's process. The file is made readable
// by every user who may write the folder, whatever the umask, so that
// another user's program can lock it and read who holds it.
struct LockFileTake {
  enum class Result {
    Held,
    Busy,     // another program goes on holding it (text: the holder)
    Refused,  // it can neither be locked nor taken over (text: why)
    Nowhere,  // no file can be made in the folder: it cannot be written
  } result = Result::Nowhere;
  int fd = -1;
  bool ownFile = false;  // held by having made the file
  std::string text;
};
// Takes the lock file at path, waiting up to wait while another program
// holds it.
LockFileTake TakeLockFile(const std::filesystem::path& path, std::chrono::milliseconds wait);
// Lets go of a lock file taken: it is taken away while still held (only
// while it is this program's own, where the file is the lock). keep: where
// the system keeps the lock, the file stays for the next holder, so that
// holding it changes the folder no more than the first time.
void LetGoOfLockFile(const LockFileTake& taken, const std::filesystem::path& path, bool keep = false);

class FolderCommitHold {
 public:
  // Waits a few seconds for another program's commit to end (not at all
  // without wait). A folder in which no lock file can be made (a read-only
  // folder) counts as held, and the writing fails as it would have; one
  // whose lock file can neither be locked nor taken over (another user's
  // link, a file that cannot be opened, a folder in its place, or the file
  // of another user's program that ended, in a folder where only the owner
  // may remove it) is not held, with the cause.
  explicit FolderCommitHold(const std::filesystem::path& folder, bool wait = true);
  ~FolderCommitHold();
  FolderCommitHold(const FolderCommitHold&) = delete;
  FolderCommitHold& operator=(const FolderCommitHold&) = delete;
  // False when another program went on holding the folder all the while,
  // or when the folder cannot be locked.
  bool held() const { return holder_.empty() && refusal_.empty(); }
  // Held by another program: the holder as far as it can be told ("RELABEL,
  // process 4242"; "..., of alice" when it runs for another user).
  const std::string& holder() const { return holder_; }
  // Not held: why, for a message ("/d/TAVOLIN.DAT is being written by
  // another program (RELABEL, process 4242)", "/d/TAVOLIN.DAT cannot be
  // locked for writing: ...").
  std::string busyCause() const;

 private:
  std::filesystem::path folder_;
  std::string key_;
  std::string holder_;
  std::string refusal_;
};

// For a reader that found a file of folder missing: waits, as long as a
// commit waits for another's, while another program holds the folder's
// commit lock. True when one held it (the file may be in place now).
bool AwaitCommitOfOthers(const std::filesystem::path& folder);

// Removes the lock file a killed writer left in folder, unless a program
// holds it now.
void RemoveStaleCommitLock(const std::filesystem::path& folder);

// Removes what a program killed while it took or took away a lock file
// left beside it in folder (the lock file it was making, or one it had
// moved aside), once that program has ended. Returns how many.
int RemoveLockFileLeftovers(const std::filesystem::path& folder);

// Tests: how long a hold waits for another program's (normally 5 seconds).
void SetCommitHoldWait(std::chrono::milliseconds wait);
// Tests: how many times AwaitCommitOfOthers has waited in this program (a
// call that found another program's commit under way and slept on it).
int ReaderCommitWaits();

}  // namespace tav
