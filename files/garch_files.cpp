/*
 * Turns GARCH lags, a GARCH model and a data series into CR LF text and back. Their readers first
 * take the whole file through FileBytes, which refuses a file that is too large, cut short or has
 * an over-long line, and parse only what passes. The parsers of the model and the data series work
 * on text alone and do not say why they refuse; for the data series, GarchDataCause goes through
 * the refused text again to find the reason. Variance and epsilon series go through the
 * single-series functions instead.
 */
#include "files/garch_files.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "files/codepage.h"
#include "files/estimation_handover.h"
#include "files/file_replace.h"
#include "files/handover_lines.h"
#include "files/regular_file.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

bool IsSeparator(char ch) { return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r' || ch == '\n'; }

// The items of a free-format text, parted by blanks, tabs, commas and line ends.
std::vector<std::string_view> GarchItems(std::string_view text) {
  // The items are views into text, which must outlive them. A run of separators counts as one, so
  // "1,,2" gives two items and no empty one between them.
  std::vector<std::string_view> items;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    if (i > start) items.push_back(text.substr(start, i - start));
  }
  return items;
}

// A number as a count from least to kGarchWsicmMaxCount; 2.5 is refused, and so is a missing
// number, which callers may pass on unchecked. The range is tested before the cast, since casting
// a double that does not fit an int is undefined.
std::optional<int> Count(std::optional<double> v, int least) {
  if (!v || *v != std::floor(*v) || *v < least || *v > kGarchWsicmMaxCount) return std::nullopt;
  return static_cast<int>(*v);
}

// The next line of text from pos (its end taken off), and pos after it.
std::optional<std::string_view> NextLine(std::string_view text, std::size_t& pos) {
  // No value means the end of the text, while a blank line is an empty view. "a\nb\n" gives "a"
  // and "b" and then the end, with no empty third line.
  if (pos >= text.size()) return std::nullopt;
  const std::size_t end = text.find('\n', pos);
  std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
  pos = end == std::string_view::npos ? text.size() : end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The bytes of a hand-over file, or why they could not be read: as the
// line readers refuse them, a file beyond the limits (one byte past the limit
// tells a file that is too large from one that just fits) and one whose last
// line has no end, for the writers end every line and a file cut in the
// middle of a value would otherwise be read as a shorter whole one.
ReadResult<std::string> FileBytes(const std::filesystem::path& path) {
  std::string bytes, why;
  if (!ReadRegularFile(path, bytes, kHandOverFileLimit + 1, &why)) return UnreadFileFailure(path, why);
  if (bytes.size() > kHandOverFileLimit)
    return ReadFailure::OfFile(path, ReadFailure::Problem::TooLarge,
                               "the file is larger than " + std::to_string(kHandOverFileLimit >> 20) + " MB");
  if (!bytes.empty() && bytes.back() != '\n') return CutShortFailure(path);
  std::size_t line = 1;
  for (std::size_t start = 0; start < bytes.size(); ++line) {
    // Finds an end each time, because the last byte is known to be a line feed by now. The length
    // up to it still counts a carriage return, hence the + 1 in the test below.
    const std::size_t end = bytes.find('\n', start);
    if (end - start > kHandOverLineLimit + 1) return LongLineFailure(path, line);
    start = end + 1;
  }
  return bytes;
}

// Why ParseGarchDataText refuses the text, by its line where a line is at fault.
std::string GarchDataCause(std::string_view text) {
  // Makes the checks of ParseGarchDataText in the same order: the first line, the name line, then
  // the values. A check changed in one must be changed in the other, or the cause given will not
  // be the one that made the parser refuse.
  std::size_t pos = 0;
  const auto first = NextLine(text, pos);
  const std::vector<std::string_view> head = first ? GarchItems(*first) : std::vector<std::string_view>{};
  const auto mark = head.size() >= 2 ? ParseFreeNumber(head[0]) : std::nullopt;
  const auto code = head.size() >= 2 ? ParseFreeNumber(head[1]) : std::nullopt;
  if (!mark || *mark != 1 || !code) return "line 1 does not hold the layout mark 1 and the code of excluded values";
  // A plain copy: read inside the loop, the optional's value looks possibly
  // unset to the optimiser at -O3 and -Os.
  const double excluded = code.value_or(0.0);
  if (!NextLine(text, pos)) return "the file holds no name line";
  std::size_t line = 2, count = 0;
  for (std::optional<std::string_view> l; (l = NextLine(text, pos));) {
    ++line;
    for (std::string_view item : GarchItems(*l)) {
      const auto v = ParseFreeNumber(item);
      if (!v) return "line " + std::to_string(line) + " " + NoNumberCause(item);
      if (excluded != 0 && *v == excluded) return "line " + std::to_string(line) + " holds the code of excluded values";
      ++count;
    }
  }
  if (count == 0) return "the file holds no value";
  if (count > static_cast<std::size_t>(kGarchWsicmMaxCount))
    return "the file holds more than " + std::to_string(kGarchWsicmMaxCount) + " values";
  // Reached only when the parser refuses something that none of the checks above looks for.
  return "the file does not hold a series in its layout";
}

}  // namespace

