#include "data/old_data_set.h"

#include <cctype>
#include <cmath>

#include "data/space_delimited_file.h"
#include "files/file_replace.h"
#include "platform/files.h"
#include "text/core/numtext.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

// The numbers of a line split at blanks only; none when a piece is no number.
std::optional<std::vector<double>> NumbersOf(std::string_view line) {
  std::string_view t = TrimBlanks(line);
  while (!t.empty() && t.front() == '"') t.remove_prefix(1);
  while (!t.empty() && t.back() == '"') t.remove_suffix(1);
  std::vector<double> out;
  std::size_t at = 0;
  while (at < t.size()) {
    while (at < t.size() && t[at] == ' ') ++at;
    if (at >= t.size()) break;
    std::size_t end = t.find(' ', at);
    if (end == std::string_view::npos) end = t.size();
    const NumberReading r = ReadNumber(t.substr(at, end - at));
    if (!r.valid) return std::nullopt;
    out.push_back(r.value);
    at = end;
  }
  return out;
}

std::optional<int16_t> Int16Of(double v) {
  const double r = std::nearbyint(v);
  if (!(r >= -32768 && r <= 32767)) return std::nullopt;
  return static_cast<int16_t>(r);
}

std::optional<std::vector<std::string>> LinesOf(const fs::path& path) {
  std::string bytes;
  if (path.empty() || !ReadFileContents(path, bytes)) return std::nullopt;
  return SpaceDelimitedLines(bytes);
}

}  // namespace

std::optional<OldDataInfo> ReadDatInfo(const fs::path& path) {
  const auto lines = LinesOf(path);
  if (!lines || lines->empty()) return std::nullopt;
  const auto numbers = NumbersOf((*lines)[0]);
  if (!numbers || numbers->size() != 5) return std::nullopt;
  int16_t v[5];
  for (int i = 0; i < 5; ++i) {
    const auto r = Int16Of((*numbers)[static_cast<std::size_t>(i)]);
    if (!r) return std::nullopt;
    v[i] = *r;
  }
  return OldDataInfo{v[0], v[1], v[2], v[3], v[4]};
}

std::optional<OldInputHeader> ReadOldInputHeader(const fs::path& path) {
  const auto lines = LinesOf(path);
  if (!lines || lines->empty()) return std::nullopt;
  const auto numbers = NumbersOf((*lines)[0]);
  if (!numbers || numbers->size() != 2) return std::nullopt;
  const auto k = Int16Of((*numbers)[0]);
  // Without a variable the entries could not be counted into observations.
  if (!k || *k < 1 || (*numbers)[0] != *k) return std::nullopt;
  if (lines->size() < static_cast<std::size_t>(*k) + 1) return std::nullopt;
  OldInputHeader h;
  h.k = *k;
  h.missingCode = (*numbers)[1];
  for (int j = 1; j <= *k; ++j) h.names.emplace_back(TrimBlanks((*lines)[static_cast<std::size_t>(j)]));
  return h;
}

OldFormatFiles LocateOldInputFiles(const fs::path& startFolder) {
  OldFormatFiles f;
  const fs::path data = ui::ResolveCase((startFolder / "TAVOLIN.DAT").string());
  std::error_code ec;
  f.folderFound = fs::is_directory(data, ec);
  f.dataFolder = data;
  if (!f.folderFound) return f;
  int files = 0;
  for (const auto& e : fs::directory_iterator(data, ec)) {
    std::error_code kind;
    if (!e.is_regular_file(kind)) continue;
    ++files;
    std::string name = e.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "INPUT") f.input = e.path();
    if (name == "DATINFO") f.datinfo = e.path();
  }
  // One file alone is never a data set.
  if (files < 2) return f;
  f.info = ReadDatInfo(f.datinfo);
  f.header = ReadOldInputHeader(f.input);
  return f;
}

std::string OldDataTypeText(const OldDataInfo& i) {
  auto padded = [](int period, int width) {
    std::string s = std::to_string(period);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
  };
  const std::string year = NumToText(i.firstYear);
  if (i.dataType < 1) return "Cross-section";
  switch (i.dataType) {
    case 1:
      return "Annual time series, starting from year" + year;
    case 2:
      return "Quarterly time series, starting from quarter" + year + "." + std::to_string(i.firstPeriod);
    case 3:
      return "Monthly time series, starting from month" + year + "." + padded(i.firstPeriod, 2);
    case 4:
      return "Other time series, starting from period" + year + "." +
             padded(i.firstPeriod, static_cast<int>(std::to_string(i.periodsPerYear).size()));
    default:
      return {};
  }
}

DataSetHeader OldDataSetHeader(const OldDataInfo& i, int16_t n, int16_t k, double missingCode) {
  DataSetHeader h;
  h.dataType = i.dataType;
  h.firstYear = i.firstYear;
  h.firstPeriod = i.firstPeriod;
  h.periodsPerYear = i.periodsPerYear;
  h.n = n;
  h.k = k;
  h.missingCode = missingCode;
  return h;
}

}  // namespace tav
