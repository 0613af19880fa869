#pragma once
// Starting other programs and opening documents. Programs start from an
// argument list, never through a shell, and outlive their starter. Under a
// script (TAVOLIN_SCRIPT) a start is logged instead of spawned.
#include <functional>
#include <string>
#include <vector>

namespace tav::ui {

// Starts the program at path with the arguments, without waiting. False
// when it cannot be started, with cause when given ("Permission denied":
// the file exists but may not be run). Under a script the start is logged
// when the file could be started: a regular file with an execute permission.
bool StartProgram(const std::string& path, const std::vector<std::string>& args, std::string* cause = nullptr);
// Opens a document or web address with the desktop's associated program,
// through the desktop's opener (xdg-open as PATH finds it). False as well
// when the opener ends with a failure within two seconds (no program for the
// document); the call waits at most that long. Under a script with
// TAVOLIN_SCRIPT_NO_DESKTOP set it fails, as on a desktop without one.
bool OpenDocument(const std::string& pathOrAddress);
// Whether the desktop names a program for this kind of document or address.
// True when that cannot be found out (the open itself will then tell). Under
// a script with TAVOLIN_SCRIPT_NO_ASSOCIATION set it is false.
bool HasAssociatedProgram(const std::string& pathOrAddress);
// Opens a file in the desktop's image program.
bool OpenInImageProgram(const std::string& path);
// What the suite hears of an opener it follows, inside the event loop.
// opened runs once something shows the document: the opener has ended with
// success, or still runs after two seconds (an opener that runs the viewer
// itself ends with the viewer). ended runs once the opener has ended: with
// true when it reported success by its exit status, with false when it failed
// (it found no program for the document) or could not be started. A failure
// may come after opened.
// closed runs, before ended, when an opener that counted as showing the
// document because it still ran has ended well: its viewer has closed.
struct OpenerFollowUp {
  std::function<void()> opened;
  std::function<void(bool shown)> ended;
  std::function<void()> closed;
};
// The type of text files, whose program the desktop's text editor is.
inline constexpr const char* kPlainText = "text/plain";
// Hands a file or address to the desktop's opener and returns at once, the
// window running on, the opener followed to its end. Under a script the
// start is logged and the document counts as shown and closed at once;
// TAVOLIN_SCRIPT_NO_DESKTOP makes it fail unlogged, and TAVOLIN_SCRIPT_OPENER
// names a program that is run as the opener instead.
void OpenInViewer(const std::string& pathOrAddress, OpenerFollowUp follow);
// As OpenInViewer for a text file to be shown in the desktop's text editor:
// where the desktop names no program for the file's own type (text/csv, say)
// the one it names for text files (kPlainText) is started with the file,
// from its desktop entry. Returns what the desktop lacks when it names a
// program that can be started for neither (the opener is then tried all
// the same), else empty values.
struct UnservedText {
  std::string type;  // the file's type, which the desktop names no program for
  // The desktop entry of the text editor named for text files where it runs
  // only in a terminal, which the suite does not open; else empty.
  std::string terminalEditor;
};
UnservedText OpenInTextEditor(const std::string& path, OpenerFollowUp follow);

long CurrentProcessId();
bool ProcessIsRunning(long pid);
// Not running, or ended and only waiting for its parent to collect it.
bool ProcessHasEnded(long pid);
// The highest process id the system hands out.
long MaxProcessId();
// The name the system keeps for a running process (its program file's name,
// cut at 15 characters) and the name of its program file without folder and
// extension; each empty when it cannot be found out (another user's
// process, a system that hides them).
std::string ProcessName(long pid);
std::string ProcessProgramName(long pid);
// This computer's name; empty when unknown.
std::string HostName();
// When a running process began, in the system's clock ticks since the
// computer started: with the process id it names one process, where an id
// alone may by now be another's. Empty when it cannot be found out.
std::string ProcessStartTime(long pid);
// What tells this start of the computer from every other; empty when unknown.
std::string BootId();
// The login name of a user ("user 1001" when the system knows none).
std::string UserName(unsigned uid);

}  // namespace tav::ui
