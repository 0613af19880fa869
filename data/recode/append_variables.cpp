#include "data/recode/append_variables.h"

#include <limits>

#include "common/dataset_rewrite.h"
#include "common/dialogs.h"
#include "common/session.h"
#include "data/dataset_merge.h"
#include "files/fit_series_files.h"
#include "files/output_text_file.h"
#include "files/variable_name_rule.h"
#include "forms/model_form_support.h"
#include "forms/unappended_text.h"
#include "platform/ui.h"
#include "text/core/numtext.h"

namespace tav {

namespace fs = std::filesystem;

std::string NameRefusal(const std::vector<std::string>& existing, const std::vector<std::string>& newNames) {
  std::vector<std::string> given;
  for (const std::string& name : newNames) {
    const NameProblem held = CheckDataSetName(existing, name);
    if (held == NameProblem::OutsideCodePage) return DataSetNameMessage(held, name);
    if (held == NameProblem::Blank) return "A new variable needs a name: a blank name cannot be given.";
    if (held == NameProblem::Duplicate)
      return "The data set already holds a variable named " + TrimmedName(name) +
             ": a second one of that name cannot be added.";
    if (CheckDataSetName(given, name) == NameProblem::Duplicate)
      return "Two new variables would both be named " + TrimmedName(name) + ".";
    given.push_back(name);
  }
  return {};
}

AppendResult AppendVariables(const fs::path& values, const fs::path& names, const std::vector<std::string>& newNames,
                             const Eigen::MatrixXd& newValues, double missingCode, const ProgressCallback& progress,
                             const MissingCodeConsent& consent) {
  const std::string unchanged = " Nothing was appended; the data set is unchanged.";
  auto read = ReadDataSetContents(values, names);
  if (!read) {
    const std::string cause = ReadCauseOf(read.failure());
    return {false, "The data set cannot be read (" + (cause.empty() ? values.string() : cause) + ")." + unchanged, {}};
  }
  DataSetContents& c = *read;
  if (newValues.cols() != static_cast<Eigen::Index>(newNames.size()) || newValues.rows() != c.header.n)
    return {false,
            "The new variables do not have the data set's " + std::string(TrimBlanks(NumToText(c.header.n))) +
                " observations." + unchanged,
            {}};
  // The count first: the name checks compare every pair of names.
  const Eigen::Index k = c.values.cols() + newValues.cols();
  if (k > std::numeric_limits<int16_t>::max())
    return {
        false, "A data set holds at most 32767 variables; this one has" + NumToText(c.header.k) + "." + unchanged, {}};
  if (const std::string refusal = NameRefusal(c.names, newNames); !refusal.empty())
    return {false, refusal + unchanged, {}};

  DataSetContents m;
  m.header = c.header;
  m.header.k = static_cast<int16_t>(k);
  if (m.header.missingCode == 0 && missingCode != 0 && (newValues.array() == missingCode).any()) {
    const std::string code(TrimBlanks(NumToText(missingCode)));
    if ((c.values.array() == missingCode).any())
      return {false,
              "The data set has no missing value code, and the code " + code +
                  " that the new variables' missing values would hold is a value of the data set already." + unchanged,
              {}};
    if (!consent || !consent("The data set has no missing value code yet. The missing values of the new variables "
                             "will hold the code " +
                             code + ", which the data set keeps from now on. Append the variables?"))
      return {false, "", {}};
    m.header.missingCode = missingCode;
  }
  m.values.resize(c.values.rows(), k);
  m.values << c.values, newValues;
  m.names = std::move(c.names);
  m.names.insert(m.names.end(), newNames.begin(), newNames.end());
  m.comment = std::move(c.comment);
  const DataSetReplacement installed =
      ReplaceDataSet(DataFolderOf(values), S().WorkFolder, m, MergedDataWording(), progress);
  return {installed.outcome != ReplaceOutcome::Unchanged, installed.message, installed.notice};
}

bool MergeDataFiles(ui::Form& form, ui::Control& label, const std::vector<std::string>& newNames,
                    const Eigen::MatrixXd& newValues, double missingCode, const std::vector<std::string>& note) {
  const std::string caption = label.caption();
  form.setEnabled(false);
  form.setMousePointer(11);
  const AppendResult r = AppendVariables(
      CurrentValuesFile(), CurrentNamesFile(), newNames, newValues, missingCode,
      [&](int percent) {
        label.setCaption(" Writing the data to random access files: Done " + FormatNum(percent, "##0") + "%");
      },
      [&](const std::string& question) {
        form.setEnabled(true);
        form.setMousePointer(0);
        const bool yes = MessageBox(question, 4, "Tavolin module RECODE") == kYes;
        form.setEnabled(false);
        form.setMousePointer(11);
        return yes;
      });
  label.setCaption(caption);
  form.setEnabled(true);
  form.setMousePointer(0);
  if (!r.message.empty())
    ShowMessage(r.message, 48, r.appended ? "Tavolin module RECODE" : "Error while merging files");
  ReportCsvCopyNotice(r.notice);
  if (r.appended && !note.empty()) {
    const OutputAppend appended =
        AppendOutputText(CurrentValuesFile().parent_path() / kOutputTextFile, SessionTextBytes(note));
    SayUnappendedText(appended, "The text", "Module " + ProgramName());
  }
  return r.appended;
}

}  // namespace tav
