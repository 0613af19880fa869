#include "num/editing/variable_names.h"

#include <algorithm>
#include <cstddef>

namespace tav {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

}  // namespace

std::string TrimmedName(std::string_view name) {
  std::size_t first = 0, last = name.size();
  while (first < last && IsBlank(name[first])) ++first;
  while (last > first && IsBlank(name[last - 1])) --last;
  return std::string(name.substr(first, last - first));
}

NameProblem CheckNewName(const std::vector<std::string>& names, std::string_view name, int index) {
  const std::string wanted = TrimmedName(name);
  if (wanted.empty()) return NameProblem::Blank;
  for (std::size_t j = 0; j < names.size(); ++j) {
    if (static_cast<int>(j) == index) continue;
    if (SameIgnoringCase(TrimmedName(names[j]), wanted)) return NameProblem::Duplicate;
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
    case NameProblem::OutsideCodePage:
      break;
  }
  return {};
}

}  // namespace tav
