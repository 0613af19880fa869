/*
 * Turns values into the lines of a hand-over file and back. The writers gather bytes in memory,
 * whole or a block at a time, and pass them to ReplaceHandOverFileContents. On the way back
 * ReadLines cuts the file into raw lines, still in the code page of the disk, and the caller gives
 * each to TextOfLine, NumberOfLine or IntegerOfLine according to what it expects there. A refused
 * number is parsed once more by NoNumberCause, through the same ReadLineNumber, so that the cause
 * agrees with the refusal.
 */
#include "files/handover_lines.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "files/codepage.h"
#include "files/file_replace.h"
#include "files/regular_file.h"
#include "platform/files.h"
#include "text/core/numtext.h"

namespace tav {

std::filesystem::path DataFolderFile(const std::string& name) {
  return ui::ResolveCase(ui::JoinPath(kDataFolderName, name));
}

std::filesystem::path DataFolderPath() { return ui::ResolveCase(kDataFolderName); }

std::string WrittenText(std::string_view utf8) { return "\"" + std::string(utf8) + "\""; }
std::string WrittenNumber(double value) { return NumToFileText(value); }
std::string WrittenInteger(int value) { return std::to_string(value); }

bool ReplaceWithLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  size_t size = 0;
  // The 2 is for CR and LF.
  for (const std::string& line : lines) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const std::string& line : lines) {
    AppendUtf8AsCp1252(bytes, line);
    bytes += "\r\n";
  }
  return ReplaceHandOverFileContents(path, bytes);
}

namespace {
constexpr int kMemoBits = 12;
}  // namespace

// Each of the 4096 entries starts as the finished text of +0, whose bits are 0, so an unused entry
// needs no mark of its own.
NumberTextMemo::NumberTextMemo() : entries_(std::size_t{1} << kMemoBits) {}

void NumberTextMemo::append(std::string& out, double value) {
  static_assert(kFileNumberTextMax <= sizeof(Entry::text));
  const auto bits = std::bit_cast<std::uint64_t>(value);
  // The top 12 bits of the product choose the one entry a value can be in; another value that
  // falls there simply overwrites it. Comparing bits rather than doubles keeps -0 apart from +0
  // and lets a NaN match itself.
  Entry& e = entries_[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits)];
  if (e.bits != bits) {
    e.bits = bits;
    e.size = static_cast<std::uint8_t>(WriteNumToFileText(e.text, value) - e.text);
  }
  out.append(e.text, e.size);
}

void WrittenLines::number(double value, NumberTextMemo& memo) {
  memo.append(bytes_, value);
  bytes_ += "\r\n";
}

// Adds no line end, so that number can close the line itself and numbers can put several values on
// one.
void WrittenLines::put(double value) {
  char digits[kFileNumberTextMax];
  bytes_.append(digits, static_cast<size_t>(WriteNumToFileText(digits, value) - digits));
}

void WrittenLines::number(double value) {
  put(value);
  bytes_ += "\r\n";
}

