#pragma once
// The session text (OUTPUT.TMP) as the post-estimation menu shows it, and
// its transfer to the output text OUTPUT.TXT. A session text too long for
// the menu's text box has its first half moved to OUTPUT.TXT at once, under
// the session's header (the rest gets its own at the session's end); the
// number of lines so moved is recorded beside it (OUTPUTMOVED.TMP), so that
// a later showing and the final transfer append every line once.
//
// The record is written before the move as well, and before the final
// append at the session's end: a move under way is recorded with the size
// OUTPUT.TXT had before it, so that a move that a killed program left half
// done or unrecorded is cut back and made again, never doubled.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/session_header.h"
#include "files/read_failure.h"
#include "files/session_file_names.h"

namespace tav {

// What the menu's text box holds at most (characters).
inline constexpr std::size_t kSessionTextCapacity = 65535;

struct SessionTextView {
  std::string text;               // for the text box, lines ended by CR LF
  std::vector<std::string> move;  // lines to append to OUTPUT.TXT now
  int moved = 0;                  // lines of the session text in OUTPUT.TXT afterwards
};

// lines: OUTPUT.TMP; alreadyMoved: its leading lines that OUTPUT.TXT holds.
// The lines after them are shown when they fit, with no notice; otherwise
// the first half of them (rounded half to even, the cut moved to the nearest
// blank line so that a block of lines stays whole) goes to OUTPUT.TXT, and
// the rest is shown under a notice that says so.
SessionTextView ArrangeSessionText(const std::vector<std::string>& lines, int alreadyMoved,
                                   std::size_t capacity = kSessionTextCapacity);

// OUTPUTMOVED.TMP: line 1 the lines moved; while a move is under way, line 2
// the lines moved once it is done and line 3 the size of OUTPUT.TXT before it.
struct MovedLinesRecord {
  int moved = 0;
  std::optional<int> pendingMoved;
  uint64_t sizeBefore = 0;
};
// No record is a record of 0 lines; nullopt when the record cannot be read or
// does not hold what it should.
std::optional<MovedLinesRecord> ReadMovedLines(const std::filesystem::path& dataFolder);
bool WriteMovedLines(const std::filesystem::path& dataFolder, const MovedLinesRecord& record);

// The lines of OUTPUT.TMP that OUTPUT.TXT holds, after a move that a killed
// program left under way has been cut back from OUTPUT.TXT. nullopt, with
// failure saying why, when that cannot be known or done.
std::optional<int> SettleMovedLines(const std::filesystem::path& dataFolder, std::string* failure);

// Arranges the session text for the text box and moves its first part to
// OUTPUT.TXT when it does not fit (recorded before and after). When the move
// cannot be made, nothing more is moved, the text box gets all lines not yet
// moved, and failure says why.
SessionTextView ShowSessionText(const std::filesystem::path& dataFolder, const std::vector<std::string>& lines,
                                std::string* failure, std::size_t capacity = kSessionTextCapacity);

// The session's end: the lines after the first moved go to OUTPUT.TXT under
// the session's header (sessionText: the file that holds them, renamed into
// the kept text when the disk takes no bytes), and then every line counts
// as moved. The append is recorded as under way before it is made, as a
// showing's move is: a program killed before the record says it is done
// has it cut back and made again by the next, never doubled. recorded is
// false when the record cannot be written after the append (the next
// showing then cuts it back and makes it again).
OutputAppend AppendRestOfSession(const std::filesystem::path& dataFolder, const std::vector<std::string>& lines,
                                 int moved, const std::filesystem::path& sessionText, bool& recorded);

// The session text of lineCount lines is in OUTPUT.TXT: every line counts
// as moved, so that a menu started again on the same estimate (after a
// program that the main menu starts on it) hands on only what came since.
// False when the record cannot be written.
bool HandOnSessionText(const std::filesystem::path& dataFolder, int lineCount);

// The lines, each with CR LF, in the Windows code page, as OUTPUT.TXT takes them.
std::string OutputTextBytes(const std::vector<std::string>& lines);

// What is said when OUTPUT.TMP cannot be read (failure), followed by what
// that leaves ("the session text is not shown").
std::string UnreadableSessionText(const ReadFailure& failure, std::string_view consequence);

}  // namespace tav
