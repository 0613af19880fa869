/*
 * Cleans up variable names, checks them against a list and words the outcome. CheckNewName puts
 * the candidate and the stored names through TrimmedName and then the caller's fold, so both sides
 * are compared in one form; NameProblemMessage turns its verdict into text. Nothing is kept
 * between calls.
 */
#include "num/editing/variable_names.h"

#include <algorithm>
#include <cstddef>

namespace tav {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string TrimmedName(std::string_view name) {
  std::size_t first = 0, last = name.size();
  while (first < last && IsBlank(name[first])) ++first;
  while (last > first && IsBlank(name[last - 1])) --last;
  return std::string(name.substr(first, last - first));
}

NameProblem CheckNewName(const std::vector<std::string>& names, std::string_view name, int index,
                         const CaseFold& fold) {
  const std::string wanted = TrimmedName(name);
  if (wanted.empty()) return NameProblem::Blank;
  const std::string folded = fold(wanted);
  for (std::size_t j = 0; j < names.size(); ++j) {
    // An index of -1 equals no j, so a new name meets the whole list. With a case fold, renaming
    // variable 0 of {"Age", "Sex"} to "AGE" skips entry 0 and passes, while " sex" meets entry 1
    // and is a duplicate.
    if (static_cast<int>(j) == index) continue;
    if (fold(TrimmedName(names[j])) == folded) return NameProblem::Duplicate;
  }
  return NameProblem::None;
}

std::string NameProblemMessage(NameProblem problem) {
  switch (problem) {
    case NameProblem::Blank:
      return "A variable name cannot be blank. Enter a name.";
    case NameProblem::Duplicate:
      return "This variable name already exists! Enter another name.";
    case NameProblem::None:
    // Shares the empty text with None, so an empty message alone does not show that the name was
    // accepted.
    case NameProblem::OutsideCodePage:
      break;
  }
  return {};
}

}  // namespace tav
