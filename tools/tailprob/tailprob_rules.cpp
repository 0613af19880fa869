/*
 * Holds typed significance levels within 0.01 to 99.99 and lays out result text for the output
 * file, wrapped at 75 characters.
 */
#include "tools/tailprob/tailprob_rules.h"

#include "files/codepage.h"
#include "text/core/numtext.h"
#include "text/distributions/tailprob_text.h"

namespace tav {
namespace {

constexpr size_t kOutputWidth = 75;

void AppendWrapped(std::string& out, std::string line) {
  const size_t end = line.find_last_not_of(' ');
  line.erase(end == std::string::npos ? 0 : end + 1);
  while (line.size() > kOutputWidth) {
    // Searching up to index 74 keeps the blank within the width. With 80 characters and the last
    // such blank at index 70, 71 go out and 9 remain.
    const size_t blank = line.find_last_of(' ', kOutputWidth - 1);
    const size_t cut = blank == std::string::npos ? kOutputWidth : blank + 1;
    out += line.substr(0, cut) + "\r\n";
    const size_t rest = line.find_first_not_of(' ', cut);
    line.erase(0, rest == std::string::npos ? line.size() : rest);
  }
  out += line + "\r\n";
}

}  // namespace

LevelEntry AcceptLevel(double typed) {
  LevelEntry e;
  e.boxText = LevelBoxText(typed);
  // Read back from the rounded text, so level and box agree: 99.996 becomes 100.00 and is not
  // accepted.
  e.level = ReadNumber(e.boxText).value;
  // Written as a negation so that NaN also ends at 0.01.
  if (!(e.level >= 0.01)) {
    e.boxText = "0.01";
    e.level = 0.01;
  } else if (e.level > 99.99) {
    e.boxText = "99.99";
    e.level = 99.99;
  } else {
    e.accepted = true;
  }
  return e;
}

std::vector<double> BoundedLevels(std::span<const double> typed) {
  std::vector<double> v;
  // Bounds without rounding, unlike AcceptLevel; NaN becomes 0.01.
  for (double l : typed) v.push_back(!(l > 0.01) ? 0.01 : l > 99.99 ? 99.99 : l);
  return v;
}

std::string TooManyLevelsMessage(int count) {
  return "A table takes at most " + std::to_string(kMaxTableLevels) + " significance levels; " + std::to_string(count) +
         " were entered. Enter at most " + std::to_string(kMaxTableLevels) + ".";
}

// Conversion comes before wrapping, so the width counts single-byte characters, not UTF-8 bytes.
// The box text "x" gives "x" and one empty line.
std::string OutputTextBytes(std::string_view boxText) {
  // The text, a line end and a line of one blank, read line by line.
  const std::string text = Utf8ToCp1252(boxText) + "\r\n \r\n";
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    AppendWrapped(out, text.substr(start, end - start));
    start = end;
    // CR is skipped before LF, so the pair counts as one line end.
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return out;
}

}  // namespace tav
