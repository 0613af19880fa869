/*
 * Converts journal entries to text lines and back, and works out which file on disk stands for a
 * requested path while a commit is pending. JournaledFileToRead ties the pieces together: it looks
 * for a journal beside the path, parses it and walks the entries in file order until one settles
 * the answer. With no journal, or no entry that settles it, the path itself is the answer.
 */
#include "files/commit_journal.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "files/regular_file.h"

namespace tav {

namespace fs = std::filesystem;

// Replace has the value 0 and so gets no mark: A.DAT gives the line A.DAT, while Remove gives
// -A.DAT.
std::string JournalLine(const JournalEntry& e) {
  return (e.step == JournalStep::Replace ? std::string() : std::string(1, static_cast<char>(e.step))) + e.name + "\r\n";
}

std::vector<JournalEntry> JournalEntries(const fs::path& journal) {
  std::vector<JournalEntry> entries;
  std::string bytes;
  if (!ReadRegularFile(journal, bytes, kSessionFileLimit)) return entries;
  std::string_view rest(bytes);
  while (!rest.empty()) {
    // Either character ends a line, so a CR LF pair leaves an empty piece between the two; its
    // empty name is dropped below.
    const auto end = rest.find_first_of("\r\n");
    std::string line(rest.substr(0, end));
    JournalEntry e;
    if (!line.empty() && (line[0] == '-' || line[0] == '<' || line[0] == '~')) {
      e.step = static_cast<JournalStep>(line[0]);
      line.erase(0, 1);
    }
    e.name = std::move(line);
    if (!e.name.empty() && e.name.find('/') == std::string::npos && e.name != "." && e.name != "..")
      entries.push_back(std::move(e));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return entries;
}

bool JournalPresent(const fs::path& journal) {
  std::error_code ec;
  // The link itself is examined, not its target, so a dangling link still counts as a journal.
  return fs::exists(fs::symlink_status(journal, ec));
}

bool BeingUndone(const std::vector<JournalEntry>& entries) {
  return std::any_of(entries.begin(), entries.end(), [](const JournalEntry& e) {
    return e.step == JournalStep::Restore || e.step == JournalStep::Discard;
  });
}

fs::path NewFileOf(const fs::path& folder, const std::string& targetName) {
  return folder / (targetName + kNewFileSuffix);
}

fs::path OldFileOf(const fs::path& folder, const std::string& targetName) {
  return folder / (targetName + kOldFileSuffix);
}

fs::path JournaledFileToRead(const fs::path& path) {
  // The journal itself is read as it is.
  if (path.filename() == kCommitJournalFile) return path;
  // A bare file name has no parent, so the current folder is searched; inFolder then strips the
  // added "." so that a bare name comes back bare.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const fs::path journal = folder / kCommitJournalFile;
  if (!JournalPresent(journal)) return path;
  const std::string wanted = UpperFileName(path.filename().string());
  const auto inFolder = [&](const fs::path& p) { return path.has_parent_path() ? p : fs::path(p.filename()); };
  for (const auto& e : JournalEntries(journal)) {
    if (UpperFileName(e.name) != wanted) continue;
    std::error_code ec;
    switch (e.step) {
      case JournalStep::Replace:
        // Without the NEW file the entry settles nothing: the loop goes on and, failing another
        // match, the plain path is read.
        if (fs::is_regular_file(NewFileOf(folder, e.name), ec)) return inFolder(NewFileOf(folder, e.name));
        break;
      // Names that are not there while the step is pending: the file is gone.
      case JournalStep::Remove:
        return inFolder(NewFileOf(folder, e.name));
      case JournalStep::Discard:
        return inFolder(OldFileOf(folder, e.name));
      case JournalStep::Restore:
        if (fs::is_regular_file(OldFileOf(folder, e.name), ec)) return inFolder(OldFileOf(folder, e.name));
        break;
    }
  }
  return path;
}

}  // namespace tav
