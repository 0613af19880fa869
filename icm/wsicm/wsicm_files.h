#pragma once
// The report of a GARCH hand-over file that the WSICM forms cannot use.
#include <string>

#include "files/garch_files.h"

namespace tav {

// "File TAVOLIN.DAT\<name> is absent or invalid!" under the program's name,
// with the cause the reader gave in parentheses, then the program ends and
// the main program starts.
[[noreturn]] void GarchFileError(const ReadFailure& failure);

}  // namespace tav
