#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/session.h"
#include "common/session_header.h"
#include "data/editing/REORDER/reorder_forms.h"
#include "files/fit_series_files.h"
#include "forms/model_form_support.h"

namespace tav {

std::string ReorderTitle() { return "Tavolin module " + ProgramName(); }

bool OverwriteWithReordered(const DataSetContents& reordered, const std::vector<std::string>& note) {
  const DataSetReplacement r = ReplaceDataSet(CurrentValuesFile().parent_path(), S().WorkFolder, reordered);
  if (!ReportDataSetReplacement(r)) return false;
  const std::string bytes = SessionTextBytes(note);
  std::string cause;
  if (!AppendToOutputFile(OutputTextPath(), bytes, &cause)) model_forms::ReportUnappendedOutput(cause, bytes);
  return true;
}

}  // namespace tav
