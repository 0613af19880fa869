// BOXPOST's start: the program returns to the post-estimation menu, and
// leaves at once when the data set or the session text is missing.
#include <filesystem>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "forms/simplex_options.h"
#include "timeseries/boxpost/boxpost_forms.h"
#include "timeseries/boxpost/boxpost_road.h"
#include "timeseries/garch/garch_forms.h"

namespace tav {

void RegisterBoxpostForms() { ui::RegisterForm("SARMAE1", MakeSarmae1); }

void StartBoxpost() { S().ReturnModule = "POSTFIT"; }

void StartBoxpostSession() {
  KeepSessionDataSetHeader();
  // An empty session text is one to go on with; a missing one, or a folder
  // or FIFO of that name, is said before the program leaves.
  const auto unusable = UnusableFile(std::filesystem::path(kDataFolder) / kSessionTextFile);
  if (unusable && unusable->problem != ReadFailure::Problem::Empty) {
    ShowMessage(HandOverFileRefusal(*unusable), 16, kArmaErrorTitle);
    EndModule();
  }
}

}  // namespace tav
