#pragma once
// The name rule of the data set as its files see it: CheckNewName's rule,
// and a name the files can hold whole. The files keep one byte a character
// in Windows-1252; a character the code page lacks would be written as "?",
// so two names that differ only there would become one.
#include <string>
#include <string_view>
#include <vector>

#include "num/editing/variable_names.h"

namespace tav {

// OutsideCodePage when the trimmed name holds a character Windows-1252
// lacks; otherwise CheckNewName(names, name, index), without regard to the
// case of any letter (ui::FoldCase).
NameProblem CheckDataSetName(const std::vector<std::string>& names, std::string_view name, int index = -1);

// The user's message for the problem CheckDataSetName found in name ("" for
// None); the code-page message names the first character refused.
std::string DataSetNameMessage(NameProblem problem, std::string_view name);

}  // namespace tav
