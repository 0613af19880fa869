#include "common/list_file.h"

#include <charconv>
#include <fstream>

namespace tav {

std::vector<std::string> ListItemsOfLine(std::string_view line) {
  std::vector<std::string> items;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::string item;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') item += line[i++];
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
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // CR LF, LF and a lone CR all end a line.
    std::string_view rest(line);
    while (!rest.empty()) {
      const auto cr = rest.find('\r');
      const auto part = rest.substr(0, cr);
      for (auto& item : ListItemsOfLine(part)) items.push_back(std::move(item));
      if (cr == std::string_view::npos) break;
      rest.remove_prefix(cr + 1);
    }
  }
  return items;
}

bool ReadFirstLine(const std::string& path, std::string& line) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string l;
  if (!std::getline(in, l)) return false;
  while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
  line = l;
  return true;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const auto& l : lines) out << l << "\r\n";
  out.flush();
  return static_cast<bool>(out);
}

std::optional<int> WholeNumberItem(std::string_view item) {
  while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
  while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
  if (!item.empty() && item.front() == '+') item.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
  if (item.empty() || ec != std::errc() || end != item.data() + item.size()) return std::nullopt;
  return value;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace tav
