/*
 * Turns the text of a GARCH model and of a data series into checked values, or into nullopt at the
 * first thing that does not fit. Both parsers cut the text into views with Items and convert each
 * number with ParseFreeNumber; Count then narrows a number to a lag count. The data parser first
 * takes two whole lines with NextLine, since the series name may hold blanks, and reads the rest
 * as free-format items.
 */
#include "num/icm/garch_wsicm_files.h"

#include <charconv>
#include <cmath>

namespace tav {
namespace {

bool IsSeparator(char ch) { return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r' || ch == '\n'; }

// The items of a free-format text, parted by blanks, tabs, commas and line ends.
std::vector<std::string_view> Items(std::string_view text) {
  // The views point into text, so they are good only while its characters live. A run of
  // separators counts as one: "1, 2" gives two items, not three.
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

// Takes a missing number as well, so a failed read and a bad count end alike. The range is tested
// before the cast, which is undefined for a double that does not fit an int; 2.5 is refused, not
// rounded.
std::optional<int> Count(std::optional<double> v, int least) {
  if (!v || *v != std::floor(*v) || *v < least || *v > kGarchWsicmMaxCount) return std::nullopt;
  return static_cast<int>(*v);
}

// The next line of text from pos (its end taken off), and pos after it.
std::optional<std::string_view> NextLine(std::string_view text, std::size_t& pos) {
  // A line end at the very end of the text starts no further empty line, while an empty line in
  // the middle is returned as an empty view.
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

}  // namespace

std::optional<double> ParseFreeNumber(std::string_view item) {
  item = Trimmed(item);
  // from_chars does not accept a leading plus, so it is taken off first.
  if (!item.empty() && item.front() == '+') item.remove_prefix(1);
  if (item.empty() || item.front() == '+') return std::nullopt;
  // Only digits, one point, a sign and an exponent: from_chars alone would
  // also take "inf", "nan" and hexadecimal forms.
  for (char ch : item)
    if (!((ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '+' || ch == 'e' || ch == 'E'))
      return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
  // The end test refuses an item of which only the front is a number, such as "1.5-2", where
  // from_chars stops after 1.5.
  if (ec != std::errc() || end != item.data() + item.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<GarchWsicmModel> ParseGarchModelText(std::string_view text) {
  const std::vector<std::string_view> items = Items(text);
  std::size_t next = 0;
  // Each call uses up one item, so the order of the calls below is the order of the file. The text
  // "0.1 0.5 1 0.3 1 0.2" gives mu 0.1, delta 0.5, gamma {0.3} and beta {0.2}.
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
  const std::vector<std::string_view> head = Items(*first);
  if (head.size() < 2) return std::nullopt;
  const auto mark = ParseFreeNumber(head[0]);
  const auto code = ParseFreeNumber(head[1]);
  if (!mark || *mark != 1 || !code) return std::nullopt;
  GarchDataSeries data;
  data.excludedCode = *code;
  const auto name = NextLine(text, pos);
  if (!name) return std::nullopt;
  std::string_view n = Trimmed(*name);
  while (!n.empty() && n.front() == '"') n.remove_prefix(1);
  while (!n.empty() && n.back() == '"') n.remove_suffix(1);
  data.name = std::string(n);
  for (std::string_view item : Items(text.substr(pos))) {
    const auto v = ParseFreeNumber(item);
    // With code 0 nothing is excluded, so a value of 0 is kept as an ordinary observation.
    if (!v || (data.excludedCode != 0 && *v == data.excludedCode)) return std::nullopt;
    data.values.push_back(*v);
    if (static_cast<int>(data.values.size()) > kGarchWsicmMaxCount) return std::nullopt;
  }
  if (data.values.empty()) return std::nullopt;
  return data;
}

std::string GarchModelLabel(int p, int q) {
  return q <= 0 ? "ARCH(" + std::to_string(p) + ")" : "GARCH(" + std::to_string(p) + "," + std::to_string(q) + ")";
}

}  // namespace tav