void WrittenLines::putInteger(int value) {
  char digits[16];
  bytes_.append(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
}

void WrittenLines::integer(int value) {
  putInteger(value);
  bytes_ += "\r\n";
}

void WrittenLines::numbers(std::initializer_list<double> values) {
  bool first = true;
  for (const double v : values) {
    if (!first) bytes_ += ',';
    first = false;
    put(v);
  }
  bytes_ += "\r\n";
}

void WrittenLines::integers(std::initializer_list<int> values) {
  bool first = true;
  for (const int v : values) {
    if (!first) bytes_ += ',';
    first = false;
    putInteger(v);
  }
  bytes_ += "\r\n";
}

void WrittenLines::text(std::string_view utf8) {
  bytes_ += '"';
  AppendUtf8AsCp1252(bytes_, utf8);
  bytes_ += "\"\r\n";
}

bool ReplaceWithWrittenLines(const std::filesystem::path& path, const WrittenLines& lines) {
  return ReplaceHandOverFileContents(path, lines.bytes());
}

// The callback hands out head first, then one block of rows per call. The view it returns points
// into block, which the next call clears, so the bytes must be used before then. Once t has
// reached rows the block stays empty, which tells that nothing follows; an empty head is passed
// over so that it does not give that sign too early.
bool ReplaceWithRows(const std::filesystem::path& path, const WrittenLines& head, std::size_t rows,
                     const std::function<void(WrittenLines&, std::size_t)>& row) {
  // Blocks of about 64 KB: in the processor's cache while they are written.
  constexpr std::size_t kBlockBytes = std::size_t{64} << 10;
  WrittenLines block;
  // The last row of a block may run past kBlockBytes, since the size is tested only before a row
  // is added; the extra 4096 bytes spare a reallocation for rows up to that length.
  block.reserve(kBlockBytes + 4096);
  bool headGiven = false;
  std::size_t t = 0;
  return ReplaceHandOverFileContents(path, [&]() -> std::string_view {
    if (!headGiven) {
      headGiven = true;
      if (head.size() > 0) return head.bytes();
    }
    block.clear();
    while (t < rows && block.size() < kBlockBytes) row(block, t++);
    return block.bytes();
  });
}

std::string FileTooLargeCause() {
  return "the file is larger than " + std::to_string(kHandOverFileLimit >> 20) + " MB";
}

std::string LineTooLongCause(std::size_t lineNumber) {
  return "line " + std::to_string(lineNumber) + " is longer than " + std::to_string(kHandOverLineLimit) + " characters";
}

ReadFailure UnreadFileFailure(const std::filesystem::path& path, std::string cause) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  ReadFailure::Problem problem = ReadFailure::Problem::Unknown;
  // The type is tested before ec, because a missing file may set ec as well.
  if (st.type() == std::filesystem::file_type::not_found)
    problem = ReadFailure::Problem::Missing;
  else if (!ec && st.type() != std::filesystem::file_type::regular)
    problem = ReadFailure::Problem::NotRegularFile;
  return ReadFailure::OfFile(path, problem, std::move(cause));
}

// The size comes from the opened file, so nothing is read even when the file is large.
std::optional<ReadFailure> UnusableFile(const std::filesystem::path& path) {
  RegularFile file(path);
  if (!file.ok()) return UnreadFileFailure(path, file.cause());
  if (file.size() == 0) return EmptyFileFailure(path);
  return std::nullopt;
}

ReadFailure CutShortFailure(const std::filesystem::path& path) {
  return ReadFailure::OfFile(path, ReadFailure::Problem::CutShort, "the file is cut short");
}

ReadFailure EmptyFileFailure(const std::filesystem::path& path) {
  return ReadFailure::OfFile(path, ReadFailure::Problem::Empty, "the file is empty");
}

ReadFailure LongLineFailure(const std::filesystem::path& path, std::size_t lineNumber) {
  return ReadFailure::OfFile(path, ReadFailure::Problem::TooLarge, LineTooLongCause(lineNumber));
}

