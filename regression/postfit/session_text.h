#pragma once
// The session text (OUTPUT.TMP) as the post-estimation menu shows it, and
// its transfer to the output text OUTPUT.TXT. A session text too long for
// the menu's text box has its first half moved to OUTPUT.TXT at once; the
// number of lines so moved is recorded beside it (OUTPUTMOVED.TMP), so that
// a later showing and the final transfer append every line once.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tav {

// What the menu's text box holds at most (characters).
inline constexpr std::size_t kSessionTextCapacity = 65535;
inline constexpr const char* kMovedLinesFile = "OUTPUTMOVED.TMP";

struct SessionTextView {
  std::string text;               // for the text box, lines ended by CR LF
  std::vector<std::string> move;  // lines to append to OUTPUT.TXT now
  int moved = 0;                  // lines of the session text in OUTPUT.TXT afterwards
};

// lines: OUTPUT.TMP; alreadyMoved: its leading lines that OUTPUT.TXT holds.
// A text that fits and of which nothing was moved is shown whole; otherwise
// the first half of the lines (rounded half to even; at least what was
// moved before) goes to OUTPUT.TXT, the rest is shown under a notice.
SessionTextView ArrangeSessionText(const std::vector<std::string>& lines, int alreadyMoved,
                                   std::size_t capacity = kSessionTextCapacity);

// The record of moved lines in the data folder: 0 when absent or unreadable.
int ReadMovedLines(const std::filesystem::path& dataFolder);
bool WriteMovedLines(const std::filesystem::path& dataFolder, int moved);
// OUTPUT.TMP was replaced by a text that holds none of the moved lines.
void ForgetMovedLines(const std::filesystem::path& dataFolder);

// Appends the lines, each with CR LF, to the output text (created when
// absent), in the Windows code page. false when it cannot be written.
bool AppendToOutputText(const std::filesystem::path& outputText, const std::vector<std::string>& lines);

}  // namespace tav
