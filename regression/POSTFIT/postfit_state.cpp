#include "regression/POSTFIT/postfit_state.h"

#include "common/dialogs.h"
#include "common/fit_series_files.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/process.h"
#include "text/core/numtext.h"

namespace tav::postfit {

PostfitState& P() {
  static PostfitState state;
  return state;
}

std::string DataFolder() { return ui::ResolveCase(kDataFolderName); }

std::string DataFile(const std::string& name) { return ui::ResolveCase(ui::JoinPath(DataFolder(), name)); }

void ShowPostfitMenu() {
  ui::SetScreenMousePointer(11);
  ShowMainForm("FPostfit");
  ui::SetScreenMousePointer(0);
}

bool StartSuiteProgram(const std::string& name) {
  const std::string path = ProgramPath(name);
  if (FileExists(path) == 0) {
    ShowMessage("Program " + UpperCase(path) + " not found!", 0, "Error in module " + ProgramName());
    return false;
  }
  DeleteActiveModule();
  if (ui::Form* frame = ui::FrameWindow()) SaveWindowPos(*frame);
  std::string cause;
  if (!ui::StartProgram(path, {S().WorkFolder}, &cause)) {
    WriteActiveModule();
    ShowMessage("Program " + path + " could not be started (" + cause + ")!", 0, "Error in module " + ProgramName());
    return false;
  }
  ui::ExitProgram(0);
  return true;
}

bool AppendToSessionText(const std::vector<std::string>& lines) {
  return AppendSessionLines(DataFile(kSessionTextFile), lines);
}

}  // namespace tav::postfit
