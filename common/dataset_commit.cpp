#include "common/dataset_commit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <stdexcept>

#include "common/dataset_files.h"
#include "common/folders.h"
#include "files/file_replace.h"
#include "files/regular_file.h"
#include "platform/files.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

FileFaultInjector& Injector() {
  static FileFaultInjector injector;
  return injector;
}

bool Allowed(std::string_view op, const fs::path& path) { return !Injector() || Injector()(op, path); }

// What an injected failure reports.
std::string InjectedCause() { return ErrorText(EIO); }

fs::path NewFileOf(const fs::path& folder, const std::string& targetName) {
  return folder / (targetName + kNewFileSuffix);
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The rename itself is only durable once the folder's entry is on the disk.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Makes target the source file itself, by a rename (Move) or a second name
// (Share): no copy is made. False when that cannot be done (another file
// system, one without hard links, a source that is no plain file): the
// source is then as it was. Its bytes are put on the disk by FlushTaken.
bool TakeSourceFile(const FileReplacement& file, const fs::path& target) {
  struct stat st {};
  if (::lstat(file.source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::error_code ec;
  if (file.use == SourceUse::Move) {
    fs::rename(file.source, target, ec);
  } else {
    fs::remove(target, ec);  // a NEW file left by an earlier attempt
    ec.clear();
    fs::create_hard_link(file.source, target, ec);
  }
  return !ec;
}

// Copies source to a complete, synced file at target, a block at a time so
// that a large data set is never held in memory. A file of that name left by
// an earlier attempt is replaced. A source that may be moved or shared is
// taken as it is when it can be (TakeSourceFile, taken then true): its
// bytes are still to be put on the disk.
bool CopyComplete(const FileReplacement& file, const fs::path& target, std::string& cause, bool& taken) {
  taken = false;
  if (!Allowed("copy", target)) {
    cause = InjectedCause();
    return false;
  }
  cause.clear();
  if (file.use != SourceUse::Copy && TakeSourceFile(file, target)) {
    taken = true;
    return true;
  }
  RegularFile in(file.source);
  if (!in.ok()) {
    cause = "cannot read " + file.source.string() + ": " + in.cause();
    return false;
  }
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  const auto block = std::make_unique_for_overwrite<char[]>(kBlock);
  uint64_t at = 0;
  const NextBlock next = [&]() -> std::string_view {
    const std::size_t got = in.ReadAt(at, kBlock, block.get());
    if (in.readError() != 0)
      throw std::runtime_error("cannot read " + file.source.string() + ": " + ErrorText(in.readError()));
    at += got;
    return std::string_view(block.get(), got);
  };
  return ReplaceFileContents(target, next, {}, &cause);
}

// Puts the bytes of the files taken on the disk before the journal that
// relies on them is written: a scratch file was never flushed, a shared one
// may not have been (for a file already on the disk this costs next to
// nothing). The disk is told to begin on all of them before any is waited
// for, so that one commit of the file system's own journal carries them
// all. Their bytes and lengths are what counts: the new names reach the
// disk with the folder, which is flushed after the journal, and the second
// name of a shared file has no need to wait for the file's own times and
// links. The index of the first file that cannot be flushed, with cause;
// files.size() when all are on the disk.
std::size_t FlushTaken(const std::vector<fs::path>& files, std::string& cause) {
  std::vector<int> open(files.size(), -1);
  std::size_t failed = files.size();
  for (std::size_t i = 0; i < files.size() && failed == files.size(); ++i) {
    open[i] = ::open(files[i].c_str(), O_RDONLY | O_CLOEXEC);
    if (open[i] < 0) {
      cause = ErrorText(errno);
      failed = i;
    } else {
      ::sync_file_range(open[i], 0, 0, SYNC_FILE_RANGE_WRITE);
    }
  }
  for (std::size_t i = 0; i < files.size() && failed == files.size(); ++i) {
    if (::fdatasync(open[i]) != 0) {
      cause = ErrorText(errno);
      failed = i;
    }
  }
  for (const int fd : open)
    if (fd >= 0) ::close(fd);
  return failed;
}

bool RenameInto(const fs::path& from, const fs::path& to, std::string& cause) {
  if (!Allowed("rename", to)) {
    cause = InjectedCause();
    return false;
  }
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) cause = ec.message();
  return !ec;
}

bool RemoveFile(const fs::path& path) {
  if (!Allowed("remove", path)) return false;
  std::error_code ec;
  fs::remove(path, ec);
  return !ec;
}

// A folder with the sticky bit lets only the owner of a file (or of the
// folder) replace it: the rename would fail after the commit point, so it
// is refused before anything is written.
bool CanReplace(const fs::path& folder, const fs::path& target, std::string& cause) {
  struct stat dir {};
  struct stat file {};
  if (::stat(folder.c_str(), &dir) != 0 || (dir.st_mode & S_ISVTX) == 0) return true;
  if (::lstat(target.c_str(), &file) != 0) return true;  // nothing to replace
  const uid_t me = ::geteuid();
  if (me == 0 || file.st_uid == me || dir.st_uid == me) return true;
  cause = ErrorText(EPERM) + ": the file belongs to another user";
  return false;
}

std::vector<std::string> JournalTargets(const fs::path& journal) {
  std::vector<std::string> names;
  std::string bytes;
  if (!ReadRegularFile(journal, bytes, kSessionFileLimit)) return names;
  std::string_view rest(bytes);
  while (!rest.empty()) {
    const auto end = rest.find_first_of("\r\n");
    const std::string line(rest.substr(0, end));
    // Only plain names of this folder: a journal never moves files elsewhere.
    if (!line.empty() && line.find('/') == std::string::npos && line != "." && line != "..") names.push_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return names;
}

bool JournalPresent(const fs::path& journal) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(journal, ec));
}

}  // namespace

