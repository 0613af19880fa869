#pragma once
// The suite's space-delimited text data format, read by TEXTLOAD and
// written by programs that hand series on as text:
//
//   k m                 number of variables, missing-value code (m alone
//                       may be left out: 0, no missing values)
//   name 1 ... name k   one a line, trimmed
//   x(1,1) ... x(n,k)   the entries, observation by observation, separated
//                       by blanks; line breaks anywhere between entries
//
// A TAB counts as a blank. Lines end in CR LF as the suite writes them; a
// lone LF or CR is read as a line end too. The suite writes its texts in
// Windows-1252; a file from another program may be UTF-8, as text files on
// this desktop are: each line is read as UTF-8 when it is well-formed
// UTF-8, else as Windows-1252, and a UTF-8 byte-order mark is no part of
// line 1. A file in UTF-16 is refused by the name of its encoding.
#include <Eigen/Dense>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/codepage.h"

namespace tav {

// The lines of a text as stored (TABs kept, UTF-8); CR LF, LF and CR all
// end a line; a final line end adds no empty line.
std::vector<std::string> SpaceDelimitedLines(std::string_view bytes);

// What line 1 says.
struct SpaceDelimitedHeader {
  bool valid = false;     // k is an integer of 16 bits
  std::string kText;      // the text before the first blank
  std::string mText;      // the rest, trimmed; "0" when the line holds k alone
  bool mAssumed = false;  // the line held k alone
  int16_t k = 0;
};
// line as stored: it is trimmed of blanks before its TABs become blanks, so
// a line that begins with a TAB holds no k.
SpaceDelimitedHeader ReadSpaceDelimitedHeader(std::string_view line);

struct SpaceDelimitedData {
  enum class Status {
    Read,
    Empty,                 // no line at all
    NoVariableCount,       // line 1 gives no k
    NoVariables,           // k is 0 or negative
    BadMissingCode,        // m is no number
    TooFewNames,           // the file ends among the names
    BadEntry,              // an entry is no number
    NotWholeObservations,  // the entries are not a multiple of k
    NoObservations,        // names and no entries
    TooManyObservations,   // more than 32767
    Encoding,              // line 1 is UTF-16, or holds zero bytes (encoding)
    ZeroByte,              // a line holds a zero byte (badLine, badEntry, badText the text before it)
  } status = Status::Empty;
  TextStart encoding = TextStart::Plain;
  int16_t k = 0;
  double missingCode = 0.0;
  std::vector<std::string> names;
  long long entries = 0;   // counted
  Eigen::MatrixXd values;  // n x k
  std::string badText;     // BadMissingCode, BadEntry: the text
  long long badLine = 0;   // BadEntry: its line (from 1)
  long long badEntry = 0;  // ZeroByte: the entry of the line (from 1), 0 on line 1 or a name's line
};

// Reads an entry's (or the missing-value code's) text; nullopt when it is
// no number. The default reads with "." or "," as the decimal mark.
using EntryReader = std::function<std::optional<double>(const std::string& text)>;

// Reads a whole file's bytes. Every failure leaves a status that says which.
SpaceDelimitedData ReadSpaceDelimitedText(std::string_view bytes, const EntryReader& readEntry = {});

// The same, read from the file a block at a time: the file is never held
// whole, and the entries beyond what a data set can hold are counted, not
// kept. false, with cause, when the file cannot be opened or read.
bool ReadSpaceDelimitedFile(const std::filesystem::path& path, SpaceDelimitedData& data,
                            const EntryReader& readEntry = {}, std::string* cause = nullptr);

// The first lines of a file as a preview shows them: at most k + 11 lines
// (50 while line 1 gives no k), each cut to kPreviewLineWidth characters,
// from at most the first kPreviewBytes of the file.
inline constexpr std::size_t kPreviewLineWidth = 1000;
inline constexpr std::size_t kPreviewBytes = std::size_t{4} << 20;
struct SpaceDelimitedPreview {
  std::vector<std::string> lines;         // as stored (TABs kept, UTF-8), cut
  bool more = false;                      // the file holds more than the lines shown
  bool empty = true;                      // the file holds no line at all
  TextStart encoding = TextStart::Plain;  // as line 1 shows it
};
bool ReadSpaceDelimitedPreview(const std::filesystem::path& path, SpaceDelimitedPreview& preview,
                               std::string* cause = nullptr);

// The user's message for a failed read of the file at path (empty for Read).
std::string SpaceDelimitedFailureMessage(const SpaceDelimitedData& data, const std::string& path);
// Why a file in an encoding the reader does not read (Utf16..., ZeroBytes)
// is refused, and what to do.
std::string SpaceDelimitedEncodingMessage(TextStart encoding, const std::string& path);

// The text of a file: "k m", the names, then one observation a line, values
// as the hand-over files write numbers (read back to the very same double).
std::string SpaceDelimitedText(const std::vector<std::string>& names, double missingCode,
                               const Eigen::MatrixXd& values);
// Writes it beside path and renames it into place; cause says why not.
bool WriteSpaceDelimitedFile(const std::filesystem::path& path, const std::vector<std::string>& names,
                             double missingCode, const Eigen::MatrixXd& values, std::string* cause = nullptr);

}  // namespace tav
