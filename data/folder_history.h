#pragma once
// The work-folder files that tell every program where the user works:
// STARTDIR (the current start-up folder) and HISTORY.TXT (the start-up
// folders used recently, newest first), and the clean-up that closes every
// installation of a new data set.
#include <string>
#include <vector>

#include "files/folder_history_file.h"

namespace tav {

// Removes the staged data set from the work folder: INPUT.CSV, INPUT1.RAN
// and INPUT2.RAN, each only when it is there and not empty. Nothing else of
// the work folder is touched. Errors are ignored.
void DeleteStagedFiles();

// Rewrites HISTORY.TXT with the current start-up folder (S().StartFolder)
// at its head, followed by the earlier folders that still hold a data
// folder TAVOLIN.DAT (or cannot be checked), newest first, no folder twice.
// Errors are ignored.
void UpdateFolderHistory();

// The folders of HISTORY.TXT, quotes stripped and trimmed, in file order;
// empty when the file is missing. For the data-folder program.
std::vector<std::string> ReadFolderHistory();

// STARTDIR: writes the folder in quoted form (CR LF), then copies STARTDIR
// to STARTDIR.TMP. False when STARTDIR cannot be written.
bool WriteStartDirFile(const std::string& folder);

// STARTDIR written where a program leaves or turns back (Cancel, Leave, a
// failed installation): when it cannot be written the user is told, as
// the next program would otherwise start in the folder it last named.
void WriteStartDirFileOrSay(const std::string& folder);

}  // namespace tav