// Each group is a count line followed by a line of its lags. An empty group has the count line
// alone, so {1, 3} and then an empty group give the lines "2", "1 3" and "0".
bool WriteGarchLagFile(const std::filesystem::path& path, const GarchLags& lags) {
  std::string text;
  for (const auto& g : lags.groups) {
    text += WrittenInteger(static_cast<int>(g.size())) + kCrLf;
    if (g.empty()) continue;
    for (size_t i = 0; i < g.size(); ++i) text += (i ? " " : "") + WrittenInteger(g[i]);
    text += kCrLf;
  }
  return ReplaceHandOverFileContents(path, text);
}

ReadResult<GarchLags> ReadGarchLagFile(const std::filesystem::path& path) {
  const auto bytes = FileBytes(path);
  if (!bytes) return bytes.failure();
  // Whole numbers parted by blanks or line ends, as the lag form writes them.
  std::istringstream in(*bytes);
  GarchLags lags;
  for (auto& g : lags.groups) {
    int count = -1;
    if (!(in >> count) || count < 0 || count > kGarchWsicmMaxCount)
      return ReadFailure::OfFile(path, "a lag count is missing or out of range");
    for (int i = 0; i < count; ++i) {
      int lag = 0;
      // A number too large for an int also fails the extraction, so it is refused and not cut down
      // to another lag.
      if (!(in >> lag) || lag < 1) return ReadFailure::OfFile(path, "a lag is missing or below 1");
      g.push_back(lag);
    }
  }
  return lags;
}

// The order is the one ParseGarchModelText reads: mu, delta, q, the gammas, p, the betas. Two
// gammas and one beta make seven lines. q() and p() must match the number of gammas and betas, or
// the reader would take a coefficient for a count.
bool WriteGarchModelFile(const std::filesystem::path& path, const GarchWsicmModel& model) {
  std::string text =
      NumToFileText(model.mu) + kCrLf + NumToFileText(model.delta) + kCrLf + WrittenInteger(model.q()) + kCrLf;
  for (double x : model.gamma) text += NumToFileText(x) + kCrLf;
  text += WrittenInteger(model.p()) + kCrLf;
  for (double x : model.beta) text += NumToFileText(x) + kCrLf;
  return ReplaceHandOverFileContents(path, text);
}

ReadResult<GarchWsicmModel> ReadGarchModelFile(const std::filesystem::path& path) {
  const auto bytes = FileBytes(path);
  if (!bytes) return bytes.failure();
  auto model = ParseGarchModelText(*bytes);
  if (!model) return ReadFailure::OfFile(path, ReadFailure::Problem::BadLine, "the file does not hold a GARCH model");
  return *std::move(model);
}

bool WriteGarchDataFile(const std::filesystem::path& path, const std::string& name, const std::vector<double>& values) {
  // The layout mark 1, then 0 as the code of excluded values, which the parser takes as no code at
  // all; zeros in the series are therefore read back as ordinary values.
  std::string text = "1 0" + std::string(kCrLf) + name + kCrLf;
  for (double v : values) text += std::string(TrimBlanks(NumToText(v))) + kCrLf;
  return ReplaceHandOverFileContents(path, text);
}

ReadResult<GarchDataSeries> ReadGarchDataFile(const std::filesystem::path& path) {
  const auto bytes = FileBytes(path);
  if (!bytes) return bytes.failure();
  auto data = ParseGarchDataText(*bytes);
  if (!data) return ReadFailure::OfFile(path, ReadFailure::Problem::BadLine, GarchDataCause(*bytes));
  // The parser leaves the name in the bytes of the file; it becomes UTF-8 only here.
  data->name = Cp1252ToUtf8(data->name);
  return *std::move(data);
}

namespace {

ReadResult<NamedSeries> ReadOneSeries(const std::filesystem::path& path) { return ReadSingleSeriesFile(path); }

}  // namespace

std::string GarchBackupName(const std::string& original) {
  if (original == kWaldFileName) return "WALDTMP.TMP";
  // Cuts at the first point, so "ABC.DAT" gives "ABCTMP.TMP", and a name without a point is kept
  // whole. Names that differ only after the point share one backup name.
  return original.substr(0, original.find('.')) + "TMP.TMP";
}

