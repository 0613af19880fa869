#include "data/installation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "common/dataset_commit.h"
#include "common/dataset_files.h"
#include "common/folders.h"
#include "common/session.h"
#include "data/folder_history.h"
#include "files/regular_file.h"
#include "files/session_file_names.h"
#include "platform/files.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

struct InstallationState {
  std::function<void()> restart;
  std::string initialStartFolder;
  bool initialKnown = false;
};

InstallationState& State() {
  static InstallationState s;
  return s;
}

std::string CurrentFolderText() {
  std::error_code ec;
  return fs::current_path(ec).string();
}

// The staged pair must be a whole data set before it replaces anything:
// each file as long as its header says, which is all the readers ask of it.
// The sizes tell without reading the values.
bool StagedDataSetReadable() {
  const auto header = ReadDataSetHeader(StagedValuesFile());
  if (!header || header->n < 0 || header->k < 0) return false;
  const DataSetHeader& h = *header;
  const auto n = static_cast<std::uintmax_t>(h.n), k = static_cast<std::uintmax_t>(h.k);
  std::error_code ec1, ec2;
  const std::uintmax_t values = fs::file_size(StagedValuesFile(), ec1);
  const std::uintmax_t names = fs::file_size(StagedNamesFile(), ec2);
  return !ec1 && !ec2 && values >= (3 + n * k) * kValueRecordBytes && names >= (3 + k) * kNameRecordBytes;
}

// What tells a file from the one that replaces it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  struct timespec modified {};
  bool operator==(const FileIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

bool IdentityOf(const struct stat& st, FileIdentity& id) {
  if (!S_ISREG(st.st_mode)) return false;
  id = FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
  return true;
}

bool IdentityOf(const fs::path& path, FileIdentity& id) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && IdentityOf(st, id);
}

bool IdentityOf(int fd, FileIdentity& id) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && IdentityOf(st, id);
}

class CsvCopyAhead {
 public:
  CsvCopyAhead() = default;
  CsvCopyAhead(const CsvCopyAhead&) = delete;
  CsvCopyAhead& operator=(const CsvCopyAhead&) = delete;
  ~CsvCopyAhead() { Drop(); }

