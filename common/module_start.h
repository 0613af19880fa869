#pragma once
// Handing over to another program of the suite: an estimation program
// starts the post-estimation menu, which starts the programs of its items.
#include <string>

namespace tav {

// Starts the program of the main folder (ProgramPath) on the work folder
// and ends this one; does not return then. When the program file is missing
// (or cannot be run) it shows "Program <path> not found!" under "Error in
// module <this program>", takes the work-folder guard again and returns
// false: the caller stays and must leave its window usable.
bool StartModule(const std::string& programName);

}  // namespace tav