void SetFileFaultInjector(FileFaultInjector injector) { Injector() = std::move(injector); }

ReplaceOutcome ReplaceFilesTogether(const fs::path& folder, const std::vector<FileReplacement>& files,
                                    std::string* error) {
  auto report = [&](const std::string& what) {
    if (error) *error = what;
  };
  // A journal of an earlier, interrupted commit comes first, or its new
  // files would be taken for this one's. One that cannot be completed
  // stops this replacement: its new files are what the readers read.
  std::string cause;
  if (!CompletePendingCommit(folder, &cause)) {
    report("An earlier replacement in " + folder.string() + " could not be completed" + CauseSuffix(cause));
    return ReplaceOutcome::Unchanged;
  }
  auto fail = [&](const std::string& what) {
    for (const auto& f : files) RemoveFile(NewFileOf(folder, f.targetName));
    report(what);
    return ReplaceOutcome::Unchanged;
  };
  for (const auto& f : files) {
    if (!CanReplace(folder, folder / f.targetName, cause))
      return fail("Cannot replace " + (folder / f.targetName).string() + CauseSuffix(cause));
  }
  std::vector<fs::path> taken;
  std::vector<std::size_t> takenFrom;  // the file of files each was taken for
  for (std::size_t i = 0; i < files.size(); ++i) {
    const FileReplacement& f = files[i];
    bool took = false;
    if (!CopyComplete(f, NewFileOf(folder, f.targetName), cause, took))
      return fail("Cannot write " + (folder / f.targetName).string() + CauseSuffix(cause));
    if (took) {
      taken.push_back(NewFileOf(folder, f.targetName));
      takenFrom.push_back(i);
    }
  }
  if (const std::size_t failed = FlushTaken(taken, cause); failed < taken.size())
    return fail("Cannot write " + (folder / files[takenFrom[failed]].targetName).string() + CauseSuffix(cause));
  std::string journal;
  for (const auto& f : files) journal += f.targetName + "\r\n";
  const fs::path journalPath = folder / kCommitJournalFile;
  if (!Allowed("journal", journalPath))
    return fail("Cannot write " + journalPath.string() + CauseSuffix(InjectedCause()));
  if (!ReplaceFileContents(journalPath, journal, {}, &cause))
    return fail("Cannot write " + journalPath.string() + CauseSuffix(cause));
  SyncFolder(folder);

  // From here the replacement is decided. The first rename that fails
  // before any other has been made can still be undone whole; a later one
  // leaves the journal for whoever may complete it.
  std::size_t renamed = 0;
  for (const auto& f : files) {
    if (RenameInto(NewFileOf(folder, f.targetName), folder / f.targetName, cause)) {
      ++renamed;
      continue;
    }
    const std::string what = "Cannot replace " + (folder / f.targetName).string() + CauseSuffix(cause);
    if (renamed == 0 && RemoveFile(journalPath)) {
      SyncFolder(folder);
      return fail(what);
    }
    report(what);
    return ReplaceOutcome::Pending;
  }
  SyncFolder(folder);
  // Every file is in place: a journal that cannot be removed now names no
  // NEW file any more, and the next commit or start-up removes it.
  RemoveFile(journalPath);
  return ReplaceOutcome::Replaced;
}

