/*
 * Cuts a text into lines and joins items into a sentence; the two functions share nothing.
 */
#include "text/core/text_lines.h"

namespace tav {

std::vector<std::string> SplitResultLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A start at the size ends the loop, so "a\r\n" gives one line and "a\n\nb" three.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string ListedInASentence(const std::vector<std::string>& items) {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) s += i + 1 == items.size() ? " and " : ", ";
    s += items[i];
  }
  return s;
}

}  // namespace tav
