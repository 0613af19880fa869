#pragma once
// Variable names as a new data set stores them: one byte a character in
// Windows-1252, at most 500 characters, and no two alike, so that no
// variable of the file can be taken for another.
#include <string>
#include <vector>

namespace tav {

struct StoredNames {
  std::vector<std::string> names;  // as stored, in UTF-8
  // For the user, one line each: a name whose characters the code page
  // lacks ("Δx is stored as ?x"), and a name that was there before
  // ("variable 3, x, is stored as x_2: variable 1 has that name").
  std::vector<std::string> notStoredAsTyped;
  std::vector<std::string> renamed;
  // Names that differ only in the case of letters ("income and INCOME"),
  // which the programs that take a name without regard to case (the
  // suite's one folding, ui::FoldCase) take for one.
  std::vector<std::string> differInCaseOnly;
};

// The names of a file, in order. A character the code page lacks becomes
// "?" as the writer stores it; a name equal to one before it gets the
// first of "_2", "_3", ... that makes it unlike every other name.
StoredNames MakeStoredNames(const std::vector<std::string>& typed);

// What the user is told before such names are installed: one warning for
// the names the code page lacks characters of, one for those renamed, one
// for those that differ only in case (none when all are stored as typed).
std::vector<std::string> StoredNameWarnings(const StoredNames& names);

}  // namespace tav