std::string PendingCommitMessage(const fs::path& folder, const std::string& error, const std::string& what) {
  return "The " + what + " could only partly be moved into place in " + folder.string() + " (" + error +
         "). The programs of the suite read the " + what + " all the same, from the new files that " +
         (folder / kCommitJournalFile).string() +
         " names, until a program that may replace those files completes the change.";
}

bool CompletePendingCommit(const fs::path& folder, std::string* cause) {
  const fs::path journal = folder / kCommitJournalFile;
  if (!JournalPresent(journal)) return true;
  bool complete = true;
  std::string why;
  for (const auto& name : JournalTargets(journal)) {
    const fs::path from = NewFileOf(folder, name);
    std::error_code ec;
    // A missing NEW file was renamed before the interruption. The others
    // are tried all the same: each file renamed is one the readers no longer
    // need to look for.
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    std::string renameCause;
    if (!RenameInto(from, folder / name, renameCause)) {
      if (complete) why = "Cannot replace " + (folder / name).string() + CauseSuffix(renameCause);
      complete = false;
    }
  }
  if (complete) {
    SyncFolder(folder);
    if (!RemoveFile(journal)) {
      complete = false;
      why = "Cannot remove " + journal.string();
    }
  }
  if (!complete && cause) *cause = why;
  return complete;
}

bool CompletePendingDataSetCommit(std::chrono::seconds minimumAge) {
  const fs::path folder = ui::ResolveCase(kDataFolder);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return true;
  const bool complete = CompletePendingCommit(folder);
  if (!complete) return false;
  // NEW files without a journal: an installation that died before its
  // commit point, never to be completed.
  const auto now = fs::file_time_type::clock::now();
  for (const char* name : {kValuesFileName, kNamesFileName, kCsvFileName}) {
    const fs::path left = ui::ResolveCase((folder / (std::string(name) + kNewFileSuffix)).string());
    std::error_code fec;
    const auto st = fs::symlink_status(left, fec);
    if (!fs::is_regular_file(st)) continue;
    const auto written = fs::last_write_time(left, fec);
    if (!fec && now - written >= minimumAge) RemoveFile(left);
  }
  RemoveLeftoverTempFiles(folder, minimumAge);
  return true;
}

fs::path DataSetFileToRead(const fs::path& path) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const fs::path journal = folder / kCommitJournalFile;
  if (!JournalPresent(journal)) return path;
  const std::string wanted = Upper(path.filename().string());
  for (const auto& name : JournalTargets(journal)) {
    if (Upper(name) != wanted) continue;
    const fs::path newer = NewFileOf(folder, name);
    std::error_code ec;
    if (fs::is_regular_file(newer, ec)) return path.has_parent_path() ? newer : fs::path(newer.filename());
  }
  return path;
}

}  // namespace tav
