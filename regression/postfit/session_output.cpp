/*
 * Appends the given lines to the session text in the data folder, reporting success.
 */
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "regression/postfit/postfit_windows.h"

namespace tav {

bool AppendToSessionOutput(const std::vector<std::string>& lines) {
  return AppendSessionLines(DataFolderFile(kSessionTextFile), lines);
}

}  // namespace tav
