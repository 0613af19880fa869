#include "data/data_folder_scan.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <utility>

#include "data/file_finder.h"
#include "files/regular_file.h"
#include "text/core/numtext.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

bool IsDataFolderName(const std::string& name) { return UpperFileName(name) == "TAVOLIN.DAT"; }

}  // namespace

DataFolderScan ScanForDataFolders(const std::string& root, const std::function<bool(const std::string&)>& visit) {
  DataFolderScan scan;
  std::set<std::pair<dev_t, ino_t>> seen;
  // Each queued folder knows whether a data folder lies above it.
  std::deque<std::pair<std::string, bool>> queue{{root, false}};
  while (!queue.empty()) {
    auto [folder, insideDataFolder] = std::move(queue.front());
    queue.pop_front();
    struct stat st {};
    if (IsSystemTree(folder) || ::stat(folder.c_str(), &st) != 0 || !seen.insert({st.st_dev, st.st_ino}).second)
      continue;
    if (visit && !visit(folder)) {
      scan.stopped = true;
      break;
    }
    ++scan.folders;
    std::error_code ec;
    std::vector<std::string> subs;
    for (auto it = fs::directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::error_code kind;
      if (it->is_symlink(kind) || !it->is_directory(kind)) continue;
      subs.push_back(it->path().string());
    }
    std::sort(subs.begin(), subs.end());
    for (auto& sub : subs) {
      const bool isData = IsDataFolderName(fs::path(sub).filename().string());
      if (isData && !insideDataFolder) scan.found.push_back(sub);
      queue.emplace_back(std::move(sub), insideDataFolder || isData);
    }
  }
  std::sort(scan.found.begin(), scan.found.end());
  return scan;
}

std::string StartFolderOfDataFolder(const std::string& dataFolder) {
  fs::path p(dataFolder);
  while (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
  const fs::path parent = p.parent_path();
  return parent.empty() ? std::string("/") : parent.string();
}

}  // namespace tav
