#include "data/edited_data_set.h"

#include "common/dataset_files.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/fit_series_files.h"
#include "forms/model_form_support.h"

namespace tav {

bool ReplaceCurrentDataSet(const DataSetContents& edited, const std::vector<std::string>& note) {
  if (!ReportDataSetReplacement(ReplaceDataSet(CurrentValuesFile().parent_path(), S().WorkFolder, edited)))
    return false;
  if (note.empty()) return true;
  const std::string bytes = SessionTextBytes(note);
  std::string cause;
  if (!AppendToOutputFile(OutputTextPath(), bytes, &cause)) model_forms::ReportUnappendedOutput(cause, bytes);
  return true;
}

}  // namespace tav
