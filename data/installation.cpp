#include "data/installation.h"

#include "common/dataset_commit.h"
#include "common/dataset_files.h"
#include "common/folders.h"
#include "common/session.h"
#include "data/folder_history.h"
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
  DataSetHeader h;
  if (ReadDataSetHeader(StagedValuesFile(), h) != kReadSuccess || h.n < 0 || h.k < 0) return false;
  const auto n = static_cast<std::uintmax_t>(h.n), k = static_cast<std::uintmax_t>(h.k);
  std::error_code ec1, ec2;
  const std::uintmax_t values = fs::file_size(StagedValuesFile(), ec1);
  const std::uintmax_t names = fs::file_size(StagedNamesFile(), ec2);
  return !ec1 && !ec2 && values >= (3 + n * k) * kValueRecordBytes && names >= (3 + k) * kNameRecordBytes;
}

}  // namespace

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
  std::string error;
  const fs::path folder = ui::ResolveCase(kDataFolder);
  if (!ReplaceFilesTogether(folder, {{StagedValuesFile(), kValuesFileName}, {StagedNamesFile(), kNamesFileName}},
                            &error)) {
    out.message = "The new data set could not be installed in " + where + " (" + error +
                  "). The data in that folder are unchanged, and the new data set is kept in " + S().WorkFolder + ".";
    return out;
  }
  if (!ExportCSV(InFolder(folder.string(), kCsvFileName), InFolder(folder.string(), kValuesFileName),
                 InFolder(folder.string(), kNamesFileName))) {
    out.message = "The new data set has been installed, but its copy " + ui::JoinPath(where, kCsvFileName) +
                  " could not be written.";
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
  WriteStartDirFile(folder);
  std::error_code ec;
  fs::current_path(folder, ec);
  if (State().restart)
    State().restart();
  else
    EndModule();
}

}  // namespace tav
