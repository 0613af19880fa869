/*
 * Puts the code-page test in front of the general name rule, in the check and in the message
 * alike, so a name that breaks both rules is reported as OutsideCodePage.
 */
#include "files/variable_name_rule.h"

#include "files/codepage.h"
#include "platform/text_case.h"

namespace tav {

NameProblem CheckDataSetName(const std::vector<std::string>& names, std::string_view name, int index) {
  if (!FirstCharacterOutsideCp1252(TrimmedName(name)).empty()) return NameProblem::OutsideCodePage;
  return CheckNewName(names, name, index, ui::FoldCase);
}

std::string DataSetNameMessage(NameProblem problem, std::string_view name) {
  if (problem != NameProblem::OutsideCodePage) return NameProblemMessage(problem);
  // The name is trimmed just as in the check, so the character quoted is the one that was refused.
  return "The character \"" + FirstCharacterOutsideCp1252(TrimmedName(name)) +
         "\" cannot be kept in a variable name: the data set's files hold only the characters of Windows-1252. "
         "Enter another name.";
}

}  // namespace tav
