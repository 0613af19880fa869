// BOXPOST's start: the program returns to the post-estimation menu, and
// leaves at once when the data set or the session text is missing.
#include <filesystem>

#include "common/folders.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "forms/simplex_options.h"
#include "timeseries/boxpost/boxpost_forms.h"
#include "timeseries/garch/garch_forms.h"

namespace tav {

void RegisterBoxpostForms() {
  ui::RegisterForm("SARMAE1", MakeSarmae1);
  ui::RegisterForm("SARMAE2", MakeSarmae2);
}

void StartBoxpost() { S().ReturnModule = "POSTFIT"; }

void StartBoxpostSession() {
  KeepSessionDataSetHeader();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::string(kDataFolder) + "/" + kSessionTextFile, ec)) EndModule();
}

}  // namespace tav