  void Begin(const fs::path& values, const fs::path& names) {
    Drop();
    // Read through descriptors of their own, which keep to the files when
    // the staging renames them.
    valuesFile_ = ::open(values.c_str(), O_RDONLY | O_CLOEXEC);
    namesFile_ = ::open(names.c_str(), O_RDONLY | O_CLOEXEC);
    // Where the file system has no files without a name, the installation
    // makes the copy as before.
    file_ = ::open(S().WorkFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (valuesFile_ < 0 || namesFile_ < 0 || file_ < 0 || !IdentityOf(valuesFile_, values_) ||
        !IdentityOf(namesFile_, names_)) {
      Drop();
      return;
    }
    const auto self = [](int fd) { return fs::path("/proc/self/fd/" + std::to_string(fd)); };
    try {
      thread_ = std::thread([this, from = self(valuesFile_), namesFrom = self(namesFile_)] {
        made_ = ExportCSV(file_, from, namesFrom);
      });
    } catch (const std::exception&) {
      Drop();  // no thread to be had: the installation makes the copy
    }
  }

  // The copy under the name path (a scratch file), when it was made of the
  // pair staged now; false otherwise.
  bool TakeAs(const fs::path& path) {
    if (file_ < 0) return false;
    Wait();
    FileIdentity values, names;
    bool taken = made_ && IdentityOf(StagedValuesFile(), values) && values == values_ &&
                 IdentityOf(StagedNamesFile(), names) && names == names_;
    if (taken) {
      ::unlink(path.c_str());
      const std::string self = "/proc/self/fd/" + std::to_string(file_);
      taken = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    Drop();
    return taken;
  }

  void Drop() {
    Wait();
    for (int* fd : {&file_, &valuesFile_, &namesFile_}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
    made_ = false;
  }

 private:
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

  std::thread thread_;
  int file_ = -1, valuesFile_ = -1, namesFile_ = -1;
  bool made_ = false;
  FileIdentity values_, names_;  // the staged pair the copy is made of
};

CsvCopyAhead& CopyAhead() {
  static CsvCopyAhead ahead;
  return ahead;
}

}  // namespace

void BeginCsvCopy(const fs::path& values, const fs::path& names) { CopyAhead().Begin(values, names); }

void DropCsvCopy() { CopyAhead().Drop(); }

void SetInstallationRestart(std::function<void()> restartModule) { State().restart = std::move(restartModule); }

void RememberInitialStartFolder() {
  if (!State().initialKnown) SetInitialStartFolder(S().StartFolder);
}

void SetInitialStartFolder(const std::string& folder) {
  State().initialStartFolder = folder;
  State().initialKnown = true;
}

const std::string& InitialStartFolder() { return State().initialStartFolder; }

fs::path StagedValuesFile() { return InFolder(S().WorkFolder, kValuesFileName); }
fs::path StagedNamesFile() { return InFolder(S().WorkFolder, kNamesFileName); }
fs::path StagedCsvFile() { return InFolder(S().WorkFolder, kCsvFileName); }

int CurrentDataSetExists() {
  const std::string folder = ui::ResolveCase(kDataFolder);
  return FileExists(InFolder(folder, kValuesFileName)) == 1 && FileExists(InFolder(folder, kNamesFileName)) == 1 ? 1
                                                                                                                 : 0;
}

bool MakeDataFolder() {
  std::error_code ec;
  const fs::path folder = ui::ResolveCase(kDataFolder);
  if (!fs::is_directory(folder, ec)) fs::create_directory(folder, ec);
  return fs::is_directory(folder, ec);
}

InstallOutcome InstallStagedDataSet() {
  InstallOutcome out;
  const std::string where = ui::JoinPath(CurrentFolderText(), kDataFolder);
  if (!StagedDataSetReadable()) {
    out.message = "The new data files " + StagedValuesFile().string() + " and " + StagedNamesFile().string() +
                  " are missing or corrupt. Nothing has been installed.";
    return out;
  }
  if (!MakeDataFolder()) {
    out.message = "Unable to create folder " + where + ". Nothing has been installed.";
    return out;
  }
  const fs::path folder = ui::ResolveCase(kDataFolder);
  // The files as spelled in the folder, so that a data set written by hand
  // as input1.ran is replaced, not joined by a second one.
  auto target = [&](const char* name) { return fs::path(InFolder(folder.string(), name)).filename().string(); };
  // The staged files are only ever replaced, so the data folder may share them.
  std::vector<FileReplacement> files = {{StagedValuesFile(), target(kValuesFileName), SourceUse::Share},
                                        {StagedNamesFile(), target(kNamesFileName), SourceUse::Share}};
  // The CSV copy changes with the pair; one that cannot be made is removed,
  // so that no copy of the old data set stays beside the new one.
  const fs::path csv = InFolder(folder.string(), kCsvFileName);
  const fs::path csvSource = InFolder(S().WorkFolder, kNewCsvFile);
  std::string csvCause;
  const bool csvMade = CopyAhead().TakeAs(csvSource) ||
                       ExportCSV(csvSource, StagedValuesFile(), StagedNamesFile(), WriteMode::Scratch, &csvCause);
  std::error_code ec;
  if (csvMade) {
    files.push_back({csvSource, csv.filename().string(), SourceUse::Move});
  } else {
    fs::remove(csv, ec);
  }
  std::string error;
  const ReplaceOutcome outcome = ReplaceFilesTogether(folder, files, &error);
  fs::remove(csvSource, ec);
  switch (outcome) {
    case ReplaceOutcome::Unchanged:
      // The old data set stays: its copy comes back when it was taken away.
      out.message = "The new data set could not be installed in " + where + " (" + error +
                    "). The data in that folder are unchanged, and the new data set is kept in " + S().WorkFolder + ".";
      csvCause.clear();
      if (!csvMade && !ExportCSV(csv, InFolder(folder.string(), kValuesFileName),
                                 InFolder(folder.string(), kNamesFileName), WriteMode::Replace, &csvCause))
        out.message += " The copy " + ui::JoinPath(where, kCsvFileName) +
                       " of the data set there could not be written" + CauseSuffix(csvCause) + ".";
      return out;
    case ReplaceOutcome::Pending:
      out.message = PendingCommitMessage(folder, error, "new data set") + " The new data set is also kept in " +
                    S().WorkFolder + ".";
      return out;
    case ReplaceOutcome::Replaced:
      break;
  }
  if (!csvMade) {
    out.message = "The new data set has been installed, but its copy " + ui::JoinPath(where, kCsvFileName) +
                  " could not be written" + CauseSuffix(csvCause) + ".";
  }
  out.ok = true;
  return out;
}

void FinishInstallation() {
  DeleteStagedFiles();
  UpdateFolderHistory();
  EndModule();
}

void CancelInstallation() {
  const std::string folder = State().initialKnown ? State().initialStartFolder : S().StartFolder;
  S().StartFolder = folder;
  S().StartDrive = DriveOf(folder);
  std::error_code ec;
  if (State().restart) {
    // The program goes on: STARTDIR is written again, and a failure said,
    // where it leaves.
    static_cast<void>(WriteStartDirFile(folder));
    fs::current_path(folder, ec);
    State().restart();
    return;
  }
  WriteStartDirFileOrSay(folder);
  fs::current_path(folder, ec);
  EndModule();
}

}  // namespace tav
