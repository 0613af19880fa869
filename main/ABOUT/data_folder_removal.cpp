/*
 * Decides whether a folder may be emptied, and empties it by moving or deleting a given list of
 * files. The two removal functions check nothing themselves: CheckDataFolder has to come first,
 * and its resolved folder goes to them together with names from ListDataFiles. Both finish in
 * RemoveEmptiedFolder, which succeeds only on an empty folder, so entries that were not listed
 * survive. Disk errors are collected in error codes and returned as text for the user.
 */
#include "main/ABOUT/data_folder_removal.h"
#include "text/core/numtext.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/folders.h"

namespace tav::about {
namespace fs = std::filesystem;

namespace {

// upperName has to be in upper case already, since only the directory entry's name is converted. A
// folder that cannot be opened counts as not holding the file.
bool HasFileNamed(const fs::path& folder, const std::string& upperName) {
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (UpperCase(it->path().filename().string()) == upperName && it->is_regular_file(ec)) return true;
  return false;
}

// The real path of a folder: symbolic links resolved, so that a link to the
// main folder cannot pass for a folder beside it.
fs::path RealPath(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(path), ec);
  return ec ? fs::path(path).lexically_normal() : p;
}

// True when inner is folder itself or lies somewhere below it.
bool IsSameOrInside(const fs::path& inner, const fs::path& folder) {
  // Compares whole path components, not characters: /a/bc is not inside /a/b, because "bc" differs
  // from "b", although the one string begins with the other.
  auto i = inner.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++i) {
    if (f->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *f) return false;
  }
  return true;
}

}  // namespace

DataFolderCheck CheckDataFolder(const std::string& dataFolder, const std::string& mainFolder,
                                const std::string& workFolder, const std::string& currentDataFolder) {
  auto refuse = [](std::string why) { return DataFolderCheck{false, std::move(why), {}}; };
  const fs::path d(dataFolder);
  if (!d.is_absolute()) return refuse("the path is not a full path.");
  for (const auto& part : d)
    if (part == ".." || part == ".") return refuse("the path contains \".\" or \"..\".");
  // For "/x/TAVOLIN.DAT/" filename() is empty, and the parent path "/x/TAVOLIN.DAT" supplies the
  // name.
  fs::path name = d.filename();
  if (name.empty()) name = d.parent_path().filename();  // a trailing separator
  if (UpperCase(name.string()) != kDataFolder)
    return refuse(std::string("the folder is not named ") + kDataFolder + ".");
  std::error_code ec;
  // A plain status() would follow the link and report a directory. A path that does not exist
  // gives a status that is neither link nor directory, and is refused by the second test.
  const fs::file_status st = fs::symlink_status(d, ec);
  if (fs::is_symlink(st)) return refuse("the folder is a link to another folder.");
  if (!fs::is_directory(st)) return refuse("the folder does not exist.");
  if (!HasFileNamed(d, "INPUT1.RAN") || !HasFileNamed(d, "INPUT2.RAN"))
    return refuse("the folder does not hold the data set files INPUT1.RAN and INPUT2.RAN.");
  const fs::path real = RealPath(dataFolder);
  // The data folder is the outer argument here: it may lie below the main or work folder, but must
  // not be or contain either of them.
  if (IsSameOrInside(RealPath(mainFolder), real)) return refuse("the folder holds Tavolin's program folder.");
  if (IsSameOrInside(RealPath(workFolder), real)) return refuse("the folder holds Tavolin's work folder.");
  // Only the data folder the main program stood in: the same folder once
  // every link on either path is resolved.
  std::error_code ec1, ec2;
  // canonical() fails on a path that does not exist, so a missing current data folder also leads
  // to refusal. Each call has its own error code, as a successful second call would clear the
  // error of the first.
  const fs::path canonical = fs::canonical(d, ec1);
  const fs::path current = fs::canonical(fs::path(currentDataFolder), ec2);
  if (ec1 || ec2 || canonical != current)
    return refuse("the folder is not the data folder of the current start-up folder (" + currentDataFolder + ").");
  return {true, {}, canonical.string()};
}

