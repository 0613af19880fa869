/*
 * Makes, writes and reads back the stamp that ties a hand-over set to its data set. StampOfDataSet
 * asks the file system about both files; the two stamps then travel as two lines, values before
 * names, and ReadDataSetStamp takes them in that same order. Either half failing makes the whole
 * stamp nullopt, so a caller never compares a half-filled one.
 */
#include "files/handover_data_set_file.h"

#include <sys/stat.h>

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/handover_lines.h"

namespace tav {
namespace fs = std::filesystem;

namespace {

std::optional<FileStamp> DataSetFileStamp(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
  return FileStamp{static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::string DataSetStampLine(const FileStamp& f) {
  return std::to_string(f.number) + " " + std::to_string(f.size) + " " + std::to_string(f.time);
}

template <class T>
bool ParseStampNumber(std::string_view text, T& value) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field must be digits: an empty field, a blank or a CR left over refuses it.
  return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool ParseStampLine(const std::string& line, FileStamp& f) {
  const std::size_t first = line.find(' ');
  // A missing first blank is carried on as npos, so one test below covers both. A third blank
  // lands in the time field, which then fails to parse.
  const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
  if (second == std::string::npos) return false;
  const std::string_view l(line);
  return ParseStampNumber(l.substr(0, first), f.number) &&
         ParseStampNumber(l.substr(first + 1, second - first - 1), f.size) &&
         ParseStampNumber(l.substr(second + 1), f.time);
}

}  // namespace

std::optional<DataSetStamp> StampOfDataSet(const fs::path& values, const fs::path& names) {
  const auto v = DataSetFileStamp(values);
  const auto n = DataSetFileStamp(names);
  if (!v || !n) return std::nullopt;
  return DataSetStamp{*v, *n};
}

bool WriteDataSetStamp(const fs::path& path, const DataSetStamp& stamp) {
  return ReplaceWithLines(path, {DataSetStampLine(stamp.values), DataSetStampLine(stamp.names)});
}

std::optional<DataSetStamp> ReadDataSetStamp(const fs::path& path) {
  const auto lines = ReadLines(path);
  if (!lines || lines->size() != 2) return std::nullopt;
  DataSetStamp s;
  if (!ParseStampLine((*lines)[0], s.values) || !ParseStampLine((*lines)[1], s.names)) return std::nullopt;
  return s;
}

}  // namespace tav
