#include "regression/POSTFIT/postfit_state.h"

#include "common/form_display.h"
#include "files/fit_series_files.h"
#include "platform/files.h"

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

}  // namespace tav::postfit
