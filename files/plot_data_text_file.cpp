/*
 * Loads a whole text file into memory and rebuilds it line by line with uniform line ends. The
 * first limit broken ends the read with a failure, and an empty file gives an empty text.
 */
#include "files/plot_data_text_file.h"

#include <algorithm>
#include <string_view>

#include "files/regular_file.h"
#include "text/core/numtext.h"

namespace tav {

ReadResult<std::string> ReadPlotDataText(const std::filesystem::path& path) {
  const auto fail = [&](const std::string& why) -> ReadResult<std::string> { return ReadFailure::OfFile(path, why); };
  std::string bytes, why;
  // One byte past the limit tells a file at the limit from a larger one.
  if (!ReadRegularFile(path, bytes, kPlotDataFileLimit + 1, &why)) return fail(why);
  if (bytes.size() > kPlotDataFileLimit)
    return fail("the file is larger than " + std::to_string(kPlotDataFileLimit >> 20) + " MB");
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  size_t lineNumber = 1;
  for (size_t i = 0; i < bytes.size(); ++lineNumber) {
    const size_t end = std::min(bytes.find('\n', i), bytes.size());
    std::string_view line = std::string_view(bytes).substr(i, end - i);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Measured without the CR but before trimming, so outer blanks count toward the limit.
    if (line.size() > kPlotDataLineLimit)
      return fail("line " + std::to_string(lineNumber) + " is longer than " + std::to_string(kPlotDataLineLimit) +
                  " characters");
    text += TrimBlanks(line);
    text += "\r\n";
    // For a last line without LF, end is bytes.size(), so this steps past the size and ends the
    // loop.
    i = end + 1;
  }
  return text;
}

}  // namespace tav
