/*
 * Chains the data set replacement, its report to the user and the append of the note, so that a
 * failed replacement leaves the output text untouched.
 */
#include "data/edited_data_set.h"

#include "common/dataset_files.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/fit_series_files.h"
#include "forms/model_form_support.h"
#include "forms/unappended_text.h"

namespace tav {

bool ReplaceCurrentDataSet(const DataSetContents& edited, const std::vector<std::string>& note) {
  if (!ReportDataSetReplacement(ReplaceDataSet(CurrentValuesFile().parent_path(), S().WorkFolder, edited)))
    return false;
  if (note.empty()) return true;
  const OutputAppend appended = AppendOutputText(OutputTextPath(), SessionTextBytes(note));
  // The result stays true here: it speaks of the data set, not of the text.
  SayUnappendedText(appended, "The text", "Module " + ProgramName());
  return true;
}

}  // namespace tav
