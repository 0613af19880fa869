#include "data/space_delimited_file.h"

#include <charconv>

#include "common/codepage.h"
#include "common/file_replace.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

std::string Trim(std::string_view s) { return std::string(TrimBlanks(s)); }

std::string Untabbed(std::string s) {
  for (char& c : s)
    if (c == '\t') c = ' ';
  return s;
}

std::optional<double> DefaultEntry(const std::string& text) {
  const NumberReading r = ReadNumber(text);
  if (!r.valid || TrimBlanks(text).empty()) return std::nullopt;
  return r.value;
}

// Calls f on each blank-separated piece of line.
template <class F>
bool ForEachEntry(std::string_view line, F f) {
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    if (at >= line.size()) break;
    const std::size_t end = line.find(' ', at);
    const std::size_t stop = end == std::string_view::npos ? line.size() : end;
    if (!f(line.substr(at, stop - at))) return false;
    at = stop;
  }
  return true;
}

}  // namespace

std::vector<std::string> SpaceDelimitedLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(Cp1252ToUtf8(line));
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    line += c;
    open = true;
  }
  if (open) lines.push_back(Cp1252ToUtf8(line));
  return lines;
}

SpaceDelimitedHeader ReadSpaceDelimitedHeader(std::string_view stored) {
  SpaceDelimitedHeader h;
  // Trimmed before its TABs become blanks: a TAB in front hides k.
  const std::string line = Untabbed(Trim(stored));
  const auto blank = line.find(' ');
  if (blank == std::string::npos) {
    h.kText = line;
    h.mText = "0";
    h.mAssumed = true;
  } else {
    h.kText = Trim(std::string_view(line).substr(0, blank));
    h.mText = Trim(std::string_view(line).substr(blank + 1));
  }
  if (IsIntegerText(h.kText) == 1) {
    std::string_view digits = h.kText;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc() && p == digits.data() + digits.size() && value >= -32768 && value <= 32767) {
      h.valid = true;
      h.k = static_cast<int16_t>(value);
    }
  }
  return h;
}

SpaceDelimitedData ReadSpaceDelimitedText(std::string_view bytes, const EntryReader& given) {
  using Status = SpaceDelimitedData::Status;
  const EntryReader& readEntry = given ? given : EntryReader(DefaultEntry);
  SpaceDelimitedData d;
  const std::vector<std::string> lines = SpaceDelimitedLines(bytes);
  if (lines.empty()) return d;
  const SpaceDelimitedHeader h = ReadSpaceDelimitedHeader(lines[0]);
  if (!h.valid) {
    d.status = Status::NoVariableCount;
    d.badText = h.kText;
    return d;
  }
  d.k = h.k;
  if (h.k <= 0) {
    d.status = Status::NoVariables;
    return d;
  }
  const auto code = readEntry(h.mText);
  if (!code) {
    d.status = Status::BadMissingCode;
    d.badText = h.mText;
    return d;
  }
  d.missingCode = *code;
  if (lines.size() < static_cast<std::size_t>(h.k) + 1) {
    d.status = Status::TooFewNames;
    return d;
  }
  for (int j = 1; j <= h.k; ++j) d.names.push_back(Trim(Untabbed(lines[static_cast<std::size_t>(j)])));

  std::vector<double> entries;
  for (std::size_t l = static_cast<std::size_t>(h.k) + 1; l < lines.size(); ++l) {
    const bool ok = ForEachEntry(Untabbed(lines[l]), [&](std::string_view text) {
      const auto v = readEntry(std::string(text));
      if (!v) {
        d.badText = std::string(text);
        d.badLine = static_cast<long long>(l) + 1;
        return false;
      }
      entries.push_back(*v);
      return true;
    });
    if (!ok) {
      d.status = Status::BadEntry;
      d.entries = static_cast<long long>(entries.size());
      return d;
    }
  }
  d.entries = static_cast<long long>(entries.size());
  if (d.entries % h.k != 0) {
    d.status = Status::NotWholeObservations;
    return d;
  }
  const long long n = d.entries / h.k;
  if (n == 0) {
    d.status = Status::NoObservations;
    return d;
  }
  if (n > 32767) {
    d.status = Status::TooManyObservations;
    return d;
  }
  d.values.resize(static_cast<Eigen::Index>(n), h.k);
  for (long long t = 0; t < n; ++t)
    for (int j = 0; j < h.k; ++j)
      d.values(static_cast<Eigen::Index>(t), j) = entries[static_cast<std::size_t>(t * h.k + j)];
  d.status = Status::Read;
  return d;
}

std::string SpaceDelimitedFailureMessage(const SpaceDelimitedData& d, const std::string& path) {
  using Status = SpaceDelimitedData::Status;
  switch (d.status) {
    case Status::Read:
      return {};
    case Status::Empty:
      return "File " + path + " is empty: it holds no data.";
    case Status::NoVariableCount:
      return "The first line of file " + path + " does not begin with the number of variables (k).";
    case Status::NoVariables:
      return "The number of variables in the first line of file " + path + " is k =" + NumToText(d.k) +
             ": a data file needs at least one variable.";
    case Status::BadMissingCode:
      return "The missing value code m = " + d.badText + " in the first line of file " + path + " is not a number.";
    case Status::TooFewNames:
      return "File " + path + " ends before the names of its" + NumToText(d.k) + " variables.";
    case Status::BadEntry:
      return "Line" + NumToText(static_cast<double>(d.badLine)) + " of file " + path + " holds \"" + d.badText +
             "\", which is not a number.";
    case Status::NotWholeObservations:
      return "Number of observations is not a natural number!";
    case Status::NoObservations:
      return "File " + path + " holds variable names but no data entries.";
    case Status::TooManyObservations:
      return "However, the number of observations is beyond the capacity (maximal 32767 observations) of Tavolin!";
  }
  return {};
}

std::string SpaceDelimitedText(const std::vector<std::string>& names, double missingCode,
                               const Eigen::MatrixXd& values) {
  std::string s = std::to_string(names.size()) + " " + NumToFileText(missingCode) + "\r\n";
  for (const auto& name : names) s += name + "\r\n";
  for (Eigen::Index t = 0; t < values.rows(); ++t) {
    for (Eigen::Index j = 0; j < values.cols(); ++j) s += (j ? " " : "") + NumToFileText(values(t, j));
    s += "\r\n";
  }
  return Utf8ToCp1252(s);
}

bool WriteSpaceDelimitedFile(const std::filesystem::path& path, const std::vector<std::string>& names,
                             double missingCode, const Eigen::MatrixXd& values, std::string* cause) {
  return ReplaceFileContents(path, SpaceDelimitedText(names, missingCode, values), {}, cause);
}

}  // namespace tav
