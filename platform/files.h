#pragma once
// Paths as the suite needs them on Linux: files are matched without regard
// to case (the suite spells some names in more than one case), wildcard
// deletions are case-insensitive, and "drives" are the file-system root, the
// home folder and the mounted volumes.
#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav::ui {

// folder + separator + name.
std::string JoinPath(const std::string& folder, const std::string& name);
// The existing file or folder whose last component matches path's without
// regard to case; path itself when none exists.
std::string ResolveCase(const std::string& path);
// The names in folder ("." and ".." left out; empty when it cannot be
// read), read once and kept while the folder stays as it was: a later call
// costs one look at the folder's modification time instead of a listing,
// which on a slow network mount is many round trips. The names are read
// again once the time has changed, and, on a file system that keeps whole
// seconds, while they were read less than a tick after the folder's time
// by that file system's own clock (learned from a change of this
// program's there, or a file made and taken away at once): another change
// in that tick would leave the time as it was.
std::vector<std::string> FolderNames(const std::string& folder);
// Runs change, a change of this program's own to folder that adds the names
// added and takes away the names removed (true when it was made), and keeps
// folder's listing true to it: when the listing kept was still the folder's
// just before the change, the names are put in or taken out of it and it is
// kept for the folder's time after the change, so that a start that writes
// its session files between its lookups reads the folder once. The folder's
// time is looked at right before and after the change, so that a change of
// another program's before it still makes the folder be read again.
bool ChangeFolder(const std::string& folder, const std::vector<std::string>& added,
                  const std::vector<std::string>& removed, const std::function<bool()>& change);
// The file path removed (true when there was one to remove), kept out of
// its folder's kept listing.
bool RemovePath(const std::string& path);
// The clock of the file system that holds folder, now, in whole seconds:
// the time that file system gives a change, which on a network share is the
// server's and may run behind or ahead of this computer's. Learned as the
// kept listings learn it (from a change of this program's there, or a file
// made and taken away at once) and trusted for a minute; nullopt where no
// file can be made in folder to learn it.
std::optional<std::time_t> FileSystemNow(const std::string& folder);
// How long ago, by its own file system's clock (FileSystemNow of its
// folder), the file at path was last written; nullopt when it is missing
// or that clock cannot be learned. The age of a file that another program
// may still be writing is judged so, never by this computer's clock.
std::optional<std::chrono::seconds> AgeOnItsFileSystem(const std::string& path);
// Tests: forgets every file system's clock learned, as a program that has
// just started knows none (a file system mounted anew may be given the
// device number of one that has gone).
void ForgetFileSystemClocks();
// The process a file's name was made for: name is prefix, a process id and
// suffix (".TavolinClock.4242.probe"); 0 when it is not so made.
long ProcessOfName(std::string_view name, std::string_view prefix, std::string_view suffix);
// Removes the files that learning a clock left in folder when the program
// that made one was killed before it took it away (its process has ended);
// returns how many.
int RemoveClockProbesLeft(const std::string& folder);

// Names (not paths) of the files in folder matching a pattern with * and ?,
// compared without regard to case.
std::vector<std::string> MatchFiles(const std::string& folder, const std::string& pattern);
// Deletes the files of folder that match the pattern; returns how many.
int DeleteMatching(const std::string& folder, const std::string& pattern);

// The volumes a user can choose: root, home, mounted volumes.
std::vector<std::string> Drives();
// The volume of a path: the home folder when the path lies in it, else the
// mount point that holds it.
std::string DriveOf(const std::string& path);
std::string HomeFolder();

// Takes an exclusive lock on the file path (made when it is missing) that
// lasts as long as the process keeps the descriptor returned, and no longer:
// a process that is killed leaves no lock behind. -1 when another process
// holds it or the file cannot be opened.
int TakeLifetimeLock(const std::string& path);

}  // namespace tav::ui
