#pragma once
// The files an estimation hands over at its end (ROUTE.TMP, WALDT.TMP,
// MODEL.TMP, U.TMP, ... and its part of the session text) replaced as one
// set: every writer writes into a scratch file beside its target, and
// Commit replaces them all together through the journal of
// common/dataset_commit.h, with the files of the old set that the new one
// has no place for removed in the same commit. A reader (POSTFIT, the next
// estimation) sees the old set or the new one, never a mix: a rename that
// fails puts the old set back, and a program killed half-way is completed
// at the next start.
//
//   HandOverSet set(dataFolder);
//   set.Write(kResidualFile, [&](const fs::path& p) { return WriteSingleSeriesFile(p, u); });
//   set.Write(kSessionTextFile, [&](const fs::path& p) { return AppendSessionLines(p, lines); },
//             HandOverSet::Start::FromCurrent);
//   set.Remove(kOneStepForecastFile);
//   const HandOverSet::Result r = set.Commit();
//   if (!r.ok()) ShowMessage(r.message);
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/dataset_commit.h"
#include "files/folder_write_hold.h"

namespace tav {

class HandOverSet {
 public:
  explicit HandOverSet(std::filesystem::path folder);
  // A set never committed leaves nothing behind: its scratch files go.
  ~HandOverSet();
  HandOverSet(const HandOverSet&) = delete;
  HandOverSet& operator=(const HandOverSet&) = delete;

  // What a scratch file holds before its writer writes: nothing (the writer
  // makes the whole file), or the target's current bytes (a writer that
  // appends, as to the session text).
  enum class Start { Empty, FromCurrent };

  // name (a file of the folder, "U.TMP") joins the set, and the path its
  // writer writes to is returned (NAME.SET beside the target).
  std::filesystem::path ScratchPath(const std::string& name, Start start = Start::Empty);
  // Writes name through write, given the scratch path. False when it fails
  // (or an earlier Write of the set failed): the set is then not committed,
  // and Commit says which file could not be written.
  bool Write(const std::string& name, const std::function<bool(const std::filesystem::path&)>& write,
             Start start = Start::Empty);
  // name, where it exists, is removed in the same commit (a file the old set
  // had that the new one has not); what the set wrote for it is dropped.
  void Remove(const std::string& name);
  // A writer of the set failed: Commit will hand over nothing.
  bool failed() const { return !failedCause_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }

  struct Result {
    ReplaceOutcome outcome = ReplaceOutcome::Unchanged;
    std::string file;     // the file that failed, by its name in the folder; empty when replaced
    std::string cause;    // why ("Cannot replace /d/TAVOLIN.DAT/VARGARCH.TMP (Input/output error)")
    std::string message;  // the user's message: the file, the cause, and what the readers now see
    bool ok() const { return outcome == ReplaceOutcome::Replaced; }
  };
  // Replaces the folder's files by the set, all or none. Unchanged when a
  // file could not be written or replaced: the old set stays whole. Pending
  // only when a rename fails and the old files cannot be put back either:
  // the readers read one set through the journal (the new one, or the old
  // one while its undoing is pending) until the next start ends the commit.
  // A set is committed once.
  Result Commit();

 private:
  struct Member {
    std::string name;
    Start start = Start::Empty;
  };
  void RemoveScratchFiles() const;
  Result Failed(const std::string& file, const std::string& cause, ReplaceOutcome outcome) const;

  std::filesystem::path folder_;
  // The scratch files are the set's from its first write to its end.
  FolderWriteHold writing_;
  std::vector<Member> members_;
  std::vector<std::string> removals_;
  std::string failedFile_;
  std::string failedCause_;
  bool committed_ = false;
};

// Whether the hand-over files of dataFolder were committed (by a set) from
// the data set that the folder holds now, which has not changed since.
bool HandOverSetOfCurrentDataSet(const std::filesystem::path& dataFolder);

}  // namespace tav
