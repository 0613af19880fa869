#include "common/program_hooks.h"

#include <filesystem>

#include "common/folders.h"
#include "common/form_display.h"
#include "common/selection_settings.h"
#include "files/session_file_names.h"
#include "platform/app.h"
#include "platform/files.h"

namespace tav {
namespace {
std::function<void()>& RestartHook() {
  static std::function<void()> hook;
  return hook;
}
std::function<void()>& RestartShow() {
  static std::function<void()> show;
  return show;
}
bool& RestartDeletes() {
  static bool on = true;
  return on;
}
}  // namespace

void SetRestartDeletesHandOverFiles(bool on) { RestartDeletes() = on; }

void SetRestartHook(std::function<void()> hook) { RestartHook() = std::move(hook); }

void SetRestartShow(std::function<void()> show) { RestartShow() = std::move(show); }

void RestartVariableSelection() {
  ui::Post([] {
    if (RestartHook()) RestartHook()();
    Sel().SelectionSummary.clear();  // the description of the model being specified
    if (RestartDeletes()) DeleteHandOverFiles();
    if (RestartShow())
      RestartShow()();
    else
      ShowFormByName("SelVar1");
  });
}

void DeleteHandOverFiles() {
  // No file need match: a pattern that finds none deletes nothing and is no
  // error, so no empty TMP.TMP is made first for it to find.
  ui::DeleteMatching(kDataFolder, kHandOverFilePattern);
}

}  // namespace tav
