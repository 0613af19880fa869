#include "common/handover_set.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "common/dataset_files.h"
#include "common/folders.h"
#include "files/file_replace.h"
#include "files/handover_data_set_file.h"
#include "files/regular_file.h"
#include "files/write_failure.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

fs::path ScratchOf(const fs::path& folder, const std::string& name) { return folder / (name + kSetScratchSuffix); }

std::optional<DataSetStamp> CurrentDataSetStamp(const fs::path& folder) {
  return StampOfDataSet(InFolder(folder.string(), kValuesFileName), InFolder(folder.string(), kNamesFileName));
}

}  // namespace

HandOverSet::HandOverSet(fs::path folder) : folder_(std::move(folder)), writing_(folder_) {
  if (!writing_.refusal().empty()) {
    failedCause_ = writing_.refusal();  // no file of the set is to blame
    return;
  }
  // An earlier set left pending is completed first, so that the current
  // bytes a writer starts from are those the readers see.
  CompletePendingCommit(folder_);
}

HandOverSet::~HandOverSet() { RemoveScratchFiles(); }

void HandOverSet::RemoveScratchFiles() const {
  for (const Member& m : members_) {
    std::error_code ec;
    fs::remove(ScratchOf(folder_, m.name), ec);
  }
}

fs::path HandOverSet::ScratchPath(const std::string& name, Start start) {
  fs::path scratch = ScratchOf(folder_, name);
  const auto known = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.name == name; });
  if (known == members_.end()) {
    std::erase(removals_, name);  // written after all
    members_.push_back({name, start});
    std::error_code ec;
    fs::remove(scratch, ec);  // one left by a program that died
    if (start == Start::FromCurrent && fs::exists(fs::symlink_status(folder_ / name, ec))) {
      std::string bytes, cause;
      if (!ReadFileContents(folder_ / name, bytes, &cause) || !ReplaceHandOverFileContents(scratch, bytes, &cause)) {
        if (failedCause_.empty()) {
          failedFile_ = name;
          failedCause_ = "Cannot write " + (folder_ / name).string() + CauseSuffix(cause);
        }
      }
    }
  }
  return scratch;
}

bool HandOverSet::Write(const std::string& name, const std::function<bool(const fs::path&)>& write, Start start) {
  const fs::path scratch = ScratchPath(name, start);
  if (!failedCause_.empty()) return false;
  if (write(scratch)) return true;
  // The writers keep why they failed; where they did not, the folder tells
  // why where it can.
  std::string cause = WriteFailureCause(scratch);
  if (cause.empty() && ::access(folder_.c_str(), W_OK) != 0) cause = ErrorText(errno);
  NoteWriteOutcome(folder_ / name, false, cause);
  failedFile_ = name;
  failedCause_ = "Cannot write " + (folder_ / name).string() + CauseSuffix(cause);
  return false;
}

void HandOverSet::Remove(const std::string& name) {
  const auto member = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.name == name; });
  if (member != members_.end()) {
    std::error_code ec;
    fs::remove(ScratchOf(folder_, name), ec);
    members_.erase(member);
  }
  if (std::find(removals_.begin(), removals_.end(), name) == removals_.end()) removals_.push_back(name);
}

HandOverSet::Result HandOverSet::Failed(const std::string& file, const std::string& cause,
                                        ReplaceOutcome outcome) const {
  Result r;
  r.outcome = outcome;
  r.file = file;
  r.cause = cause;
  // The file's own cause, for the message that names it: the one at the
  // end of the sentence that says what failed.
  if (const std::size_t open = cause.rfind(" ("); !file.empty() && open != std::string::npos && cause.back() == ')')
    NoteWriteOutcome(folder_ / file, false, cause.substr(open + 2, cause.size() - open - 3));
  if (outcome == ReplaceOutcome::Pending) {
    r.message = PendingCommitMessage(folder_, cause, "files of the estimation");
  } else {
    r.message = cause + ". Nothing of this estimation was handed over: the files in " + folder_.string() +
                " are those of the estimation before.";
  }
  return r;
}

HandOverSet::Result HandOverSet::Commit() {
  if (committed_) return Failed("", "The files of the estimation were handed over already", ReplaceOutcome::Unchanged);
  committed_ = true;
  // The set names the data set it was made from, so that the main menu
  // keeps it for the programs it starts only while that data set is current.
  if (const auto stamp = CurrentDataSetStamp(folder_))
    Write(kHandOverDataSetFile, [&](const fs::path& p) { return WriteDataSetStamp(p, *stamp); });
  else if (std::error_code ec; fs::exists(fs::symlink_status(folder_ / kHandOverDataSetFile, ec)))
    Remove(kHandOverDataSetFile);
  if (!failedCause_.empty()) {
    RemoveScratchFiles();
    return Failed(failedFile_, failedCause_, ReplaceOutcome::Unchanged);
  }
  std::vector<FileReplacement> files;
  files.reserve(members_.size());
  for (const Member& m : members_) files.push_back({ScratchOf(folder_, m.name), m.name, SourceUse::Move});
  std::string error;
  const ReplaceOutcome outcome =
      ReplaceFilesTogether(folder_, files, &error, {.removals = removals_, .rollBack = true, .flush = false});
  RemoveScratchFiles();
  if (outcome == ReplaceOutcome::Replaced) return Result{ReplaceOutcome::Replaced, {}, {}, {}};
  // The file the error names: the longest name of the set it holds.
  std::string file;
  const auto consider = [&](const std::string& name) {
    if (error.find("/" + name) != std::string::npos && name.size() > file.size()) file = name;
  };
  for (const Member& m : members_) consider(m.name);
  for (const auto& name : removals_) consider(name);
  consider(kCommitJournalFile);
  return Failed(file, error, outcome);
}

bool HandOverSetOfCurrentDataSet(const fs::path& dataFolder) {
  const auto made = ReadDataSetStamp(InFolder(dataFolder.string(), kHandOverDataSetFile));
  return made && made == CurrentDataSetStamp(dataFolder);
}

}  // namespace tav
