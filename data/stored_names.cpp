#include "data/stored_names.h"

#include <unordered_map>
#include <unordered_set>

#include "common/dataset_files.h"
#include "files/codepage.h"
#include "platform/text_case.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

// The name as the names file keeps it: Windows-1252, cut at a record's length.
std::string AsStored(const std::string& utf8) {
  std::string bytes = Utf8ToCp1252(utf8);
  if (bytes.size() > kNameRecordBytes) bytes.resize(kNameRecordBytes);
  return bytes;
}

// name + "_" + number, the name shortened so that the whole fits a record.
std::string Numbered(const std::string& stored, int number) {
  const std::string suffix = "_" + std::to_string(number);
  return stored.substr(0, kNameRecordBytes - suffix.size()) + suffix;
}

// A list of the first few items, and how many more there are.
std::string FirstFew(const std::vector<std::string>& items) {
  constexpr size_t kShown = 5;
  std::string s;
  for (size_t i = 0; i < items.size() && i < kShown; ++i) s += (i > 0 ? "; " : "") + items[i];
  if (items.size() > kShown) s += "; and " + std::to_string(items.size() - kShown) + " more";
  return s;
}

}  // namespace

StoredNames MakeStoredNames(const std::vector<std::string>& typed) {
  StoredNames out;
  std::vector<std::string> stored;
  stored.reserve(typed.size());
  for (const std::string& name : typed) {
    stored.push_back(AsStored(name));
    const std::string back = Cp1252ToUtf8(stored.back());
    if (back != name) out.notStoredAsTyped.emplace_back(name).append(" is stored as ").append(back);
  }
  // Every name of the file is taken before any is numbered, so that a new
  // name never repeats one that comes later.
  std::unordered_set<std::string> taken(stored.begin(), stored.end());
  std::unordered_set<std::string> seen;
  for (size_t j = 0; j < stored.size(); ++j) {
    if (seen.insert(stored[j]).second) continue;
    size_t first = 0;
    while (stored[first] != stored[j]) ++first;
    std::string renamed;
    for (int number = 2;; ++number) {
      renamed = Numbered(stored[j], number);
      if (taken.insert(renamed).second) break;
    }
    out.renamed.push_back("variable " + std::to_string(j + 1) + ", " + Cp1252ToUtf8(stored[j]) + ", is stored as " +
                          Cp1252ToUtf8(renamed) + ": variable " + std::to_string(first + 1) + " has that name");
    stored[j] = renamed;
  }
  out.names.reserve(stored.size());
  for (const std::string& s : stored) out.names.push_back(Cp1252ToUtf8(s));
  // Each name beside the first before it that folds alike.
  std::unordered_map<std::string, size_t> folded;
  for (size_t j = 0; j < out.names.size(); ++j) {
    const auto [at, first] = folded.try_emplace(ui::FoldCase(TrimBlanks(out.names[j])), j);
    if (!first) out.differInCaseOnly.push_back(out.names[at->second] + " and " + out.names[j]);
  }
  return out;
}

std::vector<std::string> StoredNameWarnings(const StoredNames& names) {
  std::vector<std::string> w;
  if (!names.notStoredAsTyped.empty())
    w.push_back("Warning: the data set's character set (Windows-1252) lacks characters of " +
                std::string(names.notStoredAsTyped.size() == 1 ? "a variable name" : "some variable names") +
                ", which are stored with \"?\" in their place: " + FirstFew(names.notStoredAsTyped) + ".");
  if (!names.renamed.empty())
    w.push_back("Warning: variable names occur more than once; they are stored so that no two are alike: " +
                FirstFew(names.renamed) + ".");
  if (!names.differInCaseOnly.empty())
    w.push_back("Warning: variable names differ only in the case of letters: " + FirstFew(names.differInCaseOnly) +
                ". They are stored as different variables, but the programs that take a name without regard to case "
                "(the renaming and the arranging of variables among them) take each pair for one name: rename one "
                "of them, in the file or once the data set is installed.");
  return w;
}

}  // namespace tav
