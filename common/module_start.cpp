#include "common/module_start.h"

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "platform/app.h"
#include "platform/process.h"
#include "platform/ui.h"

namespace tav {

bool StartModule(const std::string& programName) {
  DeleteActiveModule();
  const std::string path = ProgramPath(programName);
  // Linux paths are case-sensitive: the path is shown as it is spelled.
  if (FileExists(path) == 1 && ui::StartProgram(path, {S().WorkFolder})) {
    if (ui::Form* frame = ui::FrameWindow()) SaveFrameState(*frame);
    ui::ExitProgram(0);
  }
  ShowMessage("Program " + path + " not found!", 0, "Error in module " + ProgramName());
  if (S().TestRun != 1) WriteActiveModule();
  return false;
}

}  // namespace tav
