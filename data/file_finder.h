#pragma once
// The file finder: the dialog "FindFile" through which an import program
// finds the file to import. The caller fills FileFinder() and shows the form
// by name; a chosen file's full path is left in FileFinder().answer (and in
// the answer file when one is named) before the next form is shown.
#include <string>
#include <vector>

namespace tav {

struct FileFinderSettings {
  std::string pattern;     // initial pattern text ("*.CSV"); empty: the user types one
  std::string title;       // the title label's text; empty: " Find a CSV file"
  std::string nextForm;    // shown after a file is chosen
  int viewMode = 1;        // 1: the view/choose check boxes are offered
  std::string answerFile;  // the chosen path is also written here, quoted; empty: no file
  std::string answer;      // the result: the chosen file's full path
};

FileFinderSettings& FileFinder();

// Registers the form "FindFile" (RegisterInstallationForms does it too).
void RegisterFileFinderForm();

// The pattern text as the finder accepts it: trimmed, line breaks turned
// into ";", leading and trailing ";" removed, "*.*" when nothing is left.
std::string NormalizePatternText(const std::string& text);

// 1 when two of the paths end in the same file name, else 0.
int FoundNamesRepeat(const std::vector<std::string>& paths);

// Folders a search of the whole file system passes over: kernel and device
// trees that hold no user files and never end.
bool IsSystemTree(const std::string& folder);

}  // namespace tav
