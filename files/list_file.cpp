/*
 * Splits settings text into items and writes lines back. The file readers load the bytes in one
 * call and then work in memory: ReadListItems cuts them into lines and passes each to
 * ListItemsOfLine, while ReadFirstLine leaves the cutting to FirstLineOf. Items stay text until a
 * caller asks WholeNumberItem for a value.
 */
#include "files/list_file.h"

#include <charconv>

#include "files/file_replace.h"
#include "files/regular_file.h"

namespace tav {

std::vector<std::string> ListItemsOfLine(std::string_view line) {
  std::vector<std::string> items;
  size_t i = 0;
  // Each turn takes one item and the comma after it: "a,b" , c,,d with the first two letters
  // quoted gives a,b then c, an empty item and d. A comma that ends the line opens no further
  // item.
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::string item;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') item += line[i++];
      // Steps over the closing quote; what stands between it and the next comma is dropped.
      // Without a closing quote the item runs to the end of the line.
      if (i < line.size()) ++i;
      while (i < line.size() && line[i] != ',') ++i;
    } else {
      while (i < line.size() && line[i] != ',') item += line[i++];
      while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
    }
    items.push_back(item);
    if (i < line.size()) ++i;  // the comma
  }
  return items;
}

std::vector<std::string> ReadListItems(const std::string& path) {
  std::vector<std::string> items;
  ReadListItems(path, items);
  return items;
}

bool ReadListItems(const std::string& path, std::vector<std::string>& items) {
  // Cleared first, so a failed read leaves no items of an earlier call.
  items.clear();
  std::string bytes;
  if (!ReadRegularFile(path, bytes, kSessionFileLimit) || bytes.empty()) return false;
  // CR LF, LF and a lone CR all end a line.
  std::string_view rest(bytes);
  while (!rest.empty()) {
    const auto end = rest.find_first_of("\r\n");
    for (auto& item : ListItemsOfLine(rest.substr(0, end))) items.push_back(std::move(item));
    if (end == std::string_view::npos) break;
    // Removes one character only, so CR LF leaves an empty line between its two halves, which
    // yields no item.
    rest.remove_prefix(end + 1);
  }
  return true;
}

std::string FirstLineOf(std::string_view bytes) {
  // Cuts at LF alone: a CR inside the line stays, and one at its end is removed below.
  std::string l(bytes.substr(0, bytes.find('\n')));
  while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
  return l;
}

bool ReadFirstLine(const std::string& path, std::string& line) {
  std::string bytes;
  if (!ReadRegularFile(path, bytes, kSessionFileLimit) || bytes.empty()) return false;
  line = FirstLineOf(bytes);
  return true;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  // Beside and renamed into place: a program killed while writing leaves the
  // old file, never an empty one.
  return ReplaceFileContents(path, bytes);
}

std::optional<int> WholeNumberItem(std::string_view item) {
  while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
  while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
  // std::from_chars takes a minus sign but no plus sign.
  if (!item.empty() && item.front() == '+') item.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
  // The test of end refuses trailing text such as "12a"; ec reports a number outside the range of
  // int.
  if (item.empty() || ec != std::errc() || end != item.data() + item.size()) return std::nullopt;
  return value;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace tav
