/*
 * Writes the plot data and the read-me in code page 1252 and reads them back as UTF-8. The plot
 * reader accepts only the fixed wording the writer uses, because it takes the series names and the
 * order m out of the column names themselves. All checks of a plot's shape come before the writer
 * replaces the file.
 */
#include "files/tv_coint_files.h"

#include <sstream>

#include "files/codepage.h"
#include "files/handover_lines.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

constexpr size_t kZone = 14;

// The numbers of a line as the space-delimited format writes them: each as
// the suite renders it and a blank, every one after the first at the next
// print zone.
std::string ZonedLine(const std::vector<double>& values) {
  std::string line;
  for (const double v : values) {
    // Fills up to the next multiple of 14: a length of 8 gets six blanks, 16 gets twelve. The
    // outer remainder makes it none, not 14, when the line already ends on a zone border.
    if (!line.empty()) line.append((kZone - line.size() % kZone) % kZone, ' ');
    line += NumToText(v) + " ";
  }
  return line;
}

// ReadTvCointPlotFile takes this text apart by its exact wording and by the 12 characters before
// the series, so the two must change together.
std::string ColumnName(const std::string& series, int order) {
  return "beta(t) for " + series + " (m =" + std::to_string(order) + ")";
}

}  // namespace

std::string TvCointPlotFileName(int j) { return "TVCOINT" + std::to_string(j) + ".TXT"; }

bool WriteTvCointPlotFile(const std::filesystem::path& path, const TvCointPlotData& data) {
  const auto k = static_cast<int>(data.names.size());
  // The matrix must match the names and times, or the loops below would index outside it.
  if (k < 1 || data.beta.cols() != k || data.beta.rows() != static_cast<Eigen::Index>(data.time.size())) return false;
  std::vector<std::string> lines{std::to_string(k + 1) + " 0", "t = time"};
  for (const std::string& name : data.names) lines.push_back(Utf8ToCp1252(ColumnName(name, data.order)));
  for (size_t t = 0; t < data.time.size(); ++t) {
    std::vector<double> row{data.time[t]};
    for (int i = 0; i < k; ++i) row.push_back(data.beta(static_cast<Eigen::Index>(t), i));
    lines.push_back(ZonedLine(row));
  }
  return ReplaceWithLines(path, lines);
}

ReadResult<TvCointPlotData> ReadTvCointPlotFile(const std::filesystem::path& path) {
  const auto read = ReadLines(path);
  if (!read) return read.failure();
  const std::vector<std::string>& lines = *read;
  if (lines.empty()) return EmptyFileFailure(path);
  std::istringstream head(lines[0]);
  int columns = 0, missing = -1;
  if (!(head >> columns >> missing) || columns < 2 || columns > 6 || missing != 0)
    return ReadFailure::OfFile(path, "the first line is not the number of columns and 0");
  const auto k = static_cast<size_t>(columns - 1);
  // Two head lines, k names and at least one period: k = 3 needs six lines.
  if (lines.size() < 2 + k + 1) return CutShortFailure(path);
  if (lines[1] != "t = time") return ReadFailure::OfFile(path, "line 2 is not the time's name");
  TvCointPlotData data;
  for (size_t i = 0; i < k; ++i) {
    const std::string name = Cp1252ToUtf8(lines[2 + i]);
    const std::string tail = " (m =";
    // The last match is used, so a series name may itself contain this text. In "beta(t) for GDP
    // (m =2)" it is found at 15, which leaves "GDP" from 12 and "2" from 20.
    const auto at = name.rfind(tail);
    if (name.rfind("beta(t) for ", 0) != 0 || at == std::string::npos || at < 12 || name.back() != ')')
      return ReadFailure::OfFile(path, "line " + std::to_string(3 + i) + " is not a coefficient's name");
    const auto order = IntegerOfLine(name.substr(at + tail.size(), name.size() - at - tail.size() - 1));
    // The first column sets the order and every later one must name the same.
    if (!order || *order < 1 || (i > 0 && *order != data.order))
      return ReadFailure::OfFile(path, "line " + std::to_string(3 + i) + " names no order m");
    data.order = *order;
    data.names.push_back(name.substr(12, at - 12));
  }
  // Every remaining line counts as a period, so a blank one among them is a failure.
  const size_t n = lines.size() - 2 - k;
  data.beta.resize(static_cast<Eigen::Index>(n), static_cast<Eigen::Index>(k));
  for (size_t t = 0; t < n; ++t) {
    std::istringstream row(lines[2 + k + t]);
    std::vector<double> values;
    for (std::string word; row >> word;) {
      const auto v = NumberOfLine(word);
      if (!v) return NoNumberFailure(path, 3 + k + t, lines[2 + k + t]);
      values.push_back(*v);
    }
    if (values.size() != k + 1)
      return ReadFailure::OfFile(path,
                                 "line " + std::to_string(3 + k + t) + " is not " + std::to_string(k + 1) + " numbers");
    data.time.push_back(values[0]);
    for (size_t i = 0; i < k; ++i)
      data.beta(static_cast<Eigen::Index>(t), static_cast<Eigen::Index>(i)) = values[i + 1];
  }
  return data;
}

bool WriteTvCointReadme(const std::filesystem::path& path, const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const auto end = text.find("\r\n", at);
    lines.push_back(Utf8ToCp1252(text.substr(at, end == std::string::npos ? std::string::npos : end - at)));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  // The empty last element gives the extra line end after the text.
  lines.emplace_back();
  return ReplaceWithLines(path, lines);
}

// Empty lines at the end are dropped, both the writer's extra one and those that ended the text
// itself; empty lines further up stay.
ReadResult<std::vector<std::string>> ReadTvCointReadme(const std::filesystem::path& path) {
  const auto read = ReadLines(path);
  if (!read) return read.failure();
  std::vector<std::string> lines;
  for (const std::string& l : *read) lines.push_back(Cp1252ToUtf8(l));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace tav
