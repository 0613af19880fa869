#pragma once
// The journal of files replaced together in one folder (COMMIT.JNL), as the
// commit of common/dataset_commit.h writes it: one line a file, its name
// after a mark for what is done with it. A reader that finds a journal
// beside the file it opens reads what the journal makes of it, so that a
// commit the folder has not let complete still shows one set of files, the
// new one (or, while a failed commit is undone, the old one).
#include <filesystem>
#include <string>
#include <vector>

namespace tav {

inline constexpr const char* kCommitJournalFile = "COMMIT.JNL";
inline constexpr const char* kNewFileSuffix = ".NEW";
inline constexpr const char* kOldFileSuffix = ".OLD";
// The file a writer of a hand-over set writes (common/handover_set.h).
inline constexpr const char* kSetScratchSuffix = ".SET";
// The hidden folder, beside the files it replaces, in which a staged commit
// (common/dataset_commit.h) keeps its journal and its new and old files.
inline constexpr const char* kStagedCommitPrefix = ".update-";

// What a line does with its file. A commit goes forward with Replace and
// Remove lines; one being undone has Restore and Discard lines only.
enum class JournalStep : char {
  Replace = 0,    // NAME.NEW becomes NAME
  Remove = '-',   // NAME goes
  Restore = '<',  // NAME.OLD becomes NAME again (NAME existed before)
  Discard = '~',  // NAME goes (it did not exist before)
};
struct JournalEntry {
  JournalStep step = JournalStep::Replace;
  std::string name;
};

std::string JournalLine(const JournalEntry& entry);
// The lines of the journal at path: only plain names of its folder (a
// journal never moves files elsewhere); none when it cannot be read.
std::vector<JournalEntry> JournalEntries(const std::filesystem::path& journal);
bool JournalPresent(const std::filesystem::path& journal);
bool BeingUndone(const std::vector<JournalEntry>& entries);

std::filesystem::path NewFileOf(const std::filesystem::path& folder, const std::string& targetName);
std::filesystem::path OldFileOf(const std::filesystem::path& folder, const std::string& targetName);

// The file a reader reads for path: path itself, or its NEW file when a
// journal in its folder names it, or a name that does not exist when the
// journal removes it; while a commit is being undone, the old file
// (NAME.OLD) where there is one.
std::filesystem::path JournaledFileToRead(const std::filesystem::path& path);

}  // namespace tav