std::string StorageFolder(const std::string& workFolder, const std::string& dataFolder) {
  // The root has to go: joining an absolute path with "/" would discard the work folder. With work
  // folder /w, the data folder /home/u/TAVOLIN.DAT gives /w/TrashBin/home/u/TAVOLIN.DAT.
  fs::path below = fs::path(dataFolder).relative_path();
  // Without a trailing separator the number is added to the folder's name instead of naming a new
  // folder inside it.
  if (!below.empty() && below.filename().empty()) below = below.parent_path();
  const std::string base = (fs::path(workFolder) / kTrashFolder / below).string();
  std::string candidate = base;
  for (int n = 2;; ++n) {
    std::error_code ec;
    // A folder that exists but is empty is used again. The path is only chosen here;
    // MoveDataFolder creates it.
    if (!fs::exists(candidate, ec) || (fs::is_directory(candidate, ec) && fs::is_empty(candidate, ec)))
      return candidate;
    candidate = base + " (" + std::to_string(n) + ")";
  }
}

std::vector<std::string> ListDataFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = UpperCase(a), ub = UpperCase(b);
    // Names that differ only in case fall back to a plain comparison, so their order does not
    // depend on the order of the directory entries.
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

namespace {

// Moves one file; on failure the original stays where it was, whole.
bool MoveFile(const fs::path& from, const fs::path& to, std::string& why) {
  std::error_code ec;
  // On Linux rename() silently replaces an existing file, so the target is tested first.
  if (fs::exists(to, ec)) {
    why = to.string() + " already exists.";
    return false;
  }
  fs::rename(from, to, ec);
  if (!ec) return true;
  // Another file system: copy, compare the sizes, then drop the original.
  ec.clear();
  if (!fs::copy_file(from, to, fs::copy_options::none, ec) || ec) {
    // The reason is saved before the next call overwrites ec.
    why = ec ? ec.message() : "the copy failed.";
    fs::remove(to, ec);
    return false;
  }
  std::error_code e1, e2;
  // file_size() returns the same maximum value on every error, so two failures would look like
  // equal sizes; e1 and e2 rule that out.
  if (fs::file_size(from, e1) != fs::file_size(to, e2) || e1 || e2) {
    why = "the copy is incomplete.";
    fs::remove(to, ec);
    return false;
  }
  if (!fs::remove(from, ec)) {
    why = ec ? ec.message() : "the original could not be deleted.";
    return false;  // both copies remain: nothing is lost
  }
  return true;
}

void RemoveEmptiedFolder(const std::string& dataFolder, RemovalResult& result) {
  std::error_code ec;
  // remove() does not delete a folder that still has entries, such as the hidden files and
  // subfolders that ListDataFiles leaves out.
  if (fs::remove(dataFolder, ec) && !ec) return;
  result.ok = false;
  result.message += "The folder " + dataFolder + " could not be removed: it still holds files or folders" +
                    " that were not listed.\r\n";
}

}  // namespace

RemovalResult MoveDataFolder(const std::string& dataFolder, const std::vector<std::string>& files,
                             const std::string& storageFolder) {
  RemovalResult result;
  std::error_code ec;
  fs::create_directories(storageFolder, ec);
  // Asks whether the folder is there instead of using the result of create_directories(), which is
  // false for a folder that already existed.
  if (!fs::is_directory(storageFolder, ec)) {
    return {false, "The folder " + storageFolder + " could not be made. Nothing was moved; " + dataFolder +
                       " is left as it was.\r\n"};
  }
  for (const std::string& name : files) {
    std::string why;
    if (!MoveFile(fs::path(dataFolder) / name, fs::path(storageFolder) / name, why)) {
      std::string text = "The file " + name;
      text += " could not be moved from " + dataFolder;
      text += " to " + storageFolder;
      text += ": " + why;
      text += "\r\nThe files moved before it are in " + storageFolder;
      text += ", the others in " + dataFolder;
      text += ".\r\n";
      return {false, text};
    }
  }
  RemoveEmptiedFolder(dataFolder, result);
  return result;
}

RemovalResult DeleteDataFolder(const std::string& dataFolder, const std::vector<std::string>& files) {
  RemovalResult result;
  for (const std::string& name : files) {
    std::error_code ec;
    const fs::path file = fs::path(dataFolder) / name;
    fs::remove(file, ec);
    // A file that is already gone sets no error and counts as deleted. After a real error the loop
    // goes on, adding one message for each file that stays.
    if (ec) {
      result.ok = false;
      result.message += "The file " + file.string() + " could not be deleted: " + ec.message() + "\r\n";
    }
  }
  // After a failed deletion the folder cannot be empty, and trying to remove it would only add a
  // second message.
  if (result.ok) RemoveEmptiedFolder(dataFolder, result);
  return result;
}

}  // namespace tav::about
