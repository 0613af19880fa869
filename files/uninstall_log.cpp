/*
 * Walks a log's text line by line and gathers the path that follows the keyword of each matching
 * action line.
 */
#include "files/uninstall_log.h"

#include <utility>

#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {

std::vector<std::string> UninstallLogSystemFiles(std::string_view bytes) {
  static constexpr std::string_view kKeywords[] = {"SharedFile:", "SystemFile:", "DllSelfRegister:", "TLBRegister:"};
  std::vector<std::string> files;
  for (const std::string& whole : SplitResultLines(std::string(bytes))) {
    const std::string_view line = whole;
    if (line.size() < 7 || UpperCase(line.substr(0, 7)) != "ACTION:") continue;
    const std::string_view action = TrimBlanks(line.substr(7));
    for (std::string_view keyword : kKeywords) {
      // substr stops at the end of the action, so an action shorter than the keyword just compares
      // unequal.
      if (action.substr(0, keyword.size()) != keyword) continue;
      std::string path = StripQuotesCopy(action.substr(keyword.size()), 0);
      // A keyword with nothing behind it adds no entry.
      if (!path.empty()) files.push_back(std::move(path));
      break;
    }
  }
  return files;
}

}  // namespace tav
