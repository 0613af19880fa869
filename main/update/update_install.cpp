#include "main/update/update_install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/dataset_commit.h"
#include "files/list_file.h"
#include "files/update_lists.h"
#include "platform/update/file_times.h"

namespace tav::update {
namespace fs = std::filesystem;

namespace {

constexpr const char* kStagingPrefix = ".update-";
// The names a staging folder is for, so that what a kill leaves of them
// before the journal (NAME.NEW, NAME.OLD) can be told from other files.
constexpr const char* kStagedNamesFile = "NAMES";

// The mode of the file a staged one replaces; for a new file, a program
// (a name without an extension) may run, any other file is only read.
mode_t ModeFor(const fs::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  return target.filename().string().find('.') == std::string::npos ? 0755 : 0644;
}

}  // namespace

std::string MakePrivateDownloadFolder() {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "tavolin-update-XXXXXX").string();
  if (ec || ::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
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

bool InstallTogether(const std::string& mainFolder, const std::vector<StagedFile>& files, std::string& error) {
  // Staged beside the targets, so that each file reaches its place by a
  // rename that keeps its date and mode.
  std::string staging = (fs::path(mainFolder) / (std::string(kStagingPrefix) + "XXXXXX")).string();
  if (::mkdtemp(staging.data()) == nullptr) {
    error = "Cannot make a folder in " + mainFolder;
    return false;
  }
  std::vector<FileReplacement> set;
  set.reserve(files.size());
  std::vector<std::string> names;
  names.reserve(files.size());
  for (const auto& f : files) names.push_back(f.name);
  if (!WriteLines((fs::path(staging) / kStagedNamesFile).string(), names)) {
    error = "Cannot write in " + staging;
    RemoveFolder(staging);
    return false;
  }
  for (const auto& f : files) {
    const fs::path staged = fs::path(staging) / f.name;
    std::error_code ec;
    fs::copy_file(f.downloaded, staged, ec);
    if (ec || ::chmod(staged.c_str(), ModeFor(fs::path(mainFolder) / f.name)) != 0 ||
        !StampListedDate(staged.string(), f.listed)) {
      error = "Cannot stage " + f.name + (ec ? " (" + ec.message() + ")" : "");
      RemoveFolder(staging);
      return false;
    }
    set.push_back({staged, f.name, SourceUse::Move});
  }
  CommitOptions options;
  options.rollBack = true;
  const ReplaceOutcome outcome = ReplaceFilesTogether(mainFolder, set, &error, options);
  RemoveFolder(staging);
  if (outcome != ReplaceOutcome::Replaced) return false;
  // A file system that could not rename copied instead: the dates then come
  // from here.
  for (const auto& f : files) {
    const std::string target = (fs::path(mainFolder) / f.name).string();
    if (const auto t = ui::LastWriteTime(target); !t || !(LocalDayOf(*t) == f.listed))
      StampListedDate(target, f.listed);
  }
  return true;
}

void FinishInterruptedInstallation(const std::string& mainFolder) {
  // A journal decides: its commit is completed (or its undoing finished).
  // Without one, the kill came before the journal, and the main folder
  // still holds the old files: the new and kept copies of the staged names
  // go.
  const bool complete = CompletePendingCommit(mainFolder);
  std::error_code ec;
  std::vector<fs::path> staging;
  for (const auto& e : fs::directory_iterator(mainFolder, ec)) {
    if (e.path().filename().string().rfind(kStagingPrefix, 0) == 0) staging.push_back(e.path());
  }
  for (const auto& folder : staging) {
    if (complete) {
      for (const auto& name : ReadListItems((folder / kStagedNamesFile).string())) {
        if (!IsPlainName(name)) continue;
        fs::remove(NewFileOf(mainFolder, name), ec);
        fs::remove(OldFileOf(mainFolder, name), ec);
      }
    }
    RemoveFolder(folder.string());
  }
}

}  // namespace tav::update
