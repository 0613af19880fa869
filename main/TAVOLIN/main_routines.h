#pragma once
// The main program's own file and text routines: presence tests, the
// installation list, the release date, the data folder, the write tests and
// the session clean-up. No windows here.
#include <cstdint>
#include <string>
#include <vector>

#include "main/TAVOLIN/menu_availability.h"

namespace tav {

// 1 when path is a regular file that opens and holds at least one byte (a
// first line), else 0. With removeEmpty an existing empty file is deleted:
// callers ask for that only for the session files of the work folder, so a
// presence test never removes a program or a user's file.
int16_t NonEmptyFileExists(const std::string& path, bool removeEmpty = false);

// Trimmed, then one double quote removed at each end; flag 1 puts the
// result between double quotes.
std::string StripOuterQuotes(const std::string& text, int flag);

// "February 13, 2006"; a day of 0 gives "February 2006"; a month outside 1
// to 12 gives no name.
std::string ReleaseDateText(int month, int day, int year);

struct ReleaseDate {
  bool found = false;
  int year = 0, month = 0, day = 0;
};
// COMPDATE.TXT of the main folder: year, month, day.
ReleaseDate ReadCompileDate(const std::string& mainFolder);

// The installation check: the names TLXCURRENT.TXT lists that the main
// folder lacks (or holds more than once, matching without regard to case).
struct InstallationCheck {
  bool listPresent = false;
  bool complete = false;
  bool updaterPresent = false;       // SUITEPATCH when the list is missing
  std::vector<std::string> missing;  // in list order
  std::string report;                // the message text without its last line
};
InstallationCheck CheckInstallationFiles(const std::string& mainFolder);

// Writes the line "Test" to path and removes it again; false when either fails.
bool WriteTest(const std::string& path);

// Looks at the start-up folder's TAVOLIN.DAT.
DataFolderState ScanDataFolder(const std::string& startFolder);

// Restores the database files of the main folder from their backups; only a
// file that is missing is restored. Returns the names restored.
std::vector<std::string> RestoreDatabaseFiles(const std::string& mainFolder);

// Start-up clean-up of the work folder: the suite's own *.TMP session files
// only (the hidden new files of writes a program did not finish go at every
// program's start). Programs and pages are never deleted, whatever folder
// this is.
void CleanWorkFolder(const std::string& workFolder);

// The session files removed when the user leaves the suite: *.TMP of the data
// and work folders, Global.var unless keepLevels; RELOAD.ON and
// ACTIVEMODULE.TXT always. With the developer marker only the last two go.
// Session text kept because the output text could not be written
// (OUTPUTKEPT.TXT) is appended to it first when it can be now, and stays
// kept when not.
void RemoveSessionFiles(const std::string& mainFolder, const std::string& workFolder, const std::string& dataFolderPath,
                        bool keepLevels);

// The start-up folder as "Current start-up folder" shows it: without its
// last separator unless it is the root.
std::string StartFolderForDisplay(const std::string& startFolder);

// The text of "Number setting of your system" for a decimal comma or point.
std::string NumberSettingText(bool decimalComma);

}  // namespace tav
