#pragma once
// Leaving the suite from ABOUT, as the main program's own exit does: the
// window state is kept for the next session, the session files of the data
// and work folders are deleted (unless the developer marker keeps them), and
// no program of the suite is left active. Nothing else is touched: the data
// set, the output text and the user's other files stay.
#include <string>

#include "common/folders.h"

namespace tav::about {

using tav::kKeepTempMarkerFile;
using tav::kLastMenuFile;
using tav::kReloadMarkerFile;

// Deletes the session files: Global.var and LASTMENU.TXT of the work
// folder and the *.TMP files of the data folder and of the work folder.
// Errors are passed over: a file that cannot be deleted stays.
void DeleteSessionFiles(const std::string& workFolder, const std::string& dataFolder);

// The whole end of the suite; does not return.
[[noreturn]] void QuitSuite(const std::string& dataFolder);

}  // namespace tav::about