ReadResult<std::vector<std::string>> ReadLines(const std::filesystem::path& path) {
  std::string bytes, why;
  // One byte past the limit tells a file at the limit from a larger one.
  if (!ReadRegularFile(path, bytes, kHandOverFileLimit + 1, &why)) return UnreadFileFailure(path, why);
  if (bytes.size() > kHandOverFileLimit)
    return ReadFailure::OfFile(path, ReadFailure::Problem::TooLarge, FileTooLargeCause());
  // This also guards the loop below: with a final LF in place, find meets a line end from every
  // start and end is never npos. A file of no bytes passes and gives no lines, so callers that
  // need one must test for it.
  if (!bytes.empty() && bytes.back() != '\n') return CutShortFailure(path);
  std::vector<std::string> lines;
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = bytes.find('\n', start);
    size_t stop = end;
    // Just one CR is dropped, and stop > start keeps an empty line from looking at the byte before
    // it.
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    if (stop - start > kHandOverLineLimit) return LongLineFailure(path, lines.size() + 1);
    lines.push_back(bytes.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

std::string TextOfLine(std::string_view line) {
  // The blanks and quotes around the text go first: they are ASCII, which
  // the conversion leaves as it is and never makes of other bytes.
  std::string_view s = TrimBlanks(line);
  while (!s.empty() && s.front() == '"') s.remove_prefix(1);
  while (!s.empty() && s.back() == '"') s.remove_suffix(1);
  // Blanks inside the quotes survive, as they were trimmed only outside them: a line of quote,
  // blank, A, quote gives " A".
  return Cp1252ToUtf8(s);
}

namespace {

enum class LineNumber { Number, NoNumber, NotFinite, OutOfRange };

// Sets value only when it returns Number; on a refusal the caller's variable keeps what it held.
LineNumber ReadLineNumber(std::string_view line, double& value) {
  std::string_view s = TrimBlanks(line);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // from_chars takes no sign of its own here, so "+-1" and "--1" stay refused.
  if (s.empty() || s.front() == '+' || s.front() == '-') return LineNumber::NoNumber;
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // Tested before the range, so "1E+400" is out of range but "1E+400x" is no number at all.
  if (r.ptr != s.data() + s.size()) return LineNumber::NoNumber;
  if (r.ec == std::errc::result_out_of_range) return LineNumber::OutOfRange;
  if (r.ec != std::errc()) return LineNumber::NoNumber;
  // from_chars also reads "nan", "inf" and "infinity".
  if (!std::isfinite(v)) return LineNumber::NotFinite;
  value = negative ? -v : v;
  return LineNumber::Number;
}

}  // namespace

std::optional<double> NumberOfLine(std::string_view line) {
  double v = 0;
  if (ReadLineNumber(line, v) != LineNumber::Number) return std::nullopt;
  return v;
}

std::string NoNumberCause(std::string_view line) {
  double v = 0;
  switch (ReadLineNumber(line, v)) {
    case LineNumber::NotFinite:
      return "holds a number that is not finite";
    case LineNumber::OutOfRange:
      return "holds a number out of range";
    case LineNumber::Number:
    case LineNumber::NoNumber:
      break;
  }
  return "holds no number";
}

ReadFailure NoNumberFailure(const std::filesystem::path& path, std::size_t lineNumber, std::string_view line) {
  return ReadFailure::OfFile(path, ReadFailure::Problem::BadLine,
                             "line " + std::to_string(lineNumber) + " " + NoNumberCause(line));
}

// Counts by arithmetic on whole words instead of a branch for each byte. Every byte lane gains at
// most 1 per word, so after 255 words a lane is full but has not spilled into its neighbour, and
// the lanes must be summed and started afresh. Byte order does not matter, as only the number of
// hits is kept.
std::size_t CountLineEnds(std::string_view bytes) {
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL, kLineFeeds = 0x0A0A0A0A0A0A0A0AULL,
                          kEvenBytes = 0x00FF00FF00FF00FFULL, kOnes16 = 0x0001000100010001ULL;
  const char* p = bytes.data();
  std::size_t left = bytes.size(), count = 0;
  while (left >= 8) {
    // Up to 255 words add their line ends into one counter per byte lane.
    std::uint64_t lanes = 0;
    for (int w = 0; w < 255 && left >= 8; ++w, p += 8, left -= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      const std::uint64_t x = word ^ kLineFeeds;                        // a zero byte where a line ends
      // With the high bit masked off, a byte plus 0x7F is at most 0xFE, so no carry reaches the
      // next byte and the test is exact for each. A zero byte gives 0x7F, inverted 0x80; the shift
      // by 7 makes that 1.
      const std::uint64_t zero = ~(((x & kLows) + kLows) | x | kLows);  // its high bit set for a zero byte
      lanes += zero >> 7;
    }
    // The eight lane counts (at most 255 each) summed in four 16-bit lanes.
    const std::uint64_t pairs = (lanes & kEvenBytes) + ((lanes >> 8) & kEvenBytes);
    // The multiplication gathers all four 16-bit sums in the top one. Eight line ends in one word
    // give pairs of 2, 2, 2, 2 and a top of 8; the largest sum, 8 * 255 = 2040, fits.
    count += static_cast<std::size_t>((pairs * kOnes16) >> 48);
  }
  // The last 0 to 7 bytes, too few for a word.
  for (; left > 0; --left, ++p) count += *p == '\n';
  return count;
}

std::optional<int> IntegerOfLine(std::string_view line) {
  std::string_view s = TrimBlanks(line);
  // from_chars reads a minus sign but no plus.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  // 40000 fits an int but is refused here.
  if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) return std::nullopt;
  return v;
}

// why is written only on a refusal and otherwise keeps its old text.
std::optional<double> FiniteNumberOfLine(std::string_view line, std::string& why) {
  const auto v = NumberOfLine(line);
  if (!v) why = NoNumberCause(line);
  return v;
}

}  // namespace tav
