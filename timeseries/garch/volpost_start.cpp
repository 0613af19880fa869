// The start of the re-estimation of the last regression with GARCH errors:
// the program returns to the post-estimation menu on every way out, reads
// the data set's header, and goes straight to the lag form.
#include <filesystem>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "forms/simplex_options.h"
#include "timeseries/garch/garch_forms.h"
#include "timeseries/garch/garch_plots.h"

namespace tav {

void RegisterVolpostForms() {
  RegisterGarchPlots();
  ui::RegisterForm("GARCH1", [] { return MakeGarch1(GarchRole::RegressionErrors); });
}

void StartVolpost() { S().ReturnModule = "POSTFIT"; }

void StartVolpostSession() {
  KeepSessionDataSetHeader();
  // Without the session text there is no estimated model to go on from.
  if (const auto unusable = UnusableFile(std::filesystem::path(kDataFolder) / kSessionTextFile)) {
    ShowMessage(HandOverFileRefusal(*unusable), 16, "Model with GARCH errors");
    EndModule();
  }
}

}  // namespace tav
