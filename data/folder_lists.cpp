/*
 * Pairs plain list controls with vectors of the real values, so that a row's index leads to a
 * drive name or a full folder path whatever text the row shows. User actions arrive through
 * control handlers that capture this, so a DriveList or FolderList must stay where it was built
 * while its control can fire. The pattern helpers need no control.
 */
#include "data/folder_lists.h"

#include <algorithm>
#include <filesystem>

#include "platform/files.h"
#include "text/core/numtext.h"

namespace tav {

namespace fs = std::filesystem;

DriveList::DriveList(ui::Control& list) : list_(list) {
  list_.onClick = [this] {
    if (!quiet_ && onChange) onChange();
  };
}

void DriveList::Fill(const std::string& drive) {
  quiet_ = true;
  drives_ = ui::Drives();
  list_.clear();
  for (const auto& d : drives_) list_.addItem(d);
  quiet_ = false;
  Select(drive);
}

std::string DriveList::drive() const {
  const int i = list_.listIndex();
  return i >= 0 && i < static_cast<int>(drives_.size()) ? drives_[i] : std::string();
}

void DriveList::Select(const std::string& drive) {
  // Setting the index may run the click handler; quiet_ keeps that from reaching onChange as if
  // the user had picked a drive.
  quiet_ = true;
  auto it = std::find(drives_.begin(), drives_.end(), drive);
  list_.setListIndex(it == drives_.end() ? (drives_.empty() ? -1 : 0) : static_cast<int>(it - drives_.begin()));
  quiet_ = false;
}

FolderList::FolderList(ui::Control& list) : list_(list) {
  list_.onDblClick = [this] {
    const int i = list_.listIndex();
    if (i >= 0 && i < static_cast<int>(entries_.size())) SetPath(entries_[i]);
  };
}

bool FolderList::SetPath(const std::string& path) {
  // After a double click path refers into entries_, so it is taken over into p before
  // entries_.clear() destroys it.
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path), ec).lexically_normal();
  if (ec || !fs::is_directory(p, ec)) return false;
  std::string s = p.string();
  if (s.size() > 1 && s.back() == '/') s.pop_back();
  std::vector<std::string> subs;
  for (auto it = fs::directory_iterator(p, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // An entry that cannot be examined is left out; its error goes to e2 because an error in ec
    // would end the loop.
    std::error_code e2;
    if (it->is_directory(e2)) subs.push_back(it->path().string());
  }
  std::sort(subs.begin(), subs.end());
  path_ = s;
  subFolders_ = subs;
  entries_.clear();
  list_.clear();
  // The path from the root down, each level indented one step further.
  std::vector<std::string> chain;
  for (fs::path q = p;; q = q.parent_path()) {
    chain.push_back(q.string());
    if (q == q.root_path() || q.parent_path() == q) break;
  }
  std::reverse(chain.begin(), chain.end());
  // "/home/ann" gives the rows "/", "home" and "ann" at depths 0, 1 and 2; its sub-folders follow,
  // indented by 6 blanks, and row 2 is selected.
  int depth = 0;
  for (const auto& c : chain) {
    const std::string name = fs::path(c).filename().empty() ? c : fs::path(c).filename().string();
    list_.addItem(std::string(2 * depth, ' ') + name);
    entries_.push_back(c);
    ++depth;
  }
  for (const auto& sub : subs) {
    list_.addItem(std::string(2 * depth, ' ') + fs::path(sub).filename().string());
    entries_.push_back(sub);
  }
  list_.setListIndex(static_cast<int>(chain.size()) - 1);
  if (onChange) onChange();
  return true;
}

std::vector<std::string> SplitPatterns(const std::string& patterns) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    const std::string part(TrimBlanks(std::string_view(patterns).substr(start, end - start)));
    if (!part.empty()) out.push_back(part);
    start = end + 1;
  }
  return out;
}

std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& patterns) {
  std::vector<std::string> names;
  for (const auto& p : SplitPatterns(patterns))
    for (auto& n : ui::MatchFiles(folder, p)) names.push_back(std::move(n));
  // unique drops neighbours only, so the sort comes first; a file matching both "*.CSV" and "A*"
  // is then listed once.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace tav
