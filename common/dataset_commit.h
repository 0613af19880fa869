#pragma once
// Replacing files that belong together (INPUT1.RAN with INPUT2.RAN) so that a
// reader never sees one new and one old: each new file is written beside its
// target as NAME.NEW, a small journal records the commit, both are renamed
// into place and the journal is removed. A program that finds a journal (a
// replacement interrupted by a crash or a power cut) completes the commit
// before it reads: the journal is only written once every new file is
// complete on the disk. A journal that cannot be completed (a rename the
// folder refuses) stays, and the readers read the new files it names in
// place of the old ones (DataSetFileToRead), so that they still see one
// data set, the new one.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/commit_journal.h"

namespace tav {

// How the folder comes by a source's bytes.
enum class SourceUse {
  Copy,  // a copy of its own; the source stays as it is
  // The source is only ever replaced, never written in place (a staged data
  // set): the folder may take the very same file, a second name for it,
  // where the file system allows; otherwise a copy.
  Share,
  // The source is a working file of the caller, of no use once the files
  // are replaced (a scratch file, files/file_replace.h): it is moved into
  // the folder where a rename can, otherwise copied, and afterwards it is
  // gone or as it was, whatever the outcome.
  Move,
};

// One file of the set: the file whose bytes become folder/targetName.
struct FileReplacement {
  std::filesystem::path source;
  std::string targetName;
  SourceUse use = SourceUse::Copy;
};

// How a replacement ended.
enum class ReplaceOutcome {
  Replaced,   // every target holds its new file
  Unchanged,  // nothing was replaced: every target as it was, no NEW file or journal left
  Pending,    // some targets were replaced, others not: the journal stays, and
              // the readers read the new files it names until it is completed
};

// What a replacement does besides its files.
struct CommitOptions {
  // Files of folder that go in the same commit: a reader sees them until the
  // new files are in place, and never once they are.
  std::vector<std::string> removals;
  // The old files are kept under a second name (NAME.OLD) until the commit
  // is complete, so that a rename that fails half-way is undone: the
  // replacement ends Unchanged rather than Pending, unless the undoing
  // fails too. For sets of small files (an estimation's hand-over).
  bool rollBack = false;
  // False for files that only the session needs (the hand-over files): their
  // bytes are not waited for before the journal, since a crash of the
  // machine ends the session they belong to; a program killed still leaves
  // them whole.
  bool flush = true;
};

// Replaces the targets in folder together. Replaced, or why not with error
// saying which file and the cause ("Cannot write /d/TAVOLIN.DAT/INPUT1.RAN
// (No space left on device)"). Unchanged when a new file cannot be written
// (a read-only or vanished folder, a full disk, a missing source), when a
// target cannot be replaced (a file of another user in a folder where only
// the owner may replace it), when an earlier journal in folder cannot be
// completed, or when the first rename fails. Pending when a later rename
// fails. With options.rollBack, Pending only when a later rename fails and
// the old files cannot be put back either. The folder is held for the
// whole commit (FolderCommitHold, files/folder_write_hold.h): Unchanged,
// with error naming the holder, when another program holds it throughout
// the wait.
ReplaceOutcome ReplaceFilesTogether(const std::filesystem::path& folder, const std::vector<FileReplacement>& files,
                                    std::string* error = nullptr, const CommitOptions& options = {});

// The user's message for a Pending replacement of what (as "the new data
// set"): which file could not be replaced and why (error of
// ReplaceFilesTogether), and that the programs read the new files all the
// same until the change is completed.
std::string PendingCommitMessage(const std::filesystem::path& folder, const std::string& error,
                                 const std::string& what);

// Completes a replacement that was interrupted after its journal was
// written. True when there was nothing to do or the commit is complete;
// false, with cause when given ("Cannot replace ... (Operation not
// permitted)"), when a rename or the journal's removal fails, or when
// another program holds the folder for its commit (the journal may be that
// program's, under way).
bool CompletePendingCommit(const std::filesystem::path& folder, std::string* cause = nullptr);
// A commit interrupted by a failure while it was being undone is undone
// (the old files put back, the new ones taken away) rather than completed.
// The same for the current data folder (TAVOLIN.DAT of the current folder,
// in whatever case it is spelled), unless a program holds it for writing
// (files/folder_write_hold.h): the commit may be that program's, under way,
// and is left to it (true). Also removes what interrupted
// replacements left there before their journal: NEW files of the data set,
// hidden new files of ReplaceFileContents (a journal's among them) and what
// a hand-over set left (RemoveLeftoverSetFiles); all of them when no
// program holds the folder for writing (files/folder_write_hold.h), else
// those older than minimumAge (a younger one may be that program's).
bool CompletePendingDataSetCommit(std::chrono::seconds minimumAge = std::chrono::minutes(10));

// The same clean-up of the hidden new files for a folder of the session
// (the work folder: its session marks, a generator's staged data set and
// its journal), where no data set is completed.
void RemoveLeftoverWrites(const std::filesystem::path& folder,
                          std::chrono::seconds minimumAge = std::chrono::minutes(10));

// Removes from folder what a hand-over set left when its program died
// before its journal (NAME.TMP.SET, NAME.TMP.NEW, NAME.TMP.OLD), those not
// written to for minimumAge, unless a journal is there to complete.
void RemoveLeftoverSetFiles(const std::filesystem::path& folder,
                            std::chrono::seconds minimumAge = std::chrono::minutes(10));

// The file a reader reads for path: path itself, or its NEW file when a
// journal in its folder names it (a commit that could not be completed), or
// a name that does not exist when the journal removes it; while a commit is
// being undone, the old file (NAME.OLD) where there is one.
std::filesystem::path DataSetFileToRead(const std::filesystem::path& path);

// One commit over files in a folder and its direct subfolders (an update of
// the suite, a guided tour's page with its pictures), kept whole in a hidden
// folder of its own (kStagedCommitPrefix), so that no name of the commit
// ever stands beside the user's files. The new files are written into the
// staging folder first (StagedFile), then Commit keeps the old files there,
// writes the journal there and renames every new file into place. A commit
// that a kill or a power cut interrupts is completed (after its journal) or
// undone (before it) by FinishStagedCommits, and then nothing of it is left.
class StagedCommit {
 public:
  // Makes the staging folder in root, held by this process while the object
  // lives; ok() is false when it cannot be made.
  explicit StagedCommit(const std::filesystem::path& root);
  StagedCommit(const StagedCommit&) = delete;
  StagedCommit& operator=(const StagedCommit&) = delete;
  // Takes the staging folder away, unless a commit that could be neither
  // completed nor undone needs it.
  ~StagedCommit();
  bool ok() const { return lock_ >= 0; }
  std::string cause() const { return cause_; }
  // Where the new file of the index-th target is to be written.
  std::filesystem::path StagedFile(std::size_t index) const;
  // Puts the staged files in place of targets, each a name of root or a
  // subfolder's name and a name joined by "\" (a subfolder that is missing
  // is made). A name is matched as the folder spells it, case aside: an
  // existing help.htm is replaced for HELP.HTM, not given a second file
  // beside it. Replaced, or Unchanged with error saying why (a name that is
  // no plain name or is given twice, a file that cannot be kept or
  // replaced), or Pending when neither the commit nor its undoing could end
  // (FinishStagedCommits takes it up again).
  ReplaceOutcome Commit(const std::vector<std::string>& targets, std::string* error = nullptr);

 private:
  std::filesystem::path root_, staging_;
  int lock_ = -1;
  bool keep_ = false;
  std::string cause_;
};

// Completes or undoes every staged commit in root that no running process
// holds, and removes its staging folder. False when one could not end (a
// rename the folder refuses): it stays for the next try.
bool FinishStagedCommits(const std::filesystem::path& root);

// Tests: called before each file operation of this module with its name
// ("copy", "link", "journal", "rename", "remove") and the path it works on; an
// answer of false makes the operation fail. Empty: no injection.
using FileFaultInjector = std::function<bool(std::string_view op, const std::filesystem::path& path)>;
void SetFileFaultInjector(FileFaultInjector injector);

}  // namespace tav
