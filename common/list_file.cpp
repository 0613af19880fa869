#include "common/list_file.h"

#include <fstream>
#include <sstream>

namespace tav {

std::vector<std::string> ReadListItems(const std::string& path) {
  std::vector<std::string> items;
  std::ifstream in(path, std::ios::binary);
  if (!in) return items;
  std::ostringstream os;
  os << in.rdbuf();
  const std::string s = os.str();
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    if (s[i] == '\r' || s[i] == '\n' || s[i] == ',') {
      // A separator right after another one delimits nothing, except a comma
      // that follows a comma (an empty item).
      ++i;
      continue;
    }
    std::string item;
    if (s[i] == '"') {
      ++i;
      while (i < s.size() && s[i] != '"') item += s[i++];
      if (i < s.size()) ++i;
      while (i < s.size() && s[i] != ',' && s[i] != '\r' && s[i] != '\n') ++i;
    } else {
      while (i < s.size() && s[i] != ',' && s[i] != '\r' && s[i] != '\n') item += s[i++];
      while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
    }
    items.push_back(item);
    if (i < s.size() && s[i] == ',') ++i;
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

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace tav
