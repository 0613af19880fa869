#include "main/update/update_install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "common/dataset_commit.h"
#include "files/commit_journal.h"
#include "files/file_replace.h"
#include "files/regular_file.h"
#include "files/update_lists.h"
#include "platform/files.h"
#include "platform/update/file_times.h"
#include "text/core/numtext.h"

namespace tav::update {
namespace fs = std::filesystem;

namespace {

// The mode of the file a staged one replaces; for a new file, a program
// (a name without an extension) may run, any other file is only read.
mode_t ModeFor(const fs::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  return target.filename().string().find('.') == std::string::npos ? 0755 : 0644;
}

constexpr const char* kDownloadLock = ".LOCK";

fs::path InMain(const std::string& mainFolder, const std::string& name) {
  fs::path p(mainFolder);
  for (const auto& part : GuardedRelativeName(name).value_or(std::vector<std::string>{})) {
    p = ui::ResolveCase((p / part).string());
  }
  return p;
}

}  // namespace

PrivateDownloadFolder::PrivateDownloadFolder() {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / (std::string(kDownloadFolderPrefix) + "XXXXXX")).string();
  if (ec || ::mkdtemp(pattern.data()) == nullptr) return;
  lock_ = ui::TakeLifetimeLock((fs::path(pattern) / kDownloadLock).string());
  if (lock_ < 0) {
    RemoveFolder(pattern);
    return;
  }
  path_ = pattern;
}

PrivateDownloadFolder::~PrivateDownloadFolder() {
  if (lock_ >= 0) ::close(lock_);
}

void PrivateDownloadFolder::Remove() {
  RemoveFolder(path_);
  path_.clear();
}

int RemoveStaleDownloadFolders() {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) return 0;
  int removed = 0;
  for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path folder = it->path();
    struct stat st {};
    if (folder.filename().string().rfind(kDownloadFolderPrefix, 0) != 0 || ::lstat(folder.c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
      continue;
    // A folder without its lock yet may be one an updater is making now.
    std::error_code fec;
    if (!fs::exists(folder / kDownloadLock, fec) && !UnwrittenFor(folder, std::chrono::minutes(1))) continue;
    const int lock = ui::TakeLifetimeLock((folder / kDownloadLock).string());
    if (lock < 0) continue;  // a running updater's
    RemoveFolder(folder.string());
    ::close(lock);
    ++removed;
  }
  return removed;
}

void RemoveFolder(const std::string& folder) {
  std::error_code ec;
  if (!folder.empty()) fs::remove_all(folder, ec);
}

bool MainFolderWritable(const std::string& mainFolder) {
  return !mainFolder.empty() && ::access(mainFolder.c_str(), W_OK | X_OK) == 0;
}

bool StampListedDate(const std::string& path, const CalendarDay& listed) {
  const auto midnight = LocalMidnight(listed);
  return midnight && ui::SetLastWriteTime(path, *midnight);
}

bool InstallTogether(const std::string& mainFolder, const std::vector<StagedFile>& given, std::string& error) {
  std::vector<StagedFile> files;
  for (const auto& f : given) {
    const bool again = std::any_of(files.begin(), files.end(),
                                   [&](const StagedFile& o) { return UpperCase(o.name) == UpperCase(f.name); });
    if (!again) files.push_back(f);
  }
  // Staged beside the targets, so that each file reaches its place by a
  // rename that keeps its date and mode.
  StagedCommit commit(mainFolder);
  if (!commit.ok()) {
    error = "Cannot make a folder in " + mainFolder + CauseSuffix(commit.cause());
    return false;
  }
  std::vector<std::string> targets;
  targets.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const StagedFile& f = files[i];
    if (!GuardedRelativeName(f.name)) {
      error = "The name " + f.name + " is no plain name of the Tavolin folder";
      return false;
    }
    const fs::path staged = commit.StagedFile(i);
    std::error_code ec;
    fs::copy_file(f.downloaded, staged, ec);
    if (ec || ::chmod(staged.c_str(), ModeFor(InMain(mainFolder, f.name))) != 0 ||
        !StampListedDate(staged.string(), f.listed)) {
      error = "Cannot stage " + f.name + (ec ? " (" + ec.message() + ")" : "");
      return false;
    }
    targets.push_back(f.name);
  }
  if (commit.Commit(targets, &error) != ReplaceOutcome::Replaced) return false;
  // A file system that could not rename copied instead: the dates then come
  // from here.
  for (const auto& f : files) {
    const std::string target = InMain(mainFolder, f.name).string();
    if (const auto t = ui::LastWriteTime(target); !t || !(LocalDayOf(*t) == f.listed))
      StampListedDate(target, f.listed);
  }
  return true;
}

void FinishInterruptedInstallation(const std::string& mainFolder) {
  FinishStagedCommits(mainFolder);
  // What an installation of an earlier release of the updaters left: a
  // journal in the main folder or in a tour's folder.
  CompletePendingCommit(mainFolder);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(mainFolder, ec)) {
    std::error_code fec;
    if (e.is_directory(fec) && JournalPresent(e.path() / kCommitJournalFile)) CompletePendingCommit(e.path());
  }
}

}  // namespace tav::update
