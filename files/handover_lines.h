#pragma once
// The lines of the suite's hand-over files: one value a line, a text between
// double quotes or a number without them, lines ended by CR LF; texts in the
// Windows code page on disk and UTF-8 inside. Readers also accept LF line
// ends. Shared by the readers and writers of the hand-over files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/read_failure.h"

namespace tav {

// The data folder, in the start-up folder of every program.
inline constexpr const char* kDataFolderName = "TAVOLIN.DAT";

// The data folder's file of that name, relative to the start-up folder (the
// current folder), in the spelling it has on disk when it exists.
std::filesystem::path DataFolderFile(const std::string& name);
// The data folder itself, relative to the start-up folder, in the spelling
// it has on disk.
std::filesystem::path DataFolderPath();

// A written line's text: a quoted text, a number as NumToFileText writes it,
// a whole number as its digits.
std::string WrittenText(std::string_view utf8);
std::string WrittenNumber(double value);
std::string WrittenInteger(int value);

// Replaces the file with the lines, each ended by CR LF, by writing beside it
// and renaming; false (and the old file untouched) on failure.
bool ReplaceWithLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Written lines made straight into the bytes of their file, each ended by
// CR LF, without a string of their own: the same bytes as the lines above
// give, for the files that hold a number a value of every observation and
// so take hundreds of thousands of lines.
// The texts of the values written lately, by the values' bits: the lags of
// a series are written once for every lag and equation, and a value met
// again is copied rather than turned into text anew.
class NumberTextMemo {
 public:
  NumberTextMemo();
  // Appends the value's written text to out.
  void append(std::string& out, double value);

 private:
  struct Entry {
    std::uint64_t bits = 0;  // +0, whose text "0" an empty entry holds
    std::uint8_t size = 1;
    char text[39] = {'0'};
  };
  std::vector<Entry> entries_;
};

class WrittenLines {
 public:
  void number(double value);
  void number(double value, NumberTextMemo& memo);
  void integer(int value);
  // Numbers on one line, separated by commas ("1.5,-.25").
  void numbers(std::initializer_list<double> values);
  void integers(std::initializer_list<int> values);
  // A quoted text, in the Windows code page.
  void text(std::string_view utf8);
  void reserve(std::size_t bytes) { bytes_.reserve(bytes); }
  void clear() { bytes_.clear(); }
  std::size_t size() const { return bytes_.size(); }
  std::string_view bytes() const { return bytes_; }

 private:
  void put(double value);
  void putInteger(int value);
  std::string bytes_;
};
bool ReplaceWithWrittenLines(const std::filesystem::path& path, const WrittenLines& lines);
// Replaces the file with head's lines and then those of rows 0 to rows - 1,
// row(lines, t) adding row t's: made a block of rows at a time, so that the
// file is written while it is made and never held whole.
bool ReplaceWithRows(const std::filesystem::path& path, const WrittenLines& head, std::size_t rows,
                     const std::function<void(WrittenLines&, std::size_t)>& row);

// The most a hand-over file and one of its lines may hold: far more than
// any writer of the suite writes (a line holds one number or name, a model
// line a formula of a text box), so that a file of that name that holds
// something else is refused before it takes the program's time and memory.
inline constexpr std::size_t kHandOverFileLimit = std::size_t{64} << 20;
inline constexpr std::size_t kHandOverLineLimit = 65536;
// The causes that the readers give for a file or a line beyond those limits.
std::string FileTooLargeCause();
std::string LineTooLongCause(std::size_t lineNumber);

// The lines of a file as they stand on disk (Windows code page), each ended
// by CR LF or LF. A failure, with its cause for the messages that name the
// file, when the file cannot be read, when it or one of its lines is beyond
// the limits above, and when its last line has no end: the writers end
// every line, so such a file was cut short.
ReadResult<std::vector<std::string>> ReadLines(const std::filesystem::path& path);

// The failure of a file that could not be opened or read, with the cause
// the opening gave: Missing when there is no file of that name,
// NotRegularFile when there is something else (a folder, a FIFO).
ReadFailure UnreadFileFailure(const std::filesystem::path& path, std::string cause);
// What keeps a hand-over file from being read at all, found without reading
// it: missing, not a regular file, empty. nullopt for a file worth reading.
std::optional<ReadFailure> UnusableFile(const std::filesystem::path& path);
// The failure of a file cut short and of one beyond the limits, in the
// words every hand-over reader uses.
ReadFailure CutShortFailure(const std::filesystem::path& path);
ReadFailure EmptyFileFailure(const std::filesystem::path& path);
ReadFailure LongLineFailure(const std::filesystem::path& path, std::size_t lineNumber);

// Reading one written line. A text line: blanks around it allowed, double
// quotes at its start and end removed (a line without them is taken as it
// stands), converted to UTF-8. A number: blanks around, an optional sign,
// with or without a zero before the decimal point, an exponent; nullopt for
// anything else, and for a number that is not finite or beyond the range of
// a double (1E+400): no writer writes one, and a NaN taken in would make
// every result computed from it NaN without a word. A whole number: digits
// with an optional sign, within the 16-bit range the files use.
std::string TextOfLine(std::string_view line);
std::optional<double> NumberOfLine(std::string_view line);
// Why NumberOfLine refuses the line: "holds no number", "holds a number
// that is not finite", "holds a number out of range".
std::string NoNumberCause(std::string_view line);
// The failure of the file at that line (counted from 1) which NumberOfLine
// refused: "line 7 holds a number that is not finite".
ReadFailure NoNumberFailure(const std::filesystem::path& path, std::size_t lineNumber, std::string_view line);
// The number of LF bytes in bytes: the lines of a file whose last line is
// ended. Eight bytes at a time, as a megabyte-long hand-over file is counted
// before it is read.
std::size_t CountLineEnds(std::string_view bytes);
std::optional<int> IntegerOfLine(std::string_view line);

// NumberOfLine with the cause of a refusal (NoNumberCause) in why, for a
// message that names the file and the line.
std::optional<double> FiniteNumberOfLine(std::string_view line, std::string& why);

}  // namespace tav
