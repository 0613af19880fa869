/*
 * Ends the whole suite, not just this module: window state is saved first, then session files are
 * cleared, and the process exits last.
 */
#include "main/ABOUT/suite_exit.h"

#include <filesystem>

#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "files/list_file.h"
#include "files/session_file_names.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace tav::about {
namespace fs = std::filesystem;

void DeleteSessionFiles(const std::string& workFolder, const std::string& dataFolder) {
  std::error_code ec;
  fs::remove(InFolder(workFolder, kGlobalVarFile), ec);
  fs::remove(InFolder(workFolder, kLastMenuFile), ec);
  // An empty dataFolder means there is no data folder to clean; the work folder is cleaned in
  // either case.
  if (!dataFolder.empty()) ui::DeleteMatching(dataFolder, kHandOverFilePattern);
  ui::DeleteMatching(workFolder, kHandOverFilePattern);
}

void QuitSuite(const std::string& dataFolder) {
  const Session& s = S();
  if (ScreenScale() > 1.0) {
    WriteFullSizeFile(InFolder(s.WorkFolder, kFullSizeFile), s.FullSize);
    if (ui::Form* frame = ui::FrameWindow()) SaveWindowPos(*frame);
  }
  ui::SetScreenMousePointer(11);
  // Only a result of exactly 1 keeps the session files.
  if (KeepTempMarkerExists(s.MainFolder) != 1) DeleteSessionFiles(s.WorkFolder, dataFolder);
  // A reload marker asks the next main program to keep Global.var; a
  // session ended here leaves none behind.
  std::error_code ec;
  // Stands outside the marker test above, so the reload marker goes even when the session files
  // are kept.
  fs::remove(InFolder(s.WorkFolder, kReloadMarkerFile), ec);
  DeleteActiveModule();
  ui::SetScreenMousePointer(0);
  ui::ExitProgram(0);
}

}  // namespace tav::about
