#pragma once
// Replacing files that belong together (INPUT1.RAN with INPUT2.RAN) so that a
// reader never sees one new and one old: each new file is written beside its
// target as NAME.NEW, a small journal records the commit, both are renamed
// into place and the journal is removed. A program that finds a journal (a
// replacement interrupted by a crash or a power cut) completes the commit
// before it reads: the journal is only written once every new file is
// complete on the disk.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav {

inline constexpr const char* kCommitJournalFile = "COMMIT.JNL";
inline constexpr const char* kNewFileSuffix = ".NEW";

// One file of the set: the file whose bytes become folder/targetName.
struct FileReplacement {
  std::filesystem::path source;
  std::string targetName;
};

// Replaces the targets in folder together. False, with every target as it
// was and no NEW file or journal left behind, when a new file cannot be
// written (a read-only or vanished folder, a full disk, a missing source);
// error then says which file. Once the journal is on the disk the
// replacement counts as made: a failing rename is completed later by
// CompletePendingCommit and the result is true.
bool ReplaceFilesTogether(const std::filesystem::path& folder, const std::vector<FileReplacement>& files,
                          std::string* error = nullptr);

// Completes a replacement that was interrupted after its journal was
// written. True when there was nothing to do or the commit is complete.
bool CompletePendingCommit(const std::filesystem::path& folder);
// The same for the current data folder (TAVOLIN.DAT of the current folder).
bool CompletePendingDataSetCommit();

// Tests: called before each file operation of this module with its name
// ("copy", "journal", "rename", "remove") and the path it works on; an
// answer of false makes the operation fail. Empty: no injection.
using FileFaultInjector = std::function<bool(std::string_view op, const std::filesystem::path& path)>;
void SetFileFaultInjector(FileFaultInjector injector);

}  // namespace tav
