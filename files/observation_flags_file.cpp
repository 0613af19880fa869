/*
 * Converts between the observation flags in memory and a file with a count followed by four lines
 * for each observation. The writer builds all bytes in one string and replaces the file once. The
 * reader loads the file whole, checks its size, last line end and number of lines, and then walks
 * through it with a cursor that the lambda next moves on. Those checks come before the walk
 * because next does not test for the end of the text.
 */
#include "files/observation_flags_file.h"

#include <charconv>

#include "files/codepage.h"
#include "files/file_replace.h"
#include "files/handover_lines.h"
#include "files/regular_file.h"

namespace tav {

// The file is made and read in place, line by line: a data set of tens of
// thousands of observations would otherwise make four strings for each
// first. The bytes are those of ReplaceWithLines over the lines, and the
// reading refuses what ReadLines refuses.

bool WriteObservationFlagsFile(const std::filesystem::path& path, const ObservationFlagsFile& file) {
  // The loop below uses one index for both lists, so they must be equally long.
  if (file.labels.size() != file.flags.size()) return false;
  std::string bytes;
  size_t size = 16;
  // Beside the label, 13 bytes are needed: two quotes and a line end make 4, and three flags of
  // one digit with their line ends make 9. The 16 above leave room for the count line.
  for (const std::string& label : file.labels) size += label.size() + 13;
  bytes.reserve(size);
  auto integer = [&bytes](int value) {
    char digits[16];
    bytes.append(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
    bytes += "\r\n";
  };
  integer(static_cast<int>(file.flags.size()));
  for (size_t t = 0; t < file.flags.size(); ++t) {
    // The label as WrittenText quotes it.
    bytes += '"';
    AppendUtf8AsCp1252(bytes, file.labels[t]);
    bytes += "\"\r\n";
    integer(file.flags[t].a);
    integer(file.flags[t].b);
    integer(file.flags[t].c);
  }
  return ReplaceHandOverFileContents(path, bytes);
}

ReadResult<ObservationFlagsFile> ReadObservationFlagsFile(const std::filesystem::path& path) {
  std::string bytes;
  // One byte past the limit tells a file at the limit from a larger one.
  std::string cause;
  if (!ReadRegularFile(path, bytes, kHandOverFileLimit + 1, &cause)) return UnreadFileFailure(path, cause);
  if (bytes.empty()) return EmptyFileFailure(path);
  if (bytes.size() > kHandOverFileLimit)
    return ReadFailure::OfFile(path, ReadFailure::Problem::TooLarge, "the file is too large");
  if (bytes.back() != '\n')
    return ReadFailure::OfFile(path, ReadFailure::Problem::CutShort, "the last line is cut short");
  const std::string_view all(bytes);
  size_t at = 0;
  bool tooLong = false;
  // Returns the line at the cursor and moves past its end. A line feed must still lie ahead, which
  // the checks on the last byte and on the line count ensure. An overlong line just sets tooLong,
  // so callers must look at that after reading.
  auto next = [&]() -> std::string_view {
    const size_t end = all.find('\n', at);
    size_t stop = end;
    // The test stop > at keeps an empty line from looking at the byte before it. Dropping the CR
    // only when present lets plain LF files be read too.
    if (stop > at && all[stop - 1] == '\r') --stop;
    if (stop - at > kHandOverLineLimit) tooLong = true;
    const std::string_view text = all.substr(at, stop - at);
    at = end + 1;
    return text;
  };
  const size_t lineCount = CountLineEnds(all);
  const std::optional<int> n = IntegerOfLine(next());
  const auto bad = [&](std::string cause) {
    return ReadFailure::OfFile(path, ReadFailure::Problem::BadLine, std::move(cause));
  };
  if (tooLong) return LongLineFailure(path, 1);
  if (!n || *n < 0) return bad("the count of observations is no whole number of 0 or more");
  // For n = 2 the file must have 9 lines. The product is formed in size_t, so a large count does
  // not overflow int, and the check stands before the reserves so that a false count cannot claim
  // memory.
  if (lineCount != 1 + 4 * static_cast<size_t>(*n))
    return ReadFailure::OfFile(path, ReadFailure::Problem::CutShort,
                               "it does not hold four lines for each of its " + std::to_string(*n) + " observations");
  ObservationFlagsFile file;
  file.labels.reserve(static_cast<size_t>(*n));
  file.flags.reserve(static_cast<size_t>(*n));
  // The usual single digit is taken directly; other spellings go through IntegerOfLine and must
  // still give 0 or 1.
  auto flag = [&](std::string_view text) -> std::optional<int8_t> {
    if (text.size() == 1 && (text[0] == '0' || text[0] == '1')) return static_cast<int8_t>(text[0] - '0');
    const std::optional<int> v = IntegerOfLine(text);
    if (!v || (*v != 0 && *v != 1)) return std::nullopt;
    return static_cast<int8_t>(*v);
  };
  for (size_t t = 0; t < static_cast<size_t>(*n); ++t) {
    const std::string_view label = next();
    // Declarators are initialised from left to right, so the three calls take the lines in file
    // order. As arguments of one function call their order would not be fixed.
    const auto a = flag(next()), b = flag(next()), c = flag(next());
    if (tooLong) return ReadFailure::OfFile(path, ReadFailure::Problem::TooLarge, "a line is too long");
    if (!a || !b || !c) return bad("a flag is neither 0 nor 1");
    file.labels.push_back(TextOfLine(label));
    file.flags.push_back({*a, *b, *c});
  }
  return file;
}

}  // namespace tav
