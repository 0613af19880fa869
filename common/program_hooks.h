#pragma once
// Routines every analysis program supplies for itself and the shared code
// calls: starting the variable selection again.
#include <functional>

namespace tav {

// What a program does beyond the common steps when the selection restarts
// (clearing its own flags).
void SetRestartHook(std::function<void()> hook);

// Starts the variable selection again: the program's own clearing, the
// description of the model emptied, every TAVOLIN.DAT/*.TMP deleted, and
// SelVar1 shown as the main form (or what the program shows in its place,
// SetRestartShow). Runs from the event loop, after the handler that
// asked for it has returned, so no form is destroyed under its own handler.
void RestartVariableSelection();
// A program whose variable selection starts from a menu of its own shows
// that menu on a restart instead of SelVar1.
void SetRestartShow(std::function<void()> show);
// Programs that only look at the data set have no hand-over files: their
// restart deletes nothing (on by default).
void SetRestartDeletesHandOverFiles(bool on);

// Removes the hand-over files of an earlier session: every
// TAVOLIN.DAT/*.TMP. Failures are ignored.
void DeleteHandOverFiles();

}  // namespace tav
