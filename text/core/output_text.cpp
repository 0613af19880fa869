/*
 * Builds the session header, wraps long lines, and lays vectors and matrices out as columns of
 * text. The number writers share one path: an entry formatter passed as a function pointer makes
 * the text of each value, the widest text sets the column width, and a second pass pads and joins.
 * Wrapping decodes UTF-8 to code points, cuts views of that one decoded string, and encodes the
 * result at the end. The functions keep no state between calls, so they can be called in any
 * order.
 */
#include "text/core/output_text.h"

#include <algorithm>
#include <stdexcept>

#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

const std::string kDashes(46, '-');
// The run of "#" lets large integers show without leading zeros, and the single "0" keeps a digit
// in front of the mark, so 0.5 gives "0.5" and not ".5".
constexpr std::string_view kPlainPattern = "##########################0.##########";
constexpr std::string_view kScientificPattern = "0.00000000E+00";

// --- UTF-8 as code points, so that a width counts characters ----------------
// Bytes that are not valid UTF-8 travel as code points of their own in the
// range U+DC80..U+DCFF (never produced by valid UTF-8) and come back as the
// same bytes.

std::u32string Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte fixes the sequence length; 0 marks a byte that cannot start a sequence, such
    // as a stray continuation byte.
    const int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    // The bounds test must come before the loop, which reads up to length - 1 bytes ahead; a
    // sequence cut off by the end of the text counts as invalid.
    bool valid = length > 0 && i + length <= s.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto cont = static_cast<unsigned char>(s[i + k]);
      valid = (cont & 0xC0) == 0x80;
      c = (c << 6) | (cont & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms, surrogates and values past U+10FFFF are refused. The bytes C0 80, for
    // instance, decode to 0, below the two-byte minimum 0x80. Accepting them would make Encode
    // return different bytes from those read.
    if (valid && (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
    if (valid) {
      out += c;
      i += length;
    } else {
      out += static_cast<char32_t>(0xDC00 + b);
      ++i;
    }
  }
  return out;
}

std::string Encode(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    if (c >= 0xDC80 && c <= 0xDCFF) {
      out += static_cast<char>(c - 0xDC00);
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u32string_view TrimRight(std::u32string_view s) {
  while (!s.empty() && s.back() == U' ') s.remove_suffix(1);
  return s;
}
std::u32string_view TrimLeft(std::u32string_view s) {
  while (!s.empty() && s.front() == U' ') s.remove_prefix(1);
  return s;
}

// The cut position (1-based count of characters kept) for a line longer than
// width: the last blank, or the last ", " or ". " whose mark still fits.
size_t CutPosition(std::u32string_view line, size_t width) {
  // Needs width >= 1 and a line longer than width. The search runs backwards so that the line is
  // filled as far as possible: "ab, cd" at width 3 is cut after the comma. The result is at least
  // 1, on which WrapText's loop relies to end.
  for (size_t k = width; k >= 1; --k) {
    const char32_t c = line[k - 1];
    if (c == U' ') return k;
    if ((c == U',' || c == U'.') && k < line.size() && line[k] == U' ') return k;
  }
  return width;
}

// --- Columns of numbers -------------------------------------------------------

// A value that ten decimals would show with fewer than four significant
// digits (a variance of a series in small units) is written in exponent form.
std::string PlainEntry(double value) {
  // The pattern has no exponent, so an "E" in the result means that the value was switched to
  // exponent form: 4.1E-09 shows only two digits in ten decimals and becomes "4.10000E-09".
  const std::string small = FormatNumFourSignificant(value, "0.0000000000");
  if (small.find('E') != std::string::npos) return std::string(TrimBlanks(small));
  std::string s(TrimBlanks(FormatNum(value, kPlainPattern)));
  // FormatNum writes the mark even when no decimals follow, so 5 arrives as "5." and leaves as
  // "5".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// A minus sign makes a value one character longer; the blank in front of the
// others keeps the mantissas in line.
std::string ScientificEntry(double value) {
  std::string s(TrimBlanks(FormatNum(value, kScientificPattern)));
  if (s.empty() || s.front() != '-') s.insert(0, 1, ' ');
  return s;
}

using EntryFormat = std::string (*)(double);

size_t CommonWidth(const std::vector<std::string>& texts) {
  size_t w = 0;
  for (const std::string& t : texts) w = std::max(w, t.size());
  return w;
}

std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string TitleLine(std::string_view title) {
  if (TrimBlanks(title).empty()) return {};
  return std::string(title) + std::string(kCrLf);
}

std::string Vector(const std::vector<double>& values, int first, int last, bool oneLine, std::string_view title,
                   EntryFormat format) {
  std::vector<std::string> texts;
  // at() throws std::out_of_range for a position outside the vector; first > last gives no
  // entries.
  for (int i = first; i <= last; ++i) texts.push_back(format(values.at(i)));
  const size_t w = CommonWidth(texts);
  std::string out = TitleLine(title);
  for (const std::string& t : texts) out += Padded(t, w) + (oneLine ? std::string(" ") : std::string(kCrLf));
  if (oneLine) out += kCrLf;
  return out;
}

// Each row of the block as one line without its line end.
std::vector<std::string> MatrixRows(const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows, int columns,
                                    EntryFormat format, bool rightAligned = false) {
  // Checked here because Eigen's own index checks are assertions, which a build can switch off.
  // Zero rows or columns pass.
  if (rows < 0 || columns < 0 || rows > matrix.rows() || columns > matrix.cols())
    throw std::out_of_range("matrix block beyond the matrix");
  std::vector<std::string> texts;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) texts.push_back(format(matrix(i, j)));
  const size_t w = CommonWidth(texts);
  std::vector<std::string> lines;
  for (int i = 0; i < rows; ++i) {
    std::string line;
    for (int j = 0; j < columns; ++j) {
      // texts holds the block row by row: with 3 columns, row 1 and column 2 is entry 5. The cast
      // comes before the product so that it is computed in size_t.
      const std::string& t = texts[static_cast<size_t>(i) * columns + j];
      // w is the longest text's size, so the subtraction cannot wrap below zero.
      line += (rightAligned ? std::string(w - t.size(), ' ') + t : Padded(t, w)) + " ";
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string Matrix(const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows, int columns, std::string_view title,
                   EntryFormat format, bool rightAligned = false) {
  std::string out = TitleLine(title);
  for (const std::string& line : MatrixRows(matrix, rows, columns, format, rightAligned))
    out += line + std::string(kCrLf);
  return out;
}

}  // namespace

// --- Session header ---------------------------------------------------------------

std::string SessionHeaderText(bool outputHasText, std::string_view releaseDate, std::string_view dateText,
                              std::string_view timeText) {
  const std::string crlf(kCrLf);
  std::string out;
  if (outputHasText) out += crlf + kDashes + crlf;
  out += "Tavolin";
  if (!releaseDate.empty()) out += " [" + std::string(releaseDate) + "]";
  out += crlf;
  out += "Session date: " + std::string(dateText) + crlf;
  out += "Session time: " + std::string(timeText) + crlf;
  out += kDashes + crlf;
  return out;
}

// --- Wrapping ------------------------------------------------------------------

void WrapText(std::string& text, int width) {
  // A width below 1 is raised to 1, since the loop below must take at least one character per
  // pass.
  const size_t w = static_cast<size_t>(std::max(width, 1));
  const std::u32string all = Decode(text);
  // whole and the entries of lines are views into all, which must stay alive and unchanged until
  // out is complete.
  const std::u32string_view whole = TrimRight(all);

  // A text that begins with a line end is taken as one line, line ends and all.
  std::vector<std::u32string_view> lines;
  if (whole.substr(0, 2) == U"\r\n") {
    lines.push_back(whole);
  } else if (!whole.empty()) {
    // A text that ends in CR LF yields a last, empty line, so "a" with one line end comes out with
    // two. An empty or all-blank text skips this and gives an empty result.
    size_t start = 0;
    for (;;) {
      const size_t end = whole.find(U"\r\n", start);
      lines.push_back(whole.substr(start, end == std::u32string_view::npos ? std::u32string_view::npos : end - start));
      if (end == std::u32string_view::npos) break;
      start = end + 2;
    }
  }

  std::u32string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::u32string_view line = TrimRight(lines[i]);
    if (i > 0) line = TrimLeft(line);
    // At width 5, "one two three" is cut after 4 characters, giving "one", then "two"; "three"
    // fits exactly and leaves the loop. Trimming both sides of the cut drops the blank there.
    while (line.size() > w) {
      const size_t k = CutPosition(line, w);
      out += TrimRight(line.substr(0, k));
      out += U"\r\n";
      line = TrimLeft(line.substr(k));
    }
    out += line;
    out += U"\r\n";
  }
  text = Encode(out);
}

// --- Vectors and matrices ----------------------------------------------------------

std::string VectorText(const std::vector<double>& values, int first, int last, bool oneLine, std::string_view title) {
  return Vector(values, first, last, oneLine, title, PlainEntry);
}

std::string ScientificVectorText(const std::vector<double>& values, int first, int last, bool oneLine,
                                 std::string_view title) {
  return Vector(values, first, last, oneLine, title, ScientificEntry);
}

std::string MatrixText(const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows, int columns, std::string_view title) {
  return Matrix(matrix, rows, columns, title, PlainEntry);
}

std::string RightAlignedMatrixText(const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows, int columns,
                                   std::string_view title) {
  return Matrix(matrix, rows, columns, title, PlainEntry, true);
}

std::string ScientificMatrixText(const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows, int columns,
                                 std::string_view title) {
  return Matrix(matrix, rows, columns, title, ScientificEntry);
}

std::vector<std::string> ScientificMatrixListItems(const Eigen::Ref<const Eigen::MatrixXd>& matrix, int rows,
                                                   int columns, std::string_view title) {
  std::vector<std::string> items;
  if (!TrimBlanks(title).empty()) items.emplace_back(title);
  // Rows come without line ends, as each is an item of its own, but keep the blank behind the last
  // entry.
  for (std::string& row : MatrixRows(matrix, rows, columns, ScientificEntry)) items.push_back(std::move(row));
  return items;
}

}  // namespace tav
