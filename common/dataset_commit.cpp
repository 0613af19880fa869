#include "common/dataset_commit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <optional>
#include <stdexcept>

#include "common/dataset_files.h"
#include "common/folders.h"
#include "files/commit_journal.h"
#include "files/file_replace.h"
#include "files/folder_write_hold.h"
#include "files/regular_file.h"
#include "files/session_file_names.h"
#include "platform/files.h"
#include "platform/process.h"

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

std::string UpperName(std::string s) {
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
  cause = ErrorText(EPERM) + ": the file belongs to " + ui::UserName(file.st_uid);
  return false;
}

// Whose a file that stands in the way is, when it is another user's (a
// shared folder's NEW file or journal that a killed program of that user
// left): ": NAME was left there by alice"; empty otherwise.
std::string LeftBy(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || st.st_uid == ::geteuid()) return {};
  return ": " + path.filename().string() + " was left there by " + ui::UserName(st.st_uid);
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Keeps the old file under its second name, a link where the file system
// has them, else a copy. False when neither can be made.
bool KeepOld(const fs::path& folder, const std::string& name, std::string& cause) {
  const fs::path old = OldFileOf(folder, name);
  std::error_code ec;
  fs::remove(old, ec);  // one left by an earlier attempt
  if (!Allowed("link", old)) {
    cause = InjectedCause();
    return false;
  }
  ec.clear();
  fs::create_hard_link(folder / name, old, ec);
  if (!ec) return true;
  bool taken = false;
  return CopyComplete({folder / name, old.filename().string(), SourceUse::Copy}, old, cause, taken);
}

// Puts the old files back and takes the new ones away, as entries (Restore
// and Discard lines) say; each step can be done again after an
// interruption. False with cause on the first step that fails.
bool Undo(const fs::path& folder, const std::vector<JournalEntry>& entries, std::string& cause) {
  bool undone = true;
  for (const auto& e : entries) {
    std::string why;
    if (e.step == JournalStep::Restore && Exists(OldFileOf(folder, e.name))) {
      if (!RenameInto(OldFileOf(folder, e.name), folder / e.name, why)) {
        if (undone) cause = "Cannot put back " + (folder / e.name).string() + CauseSuffix(why);
        undone = false;
      } else if (Exists(OldFileOf(folder, e.name))) {
        // A file not yet replaced is the old file under both names, and a
        // rename between two names of one file leaves both.
        RemoveFile(OldFileOf(folder, e.name));
      }
    }
    if (e.step == JournalStep::Discard && Exists(folder / e.name) && !RemoveFile(folder / e.name)) {
      if (undone) cause = "Cannot remove " + (folder / e.name).string();
      undone = false;
    }
    if (Exists(NewFileOf(folder, e.name))) RemoveFile(NewFileOf(folder, e.name));
  }
  return undone;
}

}  // namespace

void SetFileFaultInjector(FileFaultInjector injector) { Injector() = std::move(injector); }

