#pragma once
// The program's folders and the session files of the work folder: where the
// main folder is, which folder the session works in, which start-up folder
// holds the data, which program is active, and the level switches.
#include <string>

namespace tav {

// Session file names, each spelled once; existing files are matched
// without regard to case.
inline constexpr const char* kSysFile = "TAVOLIN.SYS";
inline constexpr const char* kActiveModuleFile = "ACTIVEMODULE.TXT";
inline constexpr const char* kStartDirFile = "STARTDIR";
inline constexpr const char* kStartDirCopyFile = "STARTDIR.TMP";
inline constexpr const char* kGlobalVarFile = "Global.var";
inline constexpr const char* kTopLeftFile = "TOPLEFT.TXT";
inline constexpr const char* kFullSizeFile = "fullsize.txt";
inline constexpr const char* kDataFolder = "TAVOLIN.DAT";
inline constexpr const char* kMainProgram = "TAVOLIN";
// A non-empty file of this name in the main folder keeps the session files
// when the user leaves the suite, for a developer to look at.
inline constexpr const char* kKeepTempMarkerFile = "817256390.TXT";
inline constexpr const char* kLastMenuFile = "LASTMENU.TXT";
inline constexpr const char* kReloadMarkerFile = "RELOAD.ON";

// folder + separator + name, the existing spelling of name when there is one.
std::string InFolder(const std::string& folder, const std::string& name);
// Path of a program of the suite in the main folder ("POSTFIT.EXE" and
// "POSTFIT" name the same program).
std::string ProgramPath(const std::string& programName);

// 1 when the file opens and its first line can be read (an empty file counts
// as absent), else 0.
int FileExists(const std::string& path);
// 1 for an existing folder, and for a path that cannot be created; 0 when
// the folder could be created (it is removed again).
int FolderExists(const std::string& path);
// Creates the folder and every missing folder above it; errors are ignored.
void MakeDirPath(const std::string& path);

// Volumes: Linux has no drive letters. The volume of a path is the home
// folder when the path lies in it, else the mount point that holds it.
std::string DriveOf(const std::string& path);
int DriveIsWritable(const std::string& drive);
std::string FirstWritableDrive();
std::string WorkFolderDrive();

// Fills MainFolder, MainDrive and TestRun from the program's folder and its
// TAVOLIN.SYS.
void ReadMainFolder();
// Fills StartFolder and StartDrive from STARTDIR (or the default) and makes
// the start-up folder the current folder.
void EnterStartFolder();
// The 23 level switches from Global.var; what cannot be read keeps its value.
void ReadGlobalVar();
// The research-level values, written to Global.var (test runs, before a hand-over).
void WriteTestRunSwitches();

// ACTIVEMODULE.TXT: the program's name in quotes, then its process id, so a
// guard left by a program that no longer runs can be recognised as stale.
void WriteActiveModule();
void DeleteActiveModule();
struct ActiveModuleGuard {
  bool present = false;  // the file exists and names a program
  bool stale = false;    // the process that wrote it has gone
  std::string name;      // as written, quotes removed
};
ActiveModuleGuard ReadActiveModule();

// 1 when the developer marker file in the main folder keeps the session
// files (Global.var, LASTMENU.TXT, *.TMP) past the end of the suite, else 0.
int KeepTempMarkerExists(const std::string& mainFolder);

// The level switches' values for the research level (also the start-up default).
void SetResearchSwitches();
// Writes the 23 level switches to Global.var; false when it cannot be written.
bool WriteLevelSwitches();

}  // namespace tav
