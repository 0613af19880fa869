#pragma once
// The message the suite shows for a failed read (files/read_failure.h),
// and the end of the program on one, for forms and programs.
#include <string>

#include "files/read_failure.h"

namespace tav {

struct ReadFailureMessage {
  std::string text;  // CR LF between lines
  std::string title;
};

// The message the running program shows for the failure: the whole-file
// failures name the file(s) under "Tavolin module <program>", followed by
// the cause in parentheses when it is known; the record
// readers' failures are fatal errors that name the routine, the numbers
// asked for and the file, and say the module will be aborted.
ReadFailureMessage MessageFor(const ReadFailure& failure);

// What a program says when it cannot go on without a hand-over file of the
// data folder: "File TAVOLIN.DAT\U.TMP is missing. Tavolin cannot
// continue." when there is no such file, and for any other failure the cause
// the reader gave: "File TAVOLIN.DAT\U.TMP cannot be used (a folder, not a
// file). Tavolin cannot continue."
std::string HandOverFileRefusal(const ReadFailure& failure);

// Shows MessageFor(failure), then ends the program as EndModule does. For
// forms and programs, where a failed read leaves nothing to go on with.
[[noreturn]] void EndOnReadFailure(const ReadFailure& failure);

}  // namespace tav
