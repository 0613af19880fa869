/*
 * Breaks text into lines by asking the caller's measure for the width of each candidate. WrapText
 * cuts the text at its line ends and hands each line to WrapParagraph, which adds word after word
 * and calls FittingPart for a word wider than a line.
 */
#include "text/core/text_wrap.h"

namespace tav {

namespace {

// True for a UTF-8 byte of the form 10xxxxxx, which continues a character, so no cut may fall
// before it.
bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The longest beginning of word that fits, at least one character, ending
// after a path separator when one allows it.
size_t FittingPart(std::string_view word, double width, const TextMeasure& measure) {
  size_t fit = 0;
  for (size_t end = 1; end <= word.size(); ++end) {
    if (end < word.size() && Continues(word[end])) continue;
    if (measure(word.substr(0, end)) > width) break;
    fit = end;
  }
  // Not even one character fits, so it is taken whole; a result of 0 would keep the caller's loop
  // from moving on.
  if (fit == 0) {
    fit = 1;
    while (fit < word.size() && Continues(word[fit])) ++fit;
    return fit;
  }
  // The separator stays with the part: when "ab/cd" fits, p = 3 gives "ab/".
  for (size_t p = fit; p > 0; --p)
    if (word[p - 1] == '/' || word[p - 1] == '\\') return p;
  return fit;
}

}  // namespace

std::vector<std::string> WrapParagraph(std::string_view paragraph, double width, const TextMeasure& measure) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < paragraph.size()) {
    // The next word with the blanks before it.
    size_t start = at;
    while (start < paragraph.size() && paragraph[start] == ' ') ++start;
    size_t end = start;
    while (end < paragraph.size() && paragraph[end] != ' ') ++end;
    if (start == end) break;
    std::string_view word = paragraph.substr(start, end - start);
    const std::string joined =
        line.empty() ? std::string(paragraph.substr(at, end - at)) : line + std::string(paragraph.substr(at, end - at));
    if (measure(joined) <= width) {
      line = joined;
    } else {
      if (!line.empty()) lines.push_back(line);
      line.clear();
      while (measure(word) > width) {
        const size_t part = FittingPart(word, width, measure);
        lines.emplace_back(word.substr(0, part));
        word.remove_prefix(part);
      }
      line = std::string(word);
    }
    at = end;
  }
  // A blank paragraph leaves lines empty, and this adds one empty line, so WrapText keeps empty
  // lines.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

std::string WrapText(std::string_view text, double width, const TextMeasure& measure) {
  std::string out;
  size_t at = 0;
  while (at < text.size() || (at == 0 && !text.empty())) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string> wrapped = WrapParagraph(line, width, measure);
    for (const std::string& w : wrapped) out += w + "\r\n";
    at = end + 1;
  }
  return out;
}

}  // namespace tav