ReplaceOutcome ReplaceFilesTogether(const fs::path& folder, const std::vector<FileReplacement>& files,
                                    std::string* error, const CommitOptions& options) {
  auto report = [&](const std::string& what) {
    if (error) *error = what;
  };
  // One writer at a time: another program's NEW files and journal are never
  // taken for this one's, nor this one's for another's.
  const FolderCommitHold committing(folder);
  if (!committing.held()) {
    report(committing.busyCause());
    return ReplaceOutcome::Unchanged;
  }
  // Its NEW files and journal are this program's until the commit ends: no
  // start clears them meanwhile.
  const FolderWriteHold writing(folder);
  if (!writing.refusal().empty()) {
    report(writing.refusal());
    return ReplaceOutcome::Unchanged;
  }
  // A journal of an earlier, interrupted commit comes first, or its new
  // files would be taken for this one's: under the hold it can only be one
  // that a program left when it died, or one that could not be completed,
  // which stops this replacement (its new files are what the readers read).
  std::string cause;
  if (!CompletePendingCommit(folder, &cause)) {
    report("An earlier replacement in " + folder.string() + " could not be completed" + CauseSuffix(cause) +
           LeftBy(folder / kCommitJournalFile));
    return ReplaceOutcome::Unchanged;
  }
  std::vector<JournalEntry> entries;
  entries.reserve(files.size() + options.removals.size());
  for (const auto& f : files) entries.push_back({JournalStep::Replace, f.targetName});
  for (const auto& name : options.removals) entries.push_back({JournalStep::Remove, name});
  std::vector<bool> existed(entries.size(), false);  // with rollBack: kept as NAME.OLD
  auto dropOld = [&] {
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (existed[i]) RemoveFile(OldFileOf(folder, entries[i].name));
  };
  auto fail = [&](const std::string& what) {
    for (const auto& f : files) RemoveFile(NewFileOf(folder, f.targetName));
    dropOld();
    report(what);
    return ReplaceOutcome::Unchanged;
  };
  for (const auto& e : entries) {
    if (!CanReplace(folder, folder / e.name, cause))
      return fail("Cannot replace " + (folder / e.name).string() + CauseSuffix(cause));
  }
  std::vector<fs::path> taken;
  std::vector<std::size_t> takenFrom;  // the file of files each was taken for
  for (std::size_t i = 0; i < files.size(); ++i) {
    const FileReplacement& f = files[i];
    bool took = false;
    if (!CopyComplete(f, NewFileOf(folder, f.targetName), cause, took)) {
      const std::string by = LeftBy(NewFileOf(folder, f.targetName));
      return fail("Cannot write " + (folder / f.targetName).string() + CauseSuffix(cause) + by);
    }
    KeepAccessOf(folder / f.targetName, NewFileOf(folder, f.targetName));
    if (took) {
      taken.push_back(NewFileOf(folder, f.targetName));
      takenFrom.push_back(i);
    }
  }
  if (options.flush) {
    if (const std::size_t failed = FlushTaken(taken, cause); failed < taken.size())
      return fail("Cannot write " + (folder / files[takenFrom[failed]].targetName).string() + CauseSuffix(cause));
  }
  if (options.rollBack) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!Exists(folder / entries[i].name)) continue;
      if (!KeepOld(folder, entries[i].name, cause))
        return fail("Cannot write " + OldFileOf(folder, entries[i].name).string() + CauseSuffix(cause));
      existed[i] = true;
    }
  }
  const auto writeJournal = [&](const std::vector<JournalEntry>& lines) {
    std::string journal;
    for (const auto& e : lines) journal += JournalLine(e);
    const fs::path path = folder / kCommitJournalFile;
    if (!Allowed("journal", path)) {
      cause = InjectedCause();
      return false;
    }
    return options.flush ? ReplaceFileContents(path, journal, {}, &cause)
                         : ReplaceHandOverFileContents(path, journal, &cause);
  };
  const fs::path journalPath = folder / kCommitJournalFile;
  if (!writeJournal(entries)) return fail("Cannot write " + journalPath.string() + CauseSuffix(cause));
  if (options.flush) SyncFolder(folder);

  // From here the replacement is decided. The first rename that fails
  // before any other has been made can still be undone whole, and with
  // rollBack any later one too; otherwise the journal stays for whoever may
  // complete it.
  std::size_t done = 0;
  for (const auto& e : entries) {
    // No other program completes the journal while this one holds the
    // folder: a NEW file gone is a failure, never a step done.
    const bool ok = e.step == JournalStep::Replace ? RenameInto(NewFileOf(folder, e.name), folder / e.name, cause)
                                                   : (!Exists(folder / e.name) || RemoveFile(folder / e.name) ||
                                                      ((cause = ErrorText(EIO)), false));
    if (ok) {
      ++done;
      continue;
    }
    const std::string what = (e.step == JournalStep::Replace ? "Cannot replace " : "Cannot remove ") +
                             (folder / e.name).string() + CauseSuffix(cause);
    if (done == 0 && RemoveFile(journalPath)) {
      if (options.flush) SyncFolder(folder);
      return fail(what);
    }
    if (options.rollBack) {
      // Undone as the journal says, so that an interruption now is undone
      // at the next start, not completed over the files already put back.
      std::vector<JournalEntry> undo;
      undo.reserve(entries.size());
      for (std::size_t i = 0; i < entries.size(); ++i)
        undo.push_back({existed[i] ? JournalStep::Restore : JournalStep::Discard, entries[i].name});
      std::string why;
      if (writeJournal(undo) && Undo(folder, undo, why) && RemoveFile(journalPath)) {
        report(what);
        return ReplaceOutcome::Unchanged;
      }
    }
    report(what);
    return ReplaceOutcome::Pending;
  }
  if (options.flush) SyncFolder(folder);
  dropOld();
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
  // A journal of a program that holds the folder is its own, under way.
  const FolderCommitHold committing(folder);
  if (!committing.held()) {
    if (cause) *cause = committing.busyCause();
    return false;
  }
  if (!JournalPresent(journal)) return true;
  const std::vector<JournalEntry> entries = JournalEntries(journal);
  bool complete = true;
  std::string why;
  if (BeingUndone(entries)) {
    complete = Undo(folder, entries, why);
  } else {
    for (const auto& e : entries) {
      std::string stepCause;
      if (e.step == JournalStep::Remove) {
        if (Exists(folder / e.name) && !RemoveFile(folder / e.name)) {
          if (complete) why = "Cannot remove " + (folder / e.name).string();
          complete = false;
        }
        continue;
      }
      // A missing NEW file was renamed before the interruption. The others
      // are tried all the same: each file renamed is one the readers no
      // longer need to look for.
      const fs::path from = NewFileOf(folder, e.name);
      if (!Exists(from)) continue;
      if (!RenameInto(from, folder / e.name, stepCause)) {
        if (complete) why = "Cannot replace " + (folder / e.name).string() + CauseSuffix(stepCause);
        complete = false;
      }
    }
    if (complete)
      for (const auto& e : entries)
        if (Exists(OldFileOf(folder, e.name))) RemoveFile(OldFileOf(folder, e.name));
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

namespace {

// What writers that died left in folder: the hidden new files of
// ReplaceFileContents (a journal's among them) and, in a data folder, the
// NEW files of the data set and what a hand-over set left. With no program
// writing into the folder now, whatever a writer left in it was left by one
// that died, however young; otherwise only what is old enough not to be
// that program's goes. clearing: the folder's clear hold, taken by the caller.
void RemoveLeftoversOfDeadWriters(const fs::path& folder, const FolderClearHold& clearing,
                                  std::chrono::seconds minimumAge, bool dataFolder) {
  if (clearing.held()) minimumAge = std::chrono::seconds(0);
  RemoveLeftoverTempFiles(folder, minimumAge);
  RemoveStaleCommitLock(folder);
  // Files named for the process that made them go once it has ended.
  RemoveLockFileLeftovers(folder);
  ui::RemoveClockProbesLeft(folder.string());
  if (!dataFolder) return;
  // NEW files without a journal: an installation that died before its
  // commit point, never to be completed. Those a journal names are the
  // journal's, left to the program that holds the folder.
  if (JournalPresent(folder / kCommitJournalFile)) return;
  for (const char* name : {kValuesFileName, kNamesFileName, kCsvFileName}) {
    const fs::path left = ui::ResolveCase((folder / (std::string(name) + kNewFileSuffix)).string());
    std::error_code fec;
    const auto st = fs::symlink_status(left, fec);
    if (fs::is_regular_file(st) && UnwrittenFor(left, minimumAge)) RemoveFile(left);
  }
  RemoveLeftoverSetFiles(folder, minimumAge);
}

}  // namespace

bool CompletePendingDataSetCommit(std::chrono::seconds minimumAge) {
  const fs::path folder = ui::ResolveCase(kDataFolder);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return true;
  // A journal in a folder that a program holds for writing may be that
  // program's, between its journal and its renames: the commit is left to
  // it (the readers read the new files the journal names meanwhile).
  // Neither hold is waited for: a start does not stand behind a commit.
  std::optional<FolderCommitHold> committing;
  if (JournalPresent(folder / kCommitJournalFile)) committing.emplace(folder, /*wait=*/false);
  const FolderClearHold clearing(folder);
  if (committing && committing->held() && clearing.held() && !CompletePendingCommit(folder)) return false;
  RemoveLeftoversOfDeadWriters(folder, clearing, minimumAge, true);
  return true;
}

void RemoveLeftoverWrites(const fs::path& folder, std::chrono::seconds minimumAge) {
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return;
  const FolderClearHold clearing(folder);
  RemoveLeftoversOfDeadWriters(folder, clearing, minimumAge, false);
}

void RemoveLeftoverSetFiles(const fs::path& folder, std::chrono::seconds minimumAge) {
  // Without a journal nobody will complete them: what a set left that died
  // before its commit point (its scratch, NEW and OLD files), of hand-over
  // files only (NAME.TMP...), never a file of the user's.
  if (JournalPresent(folder / kCommitJournalFile)) return;
  RemoveStaleCommitLock(folder);
  // The folder's names as this program last read them, while it has not
  // changed (one listing a start on a slow network mount).
  for (const std::string& name : ui::FolderNames(folder.string())) {
    const std::string upper = UpperName(name);
    bool left = false;
    for (const char* suffix : {kNewFileSuffix, kOldFileSuffix, kSetScratchSuffix}) {
      const std::string tail = std::string(std::string_view(kHandOverFilePattern).substr(1)) + suffix;
      left = left || (upper.size() > tail.size() && upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0);
    }
    std::error_code fec;
    if (!left || !fs::is_regular_file(fs::symlink_status(folder / name, fec))) continue;
    if (UnwrittenFor(folder / name, minimumAge)) RemoveFile(folder / name);
  }
}

fs::path DataSetFileToRead(const fs::path& path) { return JournaledFileToRead(path); }

namespace {

constexpr const char* kStagingLock = "LOCK";
// The subfolders a staged commit made, so that undoing it takes them away.
constexpr const char* kStagingFolders = "FOLDERS";

fs::path StagedNew(const fs::path& staging, std::size_t i) { return staging / ("N" + std::to_string(i)); }
fs::path StagedOld(const fs::path& staging, std::size_t i) { return staging / ("O" + std::to_string(i)); }

bool PlainPart(const std::string& part) {
  return !part.empty() && part.size() <= 255 && part != "." && part != ".." &&
         part.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// The parts of a staged target ("NAME" or "FOLDER\NAME"); empty when it is
// not one.
std::vector<std::string> TargetParts(const std::string& target) {
  std::vector<std::string> parts;
  const auto cut = target.find('\\');
  if (cut == std::string::npos) {
    parts.push_back(target);
  } else {
    parts.push_back(target.substr(0, cut));
    parts.push_back(target.substr(cut + 1));
  }
  for (const auto& p : parts)
    if (!PlainPart(p)) return {};
  return parts;
}

fs::path TargetPath(const fs::path& root, const std::string& target) {
  fs::path p = root;
  for (const auto& part : TargetParts(target)) p /= part;
  return p;
}

// The old files back in place and the new ones away, as the undo journal's
// lines say; every step can be done again after an interruption.
bool UndoStaged(const fs::path& root, const fs::path& staging, const std::vector<JournalEntry>& entries,
                std::string& cause) {
  bool undone = true;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const fs::path target = TargetPath(root, entries[i].name);
    std::string why;
    if (entries[i].step == JournalStep::Restore && Exists(StagedOld(staging, i)) &&
        !RenameInto(StagedOld(staging, i), target, why)) {
      if (undone) cause = "Cannot put back " + target.string() + CauseSuffix(why);
      undone = false;
    }
    // A new file that is no longer staged is the one in place.
    if (entries[i].step == JournalStep::Discard && !Exists(StagedNew(staging, i)) && Exists(target) &&
        !RemoveFile(target)) {
      if (undone) cause = "Cannot remove " + target.string();
      undone = false;
    }
  }
  if (!undone) return false;
  std::string made;
  if (!Exists(staging / kStagingFolders) || !ReadFileContents(staging / kStagingFolders, made)) return true;
  for (std::size_t at = 0; at < made.size();) {
    const auto end = std::min(made.find('\n', at), made.size());
    const std::string name = made.substr(at, end - at);
    std::error_code ec;
    if (PlainPart(name)) fs::remove(root / name, ec);  // only when empty
    at = end + 1;
  }
  return true;
}

std::vector<JournalEntry> UndoLines(const std::vector<JournalEntry>& entries, const std::vector<bool>& existed) {
  std::vector<JournalEntry> undo;
  undo.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    undo.push_back({existed[i] ? JournalStep::Restore : JournalStep::Discard, entries[i].name});
  return undo;
}

bool WriteStagedJournal(const fs::path& staging, const std::vector<JournalEntry>& lines, std::string& cause) {
  std::string journal;
  for (const auto& e : lines) journal += JournalLine(e);
  const fs::path path = staging / kCommitJournalFile;
  if (!Allowed("journal", path)) {
    cause = InjectedCause();
    return false;
  }
  if (!ReplaceFileContents(path, journal, {}, &cause)) return false;
  SyncFolder(staging);
  return true;
}

// The staging folder goes once nothing in it is needed: its journal first,
// so that a kill in the middle leaves a folder without one, which is only
// removed.
bool RemoveStaging(const fs::path& staging) {
  if (Exists(staging / kCommitJournalFile) && !RemoveFile(staging / kCommitJournalFile)) return false;
  std::error_code ec;
  fs::remove_all(staging, ec);
  return !ec;
}

// Ends the commit of a staging folder that no process holds.
bool FinishStaging(const fs::path& root, const fs::path& staging) {
  const fs::path journal = staging / kCommitJournalFile;
  if (!JournalPresent(journal)) {
    // Killed before its commit point: the old files were never touched.
    std::string why;
    UndoStaged(root, staging, {}, why);
    return RemoveStaging(staging);
  }
  const std::vector<JournalEntry> entries = JournalEntries(journal);
  for (const auto& e : entries)
    if (TargetParts(e.name).empty()) return false;  // not a journal of this kind: left alone
  std::string cause;
  if (BeingUndone(entries)) return UndoStaged(root, staging, entries, cause) && RemoveStaging(staging);
  bool complete = true;
  for (std::size_t i = 0; i < entries.size() && complete; ++i) {
    if (Exists(StagedNew(staging, i)))
      complete = RenameInto(StagedNew(staging, i), TargetPath(root, entries[i].name), cause);
  }
  if (!complete) {
    std::vector<bool> existed(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) existed[i] = Exists(StagedOld(staging, i));
    const auto undo = UndoLines(entries, existed);
    if (!WriteStagedJournal(staging, undo, cause) || !UndoStaged(root, staging, undo, cause)) return false;
  }
  std::vector<fs::path> folders{root};
  for (const auto& e : entries) folders.push_back(TargetPath(root, e.name).parent_path());
  for (const auto& f : folders) SyncFolder(f);
  return RemoveStaging(staging);
}

}  // namespace

StagedCommit::StagedCommit(const fs::path& root) : root_(root) {
  std::string pattern = (root / (std::string(kStagedCommitPrefix) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    cause_ = ErrorText(errno);
    return;
  }
  staging_ = pattern;
  lock_ = ui::TakeLifetimeLock((staging_ / kStagingLock).string());
  if (lock_ < 0) {
    cause_ = ErrorText(errno);
    std::error_code ec;
    fs::remove_all(staging_, ec);
  }
}

StagedCommit::~StagedCommit() {
  if (lock_ < 0) return;
  if (!keep_) RemoveStaging(staging_);
  ::close(lock_);
}

fs::path StagedCommit::StagedFile(std::size_t index) const { return StagedNew(staging_, index); }

ReplaceOutcome StagedCommit::Commit(const std::vector<std::string>& targets, std::string* error) {
  std::string cause;
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    std::string why;
    UndoStaged(root_, staging_, {}, why);  // the folders it made
    return ReplaceOutcome::Unchanged;
  };
  if (!ok()) return fail("Cannot make a folder in " + root_.string() + CauseSuffix(cause_));
  // Each name as the folder spells it.
  std::vector<JournalEntry> entries;
  std::vector<std::string> made;
  std::vector<std::string> seen;
  for (const auto& t : targets) {
    auto parts = TargetParts(t);
    if (parts.empty()) return fail("The name " + t + " is no plain name of the folder " + root_.string());
    fs::path at = root_;
    for (auto& part : parts) {
      part = fs::path(ui::ResolveCase((at / part).string())).filename().string();
      at /= part;
    }
    std::string name = parts[0] + (parts.size() > 1 ? "\\" + parts[1] : "");
    if (std::find(seen.begin(), seen.end(), UpperName(name)) != seen.end())
      return fail("The name " + t + " is given twice");
    seen.push_back(UpperName(name));
    if (parts.size() > 1 && !Exists(root_ / parts[0]) && std::find(made.begin(), made.end(), parts[0]) == made.end())
      made.push_back(parts[0]);
    entries.push_back({JournalStep::Replace, std::move(name)});
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!Exists(StagedNew(staging_, i))) return fail("Cannot stage " + entries[i].name);
  }
  if (!made.empty()) {
    std::string list;
    for (const auto& m : made) list += m + "\n";
    if (!ReplaceFileContents(staging_ / kStagingFolders, list, {}, &cause))
      return fail("Cannot write in " + staging_.string() + CauseSuffix(cause));
    for (const auto& m : made) {
      std::error_code ec;
      if (!fs::create_directory(root_ / m, ec) && ec)
        return fail("Cannot make the folder " + (root_ / m).string() + CauseSuffix(ec.message()));
    }
  }
  std::vector<bool> existed(entries.size(), false);
  std::vector<fs::path> staged;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const fs::path target = TargetPath(root_, entries[i].name);
    if (!CanReplace(target.parent_path(), target, cause))
      return fail("Cannot replace " + target.string() + CauseSuffix(cause));
    staged.push_back(StagedNew(staging_, i));
    if (!Exists(target)) continue;
    KeepAccessOf(target, StagedNew(staging_, i));
    // The old file is kept by a second name in the staging folder, or a copy.
    const fs::path old = StagedOld(staging_, i);
    if (!Allowed("link", old)) return fail("Cannot keep " + target.string() + CauseSuffix(InjectedCause()));
    std::error_code ec;
    fs::create_hard_link(target, old, ec);
    bool taken = false;
    if (ec && !CopyComplete({target, old.filename().string(), SourceUse::Copy}, old, cause, taken))
      return fail("Cannot keep " + target.string() + CauseSuffix(cause));
    existed[i] = true;
  }
  if (const std::size_t failed = FlushTaken(staged, cause); failed < staged.size())
    return fail("Cannot write " + TargetPath(root_, entries[failed].name).string() + CauseSuffix(cause));
  if (!WriteStagedJournal(staging_, entries, cause))
    return fail("Cannot write " + (staging_ / kCommitJournalFile).string() + CauseSuffix(cause));

  // From here the commit is decided: completed, or undone when a rename fails.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const fs::path target = TargetPath(root_, entries[i].name);
    if (RenameInto(StagedNew(staging_, i), target, cause)) continue;
    const std::string what = "Cannot replace " + target.string() + CauseSuffix(cause);
    const auto undo = UndoLines(entries, existed);
    std::string why;
    if (error) *error = what;
    if (WriteStagedJournal(staging_, undo, why) && UndoStaged(root_, staging_, undo, why)) {
      return ReplaceOutcome::Unchanged;
    }
    keep_ = true;
    return ReplaceOutcome::Pending;
  }
  std::vector<fs::path> folders{root_};
  for (const auto& e : entries) folders.push_back(TargetPath(root_, e.name).parent_path());
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  for (const auto& f : folders) SyncFolder(f);
  // Every file is in place; a staging folder that cannot go now is removed
  // by the next start, which finds its journal complete.
  keep_ = !RemoveStaging(staging_);
  return ReplaceOutcome::Replaced;
}

bool FinishStagedCommits(const fs::path& root) {
  std::vector<fs::path> stagings;
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    if (it->path().filename().string().rfind(kStagedCommitPrefix, 0) == 0 &&
        it->symlink_status(sec).type() == fs::file_type::directory)
      stagings.push_back(it->path());
  }
  bool all = true;
  for (const auto& staging : stagings) {
    // A commit whose process still runs is its own.
    const int lock = ui::TakeLifetimeLock((staging / kStagingLock).string());
    if (lock < 0) {
      all = all && !Exists(staging / kStagingLock);
      continue;
    }
    all = FinishStaging(root, staging) && all;
    ::close(lock);
  }
  return all;
}

}  // namespace tav
