#include "common/dataset_commit.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/file_replace.h"
#include "common/folders.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

FileFaultInjector& Injector() {
  static FileFaultInjector injector;
  return injector;
}

bool Allowed(std::string_view op, const fs::path& path) { return !Injector() || Injector()(op, path); }

fs::path NewFileOf(const fs::path& folder, const std::string& targetName) {
  return folder / (targetName + kNewFileSuffix);
}

// The rename itself is only durable once the folder's entry is on the disk.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Copies source to a complete, synced file at target. A file of that name
// left by an earlier attempt is replaced.
bool CopyComplete(const fs::path& source, const fs::path& target) {
  if (!Allowed("copy", target)) return false;
  std::string bytes;
  if (!ReadFileContents(source, bytes)) return false;
  return ReplaceFileContents(target, bytes);
}

bool RenameInto(const fs::path& from, const fs::path& to) {
  if (!Allowed("rename", to)) return false;
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

void RemoveQuietly(const fs::path& path) {
  if (!Allowed("remove", path)) return;
  std::error_code ec;
  fs::remove(path, ec);
}

std::vector<std::string> JournalTargets(const fs::path& journal) {
  std::vector<std::string> names;
  std::ifstream in(journal, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only plain names of this folder: a journal never moves files elsewhere.
    if (!line.empty() && line.find('/') == std::string::npos && line != "." && line != "..") names.push_back(line);
  }
  return names;
}

}  // namespace

void SetFileFaultInjector(FileFaultInjector injector) { Injector() = std::move(injector); }

bool ReplaceFilesTogether(const fs::path& folder, const std::vector<FileReplacement>& files, std::string* error) {
  // A journal of an earlier, interrupted commit comes first, or its new
  // files would be taken for this one's.
  CompletePendingCommit(folder);
  auto fail = [&](const std::string& what) {
    for (const auto& f : files) RemoveQuietly(NewFileOf(folder, f.targetName));
    if (error) *error = what;
    return false;
  };
  for (const auto& f : files) {
    if (!CopyComplete(f.source, NewFileOf(folder, f.targetName)))
      return fail("Cannot write " + (folder / f.targetName).string());
  }
  std::string journal;
  for (const auto& f : files) journal += f.targetName + "\r\n";
  const fs::path journalPath = folder / kCommitJournalFile;
  if (!Allowed("journal", journalPath) || !ReplaceFileContents(journalPath, journal))
    return fail("Cannot write " + journalPath.string());
  SyncFolder(folder);
  // From here the replacement is decided; what a rename cannot do now the
  // next reader's CompletePendingCommit does.
  CompletePendingCommit(folder);
  return true;
}

bool CompletePendingCommit(const fs::path& folder) {
  const fs::path journal = folder / kCommitJournalFile;
  std::error_code ec;
  if (!fs::exists(journal, ec)) return true;
  bool complete = true;
  for (const auto& name : JournalTargets(journal)) {
    const fs::path from = NewFileOf(folder, name);
    // A missing NEW file was renamed before the interruption.
    if (fs::exists(from, ec) && !RenameInto(from, folder / name)) complete = false;
  }
  if (!complete) return false;
  SyncFolder(folder);
  if (!Allowed("remove", journal)) return false;
  fs::remove(journal, ec);
  return !ec;
}

bool CompletePendingDataSetCommit() { return CompletePendingCommit(fs::path(kDataFolder)); }

}  // namespace tav
