#include "regression/postfit/session_text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "common/codepage.h"
#include "common/handover_lines.h"

namespace fs = std::filesystem;

namespace tav {

SessionTextView ArrangeSessionText(const std::vector<std::string>& lines, int alreadyMoved, std::size_t capacity) {
  SessionTextView v;
  const int N = static_cast<int>(lines.size());
  alreadyMoved = std::clamp(alreadyMoved, 0, N);
  std::size_t size = 0;
  for (const auto& l : lines) size += l.size() + 2;
  if (size <= capacity && alreadyMoved == 0) {
    for (const auto& l : lines) v.text += l + "\r\n";
    return v;
  }
  const int half = static_cast<int>(std::nearbyint(N / 2.0));  // halves to the even number
  const int h = std::max(half, alreadyMoved);
  v.text =
      "Since the current output does not fit entirely in the textbox, \r\n"
      "the previous results cannot be displayed!\r\n"
      "The part that did fit has been written to file TAVOLIN.DAT\\OUTPUT.TXT\r\n"
      "The following part of the output did not fit:\r\n\r\n";
  for (int i = alreadyMoved; i < h; ++i) v.move.push_back(lines[static_cast<size_t>(i)]);
  for (int i = h; i < N; ++i) v.text += lines[static_cast<size_t>(i)] + "\r\n";
  v.moved = h;
  return v;
}

int ReadMovedLines(const fs::path& dataFolder) {
  const auto lines = ReadLines(dataFolder / kMovedLinesFile);
  if (!lines || lines->empty()) return 0;
  return IntegerOfLine((*lines)[0]).value_or(0);
}

bool WriteMovedLines(const fs::path& dataFolder, int moved) {
  return ReplaceWithLines(dataFolder / kMovedLinesFile, {WrittenInteger(moved)});
}

void ForgetMovedLines(const fs::path& dataFolder) {
  std::error_code ec;
  fs::remove(dataFolder / kMovedLinesFile, ec);
}

bool AppendToOutputText(const fs::path& outputText, const std::vector<std::string>& lines) {
  std::ofstream out(outputText, std::ios::binary | std::ios::app);
  if (!out) return false;
  for (const auto& l : lines) out << Utf8ToCp1252(l) << "\r\n";
  return static_cast<bool>(out.flush());
}

}  // namespace tav