bool WriteGarchVarianceFile(const std::filesystem::path& path, const NamedSeries& variances) {
  return WriteSingleSeriesFile(path, variances);
}
bool WriteGarchEpsilonFile(const std::filesystem::path& path, const NamedSeries& epsilons) {
  return WriteSingleSeriesFile(path, epsilons);
}
ReadResult<NamedSeries> ReadGarchVarianceFile(const std::filesystem::path& path) { return ReadOneSeries(path); }
ReadResult<NamedSeries> ReadGarchEpsilonFile(const std::filesystem::path& path) { return ReadOneSeries(path); }

void RemoveGarchVarianceFiles(const std::filesystem::path& dataFolder) {
  // Passed so that remove does not throw. The result is not looked at: a file that is not there is
  // no error, and a failure on the first does not keep the second from being tried.
  std::error_code ec;
  std::filesystem::remove(dataFolder / kGarchVarianceFile, ec);
  std::filesystem::remove(dataFolder / kGarchEpsilonFile, ec);
}

std::optional<double> ParseFreeNumber(std::string_view item) {
  item = Trimmed(item);
  // from_chars takes no leading plus sign, so one is taken off: "+1.5" reads as 1.5.
  if (!item.empty() && item.front() == '+') item.remove_prefix(1);
  if (item.empty() || item.front() == '+') return std::nullopt;
  // Only digits, one point, a sign and an exponent: from_chars alone would
  // also take "inf", "nan" and hexadecimal forms.
  for (char ch : item)
    if (!((ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '+' || ch == 'e' || ch == 'E'))
      return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
  // The number must use up the whole item: "1.5-2" passes the character test, but from_chars stops
  // after 1.5. "1e999" is refused as out of range.
  if (ec != std::errc() || end != item.data() + item.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<GarchWsicmModel> ParseGarchModelText(std::string_view text) {
  const std::vector<std::string_view> items = GarchItems(text);
  std::size_t next = 0;
  // Gives no value both at the end of the items and for an item that is no number, so each caller
  // needs a single test. Every call moves on by one item, which makes the order of the calls the
  // layout of the file.
  auto number = [&]() -> std::optional<double> {
    if (next >= items.size()) return std::nullopt;
    return ParseFreeNumber(items[next++]);
  };
  GarchWsicmModel m;
  const auto mu = number(), delta = number();
  if (!mu || !delta) return std::nullopt;
  m.mu = *mu;
  m.delta = *delta;
  const auto q = Count(number(), 0);
  if (!q) return std::nullopt;
  for (int k = 0; k < *q; ++k) {
    const auto g = number();
    if (!g) return std::nullopt;
    m.gamma.push_back(*g);
  }
  // At least one beta is required, while q may be 0. "0.1 0.2 0 1 0.4" is mu 0.1, delta 0.2, no
  // gamma and one beta of 0.4.
  const auto p = Count(number(), 1);
  if (!p) return std::nullopt;
  for (int j = 0; j < *p; ++j) {
    const auto b = number();
    if (!b) return std::nullopt;
    m.beta.push_back(*b);
  }
  return m;
}

std::optional<GarchDataSeries> ParseGarchDataText(std::string_view text) {
  std::size_t pos = 0;
  const auto first = NextLine(text, pos);
  if (!first) return std::nullopt;
  const std::vector<std::string_view> head = GarchItems(*first);
  if (head.size() < 2) return std::nullopt;
  const auto mark = ParseFreeNumber(head[0]);
  const auto code = ParseFreeNumber(head[1]);
  if (!mark || *mark != 1 || !code) return std::nullopt;
  GarchDataSeries data;
  data.excludedCode = *code;
  // Taken as a whole line and not as items, since a name may hold blanks or commas that would
  // split it.
  const auto name = NextLine(text, pos);
  if (!name) return std::nullopt;
  std::string_view n = Trimmed(*name);
  while (!n.empty() && n.front() == '"') n.remove_prefix(1);
  while (!n.empty() && n.back() == '"') n.remove_suffix(1);
  data.name = std::string(n);
  // From here line ends only part items, so values may stand one or several to a line.
  for (std::string_view item : GarchItems(text.substr(pos))) {
    const auto v = ParseFreeNumber(item);
    // One excluded value refuses the whole series; it is not skipped. After a first line "1 -99" a
    // value of -99 ends the parse, while after "1 0" a value of 0 is kept.
    if (!v || (data.excludedCode != 0 && *v == data.excludedCode)) return std::nullopt;
    data.values.push_back(*v);
    // Tested after each value, so that a text with far too many stops at the first one beyond the
    // limit.
    if (static_cast<int>(data.values.size()) > kGarchWsicmMaxCount) return std::nullopt;
  }
  if (data.values.empty()) return std::nullopt;
  return data;
}

}  // namespace tav
