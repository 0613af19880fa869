#pragma once
// The program's folders and the session files of the work folder: where the
// main folder is, which folder the session works in, which start-up folder
// holds the data, which program is active, and the level switches.
#include <chrono>
#include <string>

#include "files/full_size_file.h"
#include "files/session_file_names.h"

namespace tav {

// Session file names, each spelled once; existing files are matched
// without regard to case.
inline constexpr const char* kSysFile = "TAVOLIN.SYS";
inline constexpr const char* kActiveModuleFile = "ACTIVEMODULE.TXT";
inline constexpr const char* kStartDirFile = "STARTDIR";
inline constexpr const char* kGlobalVarFile = "Global.var";
inline constexpr const char* kTopLeftFile = "TOPLEFT.TXT";
// The frame's outer width and height in twips, as the last program left it in
// its normal state (written beside TOPLEFT.TXT).
inline constexpr const char* kFrameSizeFile = "FRAMESIZE.TXT";
inline constexpr const char* kDataFolder = "TAVOLIN.DAT";
// A file of the data folder, relative to the main folder.
inline std::string InDataFolder(const char* name) { return std::string(kDataFolder) + "/" + name; }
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
// The session's work folder (S().WorkFolder) made, with the folders above it,
// once a start.
void MakeWorkFolder();

// Volumes: Linux has no drive letters. The volume of a path is the home
// folder when the path lies in it, else the mount point that holds it.
std::string DriveOf(const std::string& path);
// 1 when a file can be made in the drive's root folder (FolderIsWritable).
int DriveIsWritable(const std::string& drive);
// Whether a new file can be made in the folder: a file of a fresh random
// name is created (never through a link, never over an existing file) and
// removed again.
bool FolderIsWritable(const std::string& folder);
std::string FirstWritableDrive();
std::string WorkFolderDrive();

// The suite's folder in the user's data home: $XDG_DATA_HOME/tavolin, or
// ~/.local/share/tavolin when the variable is unset or not an absolute path.
std::string UserDataFolder();
// The work folder of a program started without one: TEMP under the main
// folder where that can be written (a copy of the suite that the user owns),
// else TEMP under UserDataFolder() (a system-wide installation, read-only).
std::string DefaultWorkFolder();
// Whether folder (compared without regard to case) is DefaultWorkFolder().
// Only a folder named like one of the two it can be is settled by testing
// whether the main folder's TEMP can be written; any other never is it.
bool IsDefaultWorkFolder(const std::string& folder);
// The start-up folder offered when none has been chosen yet: the user's
// Documents folder where it exists, else the home folder.
std::string DefaultStartFolder();

// The work folder the program was started with: its one argument, blanks
// at its ends removed; empty when it has none. A folder's name is one
// argument whatever it holds: the programs of the suite start each other
// so. Any further argument names nothing the suite takes: it is left
// alone, never joined to the folder's name (which would make a folder of
// the two under the current one), and standard error says so.
std::string WorkFolderArgument();

// Fills MainFolder, MainDrive and TestRun from the program's folder and its
// TAVOLIN.SYS.
void ReadMainFolder();
// Fills StartFolder and StartDrive from STARTDIR (or the default) and makes
// the start-up folder the current folder. A folder named that has gone (a
// removed drive) gives the default without a word; what STARTDIR names
// that is there but cannot be the start-up folder (a file, a folder that
// cannot be entered) also gives the default, and the text returned says
// why, naming STARTDIR, for the program to show. Empty otherwise.
std::string EnterStartFolder();
// The 23 level switches from Global.var; what cannot be read keeps its value.
// False, nothing read, when the file is missing, unreadable or empty.
bool ReadGlobalVar();

// ACTIVEMODULE.TXT, the work-folder guard: the program's name in quotes,
// then its process id, then the computer's name in quotes, then "held"
// where the program holds a lock on the guard file while it runs (where
// the work folder's file system keeps locks): such a guard stands exactly
// as long as that lock, whoever has its process id meanwhile. One program of
// the suite at a time runs on a work folder: a program takes the guard as it
// starts and removes it as it ends. The guard is read and written under a
// lock on a file beside it (.ACTIVEMODULE.LCK; where the file system keeps
// no locks, a share, the file itself, made only where there is none, as a
// commit's lock file), so that of two programs started together one takes
// it and the other sees it taken; a program that
// goes on holding that lock for longer than a start waits counts as holding
// the guard.
struct ActiveModuleGuard {
  bool present = false;  // the file exists and names a program
  // The guard cannot stand for a running program: nothing holds the lock of
  // a guard marked "held", or its process has gone or now runs another
  // program, or its process id is 0, negative, beyond the system's largest
  // or no number. A guard written on another computer, or
  // without a process id (an older program's), is never taken as stale.
  bool stale = false;
  bool ours = false;  // written by this process
  std::string name;   // as written, quotes removed
  long pid = 0;       // 0 when the guard has none (or no number)
  std::string host;   // empty when the guard names none
};
ActiveModuleGuard ReadActiveModule();

struct GuardAttempt {
  enum class Result {
    Taken,  // the guard is this program's (a test run takes none)
    // Another program of the suite runs on the work folder, or is taking
    // the guard (holder.present false: its guard is not in place yet).
    HeldByOther,
    NotWritable,  // the work folder cannot be written: no guard can be kept
  } result = Result::Taken;
  ActiveModuleGuard holder;  // HeldByOther: the guard found
  std::string cause;         // NotWritable: why ("Permission denied")
};
// Takes the guard unless another program holds it: a stale guard is
// replaced. Once taken, the guard is removed however the program ends
// (ui::ExitProgram). A test run takes no guard and checks nothing.
GuardAttempt TakeActiveModule();
// Takes the guard again where the program still holds it or it is free
// (after a hand-over that failed); a test run writes none.
void WriteActiveModule();
// Removes the guard when this process holds it; another program's guard
// stays.
void DeleteActiveModule();
// What a refused start says of a holder whose guard is not in place yet.
std::string GuardBeingTakenMessage();
// What to do about a guard of a program on another computer, which cannot
// be seen from here and so never counts as stale: " It runs on the computer
// NAME: if it no longer runs there, remove the file .../ACTIVEMODULE.TXT.";
// empty for a guard of this computer.
std::string GuardElsewhereAdvice(const ActiveModuleGuard& guard);
// Tests: how long a start waits for another program that takes the guard
// (normally 5 seconds).
void SetGuardLockWait(std::chrono::milliseconds wait);
// The message for a work folder that cannot be written.
std::string WorkFolderNotWritableMessage(const std::string& cause);

// 1 when the developer marker file in the main folder keeps the session
// files (Global.var, LASTMENU.TXT, *.TMP) past the end of the suite, else 0.
int KeepTempMarkerExists(const std::string& mainFolder);

// The level switches' values for the research level (also the start-up default).
void SetResearchSwitches();
// Writes the 23 level switches to Global.var; false when it cannot be written.
bool WriteLevelSwitches();

}  // namespace tav
