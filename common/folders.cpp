#include "common/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "common/dataset_commit.h"
#include "common/level_switches.h"
#include "common/list_file.h"
#include "common/session.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/process.h"
#include "text/core/numtext.h"

namespace tav {
namespace fs = std::filesystem;

namespace {
std::string WithoutTrailingSeparator(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}
std::string Trimmed(const std::string& s) { return std::string(TrimBlanks(s)); }
}  // namespace

std::string InFolder(const std::string& folder, const std::string& name) {
  return ui::ResolveCase(ui::JoinPath(folder, name));
}

std::string ProgramPath(const std::string& programName) {
  std::string name = Trimmed(programName);
  if (name.size() > 4 && UpperCase(name.substr(name.size() - 4)) == ".EXE") name.resize(name.size() - 4);
  return InFolder(S().MainFolder, name);
}

int FileExists(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return 0;
  std::string line;
  return ReadFirstLine(path, line) ? 1 : 0;
}

int FolderExists(const std::string& path) {
  const std::string p = WithoutTrailingSeparator(Trimmed(path));
  if (::mkdir(p.c_str(), 0777) == 0) {
    ::rmdir(p.c_str());
    return 0;
  }
  return 1;
}

void MakeDirPath(const std::string& path) {
  std::error_code ec;
  fs::create_directories(WithoutTrailingSeparator(Trimmed(path)), ec);
}

std::string DriveOf(const std::string& path) { return ui::DriveOf(Trimmed(path)); }

int DriveIsWritable(const std::string& drive) {
  const std::string test = ui::JoinPath(drive, "TavolinDriveTest.tmp");
  {
    std::ofstream out(test, std::ios::binary | std::ios::trunc);
    if (!out) return 0;
  }
  std::error_code ec;
  return fs::remove(test, ec) ? 1 : 0;
}

std::string FirstWritableDrive() {
  const auto drives = ui::Drives();
  for (const auto& d : drives)
    if (DriveIsWritable(d)) return d;
  return drives.empty() ? ui::HomeFolder() : drives.back();
}

std::string WorkFolderDrive() {
  if (S().WorkFolder.size() < 2) return FirstWritableDrive();
  return DriveOf(S().WorkFolder);
}

void ReadMainFolder() {
  Session& s = S();
  s.MainFolder = WithoutTrailingSeparator(ui::ExeFolder());
  s.MainDrive = DriveOf(s.MainFolder);
  s.TestRun = 0;
  const std::string sys = InFolder(s.MainFolder, kSysFile);
  if (FileExists(sys) != 1) return;
  std::string line;
  if (!ReadFirstLine(sys, line)) return;
  StripQuotes(line, 0);
  const std::string named = WithoutTrailingSeparator(Trimmed(line));
  if (named.empty()) return;
  // Compared without regard to case, as the suite always has; a main folder
  // moved elsewhere keeps working because the programs' folder counts.
  if (UpperCase(named) != UpperCase(s.MainFolder)) {
    s.TestRun = 1;
    s.MainFolder = named;
    s.MainDrive = DriveOf(named);
  }
}

namespace {
bool EnterFolder(const std::string& folder) {
  std::error_code ec;
  fs::current_path(folder, ec);
  return !ec;
}

void WriteStartDir(const std::string& folder) {
  const std::string startDir = ui::JoinPath(S().WorkFolder, kStartDirFile);
  WriteLines(InFolder(S().WorkFolder, kStartDirFile), {Quoted(folder)});
  std::error_code ec;
  fs::copy_file(InFolder(S().WorkFolder, kStartDirFile), InFolder(S().WorkFolder, kStartDirCopyFile),
                fs::copy_options::overwrite_existing, ec);
  (void)startDir;
}
}  // namespace

void EnterStartFolder() {
  Session& s = S();
  const std::string defaultFolder = s.OwnWorkFolder == 1 ? s.WorkFolder : WorkFolderDrive();
  std::error_code ec;
  fs::create_directory(s.WorkFolder, ec);

  const std::string startDir = InFolder(s.WorkFolder, kStartDirFile);
  bool entered = false;
  if (FileExists(startDir) == 1) {
    fs::copy_file(startDir, InFolder(s.WorkFolder, kStartDirCopyFile), fs::copy_options::overwrite_existing, ec);
    std::string line;
    ReadFirstLine(startDir, line);
    StripQuotes(line, 0);
    // Folder names on Linux are case-sensitive: the folder is kept as written.
    const std::string folder = Trimmed(line);
    if (!folder.empty() && EnterFolder(folder)) {
      s.StartFolder = folder;
      s.StartDrive = DriveOf(folder);
      entered = true;
    }
  }
  if (!entered) {
    s.StartFolder = defaultFolder;
    s.StartDrive = DriveOf(defaultFolder);
    EnterFolder(defaultFolder);
    WriteStartDir(defaultFolder);
  }
  if (s.StartFolder.empty() || s.StartFolder.back() != '/') s.StartFolder += '/';
  EnterFolder(s.StartFolder);
  // A data set replaced by a program that died half-way is completed before
  // anything reads it.
  CompletePendingDataSetCommit();
}

void ReadGlobalVar() {
  const auto items = ReadListItems(InFolder(S().WorkFolder, kGlobalVarFile));
  // Errors are passed over one value at a time: an item that is no whole
  // number leaves its switch as it was, and the items after it are read all
  // the same.
  for (size_t i = 0; i < items.size() && i < 23; ++i) {
    const auto v = WholeNumberItem(items[i]);
    if (v && *v >= INT16_MIN && *v <= INT16_MAX) S().LevelSwitches[i + 1] = static_cast<int16_t>(*v);
  }
}

void SetResearchSwitches() { SetResearchSwitches(S().LevelSwitches); }

bool WriteLevelSwitches() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 23; ++i) lines.push_back(std::to_string(S().LevelSwitches[i]));
  return WriteLines(InFolder(S().WorkFolder, kGlobalVarFile), lines);
}

void WriteTestRunSwitches() {
  SetResearchSwitches();
  S().LevelSwitches[SpareSwitch] = 0;
  WriteLevelSwitches();
}

void WriteActiveModule() {
  if (S().TestRun == 1) return;
  WriteLines(InFolder(S().WorkFolder, kActiveModuleFile),
             {Quoted(ProgramFileName()), std::to_string(ui::CurrentProcessId())});
}

int KeepTempMarkerExists(const std::string& mainFolder) {
  return FileExists(InFolder(mainFolder, kKeepTempMarkerFile));
}

void DeleteActiveModule() {
  const std::string path = InFolder(S().WorkFolder, kActiveModuleFile);
  if (FileExists(path) == 1) {
    std::error_code ec;
    fs::remove(path, ec);
  }
}

ActiveModuleGuard ReadActiveModule() {
  ActiveModuleGuard g;
  const std::string path = InFolder(S().WorkFolder, kActiveModuleFile);
  if (FileExists(path) != 1) return g;
  const auto items = ReadListItems(path);
  if (items.empty()) return g;
  g.present = true;
  g.name = items[0];
  if (items.size() > 1 && IsIntegerText(Trimmed(items[1])) == 1) {
    long pid = 0;
    try {
      pid = std::stol(Trimmed(items[1]));
    } catch (...) {
      pid = 0;
    }
    g.stale = pid > 0 && !ui::ProcessIsRunning(pid);
  }
  return g;
}

}  // namespace tav
