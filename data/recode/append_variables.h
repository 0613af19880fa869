#pragma once
// Appending new variables to the current data set: the one way RECODE's
// forms change it. The data set is read once, the new variables are put
// after the old ones, and the new pair replaces the old one through the
// pair commit (ReplaceDataSet, common/dataset_rewrite.h), so that a
// failure leaves the old data set whole.
#include <Eigen/Dense>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/dataset_files.h"

namespace tav::ui {
class Form;
class Control;
}  // namespace tav::ui

namespace tav {

// Why the new names cannot be given (empty when they can): a blank name, a
// name the data set already holds, or a name given twice, by the suite's one
// name rule (CheckDataSetName, files/variable_name_rule.h).
std::string NameRefusal(const std::vector<std::string>& existing, const std::vector<std::string>& newNames);

struct AppendResult {
  bool appended = false;  // the data set holds the new variables (also when its commit is pending)
  std::string message;    // for the user, when not appended or pending
  std::string notice;     // appended, with a CSV copy that could not follow (DataSetReplacement::notice)
};

// Appends the columns of newValues (n x count, missing values as
// missingCode) named newNames to the data set values/names. A data set
// without a missing-value code takes missingCode only when a new value is
// missing, and only when consent, asked the question, says yes: the code
// turns every value equal to it into a missing one, so it is refused (and
// nothing appended) when an old value equals it. Refused, with the data set
// unchanged: new names that NameRefusal refuses, a number of observations
// other than the data set's, more than 32767 variables in all, a data set
// that cannot be read; declined: nothing appended and no message.
using MissingCodeConsent = std::function<bool(const std::string& question)>;
AppendResult AppendVariables(const std::filesystem::path& values, const std::filesystem::path& names,
                             const std::vector<std::string>& newNames, const Eigen::MatrixXd& newValues,
                             double missingCode, const ProgressCallback& progress = {},
                             const MissingCodeConsent& consent = {});

// AppendVariables on the current data set from a form: the form is disabled
// and label shows the progress while it runs; the user is asked before a
// data set without a code takes missingCode; a refusal or a failure is
// shown. Once the programs read the enlarged data set, the note lines (when
// there are any) are appended to the output text, never before. True when
// the variables were appended.
bool MergeDataFiles(ui::Form& form, ui::Control& label, const std::vector<std::string>& newNames,
                    const Eigen::MatrixXd& newValues, double missingCode, const std::vector<std::string>& note = {});

}  // namespace tav
