/*
 * Keeps a counted list of volumes in a text file; the reader trusts the count only after checking
 * it against the items present.
 */
#include "files/blocked_drives_file.h"

#include "files/file_replace.h"
#include "files/list_file.h"
#include "text/core/numtext.h"

namespace tav {

std::vector<std::string> ReadBlockedDrives(const std::filesystem::path& path) {
  const std::vector<std::string> items = ReadListItems(path.string());
  if (items.empty()) return {};
  const std::string count(TrimBlanks(items[0]));
  // Digits only, and four at most, so std::stoul below can neither throw nor overflow.
  if (count.empty() || count.size() > 4 || count.find_first_not_of("0123456789") != std::string::npos) return {};
  const size_t n = std::stoul(count);
  // Items beyond the counted ones are ignored, not refused.
  if (n < 1 || items.size() < n + 1) return {};
  std::vector<std::string> drives;
  for (size_t i = 1; i <= n; ++i) drives.push_back(StripQuotesCopy(items[i], 0));
  return drives;
}

bool WriteBlockedDrives(const std::filesystem::path& path, const std::vector<std::string>& drives) {
  if (drives.empty()) return false;
  std::string bytes = std::to_string(drives.size()) + "\r\n";
  for (const std::string& d : drives) bytes += "\"" + d + "\"\r\n";
  return ReplaceFileContents(path, bytes);
}

}  // namespace tav
