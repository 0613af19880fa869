#pragma once
// The rules a variable name of the data set keeps: never blank, never the
// name of another variable of the same data set, whatever the case of its
// letters (the programs that select variables show names without regard to
// case, so two names that differ only in case cannot be told apart there).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Folds a UTF-8 name to the one case that comparisons without regard to
// case use. The layer that knows the letters of every script gives it
// (ui::FoldCase); the numerics know no more than their bytes.
using CaseFold = std::function<std::string(std::string_view)>;

// OutsideCodePage is found by CheckDataSetName (files/variable_name_rule.h),
// which adds what the data-set files can hold to the rule here.
enum class NameProblem { None, Blank, Duplicate, OutsideCodePage };

// The text without the blanks (spaces and tabs) before and after it.
std::string TrimmedName(std::string_view name);

// Whether name may be given to variable `index` (0-based) of names, or to a
// new variable when index is -1: the trimmed name is not empty, and equals
// no other variable's trimmed name once both are folded by fold (without
// regard to the case of any letter). The variable's own name, in whatever
// case, is no duplicate.
NameProblem CheckNewName(const std::vector<std::string>& names, std::string_view name, int index, const CaseFold& fold);

// The user's message for a blank or duplicate name ("" for None).
std::string NameProblemMessage(NameProblem problem);

}  // namespace tav
