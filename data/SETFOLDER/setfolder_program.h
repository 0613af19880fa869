#pragma once
// What the forms of SETFOLDER share.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace tav {

// The folders of HISTORY.TXT (made from STARTDIR when it is missing) that
// still hold a data folder, without the current start-up folder, at most 10.
std::vector<std::string> RecentStartFolders();
// HISTORY.TXT holding exactly these folders, in order.
void RewriteFolderHistory(const std::vector<std::string>& folders);

// Makes folder the start-up folder: STARTDIR, the session and the current
// folder. False when STARTDIR cannot be written or the folder entered.
bool ChooseStartFolder(const std::string& folder);

// Cancel on the first form: STARTDIR names the folder the program began
// with again, and the main program is started.
[[noreturn]] void LeaveSetFolder();

std::unique_ptr<ui::Form> MakeTldat0();
std::unique_ptr<ui::Form> MakeTldat1();
std::unique_ptr<ui::Form> MakeTldatManual();
std::unique_ptr<ui::Form> MakeTldat2();

}  // namespace tav
